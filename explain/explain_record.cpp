/*
 * Fills in a record's leading bytes and fields, and turns values into text. A field holds finished
 * text plus a mark telling numbers from words, so values are formatted when they are added. Adding
 * appends without looking for the name, while setting replaces the first field that has it.
 * Decimals go through number_text, which rounds in integers where it can and leaves the rest to
 * printf.
 */
#include "explain/explain_record.h"

#include <charconv>
#include <climits>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/cp437.h"

const char* language_name(explain_language language) {
    switch (language) {
        case explain_language::kelm: return "KELM";
        case explain_language::pcl: return "PCL";
        case explain_language::hpgl: return "HP-GL";
        case explain_language::postscript: return "PS";
        default: return "-";
    }
}

// Appends after the bytes already taken, so a record may get them in several pieces: with 5 held
// and a limit of 8, a piece of 10 adds 3.
void explain_record::take_first(const uint8_t* bytes, size_t n) {
    const size_t room = first_count < shown_limit ? shown_limit - first_count : 0;
    const size_t take = n < room ? n : room;
    std::memcpy(first + first_count, bytes, take);
    first_count = static_cast<uint8_t>(first_count + take);
}

void explain_record::set_sequence(const uint8_t* bytes, size_t n) {
    sequence_cut = n > SEQUENCE_BYTES;
    sequence_count = static_cast<uint8_t>(sequence_cut ? SEQUENCE_BYTES : n);
    for (size_t i = 0; i < sequence_count; ++i) sequence[i] = bytes[i];
}

// Works before or after take_first: the lower limit stops later bytes, and the count drops for
// those already taken. The limit never rises here.
void explain_record::hide_from(size_t n) {
    if (n < shown_limit) shown_limit = static_cast<uint8_t>(n);
    if (first_count > shown_limit) first_count = shown_limit;
}

namespace {

// Most records have a few fields: room for them at once.
constexpr size_t FIELDS_AT_ONCE = 6;

// The reference holds only until the next field is added, which may move them all.
explain_field& new_field(decltype(explain_record::fields)& fields, std::string_view name, bool number) {
    if (fields.empty()) fields.reserve(FIELDS_AT_ONCE);
    explain_field& f = fields.emplace_back();
    f.name = name;
    f.number = number;
    return f;
}

}  // namespace

void explain_record::add(std::string_view name, long long value) {
    // The longest value, -9223372036854775808, takes 20 characters. to_chars writes no terminator,
    // so its end pointer gives the length.
    char digits[24];
    new_field(fields, name, true).value.assign(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void explain_record::add(std::string_view name, double value, int decimals) {
    new_field(fields, name, true).value = number_text(value, decimals);
}

void explain_record::add(std::string_view name, std::string_view text) {
    new_field(fields, name, false).value.assign(text);
}

void explain_record::add_flag(std::string_view name, bool value) {
    new_field(fields, name, true).value.assign(value ? "true" : "false");
}

void explain_record::set(const explain_field& f) { set(f.name, f.value, f.number); }

void explain_record::set(std::string_view name, std::string_view value, bool number) {
    for (explain_field& old : fields)
        if (old.name == name) {
            old.value.assign(value);
            old.number = number;
            return;
        }
    new_field(fields, name, number).value.assign(value);
}

const explain_field* explain_record::field(std::string_view name) const {
    for (const explain_field& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

std::string shown_text(const uint8_t* bytes, size_t n) {
    while (n > 0 && (bytes[n - 1] == ' ' || bytes[n - 1] == 0)) --n;
    std::string ascii;
    ascii.reserve(n);
    bool high = false;
    for (size_t i = 0; i < n; ++i) {
        uint8_t b = bytes[i];
        if (b < 0x20 || b == 0x7F) b = ' ';
        high = high || b >= 0x80;
        ascii += static_cast<char>(b);
    }
    return high ? cp437_to_utf8(ascii) : ascii;
}

long long whole_number(double value) {
    constexpr double LIMIT = 1e15;
    // Written as a negation because every comparison with NaN is false; casting NaN or a value
    // beyond the range would be undefined.
    if (!(value > -LIMIT)) return static_cast<long long>(-LIMIT);  // NaN too
    if (value > LIMIT) return static_cast<long long>(LIMIT);
    return static_cast<long long>(value);
}

long long number_of(std::string_view text) {
    // strtoll needs a terminated string, which a view need not be.
    const std::string s(text.substr(0, 64));
    return whole_number(static_cast<double>(std::strtoll(s.c_str(), nullptr, 10)));
}

std::string byte_count(uint64_t n) {
    std::string s = std::to_string(n);
    s += n == 1 ? " byte" : " bytes";
    return s;
}

std::string run_text(bool text, uint64_t n) {
    std::string s = text ? "text (" : "data (";
    s += std::to_string(n);
    s += n == 1 ? " byte)" : " bytes)";
    return s;
}

namespace {

// Decimal places worked out in whole numbers; beyond these, and for a
// value halfway between two shown ones, printf rounds.
constexpr int EXACT_DECIMALS = 6;
// Times the largest scale this gives at most 10^18, which still fits a long long.
constexpr double EXACT_LIMIT = 1e12;

}  // namespace

long long rounded(double value) {
    constexpr double LIMIT = 9223372036854775807.0;  // 2^63
    const double size = std::fabs(value);
    if (!(size < LIMIT)) return LLONG_MIN;
    // Below 2^52 the fraction is exact; above it there is none.
    const double whole = std::floor(size);
    // The fraction is compared, not 0.5 added first, as that sum could itself round up just below
    // a half.
    const long long away = static_cast<long long>(whole) + (size - whole >= 0.5 ? 1 : 0);
    return value < 0 ? -away : away;
}

std::string number_text(double value, int decimals) {
    static constexpr long long scales[EXACT_DECIMALS + 1] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    if (decimals >= 0 && decimals <= EXACT_DECIMALS && value > -EXACT_LIMIT && value < EXACT_LIMIT) {
        const double scaled = std::fabs(value) * static_cast<double>(scales[decimals]);
        const double fraction = scaled - std::floor(scaled);
        // Scaling can blur a near half: 1.005 to 2 places scales to about 100.5, so printf decides
        // from the unscaled value.
        if (std::fabs(fraction - 0.5) > 1e-6) {
            long long whole = rounded(scaled);
            int places = decimals;
            while (places > 0 && whole % 10 == 0) {
                whole /= 10;
                --places;
            }
            std::string digits = std::to_string(whole);
            if (places > 0) {
                // Zeros give the point a digit before it: 0.05 to 2 places is "5", then "005",
                // then "0.05".
                if (static_cast<int>(digits.size()) <= places) digits.insert(0, places + 1 - digits.size(), '0');
                digits.insert(digits.size() - places, 1, '.');
            }
            if (value < 0 && whole != 0) digits.insert(0, 1, '-');
            return digits;
        }
    }
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    std::string s = buf;
    // Without a point the zeros belong to the number: "100" must stay.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    // A small negative value can round to this, such as -0.5 with no decimals.
    if (s == "-0") s = "0";
    return s;
}
