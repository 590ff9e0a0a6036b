#include "explain/pcl_words.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "explain/printer_words.h"
#include "platform/byte_order.h"

namespace {

constexpr double LEFT_EDGE = 0.1666;  // inches the printer cannot print on
constexpr size_t DESCRIPTOR_VIEW = 64;

int whole(const pcl_value& v) {
    const long long n = whole_number(v.number);
    return n > INT32_MAX ? INT32_MAX : n < INT32_MIN ? INT32_MIN : static_cast<int>(n);
}

std::string inches(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f in", v);
    return buf;
}

// A value's special words; the table's text is used when it gives none.
using value_words = std::string (*)(const pcl_value& v, stream_state& s, explain_record& r);

std::string paper_size(const pcl_value& v, stream_state& s, explain_record& r) {
    s.pcl_page_size = whole(v);
    const page_size_word* w = page_size_by_code(whole(v));
    r.add("paper_size", w ? std::string(w->name) : v.text());
    return std::string("Paper size ") + (w ? w->name : "number " + v.text());
}

std::string paper_source(const pcl_value& v, stream_state& s, explain_record& r) {
    const page_size_word* w = page_size_by_code(s.pcl_page_size);
    const char* name = pcl_source_name(whole(v), w && std::strncmp(w->name, "Envelope", 8) == 0);
    r.add("source", *name ? std::string(name) : v.text());
    if (whole(v) == 0) r.kind = record_kind::form_feed;  // the page is ejected
    return std::string("Paper source ") + (*name ? name : "number " + v.text());
}

std::string orientation(const pcl_value& v, stream_state& s, explain_record& r) {
    static const char* const names[4] = {"portrait", "landscape", "reverse portrait", "reverse landscape"};
    const int n = whole(v);
    s.pcl_landscape = n == 1 || n == 3;
    const std::string name = n >= 0 && n < 4 ? names[n] : v.text();
    r.add("orientation", name);
    return "Orientation " + name;
}

std::string vertical_motion(const pcl_value& v, stream_state& s, explain_record& r) {
    r.kind = record_kind::lines_per_inch;
    if (v.number <= 0) return "Vertical motion index " + v.text();
    s.pcl_vmi = v.number;
    const double lpi = 48.0 / v.number;
    r.add("lines_per_inch", lpi, 4);
    std::string t = "Lines per inch: " + number_text(lpi, 2);
    if (const page_size_word* w = page_size_by_code(s.pcl_page_size)) {
        // The text area is the page less half an inch at the top and at the bottom.
        const double height = (s.pcl_landscape ? w->short_side : w->long_side) - 1.0;
        const int lines = static_cast<int>(height * lpi + 1e-3);
        t += " (" + std::to_string(lines) + " lines on " + w->name + ")";
        r.add("lines_per_page", lines);
    }
    return t;
}

std::string top_margin(const pcl_value& v, stream_state& s, explain_record& r) {
    const double in = v.number * s.pcl_vmi / 48.0;
    r.add("top_margin", in, 2);
    return "Top margin " + v.text() + " lines (" + inches(in) + ")";
}

std::string duplex(const pcl_value& v, stream_state&, explain_record&) {
    static const char* const names[3] = {"Simplex", "Duplex, long-edge binding", "Duplex, short-edge binding"};
    const int n = whole(v);
    return n >= 0 && n < 3 ? names[n] : "Duplex " + v.text();
}

std::string copies(const pcl_value& v, stream_state&, explain_record& r) {
    r.add("copies", whole(v));
    return "Number of copies: " + v.text();
}

std::string left_margin(const pcl_value& v, stream_state& s, explain_record& r) {
    const double in = v.number * s.pcl_hmi / 120.0 + LEFT_EDGE;
    r.add("left_margin", in, 2);
    return "Left margin: column " + v.text() + " (" + inches(in) + ")";
}

std::string horizontal_motion(const pcl_value& v, stream_state& s, explain_record& r) {
    if (v.number <= 0) return "Horizontal motion index " + v.text();
    s.pcl_hmi = v.number;
    r.add("characters_per_inch", 120.0 / v.number, 4);
    return "Characters per inch: " + number_text(120.0 / v.number, 2);
}

std::string font_by_id(const pcl_value& v, stream_state&, explain_record& r) {
    r.add("id", whole(v));
    return "Select soft font ID " + v.text();
}

std::string secondary_font_by_id(const pcl_value& v, stream_state&, explain_record& r) {
    r.add("id", whole(v));
    return "Secondary font: soft font ID " + v.text();
}

std::string symbol_set(const char* which, const pcl_value& v, explain_record& r) {
    const unsigned value = static_cast<unsigned>(whole(v)) * 32 + static_cast<unsigned>(v.param - 64);
    const char* name = symbol_set_name(value);
    r.add("symbol_set", symbol_set_id(value));
    std::string text = which;
    text.reserve(48);
    text.append(v.len ? v.sent() : "0") += v.param;
    if (*name) text.append(" (").append(name) += ')';
    return text;
}
std::string primary_symbol_set(const pcl_value& v, stream_state&, explain_record& r) {
    return symbol_set("Symbol set ", v, r);
}
std::string secondary_symbol_set(const pcl_value& v, stream_state&, explain_record& r) {
    return symbol_set("Secondary symbol set ", v, r);
}

std::string font_id(const pcl_value& v, stream_state& s, explain_record& r) {
    s.pcl_font_id = whole(v);
    r.add("id", whole(v));
    return "Font ID " + v.text() + " for the font commands that follow";
}

std::string font_control(const pcl_value& v, stream_state& s, explain_record& r) {
    const int n = whole(v);
    const std::string id = s.pcl_font_id >= 0 ? " ID " + std::to_string(s.pcl_font_id) : "";
    if (s.pcl_font_id >= 0 && n >= 2) r.add("id", s.pcl_font_id);
    switch (n) {
        case 0: r.kind = record_kind::font_delete_all; return "Delete all soft fonts";
        case 1: return "Delete all temporary soft fonts";
        case 2: r.kind = record_kind::font_delete; return "Delete soft font" + id;
        case 3: return "Delete the last character of soft font" + id;
        case 4: return "Make soft font" + id + " temporary";
        case 5: r.kind = record_kind::font_permanent; return "Make soft font" + id + " permanent";
        case 6: return "Copy the current font as soft font" + id;
        default: return "Font control " + v.text();
    }
}

std::string exit_language(const pcl_value& v, stream_state& s, explain_record& r) {
    if (v.sent() != "-12345") return "";
    r.kind = record_kind::uel;
    r.language = explain_language::unknown;  // the job's language ends here
    s.context = explain_language::unknown;
    return "Universal exit language: back to PJL";
}

std::string enter_hpgl(const pcl_value&, stream_state& s, explain_record&) {
    s.context = explain_language::hpgl;
    s.hpgl_in_pcl = true;
    return "Enter HP-GL/2";
}

std::string enter_pcl(const pcl_value&, stream_state& s, explain_record&) {
    s.context = explain_language::pcl;
    s.hpgl_in_pcl = false;
    return "Back to PCL from HP-GL/2";
}

// A move relative to the cursor, where the value is signed: its unit and
// the directions of a positive and a negative value.
struct relative_move {
    const char* unit;
    const char* ahead;
    const char* back;
};
constexpr relative_move rows{"rows", "down", "up"}, columns{"columns", "right", "left"},
    decipoints_across{"decipoints", "right", "left"}, decipoints_down{"decipoints", "down", "up"},
    dots_across{"dots", "right", "left"}, dots_down{"dots", "down", "up"};

// A parameter of a command: its kind, its words ("%v" stands for the
// value), or a function that says more; `any` rows take every letter left.
struct value_command {
    char pc, group, param;
    record_kind kind;
    const char* text;
    value_words words = nullptr;
    const relative_move* relative = nullptr;
};
constexpr char ANY = 1;

// clang-format off
constexpr value_command value_commands[] = {
    {'&', 'l', 'A', record_kind::paper_size, nullptr, paper_size},
    {'&', 'l', 'H', record_kind::paper_source, nullptr, paper_source},
    {'&', 'l', 'O', record_kind::orientation, nullptr, orientation},
    {'&', 'l', 'C', record_kind::lines_per_inch, nullptr, vertical_motion},
    {'&', 'l', 'E', record_kind::top_margin, nullptr, top_margin},
    {'&', 'l', 'S', record_kind::duplex, nullptr, duplex},
    {'&', 'l', 'X', record_kind::copies, nullptr, copies},
    {'&', 'l', 'D', record_kind::lines_per_inch, "Lines per inch: %v"},
    {'&', 'l', 'F', record_kind::text_length, "Text length: %v lines"},
    {'&', 'l', 'P', record_kind::page_length, "Page length: %v lines"},
    {'&', 'l', 'L', record_kind::perforation_skip, "Perforation skip %v (1 on, 0 off)"},
    {'&', 'l', 'G', record_kind::output_bin, "Output bin %v"},
    {'&', 'l', 'T', record_kind::job_separation, "Job separation"},
    {'&', 'l', 'M', record_kind::media_type, "Media type %v"},
    {'&', 'l', 'U', record_kind::left_registration, "Left offset registration %v decipoints"},
    {'&', 'l', 'Z', record_kind::top_registration, "Top offset registration %v decipoints"},
    {'&', 'a', 'L', record_kind::left_margin, nullptr, left_margin},
    {'&', 'a', 'M', record_kind::right_margin, "Right margin: column %v"},
    {'&', 'a', 'R', record_kind::cursor, "Cursor to row %v", nullptr, &rows},
    {'&', 'a', 'C', record_kind::cursor, "Cursor to column %v", nullptr, &columns},
    {'&', 'a', 'H', record_kind::cursor, "Cursor to %v decipoints across", nullptr, &decipoints_across},
    {'&', 'a', 'V', record_kind::cursor, "Cursor to %v decipoints down", nullptr, &decipoints_down},
    {'&', 'a', 'P', record_kind::print_direction, "Print direction %v degrees"},
    {'&', 'a', 'G', record_kind::duplex_side, "Duplex page side %v"},
    {'&', 'k', 'H', record_kind::characters_per_inch, nullptr, horizontal_motion},
    {'&', 'k', 'S', record_kind::pitch_mode, "Pitch mode %v"},
    {'&', 'k', 'G', record_kind::line_termination, "Line termination %v"},
    {'&', 's', 'C', record_kind::line_wrap, "End-of-line wrap %v (0 on, 1 off)"},
    {'&', 'd', 'D', record_kind::underline, "Underline on"},
    {'&', 'd', '@', record_kind::underline, "Underline off"},
    {'&', 'f', 'S', record_kind::cursor_stack, "Cursor position %v (0 push, 1 pop)"},
    {'&', 'f', 'Y', record_kind::macro, "Macro ID %v"},
    {'&', 'f', 'X', record_kind::macro, "Macro control %v"},
    {'&', 'u', 'D', record_kind::unit_of_measure, "Unit of measure: %v per inch"},
    {'&', 'r', 'F', record_kind::flush_pages, "Flush all pages"},
    {'(', 0, '@', record_kind::default_font, "Primary font: the default one"},
    {')', 0, '@', record_kind::default_font, "Secondary font: the default one"},
    {'(', 0, 'X', record_kind::font_select_id, nullptr, font_by_id},
    {')', 0, 'X', record_kind::font_select_id, nullptr, secondary_font_by_id},
    {'(', 0, ANY, record_kind::symbol_set, nullptr, primary_symbol_set},
    {')', 0, ANY, record_kind::symbol_set, nullptr, secondary_symbol_set},
    {'*', 'c', 'A', record_kind::rule, "Rule width %v dots"},
    {'*', 'c', 'B', record_kind::rule, "Rule height %v dots"},
    {'*', 'c', 'H', record_kind::rule, "Rule width %v decipoints"},
    {'*', 'c', 'V', record_kind::rule, "Rule height %v decipoints"},
    {'*', 'c', 'P', record_kind::rule, "Fill rule with pattern %v"},
    {'*', 'c', 'G', record_kind::pattern_id, "Pattern ID %v"},
    {'*', 'c', 'Q', record_kind::pattern_control, "Pattern control %v"},
    {'*', 'c', 'R', record_kind::symbol_set_code, "Symbol set ID code %v"},
    {'*', 'c', 'S', record_kind::symbol_set_control, "Symbol set control %v"},
    {'*', 'c', 'K', record_kind::plot_size, "HP-GL/2 plot width %v inches"},
    {'*', 'c', 'L', record_kind::plot_size, "HP-GL/2 plot height %v inches"},
    {'*', 'c', 'T', record_kind::picture_frame, "Picture frame anchor"},
    {'*', 'c', 'X', record_kind::picture_frame, "Picture frame width %v decipoints"},
    {'*', 'c', 'Y', record_kind::picture_frame, "Picture frame height %v decipoints"},
    {'*', 'c', 'D', record_kind::font_id, nullptr, font_id},
    {'*', 'c', 'F', record_kind::font_control, nullptr, font_control},
    {'*', 'c', 'E', record_kind::font_characters, "Character code %v"},
    {'*', 'p', 'X', record_kind::cursor, "Cursor to %v dots across", nullptr, &dots_across},
    {'*', 'p', 'Y', record_kind::cursor, "Cursor to %v dots down", nullptr, &dots_down},
    {'*', 'p', 'R', record_kind::pattern_reference, "Pattern reference point %v"},
    {'*', 'p', 'P', record_kind::palette_stack, "Palette %v (0 push, 1 pop)"},
    {'*', 't', 'R', record_kind::raster, "Raster resolution %v dots per inch"},
    {'*', 'r', 'A', record_kind::raster, "Start raster graphics"},
    {'*', 'r', 'B', record_kind::raster, "End raster graphics"},
    {'*', 'r', 'C', record_kind::raster, "End raster graphics"},
    {'*', 'r', 'S', record_kind::raster, "Raster width %v dots"},
    {'*', 'r', 'T', record_kind::raster, "Raster height %v dots"},
    {'*', 'r', 'F', record_kind::raster, "Raster presentation %v"},
    {'*', 'r', 'U', record_kind::raster, "Color planes %v"},
    {'*', 'b', 'M', record_kind::raster_row_control, "Raster compression mode %v"},
    {'*', 'b', 'Y', record_kind::raster_row_control, "Raster offset %v rows"},
    {'*', 'l', 'O', record_kind::logical_operation, "Logical operation %v"},
    {'*', 'o', 'M', record_kind::print_quality, "Print quality %v"},
    {'*', 'o', 'D', record_kind::print_quality, "Ink depletion %v"},
    {'*', 'o', 'Q', record_kind::print_quality, "Shingling %v"},
    {'%', 0, 'B', record_kind::enter_hpgl, nullptr, enter_hpgl},
    {'%', 0, 'A', record_kind::enter_pcl, nullptr, enter_pcl},
    {'%', 0, 'X', record_kind::uel, nullptr, exit_language},
};
// clang-format on

const value_command* value_command_of(char pc, char group, char param) {
    for (const value_command& c : value_commands)
        if (c.pc == pc && c.group == group && (c.param == param || c.param == ANY)) return &c;
    return nullptr;
}

std::string with_value(const char* text, std::string_view value) {
    const char* at = std::strstr(text, "%v");
    if (!at) return text;
    std::string s;
    s.reserve(std::strlen(text) + value.size());
    s.append(text, at).append(value).append(at + 2);
    return s;
}

// "Cursor 690 dots down": a signed value moves from where the cursor is.
std::string relative_words(const relative_move& m, const pcl_value& v) {
    const bool back = v.number < 0;
    const std::string amount = number_text(back ? -v.number : v.number, 4);
    return "Cursor " + amount + " " + m.unit + " " + (back ? m.back : m.ahead);
}

// The posture, width and structure of a PCL style value.
std::string style_words(int style) {
    static const char* const postures[4] = {"upright", "italic", "alternate italic", "posture 3"};
    static const char* const widths[8] = {
        "", "condensed", "compressed", "extra compressed", "ultra compressed", "width 5", "expanded", "extra expanded"};
    static const char* const structures[8] = {
        "", "outline", "inline", "contour", "shadow", "outline and shadow", "inline and shadow", "contour and shadow"};
    if (style < 0) return "style " + std::to_string(style);
    std::string s = postures[style % 4];
    const int width = style / 4 % 8, structure = style / 32;
    if (width) s += std::string(", ") + widths[width];
    if (structure > 0 && structure < 8) s += std::string(", ") + structures[structure];
    if (structure >= 8) s += ", structure " + std::to_string(structure);
    return s;
}

}  // namespace

