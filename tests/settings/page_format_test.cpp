#include <gtest/gtest.h>

#include "app/mode_switch.h"
#include "app/port_choice.h"
#include "printer/port.h"
#include "settings/form_options.h"
#include "settings/forms.h"
#include "settings/page_format.h"
#include "settings/printer_bytes.h"
#include "ui/ids.h"
#include "support/harness.h"
#include "ui/draw.h"
#include "ui/screen_stack.h"
#include "ui/text_field.h"
#include "ui/window_state.h"
#include "ui/window_table.h"

namespace {

enum { MANUAL_PAPER, TRAY1, TRAY2, FEEDER, MANUAL_ENVELOPE };
// Size indexes in the eleven-entry list.
enum { LETTER, LEGAL, B5_PAPER, A4, EXECUTIVE, ENV_7_3_4, ENV_9, ENV_10, ENV_DL, ENV_C5, ENV_B5 };

field_def& source(form_id f) { return form_table[f].fields[paper_source_field(f)]; }
field_def& size(form_id f) { return form_table[f].fields[paper_source_field(f) + 1]; }

// `size_in_list` counts in the list the form shows for the source.
void choose(form_id w, int src, int size_in_list) {
    source(w).value = static_cast<uint16_t>(src);
    set_paper_size_list(size(w), src);
    size(w).value = static_cast<uint16_t>(size_in_list);
}

// The text of a field as the opened form shows it.
std::string open_and_read(form_id form, int field) {
    const window_id w = window_of(form);
    window_flow.current_window = w;
    push_screen();
    draw_frame();
    draw_window_contents();
    const field_def& f = form_table[w].fields[field];
    std::string text = screen_text(window_table[w].left + f.col, window_table[w].top + f.row, 22);
    pop_screen();
    return text;
}

struct paper_fixture : ::testing::Test {
    harness h;
    void SetUp() override {
        h.use_output_file();
        open_printer_port(1);
    }
};

std::string kelm_paper(int a, int b, int c, int k) { return bytes({0x1B, '[', 'F', 0x04, 0x00, a, b, c, k}); }
std::string kelm_spacing(int unit, int n) {
    return bytes({0x1B, 0x5B, 0x5C, 0x02, 0x00, unit & 0xFF, unit >> 8, 0x1B, 0x41, n, 0x1B, 0x32});
}
const std::string kelm_length_start = bytes({0x1B, '[', 'S', 0x04, 0x00, 0x00, 0x00, 0x00, 0x00});
std::string kelm_length(int length) {
    return bytes({0x1B, '[', 'S', 0x04, 0x00, 0x00, 0x00, length >> 8, length & 0xFF});
}
std::string hp_paper(const std::string& code, char source, char orientation) {
    return esc("&l" + code + "A") + esc(std::string("&l") + source + "H") + esc(std::string("&l") + orientation + "O");
}

struct paper_case {
    const char* name;
    emulation_mode mode;
    form_id form;
    int source, size_in_list;
    uint16_t lines_per_page;
    std::string sent;
};

}  // namespace

