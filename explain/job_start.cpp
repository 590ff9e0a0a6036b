#include "explain/job_start.h"

#include <cstring>
#include <string>
#include <strings.h>

#include "explain/hpgl_instructions.h"

namespace {

constexpr uint8_t EOJ = 0x04;
constexpr size_t PJL_LINE = 256;  // a longer line is cut there

bool starts(const uint8_t* p, size_t n, const char* word) {
    const size_t len = std::strlen(word);
    return n >= len && std::memcmp(p, word, len) == 0;
}

command_match pjl_line(const uint8_t* p, size_t n, bool at_end, stream_state& s) {
    size_t end = 0;
    while (end < n && end < PJL_LINE && p[end] != '\n') ++end;
    // At the cut, the next byte tells whether the line end goes with it.
    if (end == n && n <= PJL_LINE && !at_end) return need_more();
    const size_t length = end < n && p[end] == '\n' ? end + 1 : end;
    size_t text_end = end;
    while (text_end > 0 && (p[text_end - 1] == '\r' || p[text_end - 1] == ' ')) --text_end;
    std::string line(reinterpret_cast<const char*>(p), text_end);
    // A password's value is never shown.
    for (size_t i = 0; i + 8 <= line.size(); ++i)
        if (strncasecmp(line.c_str() + i, "password", 8) == 0) {
            line = line.substr(0, i + 8) + " (hidden)";
            break;
        }
    command_match m = matched(length, explain_language::unknown, "pjl");
    m.rec.description = "PJL: " + shown_text(line);
    m.rec.hide_from(text_end < EXPLAIN_FIRST_BYTES ? text_end : EXPLAIN_FIRST_BYTES);
    if (line.find("password") != std::string::npos || line.find("PASSWORD") != std::string::npos) m.rec.hide_from(4);
    const size_t enter = line.find("ENTER LANGUAGE");
    if (enter != std::string::npos) {
        const std::string language = line.substr(line.find('=', enter) + 1);
        auto is = [&](const char* name) { return language.find(name) != std::string::npos; };
        if (is("POSTSCRIPT")) s.context = explain_language::postscript;
        else if (is("HPGL")) s.context = explain_language::hpgl;
        else if (is("PCL")) s.context = explain_language::pcl;
    }
    return m;
}

}  // namespace

command_match parse_job_start(const uint8_t* p, size_t n, bool at_end, stream_state& s) {
    if (n == 0) return {};
    if (p[0] == '@') {
        if (n < 4 && !at_end && std::memcmp(p, "@PJL", n) == 0) return need_more();
        if (starts(p, n, "@PJL")) return pjl_line(p, n, at_end, s);
        return {};
    }
    if (p[0] == EOJ || (p[0] == '%' && n >= 2 && (p[1] == '!' || p[1] == '%'))) {
        s.context = explain_language::postscript;
        return matched(0, explain_language::postscript, "");
    }
    if (p[0] == '%' && n < 2 && !at_end) return need_more();
    bool more = false;
    if (looks_like_hpgl(p, n, at_end, more)) {
        s.context = explain_language::hpgl;
        return matched(0, explain_language::hpgl, "");
    }
    return more ? need_more() : command_match{};
}
