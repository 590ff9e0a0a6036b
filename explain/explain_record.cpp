#include "explain/explain_record.h"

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

void explain_record::take_first(const uint8_t* bytes, size_t n) {
    while (first_count < shown_limit && n > 0) {
        first[first_count++] = *bytes++;
        --n;
    }
}

void explain_record::hide_from(size_t n) {
    if (n < shown_limit) shown_limit = static_cast<uint8_t>(n);
    if (first_count > shown_limit) first_count = shown_limit;
}

namespace {

// Most records have a few fields: room for them at once.
constexpr size_t FIELDS_AT_ONCE = 6;

void push(std::vector<explain_field>& fields, explain_field&& f) {
    if (fields.empty()) fields.reserve(FIELDS_AT_ONCE);
    fields.push_back(std::move(f));
}

}  // namespace

void explain_record::add(std::string_view name, long long value) {
    push(fields, {std::string(name), std::to_string(value), true});
}

void explain_record::add(std::string_view name, double value, int decimals) {
    push(fields, {std::string(name), number_text(value, decimals), true});
}

void explain_record::add(std::string_view name, std::string_view text) {
    push(fields, {std::string(name), std::string(text), false});
}

void explain_record::add_flag(std::string_view name, bool value) {
    push(fields, {std::string(name), value ? "true" : "false", true});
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
    if (!(value > -LIMIT)) return static_cast<long long>(-LIMIT);  // NaN too
    if (value > LIMIT) return static_cast<long long>(LIMIT);
    return static_cast<long long>(value);
}

long long number_of(std::string_view text) {
    const std::string s(text.substr(0, 64));
    return whole_number(static_cast<double>(std::strtoll(s.c_str(), nullptr, 10)));
}

std::string byte_count(uint64_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

std::string number_text(double value, int decimals) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    std::string s = buf;
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return s;
}
