// The shape of a parameterised PCL escape sequence: its parameter and group
// characters and its values with their parameter letters, read from the
// bytes as they stand, before anything is named.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct pcl_value {
    const char* at;  // the value as sent, sign and decimals included
    uint8_t len;
    double number;
    char param;  // upper case
    bool lower;  // sent in lower case: the sequence goes on
    bool sign;   // written with + or -: a move relative to the cursor
    std::string_view sent() const { return {at, len}; }
    // As the output shows it: an empty value is 0.
    std::string text() const { return len ? std::string(at, len) : std::string("0"); }
};

constexpr size_t PCL_MAX_VALUES = 32;

struct pcl_sequence {
    char pc = 0, group = 0;
    pcl_value values[PCL_MAX_VALUES];
    size_t count = 0;
    size_t length = 0;       // bytes read, its last letter included
    bool malformed = false;  // too long, or a byte no sequence holds
    bool continues = false;  // it ends on a lower-case data parameter
};

enum class pcl_read { whole, need_more, cut };

// Reads values from p[i]: from p[2] of a sequence begun with its escape
// byte, or from p[0] of one resumed after its data (`seq.pc` set).
// `is_data` says whether a parameter letter of the sequence counts the
// data bytes behind it, which end the values read this time.
pcl_read read_pcl_values(const uint8_t* p, size_t n, size_t i, bool at_end, pcl_sequence& seq,
                         bool (*is_data)(char pc, char group, char param));
