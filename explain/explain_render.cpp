#include "explain/explain_render.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <string_view>

#include "platform/cp437.h"

namespace {

constexpr int SHOWN_BYTES = 5;                  // in a line; more are cut with "..."
constexpr size_t SEQUENCE_COLUMN = 12;          // wide; a longer sequence pushes the words on
constexpr size_t SUMMARY_ITEM = 60;             // characters of one command in the summary
constexpr char REPLACEMENT[] = "\xEF\xBF\xBD";  // U+FFFD, for a byte that is not UTF-8

const char hex_digits[] = "0123456789abcdef";

// Writes n's digits at p; returns their end.
char* put_number(char* p, uint64_t n) { return std::to_chars(p, p + 20, n).ptr; }

char* put_hex(char* p, uint8_t b) {
    *p++ = hex_digits[b >> 4];
    *p++ = hex_digits[b & 0x0F];
    return p;
}

char* pad(char* p, char* column, int width) {
    if (p >= column + width) return p;
    std::memset(p, ' ', static_cast<size_t>(column + width - p));
    return column + width;
}

void append_number(std::string& out, uint64_t n) {
    char buf[20];
    out.append(buf, put_number(buf, n));
}

// The length of the UTF-8 character at s[i], 0 when it is not one.
size_t utf8_length(std::string_view s, size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    const size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    if (n == 2 && c < 0xC2) return 0;  // an overlong form
    return n;
}

// True when every byte of `s` is ASCII, looked at eight at a time.
bool all_ascii(std::string_view s) {
    constexpr uint64_t highs = 0x8080808080808080ULL;
    size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        uint64_t x;
        std::memcpy(&x, s.data() + i, 8);
        if (x & highs) return false;
    }
    for (; i < s.size(); ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80) return false;
    return true;
}

// `s` as UTF-8: a byte that begins no character is written as U+FFFD.
void append_utf8(std::string& out, std::string_view s) {
    if (all_ascii(s)) {
        out += s;
        return;
    }
    size_t plain = 0;
    for (size_t i = 0; i < s.size();) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        const size_t n = utf8_length(s, i);
        if (n) {
            i += n;
            continue;
        }
        out.append(s.data() + plain, i - plain);
        out += REPLACEMENT;
        plain = ++i;
    }
    out.append(s.data() + plain, s.size() - plain);
}

// The bytes a JSON string holds as they are: printable ASCII but " and \.
constexpr std::array<bool, 256> json_plain = [] {
    std::array<bool, 256> t{};
    for (int b = 0x20; b < 0x80; ++b) t[b] = b != '"' && b != '\\';
    return t;
}();

// Where the bytes that JSON holds as they are end in s, from i: sixteen
// at a time, the others looked at one by one.
size_t json_plain_end(std::string_view s, size_t i) {
    using bytes16 = uint8_t __attribute__((vector_size(16)));
    constexpr bytes16 low = {0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
                             0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20};
    constexpr bytes16 high = {0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F,
                              0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F};
    constexpr bytes16 quote = {'"', '"', '"', '"', '"', '"', '"', '"', '"', '"', '"', '"', '"', '"', '"', '"'};
    constexpr bytes16 backslash = {'\\', '\\', '\\', '\\', '\\', '\\', '\\', '\\',
                                   '\\', '\\', '\\', '\\', '\\', '\\', '\\', '\\'};
    while (std::endian::native == std::endian::little && i + 16 <= s.size()) {
        bytes16 x;
        std::memcpy(&x, s.data() + i, 16);
        const bytes16 other = (x < low) | (x > high) | (x == quote) | (x == backslash);
        uint64_t halves[2];
        std::memcpy(halves, &other, 16);
        if ((halves[0] | halves[1]) != 0)
            return i + (halves[0] ? std::countr_zero(halves[0]) : 64 + std::countr_zero(halves[1])) / 8;
        i += 16;
    }
    while (i < s.size() && json_plain[static_cast<unsigned char>(s[i])]) ++i;
    return i;
}

// At most this many bytes of JSON for each byte of a string ("\u001b").
constexpr size_t JSON_PER_BYTE = 6;

