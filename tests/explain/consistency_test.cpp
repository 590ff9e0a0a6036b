// Every built-in row and every form, sent by the program's own senders into
// an output file and then explained: the decoder, written from the printer
// languages, must name the same action and the same values, in the words of
// the menus and forms, and leave no byte unexplained.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "app/core_state.h"
#include "app/dispatcher.h"
#include "app/explain_action.h"
#include "app/mode_switch.h"
#include "app/port_choice.h"
#include "commands/command_menus.h"
#include "commands/emulation_mode.h"
#include "fonts/downloaded_fonts.h"
#include "fonts/font_download.h"
#include "fonts/font_files.h"
#include "fonts/font_select.h"
#include "fonts/type1_download.h"
#include "platform/keys.h"
#include "settings/copies_spacing.h"
#include "settings/font_cards.h"
#include "settings/form_options.h"
#include "settings/forms.h"
#include "settings/margins.h"
#include "settings/page_format.h"
#include "settings/pen_thickness.h"
#include "settings/postscript_defaults.h"
#include "settings/power_on.h"
#include "settings/resident_fonts.h"
#include "support/explained.h"
#include "support/harness.h"
#include "ui/ids.h"
#include "ui/text_field.h"
#include "ui/window_table.h"
#include "cards_list.h"

namespace {

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A menu or form text without its padding: blanks in a row become one.
std::string words(const char* text) {
    std::string s;
    for (const char* p = text; *p; ++p)
        if (*p != ' ' || (!s.empty() && s.back() != ' ')) s += *p;
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

struct field_is {
    const char* name;
    std::string text;  // compared as it stands, unless empty
    double value = 0;
    double tolerance = 0;
};
field_is text(const char* name, std::string value) { return {name, std::move(value)}; }
field_is number(const char* name, double value, double tolerance = 0) { return {name, "", value, tolerance}; }

// A record the explanation must hold: its command, words of its
// description, its fields.
struct wanted {
    const char* what;
    std::string words;
    std::vector<field_is> fields;
};

bool fits(const explain_record& r, const wanted& w) {
    if (w.what && command_of(r) != w.what) return false;
    if (!w.words.empty() && lower(r.description).find(lower(w.words)) == std::string::npos) return false;
    for (const field_is& f : w.fields) {
        const explain_field* got = r.field(f.name);
        if (!got) return false;
        if (!f.text.empty() ? got->value != f.text
                            : std::fabs(std::atof(got->value.c_str()) - f.value) > f.tolerance + 1e-9)
            return false;
    }
    return true;
}

// Nothing the program sends is left as unexplained bytes.
void expect_all_named(const std::vector<explain_record>& records, const std::string& name) {
    EXPECT_FALSE(records.empty()) << name;
    for (const explain_record& r : records) {
        EXPECT_FALSE(r.truncated) << name << "\n" << listing(records);
        EXPECT_FALSE(kind_is(r.kind, KIND_UNNAMED)) << name << "\n" << listing(records);
        // An escape sequence or an instruction is shown as sent; a control byte and PostScript are not.
        const bool sent_as_command =
            r.language != explain_language::postscript && r.first_count > 0 && r.first[0] != 0x0C && r.first[0] != 0x04;
        if (sent_as_command) {
            EXPECT_GT(r.sequence_count, 0) << name << ": " << r.description;
        }
    }
}

void expect_explained(const std::vector<explain_record>& records, const std::vector<wanted>& want,
                      const std::string& name) {
    expect_all_named(records, name);
    for (const wanted& w : want) {
        const bool found =
            std::any_of(records.begin(), records.end(), [&](const explain_record& r) { return fits(r, w); });
        EXPECT_TRUE(found) << name << ": no record " << (w.what ? w.what : "") << " \"" << w.words
                           << "\" with its fields in\n"
                           << listing(records);
    }
}

struct consistency : ::testing::Test {
    harness h;
    size_t seen = 0;
    void SetUp() override {
        h.use_output_file();
        open_printer_port(1);
        build_command_menus("default.cds");
        program_run.command_line_switch = 1;  // no switch box, no menu redrawn
    }
    // The explanation of what was sent since the last call, read in `mode`.
    std::vector<explain_record> sent(emulation_mode mode) {
        const std::string all = h.port_bytes();
        const std::string fresh = all.substr(seen);
        seen = all.size();
        return explained(fresh, language_of_mode(mode));
    }
    std::string font_file(const std::string& name, const std::string& bytes) {
        h.write_file(name, bytes);
        return h.path(name);
    }
};

struct form_case {
    const char* name;
    emulation_mode mode;         // the printer's mode, and the menu's
    std::function<void()> send;  // sets the form's values and runs its sender
    std::vector<wanted> want;
};

void choose_paper(form_id form, int source, int size) {
    field_def* f = form_table[window_of(form)].fields;
    const int at = paper_source_field(form);
    f[at].value = static_cast<uint16_t>(source);
    set_paper_size_list(f[at + 1], source);
    f[at + 1].value = static_cast<uint16_t>(size);
}

void set_field(int window, int field, int value) {
    form_table[window].fields[field].value = static_cast<uint16_t>(value);
}

// A KELM or PCL soft font whose commands count their bytes as a printer
// reads them.
std::string kelm_font_file(const font_files::kelm& k) {
    std::string s = font_files::kelm_font(k);
    const size_t count = s.size() - 4;
    s[2] = static_cast<char>(count & 0xFF);
    s[3] = static_cast<char>(count >> 8);
    return s;
}

std::string pcl_font_file(const font_files::pcl& p) {
    std::string s = font_files::pcl_font(p).substr(0, 6 + 64);  // the header and its descriptor
    for (int code : {33, 34, 35}) s += "\x1B*c" + std::to_string(code) + "E\x1B(s20W" + std::string(20, '\x5A');
    return s;
}

}  // namespace

TEST_F(consistency, EveryBuiltInRowNamesItsLabel) {
    for (window_id menu : {W_KELM_MENU, W_HP_MENU, W_PLOTTER_MENU, W_PS_MENU}) {
        for (int row = 0; row < menu_builtin_count(menu); ++row) {
            const command_entry& e = menu_entry(menu, row);
            if (kind_class(e.kind) != KIND_SEND_BYTES) continue;
            const emulation_mode mode = mode_of_menu(menu);
            printer_mode.current_mode = mode;
            perform_command(menu, row);
            const std::string label = words(menu_label(menu, row));
            const std::vector<explain_record> records = sent(mode);
            expect_all_named(records, label);
            // The detour out of PostScript sends a switch before the row's own.
            EXPECT_EQ(
                lower(records.back().description).find(lower(label)) != std::string::npos ? "named" : listing(records),
                "named")
                << "menu " << menu << ", row \"" << label << "\"";
        }
    }
}

TEST_F(consistency, SwitchOutOfPostScriptShowsTheDetour) {
    // Power-on default KELM: leaving PostScript for HP goes by way of KELM.
    printer_mode.current_mode = MODE_POSTSCRIPT;
    set_field(W_COMMON_DEFAULTS, 0, 0);
    switch_emulation_mode(MODE_HP, 1);
    std::vector<explain_record> records = sent(MODE_POSTSCRIPT);
    ASSERT_EQ(records.size(), 2u) << listing(records);
    EXPECT_TRUE(
        fits(records[0], {"mode_switch", "by way of ORV KELM mode", {text("detour", "true"), text("mode", "KELM")}}))
        << listing(records);
    EXPECT_TRUE(fits(records[1], {"mode_switch", "Switch to HP mode", {text("mode", "HP")}})) << listing(records);
    EXPECT_EQ(h.io.seconds_slept, 9);
    // With the power-on default the target itself, there is no detour.
    printer_mode.current_mode = MODE_POSTSCRIPT;
    set_field(W_COMMON_DEFAULTS, 0, 1);
    switch_emulation_mode(MODE_HP, 1);
    records = sent(MODE_POSTSCRIPT);
    ASSERT_EQ(records.size(), 1u) << listing(records);
    EXPECT_EQ(records[0].field("detour"), nullptr);
}

TEST_F(consistency, EveryFormNamesItsValues) {
    const double kelm_unit = 1.0 / 1440, hp_column = 1.0 / 120, hp_line = 1.0 / 48, shown = 0.005;
    // clang-format off
    const form_case cases[] = {
        {"copies, KELM", MODE_KELM, [] { typed_input.input_number = 3; send_copies(MODE_KELM); }, {{"copies", "", {number("copies", 3)}}}},
        {"copies, HP", MODE_HP, [] { typed_input.input_number = 3; send_copies(MODE_HP); }, {{"copies", "copies: 3", {number("copies", 3)}}}},
        {"copies, HP, most", MODE_HP, [] { typed_input.input_number = 255; send_copies(MODE_HP); }, {{"copies", "", {number("copies", 255)}}}},
        {"lines per inch 6, KELM", MODE_KELM, [] { typed_input.input_real = 6; send_line_spacing(MODE_KELM); },
         {{"line_spacing", "Lines per inch: 6", {number("lines_per_inch", 6, 0.01)}}}},
        {"lines per inch 7, KELM", MODE_KELM, [] { typed_input.input_real = 7; send_line_spacing(MODE_KELM); },
         {{"line_spacing", "", {number("lines_per_inch", 7, 0.02)}}}},
        {"lines per inch 5, KELM (a coarser unit)", MODE_KELM, [] { typed_input.input_real = 5; send_line_spacing(MODE_KELM); },
         {{"line_spacing", "", {number("lines_per_inch", 5, 0.01)}}}},
        {"lines per inch 6, HP", MODE_HP, [] { typed_input.input_real = 6; send_line_spacing(MODE_HP); },
         {{"lines_per_inch", "Lines per inch: 6", {number("lines_per_inch", 6, 0.001)}}}},
        {"lines per inch 7, HP", MODE_HP, [] { typed_input.input_real = 7; send_line_spacing(MODE_HP); },
         {{"lines_per_inch", "", {number("lines_per_inch", 7, 0.001)}}}},
        {"margins, KELM", MODE_KELM,
         [] {
             page_settings.left_margin = 1.0f;
             page_settings.top_margin = 0.5f;
             send_margins(MODE_KELM, ACTION_APPLY);
         },
         {{"margins", "", {number("left_margin", 1.0, kelm_unit + shown), number("top_margin", 0.5, kelm_unit + shown)}}}},
        {"margins, KELM, wider", MODE_KELM,
         [] {
             page_settings.left_margin = 2.35f;
             page_settings.top_margin = 1.05f;
             send_margins(MODE_KELM, ACTION_APPLY);
         },
         {{"margins", "", {number("left_margin", 2.35, kelm_unit + shown), number("top_margin", 1.05, kelm_unit + shown)}}}},
        {"margins, HP", MODE_HP,
         [] {
             page_settings.left_margin = 1.0f;
             page_settings.top_margin = 0.5f;
             send_margins(MODE_HP, ACTION_APPLY);
         },
         {{"left_margin", "", {number("left_margin", 1.0, hp_column + shown)}},
          {"top_margin", "", {number("top_margin", 0.5, hp_line + shown)}},
          {"lines_per_inch", "", {number("lines_per_inch", 6)}},
          {"characters_per_inch", "", {number("characters_per_inch", 10)}}}},
        {"margins, HP, wider", MODE_HP,
         [] {
             page_settings.left_margin = 2.35f;
             page_settings.top_margin = 1.05f;
             send_margins(MODE_HP, ACTION_APPLY);
         },
         {{"left_margin", "", {number("left_margin", 2.35, hp_column + shown)}},
          {"top_margin", "", {number("top_margin", 1.05, hp_line + shown)}}}},
        // Below the printable edge the margin is the edge.
        {"margins, HP, inside the edge", MODE_HP,
         [] {
             page_settings.left_margin = 0.1f;
             page_settings.top_margin = 0.0f;
             send_margins(MODE_HP, ACTION_APPLY);
         },
         {{"left_margin", "", {number("left_margin", 0.1666, shown)}}, {"top_margin", "", {number("top_margin", 0)}}}},
        {"paper, KELM, Tray 1 Letter", MODE_KELM,
         [] {
             choose_paper(FORM_PAPER, SOURCE_TRAY1, 0);
             apply_paper_settings(ACTION_APPLY, FORM_PAPER, MODE_KELM);
         },
         {{"paper", "", {text("source", "Tray 1"), text("size", "Letter")}}}},
        {"paper, KELM, Tray 2 A4", MODE_KELM,
         [] {
             choose_paper(FORM_PAPER, SOURCE_TRAY2, 3);
             apply_paper_settings(ACTION_APPLY, FORM_PAPER, MODE_KELM);
         },
         {{"paper", "", {text("source", "Tray 2"), text("size", "A4")}}}},
        {"paper, KELM, Manual Paper Legal", MODE_KELM,
         [] {
             choose_paper(FORM_PAPER, SOURCE_MANUAL_PAPER, 1);
             apply_paper_settings(ACTION_APPLY, FORM_PAPER, MODE_KELM);
         },
         {{"paper", "", {text("source", "Manual Paper"), text("size", "Legal")}}}},
        {"paper, KELM, Envelope Feeder Envelope 10", MODE_KELM,
         [] {
             choose_paper(FORM_PAPER, SOURCE_ENVELOPE_FEEDER, 2);
             apply_paper_settings(ACTION_APPLY, FORM_PAPER, MODE_KELM);
         },
         {{"paper", "", {text("source", "Envelope Feeder"), text("size", "Envelope 10")}}}},
        {"paper, KELM, Manual Envelope Envelope DL", MODE_KELM,
         [] {
             choose_paper(FORM_PAPER, SOURCE_MANUAL_ENVELOPE, 8);
             apply_paper_settings(ACTION_APPLY, FORM_PAPER, MODE_KELM);
         },
         {{"paper", "", {text("source", "Manual Envelope"), text("size", "Envelope DL")}}}},
        {"paper, KELM, Manual Envelope with a paper", MODE_KELM,
         [] {
             choose_paper(FORM_PAPER, SOURCE_MANUAL_ENVELOPE, 4);
             apply_paper_settings(ACTION_APPLY, FORM_PAPER, MODE_KELM);
         },
         {{"paper", "", {text("size", "Executive")}}, {"paper", "", {text("source", "Manual Envelope")}}}},
        {"paper, HP, Tray 1 Letter", MODE_HP,
         [] {
             choose_paper(FORM_PAPER, SOURCE_TRAY1, 0);
             apply_paper_settings(ACTION_APPLY, FORM_PAPER, MODE_HP);
         },
         {{"paper_size", "", {text("paper_size", "Letter")}},
          {"paper_source", "", {text("source", "Tray 1")}},
          {"orientation", "", {text("orientation", "portrait")}}}},
        {"paper, HP, Tray 2 B5", MODE_HP,
         [] {
             choose_paper(FORM_PAPER, SOURCE_TRAY2, 2);
             apply_paper_settings(ACTION_APPLY, FORM_PAPER, MODE_HP);
         },
         {{"paper_size", "", {text("paper_size", "B5 (paper)")}}, {"paper_source", "", {text("source", "Tray 2")}}}},
        {"paper, HP, Envelope Feeder Envelope 9", MODE_HP,
         [] {
             choose_paper(FORM_PAPER, SOURCE_ENVELOPE_FEEDER, 1);
             apply_paper_settings(ACTION_APPLY, FORM_PAPER, MODE_HP);
         },
         {{"paper_size", "", {text("paper_size", "Envelope 9")}},
          {"paper_source", "", {text("source", "Envelope Feeder")}},
          {"orientation", "", {text("orientation", "landscape")}}}},
        {"paper, HP, Manual Envelope Envelope B5", MODE_HP,
         [] {
             choose_paper(FORM_PAPER, SOURCE_MANUAL_ENVELOPE, 10);
             apply_paper_settings(ACTION_APPLY, FORM_PAPER, MODE_HP);
         },
         {{"paper_size", "", {text("paper_size", "Envelope B5")}}, {"paper_source", "", {text("source", "Manual Envelope")}}}},
        {"paper, HP, Manual Paper Executive", MODE_HP,
         [] {
             choose_paper(FORM_PAPER, SOURCE_MANUAL_PAPER, 4);
             apply_paper_settings(ACTION_APPLY, FORM_PAPER, MODE_HP);
         },
         {{"paper_size", "", {text("paper_size", "Executive")}}, {"paper_source", "", {text("source", "Manual Paper")}}}},
    };
    // clang-format on
    for (const form_case& c : cases) {
        printer_mode.current_mode = c.mode;
        c.send();
        expect_explained(sent(c.mode), c.want, c.name);
    }
}

// Lines per page: the page length (KELM) or the page size (HP) and the
// line spacing sent with it hold that many lines.
TEST_F(consistency, PageFormatHoldsItsLinesPerPage) {
    const struct {
        emulation_mode mode;
        int source, size, lines;
        // clang-format off
    } cases[] = {
        {MODE_KELM, SOURCE_TRAY1, 0, 66},           {MODE_KELM, SOURCE_TRAY1, 0, 64},
        {MODE_KELM, SOURCE_TRAY2, 3, 60},           {MODE_KELM, SOURCE_MANUAL_PAPER, 1, 80},
        {MODE_KELM, SOURCE_TRAY1, 4, 99},           {MODE_KELM, SOURCE_ENVELOPE_FEEDER, 2, 20},
        {MODE_KELM, SOURCE_MANUAL_ENVELOPE, 9, 30}, {MODE_KELM, SOURCE_TRAY2, 2, 10},
        {MODE_HP, SOURCE_TRAY1, 0, 60},             {MODE_HP, SOURCE_TRAY1, 0, 66},
        {MODE_HP, SOURCE_TRAY2, 3, 64},             {MODE_HP, SOURCE_MANUAL_PAPER, 4, 50},
        {MODE_HP, SOURCE_TRAY1, 1, 99},             {MODE_HP, SOURCE_ENVELOPE_FEEDER, 3, 25},
        {MODE_HP, SOURCE_MANUAL_ENVELOPE, 7, 20},   {MODE_HP, SOURCE_TRAY2, 2, 10},
    };
    // clang-format on
    for (const auto& c : cases) {
        printer_mode.current_mode = c.mode;
        choose_paper(FORM_PAGE_FORMAT, c.source, c.size);
        page_settings.lines_per_page = static_cast<uint16_t>(c.lines);
        apply_paper_settings(ACTION_APPLY, FORM_PAGE_FORMAT, c.mode);
        const std::string name = std::string(c.mode == MODE_KELM ? "KELM" : "HP") + ", " +
                                 words(opt_paper_source[c.source]) + ", size " + std::to_string(c.size) + ", " +
                                 std::to_string(c.lines) + " lines";
        expect_explained(
            sent(c.mode),
            {{c.mode == MODE_KELM ? "page_length" : "lines_per_inch", "", {number("lines_per_page", c.lines)}}}, name);
    }
}

TEST_F(consistency, PowerOnDefaultsNameEveryChoice) {
    auto choice = [](const char* label, const char* option) { return std::string(label) + " " + words(option); };
    // clang-format off
    const form_case cases[] = {
        {"Plotter defaults, default KELM", MODE_KELM,
         [] {
             set_field(W_PLOTTER_DEFAULTS, 0, 1);
             set_field(W_PLOTTER_DEFAULTS, 2, 1);
             form_table[W_PLOTTER_DEFAULTS].changed = 1;
             set_power_on_defaults();
         },
         {{"mode_switch", "Switch to ORV KELM mode", {}},
          {"power_on_defaults", choice("B-size Paper Simulation", opt_off_on[1]), {text("mode", "Plotter")}},
          {"power_on_defaults", choice("Enhanced Mode Operation", opt_off_on[0]), {}},
          {"power_on_defaults", choice("Color Simulation", opt_off_on[1]), {}},
          {"default_mode", "Power-on default emulation mode: ORV KELM", {text("mode", "KELM")}}}},
        {"KELM defaults, default KELM", MODE_KELM,
         [] {
             for (auto [field, value] : {std::pair{0, 1}, {1, 1}, {3, 0}, {4, 1}, {5, 1}, {6, 1}, {7, 3}, {8, 20}})
                 set_field(W_KELM_DEFAULTS, field, value);
             form_table[W_KELM_DEFAULTS].changed = 1;
             set_power_on_defaults();
         },
         {{"power_on_defaults", choice("Coordinate System", opt_page_coords[1]), {text("mode", "KELM")}},
          {"power_on_defaults", choice("Automatic CR after LF", opt_off_on[1]), {}},
          {"power_on_defaults", choice("Default LF after CR", opt_off_on[0]), {}},
          {"power_on_defaults", choice("Default Character Set", opt_one_two[0]), {}},
          {"power_on_defaults", choice("Default Line Spacing", opt_six_eight[1]), {}},
          {"power_on_defaults", "Parse the ESC @ command as" + std::string(" ") + words(opt_three_two[1]) + " bytes", {}},
          {"power_on_defaults", choice("Font Error Intervention", opt_stop_continue[1]), {}},
          {"power_on_defaults", choice("Default Font Source", opt_font_source[3]), {}},
          {"power_on_defaults", "Default Font Position 21", {}}}},
        {"common defaults, default HP", MODE_KELM,
         [] {
             for (auto [field, value] : {std::pair{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {5, 4}, {6, 3}, {7, 5}, {8, 1}, {9, 3}})
                 set_field(W_COMMON_DEFAULTS, field, value);
             form_table[W_COMMON_DEFAULTS].changed = 1;
             set_power_on_defaults();
         },
         {{"power_on_defaults", choice("INIT* parallel interface signal", opt_honor_ignore[1]), {text("default_mode", "HP")}},
          {"power_on_defaults", choice("Paper Tray Definition", opt_tray_definition[1]), {}},
          {"power_on_defaults", choice("Default Orientation", opt_orientation[1]), {}},
          {"power_on_defaults", choice("Default Paper Source", opt_paper_source[2]), {}},
          {"power_on_defaults", choice("Tray 1", opt_paper_size[4]), {}},
          {"power_on_defaults", choice("Tray 2", opt_paper_size[3]), {}},
          {"power_on_defaults", choice("Manual Paper", opt_paper_size[1]), {}},
          {"power_on_defaults", choice("Envelope Feeder", opt_paper_size[5 + 5]), {}},
          {"power_on_defaults", choice("Manual Envelope", opt_paper_size[5 + 3]), {}}}},
        {"HP and common defaults, default HP, Letter on Tray 1", MODE_KELM,
         [] {
             for (auto [field, value] : {std::pair{0, 50}, {1, 20}, {2, 2}, {3, 4}}) set_field(W_HP_DEFAULTS, field, value);
             for (auto [field, value] : {std::pair{0, 1}, {4, 1}, {5, 0}}) set_field(W_COMMON_DEFAULTS, field, value);
             form_table[W_HP_DEFAULTS].changed = 1;
             form_table[W_COMMON_DEFAULTS].changed = 1;
             set_power_on_defaults();
         },
         {{"power_on_defaults", "Default Lines Per Page 60", {number("lines_per_page", 60), text("symbol_set", "8U")}},
          {"power_on_defaults", choice("Default Symbol Set", opt_symbol_set[20]), {}},
          {"power_on_defaults", choice("Default Font Source", opt_font_source[2]), {}},
          {"power_on_defaults", "Default Font Position 5", {}}}},
        {"HP defaults, 99 lines on A4 from Tray 2", MODE_KELM,
         [] {
             for (auto [field, value] : {std::pair{0, 89}, {1, 3}}) set_field(W_HP_DEFAULTS, field, value);
             for (auto [field, value] : {std::pair{0, 1}, {4, 2}, {6, 3}}) set_field(W_COMMON_DEFAULTS, field, value);
             form_table[W_HP_DEFAULTS].changed = 1;
             form_table[W_COMMON_DEFAULTS].changed = 1;
             set_power_on_defaults();
         },
         {{"power_on_defaults", "Default Lines Per Page 99", {number("lines_per_page", 99)}},
          {"power_on_defaults", choice("Default Symbol Set", opt_symbol_set[3]), {}}}},
        {"KELM and common defaults, default PostScript", MODE_KELM,
         [] {
             set_field(W_KELM_DEFAULTS, 8, 6);
             set_field(W_COMMON_DEFAULTS, 0, 3);
             form_table[W_KELM_DEFAULTS].changed = 1;
             form_table[W_COMMON_DEFAULTS].changed = 1;
             set_power_on_defaults();
         },
         {{"power_on_defaults", "Default Font Position 7", {text("mode", "KELM")}},
          {"power_on_defaults", "common to all modes", {}},
          {"default_mode", "Power-on default emulation mode: PostScript", {}}}},
    };
    // clang-format on
    for (const form_case& c : cases) {
        reset_form_fields();
        printer_mode.current_mode = c.mode;
        c.send();
        expect_explained(sent(c.mode), c.want, c.name);
    }
}

TEST_F(consistency, PostScriptFormsNameEveryValue) {
    // clang-format off
    const form_case cases[] = {
        {"PostScript defaults, initial values", MODE_POSTSCRIPT, [] { send_postscript_defaults(ACTION_APPLY); },
         {{"exitserver", "password hidden", {}},
          {"dostartpage", "Start Page: " + words(opt_disabled_enabled[1]), {}},
          {"defaulttrayswitch", "Tray Switching: " + words(opt_disabled_enabled[0]), {}},
          {"dojamrecovery", "Paper Jam Recovery: " + words(opt_disabled_enabled[1]), {}},
          {"timeouts", "Wait 40 s, Manual Feed 60 s, Job infinite", {}}}},
        {"PostScript defaults, no limits", MODE_POSTSCRIPT,
         [] {
             set_field(W_PS_DEFAULTS, 0, 0);
             set_field(W_PS_DEFAULTS, 1, 1);
             set_field(W_PS_DEFAULTS, 2, 0);
             form_variables.ps_wait_timeout = 14;
             form_variables.ps_manual_feed_timeout = 0;
             form_variables.ps_job_timeout = 300;
             send_postscript_defaults(ACTION_APPLY);
         },
         {{"dostartpage", "Start Page: Disabled", {}},
          {"defaulttrayswitch", "Tray Switching: Enabled", {}},
          {"dojamrecovery", "Paper Jam Recovery: Disabled", {}},
          {"timeouts", "Wait infinite, Manual Feed infinite, Job 300 s", {}}}},
        {"idle fonts, initial values", MODE_POSTSCRIPT, [] { send_idle_fonts(ACTION_APPLY); },
         {{"idle_fonts",
           "font A " + words(opt_typeface[0]) + ", vertical 10 point, horizontal 10 point, 0 degrees (Upright), " +
               words(opt_char_range[0]) + "; font B " + words(opt_typeface[4]),
           {}}}},
        {"idle fonts, changed", MODE_POSTSCRIPT,
         [] {
             for (auto [field, value] : {std::pair{0, 13}, {3, 2}, {4, 1}, {5, 16}, {8, 3}, {9, 2}})
                 set_field(W_IDLE_FONTS, field, value);
             form_variables.idle_font1_vsize = 12;
             form_variables.idle_font1_hsize = 20;
             form_variables.idle_font2_vsize = 360;
             form_variables.idle_font2_hsize = 6;
             send_idle_fonts(ACTION_APPLY);
         },
         {{"idle_fonts",
           "font A " + words(opt_typeface[13]) + ", vertical 12 point, horizontal 20 point, 180 degrees (Inverted), " +
               words(opt_char_range[1]) + "; font B " + words(opt_typeface[16]) +
               ", vertical 360 point, horizontal 6 point, 270 degrees (Landscape Right), " + words(opt_char_range[2]),
           {}}}},
    };
    // clang-format on
    for (const form_case& c : cases) {
        printer_mode.current_mode = c.mode;
        c.send();
        expect_explained(sent(c.mode), c.want, c.name);
    }
}

// Each item of the pen window names its thickness in printer dots; the
// instruction sent for it is explained with the same number of dots.
TEST_F(consistency, PenThicknessNamesTheDotsOfItsItem) {
    const window_def& pen = window_table[W_PEN];
    for (int item = 1; item <= pen.item_count; ++item) {
        window_table[W_PEN].current = static_cast<uint8_t>(item);
        printer_mode.current_mode = MODE_PLOTTER;
        send_pen_thickness();
        const std::string line = list_item(pen, item - 1);
        std::smatch dots;
        ASSERT_TRUE(std::regex_search(line, dots, std::regex(R"(\((\d+) dots\))"))) << line;
        expect_explained(sent(MODE_PLOTTER), {{"pen_thickness", "Pen thickness", {number("dots", std::stoi(dots[1]))}}},
                         line);
    }
}

TEST_F(consistency, ResidentFontsNameTheirMenuLines) {
    for (int k = 1; k <= KELM_RESIDENT_FONTS; ++k) {
        printer_mode.current_mode = MODE_KELM;
        send_resident_font(MODE_KELM, k);
        const std::string line = words(kelm_resident_fonts[k - 1]);
        expect_explained(sent(MODE_KELM), {{"resident_font", "Select a Resident Font: " + line, {}}}, line);
    }
    // " Courier 16.7,          Symbol Set 10U": typeface, pitch, weight, symbol set.
    const std::regex hp_line(R"(^(\w+) ([\d.]+)( Bold)?, Symbol Set (\w+)$)");
    for (int k = 1; k <= HP_RESIDENT_FONTS; ++k) {
        printer_mode.current_mode = MODE_HP;
        send_resident_font(MODE_HP, k);
        const std::string line = words(hp_resident_fonts[k - 1]);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, hp_line)) << line;
        expect_explained(
            sent(MODE_HP),
            {{"symbol_set", "", {text("symbol_set", m[4])}},
             {"font_select", m[1], {number("pitch", std::stod(m[2])), number("weight", m[3].matched ? 3 : 0)}}},
            line);
    }
}

