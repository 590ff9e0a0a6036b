#include "explain/pcl_commands.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "explain/pcl_sequence.h"
#include "explain/pcl_words.h"
#include "explain/printer_words.h"

namespace {

constexpr size_t DESCRIPTOR_VIEW = 64;

// The parameterised commands whose value counts the data bytes behind them.
struct data_command {
    char pc, group, param;
    record_kind kind;
    const char* name;
};
// clang-format off
constexpr data_command data_commands[] = {
    {'(', 's', 'W', record_kind::font_characters, "character data"},
    {')', 's', 'W', record_kind::font_download, "soft font header"},
    {'(', 'f', 'W', record_kind::symbol_set_definition, "symbol set definition"},
    {'*', 'b', 'W', record_kind::raster_rows, "raster row"},
    {'*', 'b', 'V', record_kind::raster_rows, "raster plane"},
    {'*', 'c', 'W', record_kind::pattern, "user pattern"},
    {'&', 'p', 'X', record_kind::transparent_data, "transparent print data"},
    {'&', 'n', 'W', record_kind::alphanumeric_id, "alphanumeric ID"},
    {'*', 'v', 'W', record_kind::image_configuration, "image configuration"},
    {'*', 'g', 'W', record_kind::raster_configuration, "raster configuration"},
    {'*', 'm', 'W', record_kind::dither_matrix, "dither matrix"},
    {'*', 'l', 'W', record_kind::color_lookup, "color lookup table"},
    {'*', 'i', 'W', record_kind::viewing_illuminant, "viewing illuminant"},
    {'*', 'o', 'W', record_kind::driver_configuration, "driver configuration"},
    {'&', 'b', 'W', record_kind::apple_talk, "AppleTalk configuration"},
};
// clang-format on

const data_command* data_command_of(char pc, char group, char param) {
    for (const data_command& d : data_commands)
        if (d.pc == pc && d.group == group && d.param == param) return &d;
    return nullptr;
}

bool is_data(char pc, char group, char param) { return data_command_of(pc, group, param) != nullptr; }

bool is_font_characteristic(char pc, char group, char param) {
    return (pc == '(' || pc == ')') && group == 's' &&
           (param == 'P' || param == 'H' || param == 'V' || param == 'S' || param == 'B' || param == 'T');
}

// Where a character or raster-row command joins the record before it.
bool gather(const pcl_sequence& seq, uint64_t bytes, explain_record& r) {
    const pcl_value& v = seq.values[0];
    if (seq.pc == '*' && seq.group == 'c' && seq.count == 1 && v.param == 'E') {
        r.kind = record_kind::font_characters;
        r.tally.items = 1;
        r.tally.value = whole_number(v.number);
        return true;
    }
    if (seq.pc == '(' && seq.group == 's' && seq.count == 1 && v.param == 'W') {
        r.kind = record_kind::font_characters;
        r.tally.bytes = bytes;
        return true;
    }
    if (seq.pc != '*' || seq.group != 'b') return false;
    // Rows, their planes and their controls, as one combined sequence writes them.
    uint64_t rows = 0;
    bool data = false;
    for (size_t k = 0; k < seq.count; ++k) {
        const char param = seq.values[k].param;
        if (param != 'W' && param != 'V' && param != 'M' && param != 'Y') return false;
        data = data || param == 'W' || param == 'V';
        rows += param == 'W';
    }
    if (!data && seq.count > 1) return false;
    r.kind = data ? record_kind::raster_rows : record_kind::raster_row_control;
    r.tally.items = rows;
    r.tally.letter = data ? 0 : v.param;
    r.tally.value = data ? 0 : whole_number(v.number);
    r.tally.bytes = bytes;
    return true;
}

// "a; b": a part after those before it.
void join_part(std::string& text, std::string&& part) {
    if (text.empty()) {
        text = std::move(part);
        return;
    }
    text += "; ";
    text += part;
}

// The words of each value, joined; the kind of a command of one value.
void describe_values(const pcl_sequence& seq, const data_command* data, uint64_t bytes, stream_state& s,
                     explain_record& r) {
    std::string text;
    for (size_t k = 0; k < seq.count; ++k) {
        const pcl_value& v = seq.values[k];
        if (data_command_of(seq.pc, seq.group, v.param)) continue;
        std::string part = describe_pcl_value(seq.pc, seq.group, v, s, r);
        if (part.empty()) {
            part = "PCL command " + pcl_sequence_text(seq.pc, seq.group, &v, 1);
            if (seq.count == 1) r.kind = record_kind::pcl_unknown;
        }
        join_part(text, std::move(part));
    }
    if (data) {
        if (r.is(record_kind::pcl_command)) r.kind = data->kind;
        std::string part = std::string(data->name) + " (" + byte_count(bytes) + ")";
        part[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(part[0])));
        join_part(text, std::move(part));
    }
    if (seq.count > 1) r.kind = record_kind::pcl_command;
    r.description = std::move(text);
}