// `s` as a JSON string at p: a byte that begins no UTF-8 character is
// written as U+FFFD. At most 2 + JSON_PER_BYTE * s.size() bytes.
char* put_json_string(char* p, std::string_view s) {
    *p++ = '"';
    for (size_t i = 0; i < s.size();) {
        const size_t plain = json_plain_end(s, i);
        std::memcpy(p, s.data() + i, plain - i);
        p += plain - i;
        i = plain;
        if (i == s.size()) break;
        const auto c = static_cast<unsigned char>(s[i]);
        const size_t n = c >= 0x80 ? utf8_length(s, i) : 0;
        if (n) {
            std::memcpy(p, s.data() + i, n);
            p += n;
            i += n;
            continue;
        }
        ++i;
        if (c == '"' || c == '\\') {
            *p++ = '\\';
            *p++ = static_cast<char>(c);
        } else if (c >= 0x80) {
            std::memcpy(p, "\\ufffd", 6);
            p += 6;
        } else {
            std::memcpy(p, "\\u00", 4);
            p = put_hex(p + 4, c);
        }
    }
    *p++ = '"';
    return p;
}

void append_json_string(std::string& out, std::string_view s) {
    const size_t at = out.size();
    out.resize(at + 2 + JSON_PER_BYTE * s.size());
    out.resize(static_cast<size_t>(put_json_string(out.data() + at, s) - out.data()));
}

// " (truncated)", or with the bytes that came of the whole.
void append_truncation(std::string& out, const explain_record& r) {
    if (!r.expected) {
        out += " (truncated)";
        return;
    }
    out += " (truncated: ";
    append_number(out, r.length);
    out += " of ";
    out += byte_count(r.expected);
    out += ')';
}

void append_description(std::string& out, const explain_record& r) {
    append_utf8(out, r.description);
    if (r.truncated) append_truncation(out, r);
}

// The counts of a summary, in the order they are written.
struct count_row {
    const char* one;
    const char* many;
    const char* json;
    uint64_t explain_totals::*value;
};
constexpr count_row counts[] = {
    {"job", "jobs", "jobs", &explain_totals::jobs},
    {"page", "pages", "pages", &explain_totals::pages},
    {"font defined", "fonts defined", "fonts", &explain_totals::fonts},
    {"mode switch", "mode switches", "mode_switches", &explain_totals::mode_switches},
    {"byte of text", "bytes of text", "text_bytes", &explain_totals::text_bytes},
    {"byte of data", "bytes of data", "data_bytes", &explain_totals::data_bytes},
    {"truncated", "truncated", "truncated", &explain_totals::truncated},
};

std::string counted(uint64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string language_list(const explain_totals& t) {
    std::string s = t.languages.size() == 1 ? "language " : "languages ";
    for (size_t i = 0; i < t.languages.size(); ++i) s += (i ? ", " : "") + t.languages[i];
    return s;
}

// The counts, joined; those that are 0 only with `all` (truncated never).
std::string count_list(const explain_totals& t, bool all) {
    std::string s;
    for (const count_row& c : counts) {
        const uint64_t n = t.*c.value;
        if (n == 0 && (!all || c.value == &explain_totals::truncated)) continue;
        s += (s.empty() ? "" : ", ") + counted(n, c.one, c.many);
    }
    return s;
}

std::string first_commands(const explain_totals& t) {
    std::string s;
    for (size_t i = 0; i < t.first_commands.size(); ++i) {
        std::string item = t.first_commands[i];
        if (item.size() > SUMMARY_ITEM) {
            size_t cut = SUMMARY_ITEM - 3;
            while (cut > 0 && (static_cast<unsigned char>(item[cut]) & 0xC0) == 0x80) --cut;
            item = item.substr(0, cut) + "...";
        }
        s += (i ? "; " : ": ") + item;
    }
    if (t.commands > t.first_commands.size())
        s += " (+" + std::to_string(t.commands - t.first_commands.size()) + " more)";
    return s;
}

}  // namespace

