#include "explain/pcl_commands.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>
#include <utility>

#include "explain/printer_words.h"
#include "platform/byte_order.h"

namespace {

constexpr double LEFT_EDGE = 0.1666;  // inches the printer cannot print on
constexpr size_t MAX_SEQUENCE = 160;  // a longer one is cut as malformed
constexpr size_t MAX_VALUE = 32;
constexpr size_t DESCRIPTOR_VIEW = 64;

constexpr size_t MAX_VALUES = 32;

// Filled as each value is read; left uninitialised before, for speed.
struct pcl_value {
    const char* at;   // the value as sent, sign and decimals included
    uint8_t len;
    double number;
    char param;       // upper case
    std::string_view text() const { return {at, len}; }
    std::string str() const { return std::string(at, len); }
};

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

// The parameterised commands whose value counts the data bytes behind them.
struct data_command {
    char pc, group, param;
    const char* what;
    const char* name;
};
constexpr data_command data_commands[] = {
    {'(', 's', 'W', "font_characters", "character data"},
    {')', 's', 'W', "font_download", "soft font header"},
    {'(', 'f', 'W', "symbol_set_definition", "symbol set definition"},
    {'*', 'b', 'W', "raster_rows", "raster row"},
    {'*', 'b', 'V', "raster_rows", "raster plane"},
    {'*', 'c', 'W', "pattern", "user pattern"},
    {'&', 'p', 'X', "transparent_data", "transparent print data"},
    {'&', 'n', 'W', "alphanumeric_id", "alphanumeric ID"},
    {'*', 'v', 'W', "image_configuration", "image configuration"},
    {'*', 'g', 'W', "raster_configuration", "raster configuration"},
    {'*', 'm', 'W', "dither_matrix", "dither matrix"},
    {'*', 'l', 'W', "color_lookup", "color lookup table"},
    {'*', 'i', 'W', "viewing_illuminant", "viewing illuminant"},
    {'*', 'o', 'W', "driver_configuration", "driver configuration"},
    {'&', 'b', 'W', "apple_talk", "AppleTalk configuration"},
};

const data_command* data_command_of(char pc, char group, char param) {
    for (const data_command& d : data_commands)
        if (d.pc == pc && d.group == group && d.param == param) return &d;
    return nullptr;
}

// Commands named with their value ("%v" stands for it).
struct named_command {
    char pc, group, param;
    const char* what;
    const char* text;
};
constexpr named_command named_commands[] = {
    {'&', 'l', 'X', "copies", "Number of copies: %v"},
    {'&', 'l', 'D', "lines_per_inch", "Lines per inch: %v"},
    {'&', 'l', 'F', "text_length", "Text length: %v lines"},
    {'&', 'l', 'P', "page_length", "Page length: %v lines"},
    {'&', 'l', 'L', "perforation_skip", "Perforation skip %v (1 on, 0 off)"},
    {'&', 'l', 'G', "output_bin", "Output bin %v"},
    {'&', 'l', 'T', "job_separation", "Job separation"},
    {'&', 'l', 'M', "media_type", "Media type %v"},
    {'&', 'l', 'U', "left_registration", "Left offset registration %v decipoints"},
    {'&', 'l', 'Z', "top_registration", "Top offset registration %v decipoints"},
    {'&', 'a', 'M', "right_margin", "Right margin: column %v"},
    {'&', 'a', 'R', "cursor", "Cursor to row %v"},
    {'&', 'a', 'C', "cursor", "Cursor to column %v"},
    {'&', 'a', 'H', "cursor", "Cursor to %v decipoints across"},
    {'&', 'a', 'V', "cursor", "Cursor to %v decipoints down"},
    {'&', 'a', 'P', "print_direction", "Print direction %v degrees"},
    {'&', 'a', 'G', "duplex_side", "Duplex page side %v"},
    {'&', 'k', 'S', "pitch_mode", "Pitch mode %v"},
    {'&', 'k', 'G', "line_termination", "Line termination %v"},
    {'&', 's', 'C', "line_wrap", "End-of-line wrap %v (0 on, 1 off)"},
    {'&', 'd', 'D', "underline", "Underline on"},
    {'&', 'd', '@', "underline", "Underline off"},
    {'&', 'f', 'S', "cursor_stack", "Cursor position %v (0 push, 1 pop)"},
    {'&', 'f', 'Y', "macro", "Macro ID %v"},
    {'&', 'f', 'X', "macro", "Macro control %v"},
    {'&', 'u', 'D', "unit_of_measure", "Unit of measure: %v per inch"},
    {'&', 'r', 'F', "flush_pages", "Flush all pages"},
    {'(', 0, '@', "default_font", "Primary font: the default one"},
    {')', 0, '@', "default_font", "Secondary font: the default one"},
    {')', 0, 'X', "font_select_id", "Secondary font: soft font ID %v"},
    {'*', 'c', 'A', "rule", "Rule width %v dots"},
    {'*', 'c', 'B', "rule", "Rule height %v dots"},
    {'*', 'c', 'H', "rule", "Rule width %v decipoints"},
    {'*', 'c', 'V', "rule", "Rule height %v decipoints"},
    {'*', 'c', 'P', "rule", "Fill rule with pattern %v"},
    {'*', 'c', 'G', "pattern_id", "Pattern ID %v"},
    {'*', 'c', 'Q', "pattern_control", "Pattern control %v"},
    {'*', 'c', 'R', "symbol_set_code", "Symbol set ID code %v"},
    {'*', 'c', 'S', "symbol_set_control", "Symbol set control %v"},
    {'*', 'c', 'K', "plot_size", "HP-GL/2 plot width %v inches"},
    {'*', 'c', 'L', "plot_size", "HP-GL/2 plot height %v inches"},
    {'*', 'c', 'T', "picture_frame", "Picture frame anchor"},
    {'*', 'c', 'X', "picture_frame", "Picture frame width %v decipoints"},
    {'*', 'c', 'Y', "picture_frame", "Picture frame height %v decipoints"},
    {'*', 'p', 'X', "cursor", "Cursor to %v dots across"},
    {'*', 'p', 'Y', "cursor", "Cursor to %v dots down"},
    {'*', 'p', 'R', "pattern_reference", "Pattern reference point %v"},
    {'*', 'p', 'P', "palette_stack", "Palette %v (0 push, 1 pop)"},
    {'*', 't', 'R', "raster", "Raster resolution %v dots per inch"},
    {'*', 'r', 'A', "raster", "Start raster graphics"},
    {'*', 'r', 'B', "raster", "End raster graphics"},
    {'*', 'r', 'C', "raster", "End raster graphics"},
    {'*', 'r', 'S', "raster", "Raster width %v dots"},
    {'*', 'r', 'T', "raster", "Raster height %v dots"},
    {'*', 'r', 'F', "raster", "Raster presentation %v"},
    {'*', 'r', 'U', "raster", "Color planes %v"},
    {'*', 'b', 'M', "raster_row_control", "Raster compression mode %v"},
    {'*', 'b', 'Y', "raster_row_control", "Raster offset %v rows"},
    {'*', 'l', 'O', "logical_operation", "Logical operation %v"},
    {'%', 0, 'B', "enter_hpgl", "Enter HP-GL/2"},
    {'%', 0, 'A', "enter_pcl", "Back to PCL from HP-GL/2"},
};

const char* const two_character_names[][2] = {
    {"E", "Reset"},
    {"9", "Clear horizontal margins"},
    {"=", "Half line feed"},
    {"Y", "Display functions on"},
    {"Z", "Display functions off"},
    {"z", "Print self test"},
};

std::string sequence_text(char pc, char group, const pcl_value* values, size_t count) {
    std::string s = "ESC ";
    s += pc;
    if (group) s += group;
    for (size_t i = 0; i < count; ++i) {
        s += values[i].text();
        s += i + 1 < count ? static_cast<char>(std::tolower(static_cast<unsigned char>(values[i].param))) : values[i].param;
    }
    return s;
}

std::string with_value(const char* text, const std::string& value) {
    std::string s = text;
    size_t at = s.find("%v");
    if (at != std::string::npos) s.replace(at, 2, value.empty() ? "0" : value);
    return s;
}

int whole(const pcl_value& v) {
    const long long n = whole_number(v.number);
    return n > INT32_MAX ? INT32_MAX : n < INT32_MIN ? INT32_MIN : static_cast<int>(n);
}

// Fills the font characteristics of ESC ( s into fields and rewrites the
// description from them.
void describe_font_select(explain_record& r) {
    const explain_field* typeface = r.field("typeface");
    std::string text = is_what(r, "font_select") ? "Select font" : "Secondary font";
    std::string parts;
    auto say = [&parts](const std::string& s) { parts += parts.empty() ? ": " + s : ", " + s; };
    if (typeface) {
        const char* name = pcl_typeface_name(static_cast<unsigned>(std::atoi(typeface->value.c_str())));
        say(*name ? std::string(name) + " (typeface " + typeface->value + ")" : "typeface " + typeface->value);
    }
    if (const explain_field* f = r.field("spacing")) say(f->value + " spacing");
    if (const explain_field* f = r.field("pitch")) say(f->value + " pitch");
    if (const explain_field* f = r.field("point_size")) say(f->value + " point");
    if (const explain_field* f = r.field("style")) {
        say(f->value == "0" ? "upright" : f->value == "1" ? "italic" : "style " + f->value);
    }
    if (const explain_field* f = r.field("weight")) {
        const char* name = pcl_weight_name(std::atoi(f->value.c_str()));
        say(*name ? std::string(name) : "weight " + f->value);
    }
    r.description = text + parts;
}

void set_field(explain_record& r, const explain_field& f) {
    for (explain_field& old : r.fields)
        if (old.name == f.name) {
            old = f;
            return;
        }
    r.fields.push_back(f);
}

void font_characteristic(explain_record& r, const pcl_value& v) {
    switch (v.param) {
        case 'P': set_field(r, {"spacing", whole(v) ? "proportional" : "fixed", false}); break;
        case 'H': set_field(r, {"pitch", number_text(v.number, 2), true}); break;
        case 'V': set_field(r, {"point_size", number_text(v.number, 2), true}); break;
        case 'S': set_field(r, {"style", std::to_string(whole(v)), true}); break;
        case 'B': set_field(r, {"weight", std::to_string(whole(v)), true}); break;
        case 'T': set_field(r, {"typeface", std::to_string(whole(v)), true}); break;
        default: break;
    }
}

void font_header(const uint8_t* d, size_t n, const stream_state& s, explain_record& r) {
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
    text += d[23] ? ", italic" : ", upright";
    const char* weight_name = pcl_weight_name(weight);
    text += *weight_name ? std::string(", ") + weight_name : ", weight " + std::to_string(weight);
    r.add("weight", weight);
    const char* face = pcl_typeface_name(typeface);
    text += ", typeface " + std::to_string(typeface) + (*face ? std::string(" (") + face + ")" : "");
    r.add("typeface", typeface);
    text += d[12] ? ", landscape" : ", portrait";
    r.description = std::move(text);
}

std::string inches(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f in", v);
    return buf;
}

// One value of a parameterised command in words; changes `s` as the
// printer would.
std::string describe_value(char pc, char group, const pcl_value& v, stream_state& s, explain_record& r) {
    const char param = v.param;
    const int n = whole(v);
    if (pc == '&' && group == 'l') {
        switch (param) {
            case 'A': {
                r.what = "paper_size";
                s.pcl_page_size = n;
                const page_size_word* w = page_size_by_code(n);
                r.add("paper_size", w ? std::string_view(w->name) : v.text());
                return std::string("Paper size ") + (w ? w->name : "number " + v.str());
            }
            case 'H': {
                r.what = "paper_source";
                const page_size_word* w = page_size_by_code(s.pcl_page_size);
                const char* name = pcl_source_name(n, w && std::strncmp(w->name, "Envelope", 8) == 0);
                r.add("source", *name ? std::string_view(name) : v.text());
                return std::string("Paper source ") + (*name ? name : "number " + v.str());
            }
            case 'O': {
                r.what = "orientation";
                static const char* const names[4] = {"portrait", "landscape", "reverse portrait", "reverse landscape"};
                s.pcl_landscape = n == 1 || n == 3;
                r.add("orientation", n >= 0 && n < 4 ? std::string_view(names[n]) : v.text());
                return std::string("Orientation ") + (n >= 0 && n < 4 ? std::string(names[n]) : v.str());
            }
            case 'C': {
                r.what = "lines_per_inch";
                if (v.number <= 0) return "Vertical motion index " + v.str();
                s.pcl_vmi = v.number;
                const double lpi = 48.0 / v.number;
                r.add("lines_per_inch", lpi, 4);
                std::string t = "Lines per inch: " + number_text(lpi, 2);
                if (const page_size_word* w = page_size_by_code(s.pcl_page_size)) {
                    // The text area is the page less half an inch at the top
                    // and at the bottom.
                    const double height = (s.pcl_landscape ? w->short_side : w->long_side) - 1.0;
                    const int lines = static_cast<int>(height * lpi + 1e-3);
                    t += " (" + std::to_string(lines) + " lines on " + w->name + ")";
                    r.add("lines_per_page", lines);
                }
                return t;
            }
            case 'E': {
                r.what = "top_margin";
                const double in = v.number * s.pcl_vmi / 48.0;
                r.add("top_margin", in, 2);
                return "Top margin " + v.str() + " lines (" + inches(in) + ")";
            }
            case 'S': {
                r.what = "duplex";
                static const char* const names[3] = {"Simplex", "Duplex, long-edge binding",
                                                      "Duplex, short-edge binding"};
                return n >= 0 && n < 3 ? names[n] : "Duplex " + v.str();
            }
            default: break;
        }
    }
    if (pc == '&' && group == 'a' && param == 'L') {
        r.what = "left_margin";
        const double in = v.number * s.pcl_hmi / 120.0 + LEFT_EDGE;
        r.add("left_margin", in, 2);
        return "Left margin: column " + v.str() + " (" + inches(in) + ")";
    }
    if (pc == '&' && group == 'k' && param == 'H') {
        r.what = "characters_per_inch";
        if (v.number <= 0) return "Horizontal motion index " + v.str();
        s.pcl_hmi = v.number;
        r.add("characters_per_inch", 120.0 / v.number, 4);
        return "Characters per inch: " + number_text(120.0 / v.number, 2);
    }
    if ((pc == '(' || pc == ')') && group == 0 && param == 'X') {
        r.what = "font_select_id";
        r.add("id", n);
        return pc == '(' ? "Select soft font ID " + v.str() : "Secondary font: soft font ID " + v.str();
    }
    if ((pc == '(' || pc == ')') && group == 0 && param != '@') {
        const unsigned value = static_cast<unsigned>(n) * 32 + static_cast<unsigned>(param - 64);
        const char* name = symbol_set_name(value);
        r.what = "symbol_set";
        r.add("symbol_set", symbol_set_id(value));
        return std::string(pc == '(' ? "Symbol set " : "Secondary symbol set ") + v.str() + param +
               (*name ? std::string(" (") + name + ")" : "");
    }
    if (pc == '*' && group == 'c' && param == 'D') {
        r.what = "font_id";
        s.pcl_font_id = n;
        r.add("id", n);
        return "Font ID " + v.str() + " for the font commands that follow";
    }
    if (pc == '*' && group == 'c' && param == 'F') {
        r.what = "font_control";
        const std::string id = s.pcl_font_id >= 0 ? " ID " + std::to_string(s.pcl_font_id) : "";
        if (s.pcl_font_id >= 0 && n >= 2) r.add("id", s.pcl_font_id);
        switch (n) {
            case 0: r.what = "font_delete_all"; return "Delete all soft fonts";
            case 1: return "Delete all temporary soft fonts";
            case 2: r.what = "font_delete"; return "Delete soft font" + id;
            case 3: return "Delete the last character of soft font" + id;
            case 4: return "Make soft font" + id + " temporary";
            case 5: r.what = "font_permanent"; return "Make soft font" + id + " permanent";
            case 6: return "Copy the current font as soft font" + id;
            default: return "Font control " + v.str();
        }
    }
    if (pc == '%' && group == 0 && param == 'X' && v.text() == "-12345") {
        r.what = "uel";
        s.context = explain_language::unknown;
        return "Universal exit language: back to PJL";
    }
    if (pc == '%' && group == 0 && param == 'B') s.context = explain_language::hpgl;
    if (pc == '%' && group == 0 && param == 'A') s.context = explain_language::pcl;
    for (const named_command& c : named_commands)
        if (c.pc == pc && c.group == group && c.param == param) {
            if (r.what.empty() || is_what(r, "pcl_command")) r.what = c.what;
            if (param == 'X' && group == 'l') r.add("copies", n);
            return with_value(c.text, v.str());
        }
    return "";
}

bool is_font_characteristic(char param) { return std::strchr("PHVSBT", param) != nullptr; }

// The commands that come by the thousand: characters of a soft font and
// raster rows. They join one record, whose words are written at its end.
bool gathered(char pc, char group, const pcl_value& v, uint64_t count, explain_record& r) {
    if (pc == '*' && group == 'c' && v.param == 'E') {
        r.what = "font_characters";
        r.tally.items = 1;
        r.tally.value = whole_number(v.number);
    } else if (pc == '(' && group == 's' && v.param == 'W') {
        r.what = "font_characters";
        r.tally.bytes = count;
    } else if (pc == '*' && group == 'b' && (v.param == 'W' || v.param == 'V')) {
        r.what = "raster_rows";
        r.tally.items = 1;
        r.tally.bytes = count;
    } else if (pc == '*' && group == 'b' && (v.param == 'M' || v.param == 'Y')) {
        r.what = "raster_row_control";
        r.tally.value = whole_number(v.number);
        r.tally.items = v.param;
    } else {
        return false;
    }
    return true;
}

command_match parameterised(const uint8_t* p, size_t n, bool at_end, stream_state& s) {
    const char pc = static_cast<char>(p[1]);
    size_t i = 2;
    if (i >= n) return at_end ? cut_short(n, explain_language::pcl, "PCL escape sequence", 0) : need_more();
    char group = 0;
    if (p[i] >= 0x60 && p[i] <= 0x7E) group = static_cast<char>(p[i++]);
    pcl_value values[MAX_VALUES];
    size_t count = 0;
    bool ended = false, malformed = false;
    while (!ended && !malformed) {
        // A value is read up to one character beyond its limit, so that a
        // long one ends at the same byte however much of it is in view.
        const size_t start = i;
        auto room = [&] { return i - start <= MAX_VALUE; };
        if (i < n && (p[i] == '+' || p[i] == '-')) ++i;
        while (i < n && room() && std::isdigit(p[i])) ++i;
        if (i < n && room() && p[i] == '.') {
            ++i;
            while (i < n && room() && std::isdigit(p[i])) ++i;
        }
        // The value is whole before it is judged, however much is in view.
        if (i >= n && !at_end) return need_more();
        if (i - start > MAX_VALUE || i > MAX_SEQUENCE || count == MAX_VALUES) {
            malformed = true;
            break;
        }
        if (i >= n) return cut_short(n, explain_language::pcl, "PCL escape sequence", 0);
        const uint8_t c = p[i];
        if (c >= 0x40 && c <= 0x7E) {
            pcl_value& v = values[count++];
            v.at = reinterpret_cast<const char*>(p + start);
            v.len = static_cast<uint8_t>(i - start);
            v.number = value_of(p + start, i - start);
            v.param = static_cast<char>(c >= 0x60 ? c - 0x20 : c);
            ended = c < 0x60 || data_command_of(pc, group, v.param);
            ++i;
        } else if (count > 0 && i == start) {
            // A combined sequence that ends on its lower-case letter.
            ended = true;
        } else {
            malformed = true;
        }
    }
    if (malformed) {
        command_match m = matched(i, explain_language::pcl, "malformed");
        m.rec.description = "Malformed PCL escape sequence " + sequence_text(pc, group, values, count);
        return m;
    }
    const pcl_value& last = values[count - 1];
    const data_command* data = data_command_of(pc, group, last.param);
    const uint64_t bytes = data && last.number > 0 ? static_cast<uint64_t>(whole_number(last.number)) : 0;
    if (data && pc == ')' && group == 's') {
        const size_t view = bytes < DESCRIPTOR_VIEW ? static_cast<size_t>(bytes) : DESCRIPTOR_VIEW;
        if (n < i + view && !at_end) return need_more();
        const size_t got = n - i < view ? n - i : view;
        command_match m = matched(i + got, explain_language::pcl, data->what);
        m.data_after = bytes - got;
        font_header(p + i, got, s, m.rec);
        return m;
    }
    command_match m = matched(i, explain_language::pcl, "pcl_command");
    m.data_after = bytes;
    explain_record& r = m.rec;
    if (count == 1 && gathered(pc, group, last, bytes, r)) return m;
    if ((pc == '(' || pc == ')') && group == 's' && !data) {
        bool all = true;
        for (size_t k = 0; k < count; ++k) all = all && is_font_characteristic(values[k].param);
        if (all) {
            r.what = pc == '(' ? "font_select" : "secondary_font_select";
            // Its words are written when the record is handed on.
            for (size_t k = 0; k < count; ++k) font_characteristic(r, values[k]);
            return m;
        }
    }
    std::string text;
    for (size_t k = 0; k < count; ++k) {
        const pcl_value& v = values[k];
        if (data_command_of(pc, group, v.param)) continue;
        std::string part = describe_value(pc, group, v, s, r);
        if (part.empty()) {
            part = "PCL command " + sequence_text(pc, group, &v, 1);
            if (count == 1) r.what = "pcl_unknown";
        }
        text += (text.empty() ? "" : "; ") + part;
    }
    if (data) {
        if (is_what(r, "pcl_command")) r.what = data->what;
        std::string part = std::string(data->name) + " (" + byte_count(bytes) + ")";
        part[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(part[0])));
        text += (text.empty() ? "" : "; ") + part;
    }
    if (count > 1) r.what = "pcl_command";
    r.description = std::move(text);
    return m;
}

