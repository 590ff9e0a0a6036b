// One explained command of a printer byte stream: where it stands, its
// first bytes, its language and what it does, with fields for scripts.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class explain_language : uint8_t { unknown, kelm, pcl, hpgl, postscript };

// "KELM", "PCL", "HP-GL", "PS", or "-" for bytes of no known language.
const char* language_name(explain_language language);

struct explain_field {
    std::string name;
    std::string value;
    bool number = false;  // written bare in JSON
};

constexpr int EXPLAIN_FIRST_BYTES = 8;

struct explain_record {
    uint64_t offset = 0;
    uint64_t length = 0;
    uint8_t first[EXPLAIN_FIRST_BYTES] = {};
    uint8_t first_count = 0;
    // First bytes that may be shown; set lower where a password follows.
    uint8_t shown_limit = EXPLAIN_FIRST_BYTES;
    explain_language language = explain_language::unknown;
    std::string what;         // a stable name: "copies", "mode_switch", "text", ...
    std::string description;  // in the menus' words
    bool truncated = false;   // the stream ended inside it
    std::vector<explain_field> fields;
    // What a record of many commands counts as they join it (characters,
    // rows, instructions); its words are written when it is handed on.
    struct {
        uint64_t items = 0;
        uint64_t bytes = 0;
        long long value = 0;
    } tally;

    // Takes the record's first bytes from `bytes`, the bytes at its start.
    void take_first(const uint8_t* bytes, size_t n);
    // No byte from `n` on is shown.
    void hide_from(size_t n);
    int shown_count() const {
        int n = first_count < shown_limit ? first_count : shown_limit;
        return static_cast<uint64_t>(n) < length ? n : static_cast<int>(length);
    }

    void add(std::string_view name, long long value);
    void add(std::string_view name, double value, int decimals);
    void add(std::string_view name, std::string_view text);
    void add_flag(std::string_view name, bool value);
    const explain_field* field(std::string_view name) const;
};

// True when the record's command is `name`; compares without a call.
template <size_t N>
inline bool is_what(const explain_record& r, const char (&name)[N]) {
    return r.what.size() == N - 1 && std::char_traits<char>::compare(r.what.data(), name, N - 1) == 0;
}

// Bytes of a name or comment as the output shows them: code page 437
// above 0x7F, a blank for a control byte, trailing blanks and NULs cut.
std::string shown_text(const uint8_t* bytes, size_t n);
inline std::string shown_text(std::string_view s) {
    return shown_text(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}
// "1 byte", "2 bytes".
std::string byte_count(uint64_t n);
// "text (12 bytes)" or "data (1 byte)".
std::string run_text(bool text, uint64_t n);
// A value as a whole number, cut towards zero and kept within +-10^15.
long long whole_number(double value);
// The whole number a text begins with (as strtoll reads it), so kept; 0 for none.
long long number_of(std::string_view text);
// A number with at most `decimals` places, without trailing zeros.
std::string number_text(double value, int decimals);
// The nearest whole number, halves away from zero, as llround gives it;
// LLONG_MIN for NaN and beyond 63 bits. llround alone would have every
// start load the maths library.
long long rounded(double value);