namespace {

// At most this many bytes show the sequence: "ESC " for an escape byte, a
// character of up to three bytes for one above 0x7F, "..." for a cut.
constexpr size_t SEQUENCE_SHOWN = SEQUENCE_BYTES * 4 + 3;

// The sequence as shown at p; its end. `width`: its width in characters.
char* put_sequence(char* p, const explain_record& r, size_t& width) {
    char* const start = p;
    bool high = false;
    for (size_t i = 0; i < r.sequence_count; ++i) {
        const uint8_t b = r.sequence[i];
        if (b == 0x1B) {
            std::memcpy(p, "ESC", 3);
            p += 3;
            const uint8_t next = i + 1 < r.sequence_count ? r.sequence[i + 1] : 0;
            if ((next >= '0' && next <= '9') || (next >= 'A' && next <= 'Z') || (next >= 'a' && next <= 'z'))
                *p++ = ' ';
        } else if (b < 0x20 || b == 0x7F) {
            *p++ = '^';
            *p++ = static_cast<char>(b == 0x7F ? '?' : b + 0x40);
        } else {
            high = high || b >= 0x80;
            *p++ = static_cast<char>(b);
        }
    }
    width = static_cast<size_t>(p - start);
    if (high) {
        const std::string shown = cp437_to_utf8(std::string(start, p));
        std::memcpy(start, shown.data(), shown.size());
        p = start + shown.size();
    }
    if (r.sequence_cut && r.sequence_count) {
        std::memcpy(p, "...", 3);
        p += 3;
        width += 3;
    }
    return p;
}

// The sequence as shown, appended to `out`.
void append_sequence(std::string& out, const explain_record& r) {
    char buf[SEQUENCE_SHOWN];
    size_t width = 0;
    out.append(buf, put_sequence(buf, r, width));
}

// The columns of a line before its description, at p: the offset, the
// first bytes, the language and the sequence. At most LINE_HEAD bytes.
constexpr size_t LINE_HEAD = 20 + 1 + 15 + 2 + 5 + 2 + SEQUENCE_SHOWN + SEQUENCE_COLUMN + 2;

char* put_line_head(char* p, const explain_record& r) {
    // Columns of 10, 15 and 5 characters; the offset and the bytes may be wider.
    char* column = p;
    p = pad(put_number(p, r.offset), column, 10);
    *p++ = ' ';
    column = p;
    const int shown = r.shown_count();
    const bool cut = r.length > static_cast<uint64_t>(SHOWN_BYTES) || shown < static_cast<int>(r.length);
    const int count = cut ? (shown < SHOWN_BYTES - 1 ? shown : SHOWN_BYTES - 1) : shown;
    for (int i = 0; i < count; ++i) {
        if (i) *p++ = ' ';
        p = put_hex(p, r.first[i]);
    }
    if (cut) {
        if (count) *p++ = ' ';
        for (int i = 0; i < 3; ++i) *p++ = '.';
    }
    p = pad(p, column, 15);
    *p++ = ' ';
    *p++ = ' ';
    column = p;
    for (const char* l = language_name(r.language); *l;) *p++ = *l++;
    p = pad(p, column, 5);
    *p++ = ' ';
    *p++ = ' ';
    size_t width = 0;  // in characters
    if (r.sequence_count) p = put_sequence(p, r, width);
    const size_t blanks = (width < SEQUENCE_COLUMN ? SEQUENCE_COLUMN - width : 0) + 2;
    std::memset(p, ' ', blanks);
    return p + blanks;
}

}  // namespace

std::string sequence_text(const explain_record& r) {
    std::string s;
    append_sequence(s, r);
    return s;
}

void append_explain_line(std::string& out, const explain_record& r) {
    const size_t at = out.size();
    out.resize(at + LINE_HEAD);
    out.resize(static_cast<size_t>(put_line_head(out.data() + at, r) - out.data()));
    append_description(out, r);
}