command_match two_character(const uint8_t* p) {
    const char c = static_cast<char>(p[1]);
    command_match m = matched(2, explain_language::pcl, "pcl_command");
    for (const auto& name : two_character_names)
        if (name[0][0] == c) {
            m.rec.description = name[1];
            if (c == 'E') m.rec.what = "reset";
            return m;
        }
    m.rec.what = "pcl_unknown";
    m.rec.description = std::string("PCL command ESC ") + c;
    return m;
}


}  // namespace

command_match parse_pcl(const uint8_t* p, size_t n, bool at_end, stream_state& s) {
    if (n < 2) return at_end ? cut_short(n, explain_language::pcl, "Escape sequence", 0) : need_more();
    if (p[1] >= 0x21 && p[1] <= 0x2F) return parameterised(p, n, at_end, s);
    if (p[1] >= 0x30 && p[1] <= 0x7E) return two_character(p);
    return {};
}

bool merge_pcl(explain_record& into, const explain_record& next) {
    if (into.language != explain_language::pcl || next.language != explain_language::pcl) return false;
    if ((is_what(into, "font_select") || is_what(into, "secondary_font_select")) && next.what == into.what) {
        for (const explain_field& f : next.fields) set_field(into, f);
        return true;
    }
    const bool characters = is_what(into, "font_characters") && is_what(next, "font_characters");
    const bool rows = is_what(into, "raster_rows") && (is_what(next, "raster_rows") || is_what(next, "raster_row_control"));
    if (!characters && !rows) return false;
    if (!is_what(next, "raster_row_control")) into.tally.items += next.tally.items;
    into.tally.bytes += next.tally.bytes;
    return true;
}