TEST(PaperSettings, CommandsBySourceAndSize) {
    const paper_case cases[] = {
        {"KELM tray 1 letter", MODE_KELM, FORM_PAPER, TRAY1, LETTER, 64, kelm_paper(3, 1, 1, 1)},
        {"KELM tray 2 legal", MODE_KELM, FORM_PAPER, TRAY2, LEGAL, 64, kelm_paper(3, 1, 2, 2)},
        {"KELM manual paper A4", MODE_KELM, FORM_PAPER, MANUAL_PAPER, A4, 64, kelm_paper(1, 1, 0, 4)},
        {"KELM feeder envelope 10", MODE_KELM, FORM_PAPER, FEEDER, 2, 64, kelm_paper(3, 2, 0, 3)},
        {"KELM manual envelope DL", MODE_KELM, FORM_PAPER, MANUAL_ENVELOPE, ENV_DL, 64, kelm_paper(1, 2, 0, 4)},
        {"KELM manual envelope with a paper", MODE_KELM, FORM_PAPER, MANUAL_ENVELOPE, LETTER, 64,
         kelm_paper(1, 1, 0, 1) + kelm_paper(1, 2, 0, 7)},
        {"HP tray 1 A4", MODE_HP, FORM_PAPER, TRAY1, A4, 64,
         bytes({0x1B, 0x26, 0x6C, 0x32, 0x36, 0x41}) + esc("&l1H") + esc("&l0O")},
        {"HP manual paper executive", MODE_HP, FORM_PAPER, MANUAL_PAPER, EXECUTIVE, 64, hp_paper("1", '2', '0')},
        {"HP tray 2 B5", MODE_HP, FORM_PAPER, TRAY2, B5_PAPER, 64, hp_paper("12", '4', '0')},
        {"HP feeder envelope B5", MODE_HP, FORM_PAPER, FEEDER, 5, 64, hp_paper("99", '1', '1')},
        {"HP manual envelope C5", MODE_HP, FORM_PAPER, MANUAL_ENVELOPE, ENV_C5, 64, hp_paper("91", '3', '1')},
        // A paper through the envelope slot is sent as that paper.
        {"HP manual envelope with a paper", MODE_HP, FORM_PAPER, MANUAL_ENVELOPE, LEGAL, 64, hp_paper("3", '3', '1')},
        // Page format: 11 - 0.3333 inches; 66 lines exceed the limit of 65, so
        // 66 / 10.6667 + 0.05 = 6.2375 lines per inch; 10.6667 x 1440 = 15360.
        {"KELM page letter 66 lines", MODE_KELM, FORM_PAGE_FORMAT, TRAY1, LETTER, 66,
         kelm_paper(3, 1, 1, 1) + kelm_length_start + kelm_spacing(1440, 231) + kelm_length(15360)},
        // 73 lines are the limit of legal paper: nothing added; 73 / 13.6667
        // needs the 1200 unit.
        {"KELM page legal 73 lines", MODE_KELM, FORM_PAGE_FORMAT, TRAY1, LEGAL, 73,
         kelm_paper(3, 1, 1, 2) + kelm_length_start + kelm_spacing(1200, 225) + kelm_length(19680)},
        // 4.125 - 0.5 inches; 64 > 21: 64 / 3.625 + 0.15.
        {"KELM page feeder envelope 10", MODE_KELM, FORM_PAGE_FORMAT, FEEDER, 2, 64,
         kelm_paper(3, 2, 0, 3) + kelm_length_start + kelm_spacing(1440, 81) + kelm_length(5220)},
        // Through the envelope slot the width counts: 8.5 - 0.5; 60 > 53.
        {"KELM page manual envelope letter", MODE_KELM, FORM_PAGE_FORMAT, MANUAL_ENVELOPE, LETTER, 60,
         kelm_paper(1, 1, 0, 1) + kelm_paper(1, 2, 0, 7) + kelm_length_start + kelm_spacing(1440, 188) +
             kelm_length(11520)},
        // HP: 11 - 1 inches, 6.4 lines per inch, 48 / 6.4 = 7.5.
        {"HP page letter", MODE_HP, FORM_PAGE_FORMAT, TRAY1, LETTER, 64, hp_paper("2", '1', '0') + esc("&l7.5000C")},
        // 4.33 - 1 inches; 48 / (64 / 3.33) = 2.4975.
        {"HP page feeder envelope DL", MODE_HP, FORM_PAGE_FORMAT, FEEDER, 3, 64,
         hp_paper("90", '1', '1') + esc("&l2.4975C")},
    };
    for (const paper_case& c : cases) {
        harness h;
        h.use_output_file();
        open_printer_port(1);
        printer_mode.current_mode = c.mode;
        page_settings.lines_per_page = c.lines_per_page;
        choose(c.form, c.source, c.size_in_list);
        apply_paper_settings(ACTION_APPLY, c.form, c.mode);
        EXPECT_EQ(h.port_bytes(), c.sent) << c.name;
    }
}

