#include "explain/job_start.h"

#include <cctype>
#include <cstring>
#include <string>
#include <strings.h>

#include "explain/hpgl_instructions.h"

namespace {

constexpr uint8_t EOJ = 0x04;
constexpr size_t PJL_LINE = 256;  // a longer line is cut there

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool starts(const uint8_t* p, size_t n, const char* word) {
    const size_t len = std::strlen(word);
    return n >= len && std::memcmp(p, word, len) == 0;
}

// "@PJL ENTER LANGUAGE = PCLXL": the language of the bytes that follow.
void enter_language(const std::string& line, stream_state& s) {
    static const struct {
        const char* name;
        explain_language language;
    } languages[] = {{"POSTSCRIPT", explain_language::postscript},
                     {"PCL", explain_language::pcl},
                     {"HPGL2", explain_language::hpgl},
                     {"HPGL", explain_language::hpgl}};
    const size_t at = upper(line).find("ENTER LANGUAGE");
    const size_t eq = at == std::string::npos ? at : line.find('=', at);
    if (eq == std::string::npos) return;
    const size_t from = line.find_first_not_of(' ', eq + 1);
    const std::string name = from == std::string::npos ? "" : upper(line.substr(from, line.find(' ', from) - from));
    for (const auto& l : languages)
        if (name == l.name) {
            enter_mode(s, l.language);
            return;
        }
    // A language the program does not read: its bytes are data up to the next exit to PJL.
    enter_mode(s, explain_language::unknown);
    s.foreign.on = true;
    name.copy(s.foreign.name, sizeof s.foreign.name - 1);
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
    command_match m = matched(length, explain_language::unknown, record_kind::pjl);
    m.rec.description = "PJL: " + shown_text(line);
    m.rec.hide_from(text_end < EXPLAIN_FIRST_BYTES ? text_end : EXPLAIN_FIRST_BYTES);
    if (line.find("password") != std::string::npos || line.find("PASSWORD") != std::string::npos) m.rec.hide_from(4);
    enter_language(line, s);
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
        return matched(0, explain_language::postscript, record_kind::text);
    }
    if (p[0] == '%' && n < 2 && !at_end) return need_more();
    bool more = false;
    if (looks_like_hpgl(p, n, at_end, more)) {
        s.context = explain_language::hpgl;
        return matched(0, explain_language::hpgl, record_kind::text);
    }
    return more ? need_more() : command_match{};
}