void finish_pcl(explain_record& r) {
    if (!r.description.empty()) return;
    if (is_what(r, "font_select") || is_what(r, "secondary_font_select")) {
        describe_font_select(r);
        return;
    }
    const auto items = static_cast<long long>(r.tally.items), bytes = static_cast<long long>(r.tally.bytes);
    if (is_what(r, "font_characters")) {
        if (items == 1 && bytes == 0) {
            r.description = "Character code " + std::to_string(r.tally.value);
        } else {
            r.description = std::to_string(items) + (items == 1 ? " character" : " characters") + " of a soft font (" +
                            byte_count(r.tally.bytes) + " of character data)";
        }
        r.add("characters", items);
        r.add("data_bytes", bytes);
    } else if (is_what(r, "raster_rows")) {
        r.description = items == 1 ? "Raster row (" + byte_count(r.tally.bytes) + ")"
                                   : "Raster graphics: " + std::to_string(items) + " rows (" + byte_count(r.tally.bytes) + ")";
        r.add("rows", items);
        r.add("data_bytes", bytes);
    } else if (is_what(r, "raster_row_control")) {
        r.description = (r.tally.items == 'M' ? "Raster compression mode " : "Raster offset ") +
                        std::to_string(r.tally.value) + (r.tally.items == 'M' ? "" : " rows");
    }
}

bool read_gathered(const uint8_t* p, size_t n, gathered_command& g) {
    if (n < 5 || (p[1] != '*' && p[1] != '(')) return false;
    const uint8_t group = p[2];
    if (!(p[1] == '*' && (group == 'c' || group == 'b')) && !(p[1] == '(' && group == 's')) return false;
    size_t i = 3;
    uint64_t value = 0;
    while (i < n && i < 13 && p[i] >= '0' && p[i] <= '9') value = value * 10 + (p[i++] - '0');
    if (i == 3 || i >= n || i == 13) return false;
    const uint8_t param = p[i];
    g = gathered_command{};
    g.length = i + 1;
    if (p[1] == '*' && group == 'c' && param == 'E') {
        g.kind = gathered_command::characters;
        g.items = 1;
    } else if (p[1] == '(' && param == 'W') {
        g.kind = gathered_command::characters;
        g.data_after = value;
    } else if (group == 'b' && (param == 'W' || param == 'V')) {
        g.kind = gathered_command::rows;
        g.items = 1;
        g.data_after = value;
    } else if (group == 'b' && (param == 'M' || param == 'Y')) {
        g.kind = gathered_command::row_control;
    } else {
        return false;
    }
    return true;
}