TEST_F(paper_fixture, ConfirmingOneFormShowsThePaperInTheOther) {
    choose(FORM_PAPER, FEEDER, 4);  // Envelope C5
    apply_paper_settings(ACTION_APPLY, FORM_PAPER, MODE_KELM);
    EXPECT_EQ(source(FORM_PAGE_FORMAT).value, FEEDER);
    EXPECT_EQ(size(FORM_PAGE_FORMAT).limit, ENVELOPE_COUNT);
    EXPECT_EQ(open_and_read(FORM_PAGE_FORMAT, 2), " Envelope C5          ");
    EXPECT_EQ(open_and_read(FORM_PAGE_FORMAT, 1).substr(0, 17), " Envelope Feeder ");

    choose(FORM_PAGE_FORMAT, MANUAL_ENVELOPE, ENV_B5);
    apply_paper_settings(ACTION_APPLY, FORM_PAGE_FORMAT, MODE_KELM);
    EXPECT_EQ(size(FORM_PAPER).limit, PAPER_COUNT + ENVELOPE_COUNT);
    EXPECT_EQ(open_and_read(FORM_PAPER, 1), " Envelope B5          ");
}

TEST_F(paper_fixture, CancelPutsBackTheLastConfirmation) {
    page_settings.lines_per_page = 70;
    form_variables.paper_size_memory[TRAY1] = A4;
    choose(FORM_PAGE_FORMAT, TRAY1, A4);
    apply_paper_settings(ACTION_APPLY, FORM_PAGE_FORMAT, MODE_KELM);
    std::string sent = h.port_bytes();

    page_settings.lines_per_page = 20;
    form_variables.paper_size_memory[TRAY1] = LEGAL;
    form_variables.paper_size_memory[FEEDER] = 3;
    choose(FORM_PAGE_FORMAT, FEEDER, 3);
    apply_paper_settings(ACTION_CANCEL, FORM_PAGE_FORMAT, MODE_KELM);
    EXPECT_EQ(h.port_bytes(), sent);
    EXPECT_EQ(page_settings.lines_per_page, 70);
    EXPECT_EQ(form_variables.paper_size_memory[TRAY1], A4);
    EXPECT_EQ(form_variables.paper_size_memory[FEEDER], 0);
    // The form shows the confirmed paper again, with its list.
    EXPECT_EQ(source(FORM_PAGE_FORMAT).value, TRAY1);
    EXPECT_EQ(size(FORM_PAGE_FORMAT).value, A4);
    EXPECT_EQ(size(FORM_PAGE_FORMAT).limit, PAPER_COUNT);
    EXPECT_EQ(open_and_read(FORM_PAGE_FORMAT, 2), " A4                   ");
}

TEST_F(paper_fixture, ResetPageSettings) {
    choose(FORM_PAGE_FORMAT, MANUAL_ENVELOPE, ENV_DL);
    choose(FORM_PAPER, MANUAL_ENVELOPE, ENV_DL);
    window_table[W_PAGE_FORMAT].current = 2;
    window_table[W_PAPER].current = 1;
    for (uint16_t& m : form_variables.paper_size_memory) m = 3;
    page_settings.lines_per_page = 80;
    apply_paper_settings(ACTION_APPLY, FORM_PAGE_FORMAT, MODE_KELM);
    page_settings.left_margin = 1.5f;

    reset_page_settings();
    for (form_id w : {FORM_PAGE_FORMAT, FORM_PAPER}) {
        EXPECT_EQ(source(w).value, TRAY1) << w;
        EXPECT_EQ(size(w).value, LETTER) << w;
        EXPECT_EQ(size(w).saved, LETTER) << w;
        EXPECT_EQ(size(w).limit, PAPER_COUNT) << w;
        EXPECT_EQ(window_table[w].current, 0) << w;
    }
    const uint16_t initial[5] = {0, 0, 0, 0, 5};
    for (int s = 0; s < 5; ++s) EXPECT_EQ(form_variables.paper_size_memory[s], initial[s]);
    EXPECT_EQ(page_settings.lines_per_page, 64);
    // A cancel now goes back to the reset values, not to the older ones.
    page_settings.lines_per_page = 30;
    apply_paper_settings(ACTION_CANCEL, FORM_PAGE_FORMAT, MODE_KELM);
    EXPECT_EQ(page_settings.lines_per_page, 64);
    EXPECT_EQ(form_variables.paper_size_memory[MANUAL_ENVELOPE], 5);
    EXPECT_EQ(source(FORM_PAGE_FORMAT).value, TRAY1);
    // Margins are not part of the reset.
    EXPECT_EQ(page_settings.left_margin, 1.5f);
}