std::string describe_pcl_value(char pc, char group, const pcl_value& v, stream_state& s, explain_record& r) {
    const value_command* c = value_command_of(pc, group, v.param);
    if (!c) return "";
    const record_kind before = r.kind;
    if (before == record_kind::pcl_command) r.kind = c->kind;
    std::string text = c->words                ? c->words(v, s, r)
                       : c->relative && v.sign ? relative_words(*c->relative, v)
                                               : with_value(c->text, v.text());
    if (text.empty()) r.kind = before;
    return text;
}

std::string pcl_sequence_text(char pc, char group, const pcl_value* values, size_t count) {
    std::string s = "ESC";
    s += pc;
    if (group) s += group;
    for (size_t i = 0; i < count; ++i) {
        s += values[i].sent();
        s += i + 1 < count ? static_cast<char>(std::tolower(static_cast<unsigned char>(values[i].param)))
                           : values[i].param;
    }
    return s;
}

void font_characteristic(explain_record& r, const pcl_value& v) {
    switch (v.param) {
        case 'P': r.set("spacing", whole(v) ? "proportional" : "fixed", false); break;
        case 'H': r.set("pitch", number_text(v.number, 2), true); break;
        case 'V': r.set("point_size", number_text(v.number, 2), true); break;
        case 'S': r.set("style", std::to_string(whole(v)), true); break;
        case 'B': r.set("weight", std::to_string(whole(v)), true); break;
        case 'T': r.set("typeface", std::to_string(whole(v)), true); break;
        default: break;
    }
}