command_match soft_font_header(const uint8_t* p, size_t n, bool at_end, size_t at, uint64_t bytes, stream_state& s) {
    const size_t view = bytes < DESCRIPTOR_VIEW ? static_cast<size_t>(bytes) : DESCRIPTOR_VIEW;
    if (n < at + view && !at_end) return need_more();
    const size_t got = n - at < view ? n - at : view;
    command_match m = matched(at + got, explain_language::pcl, record_kind::font_download, at);
    m.data_after = bytes - got;
    describe_font_header(p + at, got, s, m.rec);
    return m;
}

// A sequence read whole, named.
command_match named(const uint8_t* p, size_t n, bool at_end, const pcl_sequence& seq, stream_state& s) {
    const pcl_value& last = seq.values[seq.count - 1];
    const data_command* data = data_command_of(seq.pc, seq.group, last.param);
    const uint64_t bytes = data && last.number > 0 ? static_cast<uint64_t>(whole_number(last.number)) : 0;
    s.pcl_resume_pc = seq.continues ? seq.pc : 0;
    s.pcl_resume_group = seq.continues ? seq.group : 0;
    if (data && seq.pc == ')' && seq.group == 's' && seq.count == 1)
        return soft_font_header(p, n, at_end, seq.length, bytes, s);
    command_match m = matched(seq.length, explain_language::pcl, record_kind::pcl_command, seq.length);
    m.data_after = bytes;
    explain_record& r = m.rec;
    if (gather(seq, bytes, r)) return m;
    bool characteristics = seq.pc == '(' || seq.pc == ')';
    for (size_t k = 0; k < seq.count; ++k)
        characteristics = characteristics && is_font_characteristic(seq.pc, seq.group, seq.values[k].param);
    if (characteristics) {
        r.kind = seq.pc == '(' ? record_kind::font_select : record_kind::secondary_font_select;
        // Its words are written when the record is handed on.
        for (size_t k = 0; k < seq.count; ++k) font_characteristic(r, seq.values[k]);
        return m;
    }
    describe_values(seq, data, bytes, s, r);
    return m;
}

command_match malformed(const pcl_sequence& seq) {
    command_match m = matched(seq.length, explain_language::pcl, record_kind::malformed, seq.length);
    m.rec.description = "Malformed PCL escape sequence " + pcl_sequence_text(seq.pc, seq.group, seq.values, seq.count);
    return m;
}

command_match parameterised(const uint8_t* p, size_t n, bool at_end, stream_state& s) {
    pcl_sequence seq;
    seq.pc = static_cast<char>(p[1]);
    size_t i = 2;
    if (i >= n) return at_end ? cut_short(n, explain_language::pcl, "PCL escape sequence", 0) : need_more();
    if (p[i] >= 0x60 && p[i] <= 0x7E) seq.group = static_cast<char>(p[i++]);
    switch (read_pcl_values(p, n, i, at_end, seq, is_data)) {
        case pcl_read::need_more: return need_more();
        case pcl_read::cut: return cut_short(n, explain_language::pcl, "PCL escape sequence", 0);
        case pcl_read::whole: break;
    }
    if (seq.malformed || seq.count == 0) {
        seq.malformed = true;
        return malformed(seq);
    }
    return named(p, n, at_end, seq, s);
}

struct two_character_command {
    char c;
    record_kind kind;
    const char* name;
};
constexpr two_character_command two_character_commands[] = {
    {'E', record_kind::reset, "Reset"},
    {'9', record_kind::clear_margins, "Clear horizontal margins"},
    {'=', record_kind::half_line_feed, "Half line feed"},
    {'Y', record_kind::display_functions, "Display functions on"},
    {'Z', record_kind::display_functions, "Display functions off"},
    {'z', record_kind::self_test, "Print self test"},
};

command_match two_character(const uint8_t* p) {
    const char c = static_cast<char>(p[1]);
    command_match m = matched(2, explain_language::pcl, record_kind::pcl_unknown, 2);
    for (const two_character_command& t : two_character_commands)
        if (t.c == c) {
            m.rec.kind = t.kind;
            m.rec.description = t.name;
            return m;
        }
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

command_match parse_pcl_resumed(const uint8_t* p, size_t n, bool at_end, stream_state& s) {
    pcl_sequence seq;
    seq.pc = s.pcl_resume_pc;
    seq.group = s.pcl_resume_group;
    switch (read_pcl_values(p, n, 0, at_end, seq, is_data)) {
        case pcl_read::need_more: return need_more();
        case pcl_read::cut: return cut_short(n, explain_language::pcl, "PCL escape sequence", 0);
        case pcl_read::whole: break;
    }
    if (seq.count == 0 || seq.malformed) s.pcl_resume_pc = s.pcl_resume_group = 0;
    if (seq.count == 0) return {};
    if (seq.malformed) return malformed(seq);
    return named(p, n, at_end, seq, s);
}
