#include "explain/explain_render.h"

#include <cstdio>
#include <string_view>

namespace {

constexpr int SHOWN_BYTES = 5;      // in a line; more are cut with "..."
constexpr size_t SUMMARY_ITEM = 60; // characters of one command in the summary

const char hex_digits[] = "0123456789abcdef";

std::string description_of(const explain_record& r) {
    if (r.truncated && r.description.find("truncated") == std::string::npos &&
        r.description.find("cut short") == std::string::npos)
        return r.description + " (truncated)";
    return r.description;
}

void append_json_string(std::string& out, const std::string& s) {
    out += '"';
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

}  // namespace

std::string explain_line(const explain_record& r) {
    std::string hex;
    const int shown = r.shown_count();
    const bool cut = r.length > static_cast<uint64_t>(SHOWN_BYTES) || shown < static_cast<int>(r.length);
    const int count = cut ? (shown < SHOWN_BYTES - 1 ? shown : SHOWN_BYTES - 1) : shown;
    for (int i = 0; i < count; ++i) {
        if (i) hex += ' ';
        hex += hex_digits[r.first[i] >> 4];
        hex += hex_digits[r.first[i] & 0x0F];
    }
    if (cut) hex += hex.empty() ? "..." : " ...";
    // Columns of 10, 15 and 5 characters.
    std::string line = std::to_string(r.offset);
    line.resize(line.size() < 10 ? 10 : line.size(), ' ');
    line += ' ';
    line += hex;
    line.resize(line.size() + (hex.size() < 15 ? 15 - hex.size() : 0), ' ');
    line += "  ";
    const std::string_view language = language_name(r.language);
    line += language;
    line.resize(line.size() + (language.size() < 5 ? 5 - language.size() : 0), ' ');
    line += "  ";
    if (r.truncated) line += description_of(r);
    else line += r.description;
    return line;
}

std::string explain_json(const explain_record& r) {
    std::string out = "{\"offset\":" + std::to_string(r.offset) + ",\"length\":" + std::to_string(r.length) +
                      ",\"bytes\":\"";
    for (int i = 0; i < r.shown_count(); ++i) {
        out += hex_digits[r.first[i] >> 4];
        out += hex_digits[r.first[i] & 0x0F];
    }
    out += "\",\"language\":";
    append_json_string(out, language_name(r.language));
    out += ",\"command\":";
    append_json_string(out, r.what);
    out += ",\"description\":";
    append_json_string(out, description_of(r));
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
