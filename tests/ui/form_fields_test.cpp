#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/mode_switch.h"
#include "platform/keys.h"
#include "settings/forms.h"
#include "settings/page_format.h"
#include "ui/ids.h"
#include "settings/form_options.h"
#include "support/harness.h"
#include "ui/draw.h"
#include "ui/form_fields.h"
#include "ui/screen_stack.h"
#include "ui/video.h"
#include "ui/window_loop.h"
#include "ui/window_state.h"
#include "ui/window_table.h"

namespace {

struct form_fixture : ::testing::Test {
    std::optional<harness> h{std::in_place};
    // A fresh program state for the next case of a table.
    void restart() {
        h.reset();
        h.emplace();
    }
    void open(window_id w) {
        window_flow.current_window = w;
        push_screen();
        draw_frame();
        draw_window_contents();
    }
    // Runs the open form on these keys and then Enter, as the program does.
    void run(const std::vector<int>& keys) {
        for (int k : keys) h->io.press(k);
        h->io.press(KEY_ENTER);
        run_window();
    }
    void go_to(int w, int f) { window_table[w].current = static_cast<uint8_t>(f); }
    field_def& field(int w, int f) { return form_table[w].fields[f]; }
    std::string shown(int w, int f, int len) {
        const field_def& d = field(w, f);
        return screen_bytes(window_table[w].left + d.col, window_table[w].top + d.row, len);  // code page 437
    }
    int attr_of(int w, int f) {
        const field_def& d = field(w, f);
        return attr_at(window_table[w].left + d.col, window_table[w].top + d.row);
    }
};

}  // namespace

TEST_F(form_fixture, InitialValuesAsShown) {
    struct {
        window_id window;
        int field;
        std::string text;
    } cases[] = {
        {W_PAGE_FORMAT, 0, "  64"},
        {W_PAGE_FORMAT, 1, " Tray 1          "},
        {W_PAGE_FORMAT, 2, " Letter               "},
        {W_KELM_DEFAULTS, 0, "Print Page"},
        {W_KELM_DEFAULTS, 3, " 2 "},
        {W_KELM_DEFAULTS, 7, " Resident  "},
        {W_KELM_DEFAULTS, 8, "  1 "},
        {W_HP_DEFAULTS, 0, " 60 "},  // the list of lines per page starts at 10
        {W_HP_DEFAULTS, 1, " Roman-8                     "},
        {W_PLOTTER_DEFAULTS, 2, "OFF"},
        {W_COMMON_DEFAULTS, 0, "  ORV KELM  "},
        {W_COMMON_DEFAULTS, 4, " Tray 1          "},
        {W_COMMON_DEFAULTS, 7, " Envelope 7 3/4       "},  // the envelopes alone
        {W_COMMON_DEFAULTS, 9, " Envelope 7 3/4       "},
        {W_PS_DEFAULTS, 0, " Enabled  "},
        {W_PS_DEFAULTS, 3, "      40"},
        {W_PS_DEFAULTS, 4, "      60"},
        {W_PS_DEFAULTS, 5, "infinite"},
        {W_IDLE_FONTS, 0, " Courier                     "},
        {W_IDLE_FONTS, 1, "  10"},
        {W_IDLE_FONTS, 3, "   0\xF8 (Upright)        "},
        {W_IDLE_FONTS, 5, " Times-Roman                 "},
        {W_IDLE_FONTS, 9, " 'a'-'z' and 'A'-'Z' only      "},
        {W_MARGINS, 0, " 0.00 "},
        {W_MARGINS, 1, " 0.00 "},
    };
    for (const auto& c : cases) {
        restart();
        open(c.window);
        enter_form(c.window);
        EXPECT_EQ(shown(c.window, c.field, static_cast<int>(c.text.size())), c.text)
            << "window " << c.window << " field " << c.field;
    }
}

TEST_F(form_fixture, SelectionMovesAndWraps) {
    open(W_HP_DEFAULTS);
    run({KEY_UP});
    EXPECT_EQ(window_table[W_HP_DEFAULTS].current, 3);
    EXPECT_EQ(attr_of(20, 3), 0x03);
    EXPECT_EQ(attr_of(20, 0), 0x70);
    run({KEY_RIGHT, KEY_DOWN});
    EXPECT_EQ(window_table[W_HP_DEFAULTS].current, 1);
    run({KEY_LEFT, KEY_LEFT});
    EXPECT_EQ(window_table[W_HP_DEFAULTS].current, 3);
}

