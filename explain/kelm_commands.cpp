#include "explain/kelm_commands.h"

#include <cstdio>
#include <string>
#include <utility>

#include "explain/printer_words.h"
#include "platform/byte_order.h"

namespace {

constexpr uint8_t ESC = 0x1B;
constexpr double TOP_EDGE = 0.1666;  // inches the printer cannot print on
constexpr double LEFT_EDGE = 0.25;
constexpr int KELM_UNITS = 1440;  // per inch, of margins and page length
// The bytes shown as the command: ESC [ and its letter, ESC = , ESC and its letter.
constexpr size_t BRACKET_SEQUENCE = 3;
constexpr size_t EQUALS_SEQUENCE = 2;
constexpr size_t SHORT_SEQUENCE = 2;

std::string inches(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f in", v);
    return buf;
}

command_match copies(const uint8_t* p) {
    command_match m = matched(10, explain_language::kelm, record_kind::copies, BRACKET_SEQUENCE);
    const int n = p[9];
    m.rec.description = "Number of copies: " + std::to_string(n);
    m.rec.add("copies", n);
    return m;
}

// ESC [ F 04 00 a b c k: a 1 manual, 3 a tray; b 1 paper, 2 envelope;
// c 1 tray 1, 2 tray 2.
command_match paper(const uint8_t* p) {
    command_match m = matched(9, explain_language::kelm, record_kind::paper, BRACKET_SEQUENCE);
    const int a = p[5], b = p[6], c = p[7], k = p[8];
    const char* source = a == 1   ? (b == 2 ? "Manual Envelope" : "Manual Paper")
                         : b == 2 ? "Envelope Feeder"
                         : c == 2 ? "Tray 2"
                                  : "Tray 1";
    std::string size = b == 2 ? envelope_name(k) : paper_name(k);
    if (b == 2 && k == 7) size = "the paper set before";
    if (size.empty()) size = "size " + std::to_string(k);
    m.rec.description = std::string("Paper source ") + source + ", paper size " + size;
    m.rec.add("source", source);
    m.rec.add("size", size);
    return m;
}

// ESC [ \ 02 00 unit, and the ESC A n ESC 2 that apply it.
command_match line_spacing(const uint8_t* p, size_t n, bool at_end, stream_state& s) {
    const int unit = read_le16(p + 5);
    const bool whole = n >= 12 && p[7] == ESC && p[8] == 'A' && p[10] == ESC && p[11] == '2';
    if (!whole && n < 12 && !at_end) {
        // Wait for what may follow, as long as it still looks like it.
        static const uint8_t tail[5] = {ESC, 'A', 0, ESC, '2'};
        bool same = true;
        for (size_t i = 7; i < n; ++i) same = same && (i == 9 || p[i] == tail[i - 7]);
        if (same) return need_more();
    }
    if (!whole) {
        command_match m = matched(7, explain_language::kelm, record_kind::line_unit, BRACKET_SEQUENCE);
        m.rec.description = "Line spacing unit 1/" + std::to_string(unit) + " inch";
        s.kelm_line_unit = unit;
        return m;
    }
    command_match m = matched(12, explain_language::kelm, record_kind::line_spacing, BRACKET_SEQUENCE);
    const int steps = p[9];
    const double lpi = steps ? static_cast<double>(unit) / steps : 0;
    m.rec.description = "Lines per inch: " + number_text(lpi, 2) + " (" + std::to_string(steps) + "/" +
                        std::to_string(unit) + " inch a line)";
    m.rec.add("lines_per_inch", lpi, 4);
    s.kelm_line_unit = unit;
    s.kelm_lines_per_inch = lpi;
    return m;
}

command_match margins(const uint8_t* p) {
    command_match m = matched(11, explain_language::kelm, record_kind::margins, BRACKET_SEQUENCE);
    const double top = read_be16(p + 5) / static_cast<double>(KELM_UNITS) + TOP_EDGE;
    const double left = read_be16(p + 9) / static_cast<double>(KELM_UNITS) + LEFT_EDGE;
    m.rec.description = "Left margin " + inches(left) + ", top margin " + inches(top);
    m.rec.add("left_margin", left, 2);
    m.rec.add("top_margin", top, 2);
    return m;
}

command_match page_length(const uint8_t* p, const stream_state& s) {
    command_match m = matched(9, explain_language::kelm, record_kind::page_length, BRACKET_SEQUENCE);
    const int units = read_be16(p + 7);
    if (units == 0) {
        m.rec.description = "Page length cleared";
        return m;
    }
    const double length = units / static_cast<double>(KELM_UNITS);
    m.rec.description = "Page length " + inches(length);
    m.rec.add("page_length", length, 4);
    if (s.kelm_lines_per_inch > 0) {
        const int lines = static_cast<int>(length * s.kelm_lines_per_inch + 1e-3);
        m.rec.description +=
            " (" + std::to_string(lines) + " lines at " + number_text(s.kelm_lines_per_inch, 2) + " lines per inch)";
        m.rec.add("lines_per_page", lines);
    }
    return m;
}

// ESC [ I 08 00: font number, value, kind (1 fixed pitch, 3 proportional),
// 00, code page.
command_match select_font(const uint8_t* p) {
    command_match m = matched(13, explain_language::kelm, record_kind::font_select, BRACKET_SEQUENCE);
    const int number = read_be16(p + 5), value = read_be16(p + 7), kind = p[9], code_page = read_be16(p + 11);
    std::string text = "Select a font: font number " + std::to_string(number);
    m.rec.add("font_number", number);
    if (kind == 1 && value) {
        text += ", " + number_text(1440.0 / value, 1) + " pitch";
        m.rec.add("pitch", 1440.0 / value, 2);
    } else if (kind == 3) {
        text += ", " + number_text(value / 20.0, 1) + " point";
        m.rec.add("point_size", value / 20.0, 2);
    }
    text += ", code page " + std::to_string(code_page);
    m.rec.add("code_page", code_page);
    m.rec.description = std::move(text);
    return m;
}

command_match bracket_command(const uint8_t* p, size_t n, bool at_end, stream_state& s) {
    const int letter = p[2];
    const int count = read_le16(p + 3);
    const uint64_t total = 5 + static_cast<uint64_t>(count);
    const size_t want = total < COMMAND_VIEW ? static_cast<size_t>(total) : COMMAND_VIEW;
    if (n < want) {
        if (!at_end) return need_more();
        return cut_short(n, explain_language::kelm, "KELM command", total);
    }
    if (letter == 'F' && count == 5 && p[5] == 0 && p[6] == 0 && p[7] == 0 && p[8] == 0) return copies(p);
    if (letter == 'F' && count == 4) return paper(p);
    if (letter == '\\' && count == 2) return line_spacing(p, n, at_end, s);
    if (letter == 'S' && count == 6) return margins(p);
    if (letter == 'S' && count == 4) return page_length(p, s);
    if (letter == 'I' && count == 8) return select_font(p);
    command_match m = matched(want, explain_language::kelm, record_kind::kelm_command, BRACKET_SEQUENCE);
    m.data_after = total - want;
    m.rec.description = std::string("KELM command ESC [ ") + static_cast<char>(letter) + " (" + byte_count(total) + ")";
    return m;
}

// The pitch, size and code page of a soft font's header (format 0x01 or
// 0x0A), its name into `name`.
std::string font_header_details(const uint8_t* p, size_t header, int count, std::string& name, explain_record& r) {
    const bool full = p[5] == 0x01;
    const uint8_t flags = p[7];
    const int code_page = read_be16(p + 8), number = read_be16(p + 10);
    const size_t name_at = full ? 40 : 20;
    size_t name_len = count > 24 && count - 24 < 24 ? static_cast<size_t>(count - 24) : 24;
    if (name_at + name_len > header) name_len = header > name_at ? header - name_at : 0;
    name = shown_text(p + name_at, name_len);
    r.add("name", name);
    const uint32_t pitch_value = read_be32(p + (full ? 32 : 16));
    const uint32_t point_value = full ? read_be32(p + 12) : pitch_value;
    std::string details;
    if (!(flags & 0x01)) {
        details += flags & 0x02 ? ", proportional" : ", typographic";
    } else if (pitch_value) {
        details += ", " + number_text(72000.0 / pitch_value, 1) + " pitch";
        r.add("pitch", 72000.0 / pitch_value, 2);
    }
    details += ", " + number_text(point_value / 100.0, 1) + " point";
    r.add("point_size", point_value / 100.0, 2);
    details += ", code page " + std::to_string(code_page);
    if (full && p[36] >> 4) details += static_cast<char>(64 + (p[36] >> 4));
    r.add("code_page", code_page);
    r.add("font_number", number);
    return details;
}

command_match font_download(const uint8_t* p, size_t n, bool at_end, stream_state& s) {
    const int count = read_le16(p + 2);
    const uint64_t total = 4 + static_cast<uint64_t>(count);
    const size_t header = p[5] == 0x01 ? 64 : 44;
    const size_t least = p[5] == 0x01 ? 40 : 20;  // the reader's shortest header
    if (n < header && !at_end) return need_more();
    if (n < least) return cut_short(n, explain_language::kelm, "KELM soft font download", total);
    const size_t in_view = n < header ? n : header;
    // A count shorter than the header the reader takes: the header still counts.
    const size_t length = total > in_view ? in_view : total > least ? static_cast<size_t>(total) : in_view;
    command_match m = matched(length, explain_language::kelm, record_kind::font_download, EQUALS_SEQUENCE);
    m.data_after = total > length ? total - length : 0;
    std::string name;
    const std::string details = font_header_details(p, in_view, count, name, m.rec);
    std::string text = "KELM soft font \"" + name + "\" downloaded";
    if (s.kelm_font_id >= 0) {
        text += " as ID " + std::to_string(s.kelm_font_id);
        m.rec.add("id", s.kelm_font_id);
    }
    m.rec.description = text + details;
    if (total < least) m.rec.description += " (its byte count ends inside its header)";
    s.kelm_font_id = -1;
    return m;
}

command_match equals_command(const uint8_t* p, size_t n, bool at_end, stream_state& s) {
    const int count = read_le16(p + 2);
    const int sub = p[5];
    if (sub == 0x01 || sub == 0x0A) return font_download(p, n, at_end, s);
    const uint64_t total = 4 + static_cast<uint64_t>(count);
    const size_t want = total < COMMAND_VIEW ? static_cast<size_t>(total) : COMMAND_VIEW;
    if (n < want) {
        if (!at_end) return need_more();
        return cut_short(n, explain_language::kelm, "KELM command ESC =", total);
    }
    int id = -1;
    record_kind what = record_kind::kelm_command;
    std::string text;
    if ((sub == 0x08 && count == 3) || (sub == 0x0E && count == 4)) {
        id = count == 3 ? p[6] : read_be16(p + 6);
        what = record_kind::font_id;
        text = "Font ID " + std::to_string(id) + " for the font that follows";
        s.kelm_font_id = id;
    } else if (sub == 0x06 && (count == 3 || count == 4)) {
        id = count == 3 ? p[6] : read_be16(p + 6);
        what = record_kind::font_delete;
        text = "Delete downloaded font ID " + std::to_string(id);
    } else if (sub == 0x03 && count == 2) {
        what = record_kind::font_delete_all;
        text = "Delete all downloaded fonts";
    }
    if (what == record_kind::kelm_command) {
        command_match m = matched(want, explain_language::kelm, record_kind::kelm_command, EQUALS_SEQUENCE);
        m.data_after = total - want;
        m.rec.description = "KELM command ESC = (" + byte_count(total) + ")";
        return m;
    }
    command_match m = matched(want, explain_language::kelm, what, EQUALS_SEQUENCE);
    m.rec.description = std::move(text);
    if (id >= 0) m.rec.add("id", id);
    return m;
}

}  // namespace