void describe_font_select(explain_record& r) {
    std::string text = r.is(record_kind::font_select) ? "Select font" : "Secondary font";
    text.reserve(128);
    bool first = true;
    // The next part, after ": " or ", ".
    auto part = [&]() -> std::string& {
        text += first ? ": " : ", ";
        first = false;
        return text;
    };
    if (const explain_field* f = r.field("typeface")) {
        const char* name = pcl_typeface_name(static_cast<unsigned>(std::atoi(f->value.c_str())));
        if (*name) part().append(name).append(" (typeface ").append(f->value) += ')';
        else part().append("typeface ").append(f->value);
    }
    if (const explain_field* f = r.field("spacing")) part().append(f->value).append(" spacing");
    if (const explain_field* f = r.field("pitch")) part().append(f->value).append(" pitch");
    if (const explain_field* f = r.field("point_size")) part().append(f->value).append(" point");
    if (const explain_field* f = r.field("style")) part().append(style_words(std::atoi(f->value.c_str())));
    if (const explain_field* f = r.field("weight")) {
        const char* name = pcl_weight_name(std::atoi(f->value.c_str()));
        if (*name) part().append(name);
        else part().append("weight ").append(f->value);
    }
    r.description = std::move(text);
}

void describe_font_header(const uint8_t* d, size_t n, const stream_state& s, explain_record& r) {
    if (n < DESCRIPTOR_VIEW) {
        r.description = "HP PCL soft font header (" + std::to_string(n) + " bytes, too short to read)";
        return;
    }
    const std::string name = shown_text(d + 48, 16);
    const bool proportional = d[13] != 0;
    const unsigned set = read_be16(d + 14);
    const double pitch_dots = (read_be16(d + 16) + d[40] / 1024.0) / 4.0;
    const double height = (read_be16(d + 18) + d[41] / 1024.0) / 4.0 * 72.0 / 300.0;
    const unsigned typeface = static_cast<unsigned>(d[26]) << 8 | d[25];
    const int style = d[4] << 8 | d[23];
    const int weight = static_cast<int8_t>(d[24]);
    std::string text = "HP PCL soft font \"" + name + "\" downloaded";
    r.add("name", name);
    if (s.pcl_font_id >= 0) {
        text += " as ID " + std::to_string(s.pcl_font_id);
        r.add("id", s.pcl_font_id);
    }
    text += proportional ? ": proportional" : ": fixed";
    if (!proportional && pitch_dots > 0) {
        text += ", " + number_text(300.0 / pitch_dots, 2) + " pitch";
        r.add("pitch", 300.0 / pitch_dots, 2);
    }
    text += ", " + number_text(height, 2) + " point";
    r.add("point_size", height, 2);
    const char* set_name = symbol_set_name(set);
    text += ", symbol set " + symbol_set_id(set) + (*set_name ? std::string(" (") + set_name + ")" : "");
    r.add("symbol_set", symbol_set_id(set));
    text += ", " + style_words(style);
    r.add("style", style);
    const char* weight_name = pcl_weight_name(weight);
    text += *weight_name ? std::string(", ") + weight_name : ", weight " + std::to_string(weight);
    r.add("weight", weight);
    const char* face = pcl_typeface_name(typeface);
    text += ", typeface " + std::to_string(typeface) + (*face ? std::string(" (") + face + ")" : "");
    r.add("typeface", typeface);
    text += d[12] ? ", landscape" : ", portrait";
    r.description = std::move(text);
}
