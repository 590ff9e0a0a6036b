#include "explain/pcl_sequence.h"

#include <cctype>

namespace {

constexpr size_t MAX_SEQUENCE = 160;  // a longer one is cut as malformed
constexpr size_t MAX_VALUE = 32;

// The value of "[+-]digits[.digits]" as sent.
double value_of(const uint8_t* p, size_t n) {
    size_t i = 0;
    const bool minus = n > 0 && p[0] == '-';
    if (n > 0 && (p[0] == '-' || p[0] == '+')) ++i;
    double v = 0;
    for (; i < n && p[i] != '.'; ++i) v = v * 10 + (p[i] - '0');
    double scale = 0.1;
    for (++i; i < n; ++i, scale /= 10) v += (p[i] - '0') * scale;
    return minus ? -v : v;
}

// Where the value from p[i] ends. It is read up to one character beyond its
// limit, so that a long one ends at the same byte however much is in view.
size_t value_end(const uint8_t* p, size_t n, size_t i) {
    const size_t start = i;
    auto room = [&] { return i - start <= MAX_VALUE; };
    if (i < n && (p[i] == '+' || p[i] == '-')) ++i;
    while (i < n && room() && std::isdigit(p[i])) ++i;
    if (i < n && room() && p[i] == '.') {
        ++i;
        while (i < n && room() && std::isdigit(p[i])) ++i;
    }
    return i;
}

bool is_parameter(uint8_t c) { return c >= 0x40 && c <= 0x7E; }

}  // namespace

pcl_read read_pcl_values(const uint8_t* p, size_t n, size_t i, bool at_end, pcl_sequence& seq,
                         bool (*is_data)(char, char, char)) {
    const size_t first = i;  // a sequence's first value
    for (;;) {
        const size_t start = i;
        i = value_end(p, n, i);
        // The value is whole before it is judged, however much is in view.
        if (i >= n && !at_end) return pcl_read::need_more;
        if (i - start > MAX_VALUE || i > MAX_SEQUENCE || seq.count == PCL_MAX_VALUES) {
            seq.malformed = true;
            break;
        }
        if (i >= n) {
            seq.length = i;
            return pcl_read::cut;
        }
        const uint8_t c = p[i];
        if (!is_parameter(c)) {
            // A combined sequence may end on its lower-case letter.
            if (i == start && seq.count > 0 && seq.values[seq.count - 1].lower) break;
            if (i == start && i == first) break;  // no value at all: the caller judges
            seq.malformed = true;
            break;
        }
        pcl_value& v = seq.values[seq.count++];
        v.at = reinterpret_cast<const char*>(p + start);
        v.len = static_cast<uint8_t>(i - start);
        v.number = value_of(p + start, i - start);
        v.lower = c >= 0x60;
        v.param = static_cast<char>(v.lower ? c - 0x20 : c);
        v.sign = v.len > 0 && (p[start] == '+' || p[start] == '-');
        ++i;
        const bool data = is_data(seq.pc, seq.group, v.param);
        if (!v.lower || data) {
            seq.continues = v.lower && data;
            break;
        }
    }
    seq.length = i;
    return pcl_read::whole;
}