// Every font of every card in "cards.dat": its line's size, style and code
// page or symbol set are what the selection command says.
TEST_F(consistency, CardFontsNameTheirLines) {
    std::filesystem::copy_file(PRINTWARDEN_CARDS_DAT, h.dir / "cards.dat",
                               std::filesystem::copy_options::overwrite_existing);
    const std::regex size(R"( ([\d.]+) (pt|pitch),)"), code(R"((Code page|Symbol Set) +(\w+)$)");
    for (emulation_mode mode : {MODE_KELM, MODE_HP}) {
        const int cards = mode == MODE_KELM ? KELM_CARD_COUNT : HP_CARD_COUNT;
        for (int card = 0; card < cards; ++card) {
            ASSERT_EQ(load_font_card(mode, card), 0);
            const int fonts = font_card_memory.card.count;
            for (int line = 1; line <= fonts; ++line) {
                if (line > 1) {
                    ASSERT_EQ(load_font_card(mode, card), 0);
                }
                const std::string name = words(&font_card_memory.card.names[(line - 1) * CARD_NAME_SLOT]);
                printer_mode.current_mode = mode;
                ASSERT_EQ(send_font_selection(FONT_KIND_CARD, mode, line), 0) << name;
                std::smatch s, c;
                ASSERT_TRUE(std::regex_search(name, s, size) && std::regex_search(name, c, code)) << name;
                std::vector<wanted> want;
                const char* measure = s[2] == "pt" ? "point_size" : "pitch";
                if (mode == MODE_KELM) {
                    want.push_back({"font_select",
                                    "",
                                    {number(measure, std::stod(s[1]), 0.05), number("code_page", std::stoi(c[2]))}});
                } else {
                    want.push_back({"symbol_set", "", {text("symbol_set", c[2])}});
                    want.push_back({"font_select",
                                    "",
                                    {number(measure, std::stod(s[1]), 0.05),
                                     number("weight", name.find("Bold") != std::string::npos ? 3 : 0),
                                     number("style", name.find("Italic") != std::string::npos ? 1 : 0)}});
                }
                expect_explained(sent(mode), want, name);
            }
        }
    }
}