command_match parse_kelm_counted(const uint8_t* p, size_t n, bool at_end, stream_state& s) {
    if (n < 2) return at_end ? command_match{} : need_more();
    if (p[1] == '[') {
        if (n < 3) return at_end ? command_match{} : need_more();
        if (p[2] < 0x40 || p[2] > 0x7E || p[2] == 'K') return {};
        if (n < 5) return at_end ? cut_short(n, explain_language::kelm, "KELM command", 0) : need_more();
        return bracket_command(p, n, at_end, s);
    }
    if (p[1] == '=') {
        if (n < 6) {
            // Only a count followed by "1" is the KELM command.
            if (n >= 5 && p[4] != '1') return {};
            if (!at_end) return need_more();
            return s.context == explain_language::kelm ? cut_short(n, explain_language::kelm, "KELM command ESC =", 0)
                                                       : command_match{};
        }
        if (p[4] != '1') return {};
        return equals_command(p, n, at_end, s);
    }
    return {};
}

command_match parse_kelm_short(const uint8_t* p, size_t n, bool at_end, stream_state& s) {
    if (n < 2) return at_end ? command_match{} : need_more();
    if (p[1] == '2') {
        command_match m = matched(2, explain_language::kelm, record_kind::line_spacing_on, SHORT_SEQUENCE);
        m.rec.description = "Use the line spacing set by ESC A";
        return m;
    }
    if (p[1] != 'I' && p[1] != 'A') return {};
    if (n < 3) return at_end ? cut_short(n, explain_language::kelm, "KELM command", 3) : need_more();
    if (p[1] == 'I') {
        const char* font = kelm_resident_font(p[2] - 31);
        command_match m = matched(3, explain_language::kelm, record_kind::resident_font, SHORT_SEQUENCE);
        m.rec.description = *font ? std::string("Select a Resident Font: ") + font
                                  : "Select resident font " + std::to_string(p[2] - 31);
        m.rec.add("choice", p[2] - 31);
        return m;
    }
    command_match m = matched(3, explain_language::kelm, record_kind::line_steps, SHORT_SEQUENCE);
    m.rec.description = "Line spacing " + std::to_string(p[2]) +
                        (s.kelm_line_unit ? "/" + std::to_string(s.kelm_line_unit) + " inch" : " units");
    if (s.kelm_line_unit && p[2]) s.kelm_lines_per_inch = static_cast<double>(s.kelm_line_unit) / p[2];
    return m;
}