namespace {

// A text of the program's own, its length known when it is compiled.
template <size_t N>
char* put_text(char* p, const char (&text)[N]) {
    std::memcpy(p, text, N - 1);
    return p + N - 1;
}

char* put_bytes(char* p, std::string_view s) {
    std::memcpy(p, s.data(), s.size());
    return p + s.size();
}

// The most bytes put_json_record writes, besides those of `sequence` and `cut`.
size_t json_record_bound(const explain_record& r) {
    constexpr size_t FIXED = 192;  // the names, the numbers, the bytes and the language
    size_t n = FIXED + std::strlen(kind_name(r.kind)) + JSON_PER_BYTE * r.description.size();
    for (const explain_field& f : r.fields) n += f.name.size() + 6 + JSON_PER_BYTE * f.value.size();
    return n;
}

char* put_json_fields(char* p, const explain_record& r) {
    p = put_text(p, ",\"fields\":{");
    for (size_t i = 0; i < r.fields.size(); ++i) {
        if (i) *p++ = ',';
        *p++ = '"';
        p = put_bytes(p, r.fields[i].name);
        p = put_text(p, "\":");
        p = r.fields[i].number ? put_bytes(p, r.fields[i].value) : put_json_string(p, r.fields[i].value);
    }
    return put_text(p, "}}");
}

// The record's JSON object at p; `cut`: the words of a truncation.
char* put_json_record(char* p, const explain_record& r, std::string_view sequence, std::string_view cut) {
    p = put_text(p, "{\"offset\":");
    p = put_number(p, r.offset);
    p = put_text(p, ",\"length\":");
    p = put_number(p, r.length);
    p = put_text(p, ",\"bytes\":\"");
    for (int i = 0; i < r.shown_count(); ++i) p = put_hex(p, r.first[i]);
    p = put_text(p, "\",\"language\":\"");
    p = put_bytes(p, language_name(r.language));
    p = put_text(p, "\",\"command\":\"");
    p = put_bytes(p, kind_name(r.kind));
    p = put_text(p, "\",\"sequence\":");
    p = put_json_string(p, sequence);
    p = put_text(p, ",\"description\":");
    p = put_json_string(p, r.description);
    if (r.truncated) {
        // The words of the cut, inside the string.
        p = put_bytes(p - 1, cut);
        p = put_text(p, "\",\"truncated\":true");
    } else {
        p = put_text(p, ",\"truncated\":false");
    }
    return put_json_fields(p, r);
}

}  // namespace

void append_explain_json(std::string& out, const explain_record& r) {
    char shown[SEQUENCE_SHOWN];
    size_t width = 0;
    const std::string_view sequence(shown, r.sequence_count ? put_sequence(shown, r, width) - shown : 0);
    std::string cut;
    if (r.truncated) append_truncation(cut, r);
    const size_t at = out.size();
    out.resize(at + json_record_bound(r) + JSON_PER_BYTE * sequence.size() + cut.size());
    out.resize(static_cast<size_t>(put_json_record(out.data() + at, r, sequence, cut) - out.data()));
}

std::string explain_line(const explain_record& r) {
    std::string line;
    append_explain_line(line, r);
    return line;
}

std::string explain_json(const explain_record& r) {
    std::string out;
    append_explain_json(out, r);
    return out;
}

std::string explain_summary(const explain_totals& t, uint64_t sent) {
    const bool part = sent > t.bytes;
    std::string s = part ? byte_count(sent) + " (the first " + std::to_string(t.bytes) + " read)" : byte_count(t.bytes);
    s += ", " + counted(t.commands, "command", "commands") + first_commands(t);
    if (!t.languages.empty()) s += "; " + language_list(t);
    // Where the reading stopped, what it cut is no truncation of the stream.
    explain_totals counts = t;
    if (part) counts.truncated = 0;
    const std::string rest = count_list(counts, false);
    if (!rest.empty()) s += "; " + rest;
    std::string out;
    append_utf8(out, s);
    return out;
}

std::string explain_summary_line(const explain_totals& t) {
    std::string s = "Summary: " + byte_count(t.bytes) + ", " + counted(t.records, "record", "records") + ", " +
                    counted(t.commands, "command", "commands") + "; ";
    s += t.languages.empty() ? "no language known" : language_list(t);
    s += "; " + count_list(t, true);
    if (t.truncated) s += ", " + counted(t.truncated, "truncated", "truncated");
    return s;
}

std::string explain_summary_json(const explain_totals& t) {
    std::string out = "{\"summary\":{\"bytes\":" + std::to_string(t.bytes) +
                      ",\"records\":" + std::to_string(t.records) + ",\"commands\":" + std::to_string(t.commands) +
                      ",\"languages\":[";
    for (size_t i = 0; i < t.languages.size(); ++i) {
        if (i) out += ',';
        append_json_string(out, t.languages[i]);
    }
    out += ']';
    for (const count_row& c : counts) out += std::string(",\"") + c.json + "\":" + std::to_string(t.*c.value);
    return out + "}}";
}