TEST_F(form_fixture, ChoiceStepsWrapAtBothEnds) {
    open(W_PLOTTER_DEFAULTS);
    run({'-'});
    EXPECT_EQ(field(21, 0).value, 1);
    EXPECT_EQ(shown(21, 0, 3), " ON");
    run({'+'});
    EXPECT_EQ(field(21, 0).value, 0);
    run({KEY_SPACE});
    EXPECT_EQ(field(21, 0).value, 1);
}

TEST_F(form_fixture, LinesPerPageStaysInRange) {
    struct {
        uint16_t start;
        std::vector<int> keys;
        uint16_t want;
    } cases[] = {
        {64, {'1', '5', '0', KEY_ENTER}, 99},
        {64, {'5', KEY_ENTER}, 10},
        {64, {'7', '2', KEY_ENTER}, 72},
        {10, {'-'}, 10},
        {99, {'+'}, 99},
        {64, {'+', KEY_SPACE}, 66},
        {64, {'-'}, 63},
        {64, {'7', KEY_ESC}, 64},  // Esc ends the number, not the form
        {64, {'7', KEY_F3}, 64},
    };
    for (const auto& c : cases) {
        restart();
        page_settings.lines_per_page = c.start;
        open(W_PAGE_FORMAT);
        run(c.keys);
        EXPECT_EQ(page_settings.lines_per_page, c.want) << "from " << c.start;
        EXPECT_EQ(window_flow.window_result.key, KEY_ENTER);
        EXPECT_EQ(shown(8, 0, 4), (c.want < 10 ? "   " : "  ") + std::to_string(c.want));
    }
}

TEST_F(form_fixture, MarginsStayInRangeAndStep) {
    struct {
        float start;
        std::vector<int> keys;
        float want;
        std::string text;
    } cases[] = {
        {0.0f, {'2', '0', KEY_ENTER}, 13.0f, "13.00 "},
        {0.0f, {'.', '5', KEY_ENTER}, 0.5f, " 0.50 "},
        {0.0f, {'1', '.', '2', '5', KEY_ENTER}, 1.25f, " 1.25 "},
        {0.0f, {'-'}, 0.0f, " 0.00 "},
        {12.98f, {'+'}, 13.0f, "13.00 "},
        {13.0f, {KEY_SPACE}, 13.0f, "13.00 "},
        {0.0f, {'+'}, 0.05f, " 0.05 "},
        {1.0f, {'-'}, 0.95f, " 0.95 "},
        {0.04f, {'-'}, 0.0f, " 0.00 "},
    };
    for (const auto& c : cases) {
        restart();
        page_settings.left_margin = c.start;
        open(W_MARGINS);
        run(c.keys);
        EXPECT_FLOAT_EQ(page_settings.left_margin, c.want) << "from " << c.start;
        EXPECT_EQ(shown(34, 0, 6), c.text) << "from " << c.start;
    }
    restart();
    open(W_MARGINS);
    run({KEY_DOWN, '+', '+'});
    EXPECT_FLOAT_EQ(page_settings.top_margin, 0.1f);
    EXPECT_EQ(page_settings.left_margin, 0.0f);
}

TEST_F(form_fixture, PostScriptTimeoutsAndInfiniteMarks) {
    struct {
        int f;
        uint16_t start;
        std::vector<int> keys;
        uint16_t want;
        std::string text;
    } cases[] = {
        {3, 255, {'+'}, 255, "     255"},
        {3, 15, {'-'}, 14, "infinite"},
        {3, 14, {'+'}, 15, "      15"},
        {3, 40, {'5', KEY_ENTER}, 14, "infinite"},
        {3, 40, {'9', '9', '9', KEY_ENTER}, 255, "     255"},
        {4, 1, {'-'}, 0, "infinite"},
        {4, 0, {'-'}, 0, "infinite"},
        {4, 60, {'0', KEY_ENTER}, 0, "infinite"},
        {5, 32767, {'+'}, 32767, "   32767"},
        {5, 14, {'9', '9', '9', '9', '9', KEY_ENTER}, 32767, "   32767"},
    };
    uint16_t* vars[] = {nullptr,
                        nullptr,
                        nullptr,
                        &form_variables.ps_wait_timeout,
                        &form_variables.ps_manual_feed_timeout,
                        &form_variables.ps_job_timeout};
    for (const auto& c : cases) {
        restart();
        *vars[c.f] = c.start;
        open(W_PS_DEFAULTS);
        go_to(23, c.f);
        run(c.keys);
        EXPECT_EQ(*vars[c.f], c.want) << "field " << c.f << " from " << c.start;
        EXPECT_EQ(shown(23, c.f, 8), c.text) << "field " << c.f << " from " << c.start;
        EXPECT_EQ(attr_of(23, c.f), 0x03);  // still the current field
    }
}

