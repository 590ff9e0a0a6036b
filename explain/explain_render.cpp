#include "explain/explain_render.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

constexpr int SHOWN_BYTES = 5;      // in a line; more are cut with "..."
constexpr size_t SUMMARY_ITEM = 60; // characters of one command in the summary

const char hex_digits[] = "0123456789abcdef";

// The words " (truncated)" are added unless the description says so.
bool says_cut(const explain_record& r) {
    return r.description.find("truncated") != std::string::npos || r.description.find("cut short") != std::string::npos;
}

void append_description(std::string& out, const explain_record& r) {
    out += r.description;
    if (r.truncated && !says_cut(r)) out += " (truncated)";
}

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

void append_hex(std::string& out, uint8_t b) {
    char buf[2];
    out.append(buf, put_hex(buf, b));
}

void append_json_string(std::string& out, std::string_view s) {
    out += '"';
    size_t plain = 0;  // the start of bytes that need no escape
    for (size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c != '"' && c != '\\' && c >= 0x20) continue;
        out.append(s.data() + plain, i - plain);
        plain = i + 1;
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else {
            out += "\\u00";
            append_hex(out, c);
        }
    }
    out.append(s.data() + plain, s.size() - plain);
    out += '"';
}

}  // namespace

void append_explain_line(std::string& out, const explain_record& r) {
    // Columns of 10, 15 and 5 characters; the offset and the bytes may be wider.
    char buf[64];
    char* p = pad(put_number(buf, r.offset), buf, 10);
    *p++ = ' ';
    char* column = p;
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
    out.append(buf, p);
    append_description(out, r);
}

void append_explain_json(std::string& out, const explain_record& r) {
    out += "{\"offset\":";
    append_number(out, r.offset);
    out += ",\"length\":";
    append_number(out, r.length);
    out += ",\"bytes\":\"";
    for (int i = 0; i < r.shown_count(); ++i) append_hex(out, r.first[i]);
    out += "\",\"language\":";
    append_json_string(out, language_name(r.language));
    out += ",\"command\":";
    append_json_string(out, r.what);
    out += ",\"description\":";
    if (r.truncated && !says_cut(r)) append_json_string(out, r.description + " (truncated)");
    else append_json_string(out, r.description);
    out += ",\"truncated\":";
    out += r.truncated ? "true" : "false";
    out += ",\"fields\":{";
    for (size_t i = 0; i < r.fields.size(); ++i) {
        if (i) out += ',';
        append_json_string(out, r.fields[i].name);
        out += ':';
        if (r.fields[i].number) out += r.fields[i].value;
        else append_json_string(out, r.fields[i].value);
    }
    out += "}}";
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

std::string explain_summary(const explain_totals& t) {
    std::string s = std::to_string(t.bytes) + (t.bytes == 1 ? " byte" : " bytes");
    s += ", " + std::to_string(t.commands) + (t.commands == 1 ? " command" : " commands");
    for (size_t i = 0; i < t.first_commands.size(); ++i) {
        std::string item = t.first_commands[i];
        if (item.size() > SUMMARY_ITEM) {
            size_t cut = SUMMARY_ITEM - 3;
            while (cut > 0 && (static_cast<unsigned char>(item[cut]) & 0xC0) == 0x80) --cut;
            item = item.substr(0, cut) + "...";
        }
        s += (i ? "; " : ": ") + item;
    }
    if (t.commands > t.first_commands.size()) s += " (+" + std::to_string(t.commands - t.first_commands.size()) + " more)";
    if (t.text_bytes) s += ", " + std::to_string(t.text_bytes) + " bytes of text";
    if (t.data_bytes) s += ", " + std::to_string(t.data_bytes) + " bytes of data";
    if (t.truncated) s += ", " + std::to_string(t.truncated) + " truncated";
    return s;
}
