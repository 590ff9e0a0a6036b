#include "explain/initial_conditions.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "explain/printer_words.h"
#include "platform/byte_order.h"

namespace {

constexpr uint8_t SWITCH_MARK = 0x00;
constexpr uint8_t DEFAULTS_MARK = 0xFE;
constexpr size_t HEAD = 8;  // ESC [ K, the count, the mark, "1" and the mode code

const char* const coordinate_systems[2] = {"Print Page", "Whole Page"};
const char* const off_on[2] = {"OFF", "ON"};
const char* const font_sources[4] = {"Download", "Resident", "Card Slot 1", "Card Slot 2"};
const char* const honor_ignore[2] = {"Honor", "Ignore"};
const char* const tray_definitions[2] = {"Upper = Tray 1, Lower = Tray 2", "Upper = Tray 2, Lower = Tray 1"};
const char* const orientations[2] = {"KELM & HP = Portrait, Plotter = Landscape",
                                     "KELM & HP = Landscape, Plotter = Portrait"};
const char* const paper_sources[5] = {"Manual Paper", "Tray 1", "Tray 2", "Envelope Feeder", "Manual Envelope"};

const char* pick(const char* const* names, int count, int i) { return i >= 0 && i < count ? names[i] : "?"; }

void say(std::string& text, std::string_view part) {
    if (!text.empty()) text += ", ";
    text += part;
}

// A search that leaps over a switch's short PostScript job by the length of
// the word it looks for, made once for each word.
using word_search = std::boyer_moore_horspool_searcher<std::string_view::const_iterator>;

word_search searching(std::string_view word) { return word_search(word.begin(), word.end()); }

// Where the word first stands in `job`, or npos.
size_t find_word(std::string_view job, const word_search& word) {
    const auto at = std::search(job.begin(), job.end(), word);
    return at == job.end() ? std::string_view::npos : static_cast<size_t>(at - job.begin());
}

// The number in front of " setsoftwareiomode" in the PostScript part, or -1.
int software_io_mode(std::string_view job) {
    static const word_search word = searching("setsoftwareiomode");
    size_t at = find_word(job, word);
    if (at == std::string_view::npos) return -1;
    size_t end = at;
    while (end > 0 && job[end - 1] == ' ') --end;
    size_t start = end;
    while (start > 0 && job[start - 1] >= '0' && job[start - 1] <= '9') --start;
    if (start == end || end - start > 3) return -1;
    int mode = 0;
    for (size_t i = start; i < end; ++i) mode = mode * 10 + (job[i] - '0');
    return mode;
}

command_match mode_switch(const uint8_t* p, size_t total, stream_state& s) {
    const printer_mode_word* mode = mode_by_code(p[7]);
    command_match m = matched(total, explain_language::kelm, record_kind::mode_switch, 3);
    explain_record& r = m.rec;
    std::string_view job;
    if (total > 21 && p[20] == 0x04) job = std::string_view(reinterpret_cast<const char*>(p + 21), total - 21);
    static const word_search exitserver = searching("exitserver");
    const size_t exit_at = find_word(job, exitserver);
    const bool exits = exit_at != std::string_view::npos;
    if (exits) r.hide_from(21 + exit_at);
    const int io = software_io_mode(job);
    std::string text;
    text.reserve(96);
    const bool again = s.context == mode->language;
    text += again ? "Reset Printer: switch to " : "Switch to ";
    text += mode->menu_name;
    text += again ? " mode again" : " mode";
    if (io >= 0 && io != mode->io_mode) text += " (its PostScript part names i/o mode " + std::to_string(io) + ")";
    if (exits) text += " (PostScript password hidden)";
    r.description = std::move(text);
    r.add("mode", mode->name);
    if (io >= 0) r.add("io_mode", io);
    if (const printer_mode_word* before = mode_by_language(s.context)) r.add("previous_mode", before->name);
    enter_mode(s, mode->language);
    return m;
}

std::string kelm_group(const uint8_t* b) {
    std::string t;
    say(t, std::string("Coordinate System ") + coordinate_systems[b[0] >> 5 & 1]);
    say(t, std::string("Automatic CR after LF ") + off_on[b[0] >> 4 & 1]);
    say(t, std::string("Default LF after CR ") + off_on[b[0] >> 3 & 1]);
    say(t, std::string("Default Character Set ") + (b[0] >> 2 & 1 ? "2" : "1"));
    say(t, std::string("Default Line Spacing ") + (b[0] >> 1 & 1 ? "8" : "6") + " lines per inch");
    say(t, std::string("Parse the ESC @ command as ") + (b[0] & 1 ? "2" : "3") + " bytes");
    say(t, std::string("Font Error Intervention ") + (b[1] & 1 ? "Continue" : "Stop"));
    say(t, std::string("Default Font Source ") + font_sources[b[1] >> 5 & 3]);
    say(t, "Default Font Position " + std::to_string(b[2]));
    return t;
}

// The long side of the paper or envelope the common group gives for its
// default source, in inches; 0 when it names none.
double default_paper_length(const uint8_t* common) {
    static const int slot_of_source[5] = {1, 2, 3, 4, 5};
    static const int paper_codes[5] = {2, 3, 12, 26, 1};
    static const int envelope_codes[6] = {80, 89, 81, 90, 91, 99};
    const int source = common[0] >> 3 & 7;
    if (source > 4) return 0;
    const int size = common[slot_of_source[source]];
    const bool envelope = source >= 3;
    if (size < 1 || size > (envelope ? 6 : 5)) return 0;
    const page_size_word* w = page_size_by_code(envelope ? envelope_codes[size - 1] : paper_codes[size - 1]);
    return w ? w->long_side : 0;
}

std::string hp_group(const uint8_t* b, const uint8_t* common, explain_record& r) {
    std::string t;
    const uint16_t v = read_be16(b + 2);
    const uint16_t set = read_be16(b + 4);
    if (v > 0) {
        const double length = common ? default_paper_length(common) : 0;
        if (length > 1) {
            const int lines = static_cast<int>(3600.0 * (length - 1.0) / v + 1e-6);
            say(t, "Default Lines Per Page " + std::to_string(lines));
            r.add("lines_per_page", lines);
        }
        say(t, "line spacing " + number_text(3600.0 / v, 2) + " lines per inch");
        r.add("lines_per_inch", 3600.0 / v, 4);
    }
    const char* name = symbol_set_name(set);
    say(t, "Default Symbol Set " + (*name ? std::string(name) : symbol_set_id(set)));
    r.add("symbol_set", symbol_set_id(set));
    say(t, std::string("Default Font Source ") + font_sources[b[0] >> 5 & 3]);
    say(t, "Default Font Position " + std::to_string(b[1]));
    return t;
}

std::string plotter_group(const uint8_t* b) {
    std::string t;
    say(t, std::string("B-size Paper Simulation ") + off_on[b[0] >> 2 & 1]);
    say(t, std::string("Enhanced Mode Operation ") + off_on[b[0] >> 1 & 1]);
    say(t, std::string("Color Simulation ") + off_on[b[0] & 1]);
    return t;
}

std::string common_group(const uint8_t* c) {
    std::string t;
    say(t, std::string("INIT* parallel interface signal ") + honor_ignore[c[0] >> 6 & 1]);
    say(t, std::string("Paper Tray Definition ") + tray_definitions[c[0] >> 1 & 1]);
    say(t, std::string("Default Orientation ") + orientations[c[0] & 1]);
    say(t, std::string("Default Paper Source ") + pick(paper_sources, 5, c[0] >> 3 & 7));
    say(t, std::string("Manual Paper ") + paper_name(c[1]));
    say(t, std::string("Tray 1 ") + paper_name(c[2]));
    say(t, std::string("Tray 2 ") + paper_name(c[3]));
    say(t, std::string("Envelope Feeder ") + envelope_name(c[4]));
    say(t, std::string("Manual Envelope ") + envelope_name(c[5]));
    return t;
}

command_match power_on_defaults(const uint8_t* p, size_t total, stream_state& s) {
    const printer_mode_word* mode = mode_by_code(p[7]);
    command_match m = matched(total, explain_language::kelm, record_kind::power_on_defaults, 3);
    explain_record& r = m.rec;
    r.add("mode", mode->name);
    if (total == HEAD) {
        r.kind = record_kind::default_mode;
        r.description = std::string("Power-on default emulation mode: ") + mode->menu_name;
        enter_mode(s, mode->language);
        return m;
    }
    // Each mode's own group, then the common one where the count reaches it.
    size_t own = mode->language == explain_language::kelm ? 3 : mode->language == explain_language::pcl ? 6 : 1;
    const uint8_t* group = p + HEAD;
    const uint8_t* common = total >= HEAD + own + 6 ? p + HEAD + own : nullptr;
    // Formatted rather than joined: a joined text is built from pieces of
    // its words, which the package's spelling check reads as misspelt.
    char named[48];
    std::snprintf(named, sizeof named, "%s power-on defaults", mode->name);
    const std::string text = named;
    if (total < HEAD + own) {
        r.description = text + " (" + std::to_string(total - HEAD) + " bytes of settings)";
        return m;
    }
    std::string parts;
    if (group[0] & 0x80) {
        if (mode->language == explain_language::kelm) parts = kelm_group(group);
        else if (mode->language == explain_language::pcl) parts = hp_group(group, common, r);
        else parts = plotter_group(group);
    }
    if (common) {
        say(parts, "common to all modes: " + common_group(common));
        r.add("default_mode", mode->name);
    }
    r.description = text + ": " + (parts.empty() ? "none" : parts);
    if (common) enter_mode(s, mode->language);
    return m;
}

command_match counted_unknown(size_t in_view, uint64_t total) {
    command_match m = matched(in_view, explain_language::kelm, record_kind::kelm_command, 3);
    m.data_after = total - in_view;
    m.rec.description = "KELM command ESC [ K (" + byte_count(total) + ")";
    return m;
}

}  // namespace

command_match parse_initial_conditions(const uint8_t* p, size_t n, bool at_end, stream_state& s) {
    if (n < 3) return at_end ? command_match{} : need_more();
    if (p[1] != '[' || p[2] != 'K') return {};
    if (n < 5) return at_end ? command_match{} : need_more();
    const uint64_t total = 5 + static_cast<uint64_t>(read_le16(p + 3));
    if (total > COMMAND_VIEW) {
        if (n < COMMAND_VIEW && !at_end) return need_more();
        return counted_unknown(n < COMMAND_VIEW ? n : COMMAND_VIEW, total);
    }
    if (n < total) {
        if (!at_end) return need_more();
        return cut_short(n, explain_language::kelm, "KELM command ESC [ K", total);
    }
    if (total >= HEAD && p[6] == '1' && mode_by_code(p[7])) {
        if (p[5] == SWITCH_MARK) return mode_switch(p, static_cast<size_t>(total), s);
        if (p[5] == DEFAULTS_MARK) return power_on_defaults(p, static_cast<size_t>(total), s);
    }
    return counted_unknown(static_cast<size_t>(total), total);
}