TEST_F(form_fixture, InfiniteMarkFollowsTheSelection) {
    open(W_PS_DEFAULTS);
    go_to(23, 4);
    run({KEY_DOWN});
    EXPECT_EQ(shown(23, 5, 8), "infinite");
    EXPECT_EQ(attr_of(23, 5), 0x03);
    run({KEY_DOWN});
    EXPECT_EQ(shown(23, 5, 8), "infinite");
    EXPECT_EQ(attr_of(23, 5), 0x30);
}

TEST_F(form_fixture, NumberEndedWithAnArrowMovesOnAtOnce) {
    open(W_PS_DEFAULTS);
    go_to(23, 3);
    run({'1', '0', '0', KEY_DOWN});  // the Enter after it ends the form
    EXPECT_EQ(form_variables.ps_wait_timeout, 100);
    EXPECT_EQ(window_table[W_PS_DEFAULTS].current, 4);
    EXPECT_EQ(window_flow.window_result.key, KEY_ENTER);
    EXPECT_EQ(shown(23, 3, 8), "     100");
    EXPECT_EQ(attr_of(23, 3), 0x30);
    EXPECT_EQ(attr_of(23, 4), 0x03);

    run({'3', '0', KEY_UP});
    EXPECT_EQ(form_variables.ps_manual_feed_timeout, 30);
    EXPECT_EQ(window_table[W_PS_DEFAULTS].current, 3);
}

TEST_F(form_fixture, FontPositionLimitFollowsTheSource) {
    struct {
        window_id window;
        int source_field;
        std::vector<int> keys;  // pressed on the source field
        uint16_t position, want_limit, want_position;
        std::string text;
    } cases[] = {
        {W_KELM_DEFAULTS, 7, {'-'}, 49, 99, 49, " 50 "},            // Download
        {W_KELM_DEFAULTS, 7, {'-', '-'}, 49, 31, 30, " 31 "},       // Card Slot 2
        {W_KELM_DEFAULTS, 7, {'+'}, 49, 31, 30, " 31 "},            // Card Slot 1
        {W_KELM_DEFAULTS, 7, {KEY_SPACE, '-'}, 49, 10, 9, " 10 "},  // back to Resident
        {W_KELM_DEFAULTS, 7, {'-', '-', '+', '+'}, 5, 10, 5, "  6 "},
        {W_HP_DEFAULTS, 2, {'-'}, 80, 99, 80, " 81 "},
        {W_HP_DEFAULTS, 2, {'+'}, 49, 31, 30, " 31 "},
        {W_HP_DEFAULTS, 2, {KEY_SPACE, '-'}, 49, 12, 11, " 12 "},
    };
    for (const auto& c : cases) {
        restart();
        open(c.window);
        field(c.window, c.source_field + 1).value = c.position;
        go_to(c.window, c.source_field);
        run(c.keys);
        const field_def& pos = field(c.window, c.source_field + 1);
        EXPECT_EQ(pos.limit, c.want_limit)
            << "window " << c.window << " source " << field(c.window, c.source_field).value;
        EXPECT_EQ(pos.value, c.want_position) << "window " << c.window;
        EXPECT_EQ(shown(c.window, c.source_field + 1, 4), c.text) << "window " << c.window;
    }
}

TEST_F(form_fixture, DownloadedFontPositionsRunFromOneTo99) {
    open(W_KELM_DEFAULTS);
    go_to(19, 7);
    run({'-', KEY_DOWN, '-'});
    EXPECT_EQ(shown(19, 8, 4), " 99 ");
    run({'+'});
    EXPECT_EQ(shown(19, 8, 4), "  1 ");
}