TEST_F(consistency, SoftFontDownloadsNameTheirHeaders) {
    font_files::kelm courier;
    font_files::kelm roman;
    roman.format = 0x0A;
    roman.flags = 0x02;
    roman.name = "Roman PS";
    roman.pitch = 1400;  // the size value: 14 point
    roman.code_page = 850;
    font_files::pcl gothic;
    gothic.name = "Gothic";
    gothic.symbol_set = 0x000E;  // 0N
    gothic.spacing = 1;
    font_files::pcl fixed;
    fixed.pitch = 100;   // quarter dots: 12 pitch
    fixed.height = 250;  // 15 point
    const struct {
        const char* name;
        emulation_mode mode;
        window_id menu;
        int id;
        std::string file;
        std::vector<wanted> want;
        // clang-format off
    } cases[] = {
        {"KELM, fixed pitch", MODE_KELM, W_KELM_MENU, 7, kelm_font_file(courier),
         {{"font_id", "", {number("id", 7)}},
          {"font_download", "\"Courier\"", {number("id", 7), text("name", "Courier"), number("pitch", 10), number("point_size", 12), number("code_page", 437)}}}},
        {"KELM, proportional, short header", MODE_KELM, W_KELM_MENU, 99, kelm_font_file(roman),
         {{"font_download", "", {number("id", 99), text("name", "Roman PS"), number("point_size", 14), number("code_page", 850)}}}},
        {"PCL, fixed pitch", MODE_HP, W_HP_MENU, 5, pcl_font_file(fixed),
         {{"font_id", "", {number("id", 5)}},
          {"font_download", "", {number("id", 5), text("name", "Courier"), number("pitch", 12), number("point_size", 15), text("symbol_set", "8U")}},
          {"font_characters", "3 characters", {number("characters", 3)}},
          {"font_permanent", "", {number("id", 5)}}}},
        {"PCL, proportional, ID that fills the block", MODE_HP, W_HP_MENU, 32767, pcl_font_file(gothic),
         {{"font_id", "", {number("id", 32767)}},
          {"font_download", "proportional", {number("id", 32767), text("name", "Gothic"), text("symbol_set", "0N")}}}},
    };
    // clang-format on
    for (const auto& c : cases) {
        printer_mode.current_mode = c.mode;
        ASSERT_EQ(download_font_file(c.menu, font_file("font.bin", c.file), c.id), 0) << c.name;
        expect_explained(sent(c.mode), c.want, c.name);
    }
}

