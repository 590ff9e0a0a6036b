// One explained command of a printer byte stream: where it stands, its
// first bytes, the command as sent, its language and what it does, with
// fields for scripts.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "explain/field_room.h"
#include "explain/record_kinds.h"

enum class explain_language : uint8_t { unknown, kelm, pcl, hpgl, postscript };

// "KELM", "PCL", "HP-GL", "PS", or "-" for bytes of no known language.
const char* language_name(explain_language language);

struct explain_field {
    std::string_view name;  // a text of the program's own, which outlives every record
    std::string value;
    bool number = false;  // written bare in JSON
};

constexpr int EXPLAIN_FIRST_BYTES = 8;
// Bytes of the command as sent that a record keeps; a longer one is cut.
constexpr size_t SEQUENCE_BYTES = 24;

struct explain_record {
    uint64_t offset = 0;
    uint64_t length = 0;
    uint8_t first[EXPLAIN_FIRST_BYTES] = {};
    uint8_t first_count = 0;
    // First bytes that may be shown; set lower where a password follows.
    uint8_t shown_limit = EXPLAIN_FIRST_BYTES;
    explain_language language = explain_language::unknown;
    record_kind kind = record_kind::text;
    // The command as sent, without its data ("ESC&l26A" when shown); none
    // for text, data, PJL and PostScript, which may hold a password.
    uint8_t sequence[SEQUENCE_BYTES] = {};
    uint8_t sequence_count = 0;
    bool sequence_cut = false;
    std::string description;  // in the menus' words
    bool truncated = false;   // the stream ended inside it
    uint64_t expected = 0;    // its whole length, when the stream cut it and it is known
    bool ends_job = false;    // its last byte ends a PostScript job
    std::vector<explain_field, field_room<explain_field>> fields;
    // What a record of many commands counts as they join it (characters,
    // rows, instructions); its words are written when it is handed on.
    struct {
        uint64_t items = 0;
        uint64_t bytes = 0;
        long long value = 0;
        char letter = 0;  // of a raster row control: M or Y
    } tally;

    // Takes the record's first bytes from `bytes`, the bytes at its start.
    void take_first(const uint8_t* bytes, size_t n);
    // No byte from `n` on is shown.
    void hide_from(size_t n);
    int shown_count() const {
        int n = first_count < shown_limit ? first_count : shown_limit;
        return static_cast<uint64_t>(n) < length ? n : static_cast<int>(length);
    }
    // The command's own bytes, as many as fit.
    void set_sequence(const uint8_t* bytes, size_t n);

    void add(std::string_view name, long long value);
    void add(std::string_view name, double value, int decimals);
    void add(std::string_view name, std::string_view text);
    void add_flag(std::string_view name, bool value);
    // Replaces a field of the same name, or adds it.
    void set(const explain_field& field);
    void set(std::string_view name, std::string_view value, bool number);
    const explain_field* field(std::string_view name) const;
    bool is(record_kind k) const { return kind == k; }
};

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