TEST_F(form_fixture, EnvelopeFeederOffersTheSixEnvelopesOnly) {
    open(W_PAGE_FORMAT);
    go_to(8, 1);
    run({'+', '+'});
    EXPECT_EQ(shown(8, 1, 17), " Envelope Feeder ");
    EXPECT_EQ(shown(8, 2, 22), " Envelope 7 3/4       ");
    const char* envelopes[] = {" Envelope 9           ", " Envelope 10          ", " Envelope DL          ",
                               " Envelope C5          ", " Envelope B5          ", " Envelope 7 3/4       "};
    go_to(8, 2);
    for (const char* e : envelopes) {
        run({'+'});
        EXPECT_EQ(shown(8, 2, 22), e);
    }
    run({'-'});
    EXPECT_EQ(shown(8, 2, 22), " Envelope B5          ");
    EXPECT_EQ(form_variables.paper_size_memory[SOURCE_ENVELOPE_FEEDER], 5);
}

TEST_F(form_fixture, TrayOneStartsWithThePapersOnly) {
    struct {
        window_id window;
        int size_field, key;
        std::string text;
    } cases[] = {
        {W_PAGE_FORMAT, 2, '-', " Executive            "},
        {W_PAPER, 1, '-', " Executive            "},
        {W_PAPER, 1, KEY_SPACE, " Legal                "},
    };
    for (const auto& c : cases) {
        restart();
        open(c.window);
        go_to(c.window, c.size_field);
        run({c.key});
        EXPECT_EQ(field(c.window, c.size_field).limit, PAPER_COUNT) << "window " << c.window;
        EXPECT_EQ(shown(c.window, c.size_field, 22), c.text) << "window " << c.window;
    }
}

TEST_F(form_fixture, EachSourceRemembersItsSize) {
    open(W_PAPER);
    go_to(9, 1);
    run({'+', '+', '+'});  // Tray 1: A4
    EXPECT_EQ(form_variables.paper_size_memory[SOURCE_TRAY1], 3);
    run({KEY_UP, '+'});  // Tray 2 shows its own size
    EXPECT_EQ(shown(9, 1, 22), " Letter               ");
    run({'-'});  // back to Tray 1
    EXPECT_EQ(shown(9, 1, 22), " A4                   ");
    run({'-', '-'});  // Manual Envelope: all eleven sizes, the first envelope remembered
    EXPECT_EQ(field(9, 0).value, SOURCE_MANUAL_ENVELOPE);
    EXPECT_EQ(field(9, 1).limit, PAPER_COUNT + ENVELOPE_COUNT);
    EXPECT_EQ(shown(9, 1, 22), " Envelope 7 3/4       ");
    run({'-'});  // Envelope Feeder
    EXPECT_EQ(field(9, 1).limit, ENVELOPE_COUNT);
    run({'-', '-', '-'});  // Manual Paper: the five papers
    EXPECT_EQ(field(9, 1).limit, PAPER_COUNT);
    EXPECT_EQ(shown(9, 1, 22), " Letter               ");
}

TEST_F(form_fixture, ManualEnvelopeTakesOnlyEnvelopesInHpMode) {
    struct {
        emulation_mode mode;
        uint16_t start;
        int key;
        uint16_t want;
        // clang-format off
    } cases[] = {
        {MODE_HP, 10, '+', 5},  // past B5 wraps to Letter, turned into 7 3/4
        {MODE_HP, 5, '-', 10},  // below 7 3/4 to Executive, turned into B5
        {MODE_HP, 6, '-', 5},    {MODE_HP, 9, '+', 10},
        {MODE_KELM, 5, '-', 4},  // KELM takes a paper through the slot
        {MODE_KELM, 10, '+', 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        restart();
        printer_mode.current_mode = c.mode;
        open(W_PAPER);
        field(9, 0).value = SOURCE_MANUAL_ENVELOPE;
        set_paper_size_list(field(9, 1), SOURCE_MANUAL_ENVELOPE);
        field(9, 1).value = c.start;
        go_to(9, 1);
        run({c.key});
        EXPECT_EQ(field(9, 1).value, c.want) << "mode " << c.mode << " from " << c.start;
        EXPECT_EQ(form_variables.paper_size_memory[SOURCE_MANUAL_ENVELOPE], c.want);
        EXPECT_EQ(attr_of(9, 1), 0x03);
    }
}

TEST_F(form_fixture, MonochromeFieldsAndMarks) {
    h->io.colour = false;
    detect_video();
    open(W_PS_DEFAULTS);
    go_to(23, 5);
    enter_form(W_PS_DEFAULTS);
    EXPECT_EQ(shown(23, 5, 8), "infinite");
    EXPECT_EQ(attr_of(23, 5), 0x70);
    EXPECT_EQ(attr_of(23, 3), 0x0F);
}