TEST_F(consistency, SelectAndDeleteNameTheFont) {
    auto with = [](uint8_t family, uint16_t id, auto fill) {
        downloaded_font f;
        f.family = static_cast<font_family>(family);
        f.id = id;
        fill(f);
        add_downloaded_font(f, " line");
    };
    auto select_first = [] {
        window_table[W_SELECT_DOWNLOADED].current = 1;
        window_table[W_SELECT_DOWNLOADED].first_visible = 0;
        select_downloaded_font();
    };
    // KELM: fixed pitch, then proportional.
    printer_mode.current_mode = MODE_KELM;
    with(0, 3, [](downloaded_font& f) {
        f.font_number = 0x0102;
        f.spacing = 1;
        f.size_value = 7200;
        f.code_page = 437;
    });
    select_first();
    expect_explained(sent(MODE_KELM),
                     {{"font_select", "", {number("font_number", 258), number("pitch", 10), number("code_page", 437)}}},
                     "KELM fixed");
    forget_downloaded_font(0);
    with(0, 3, [](downloaded_font& f) {
        f.spacing = 0;
        f.size_value = 1200;
        f.code_page = 850;
    });
    select_first();
    expect_explained(sent(MODE_KELM), {{"font_select", "", {number("point_size", 12), number("code_page", 850)}}},
                     "KELM proportional");
    with(0, 4, [](downloaded_font&) {});
    set_delete_mark(0, true);
    delete_downloaded_fonts(W_KELM_MENU, KEY_ENTER);
    expect_explained(sent(MODE_KELM), {{"font_delete", "", {number("id", 3)}}}, "KELM delete");
    delete_downloaded_fonts(W_KELM_MENU, KEY_F7);
    expect_explained(sent(MODE_KELM), {{"font_delete_all", "", {}}}, "KELM delete all");
    // HP PCL.
    printer_mode.current_mode = MODE_HP;
    with(3, 12, [](downloaded_font& f) {
        f.orientation = 1;
        f.code_page = 277;
        f.spacing = 0;
        f.pitch = 10;
        f.point_size = 12;
        f.weight = -3;
        f.typeface = 4;
    });
    select_first();
    expect_explained(sent(MODE_HP),
                     {{"orientation", "", {text("orientation", "landscape")}},
                      {"symbol_set", "", {text("symbol_set", "8U")}},
                      {"font_select",
                       "",
                       {text("spacing", "fixed"), number("pitch", 10), number("point_size", 12), number("style", 0),
                        number("weight", -3), number("typeface", 4)}}},
                     "PCL select");
    set_delete_mark(0, true);
    delete_downloaded_fonts(W_HP_MENU, KEY_ENTER);
    expect_explained(sent(MODE_HP), {{"font_id", "", {number("id", 12)}}, {"font_delete", "", {number("id", 12)}}},
                     "PCL delete");
    delete_downloaded_fonts(W_HP_MENU, KEY_F7);
    expect_explained(sent(MODE_HP), {{"font_delete_all", "", {}}}, "PCL delete all");
}

TEST_F(consistency, Type1DownloadIsOneJobNamingTheFont) {
    printer_mode.current_mode = MODE_POSTSCRIPT;
    ASSERT_EQ(download_type1_file(font_file("test.pfb", font_files::type1_font("Test Sans Regular"))), 0);
    const std::vector<explain_record> records = sent(MODE_POSTSCRIPT);
    ASSERT_EQ(records.size(), 1u) << listing(records);
    expect_explained(records,
                     {{"font_download",
                       "Type 1 font \"Test Sans Regular\" downloaded (exitserver job",
                       {text("name", "Test Sans Regular"), text("permanent", "true")}}},
                     "Type 1");
}
