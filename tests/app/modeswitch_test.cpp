#include <gtest/gtest.h>

#include "app/core_state.h"
#include "app/mode_switch.h"
#include "commands/switch_sequences.h"
#include "printer/port.h"
#include "ui/window_table.h"
#include "support/harness.h"

namespace {
std::string sequence(int mode) {
    return std::string(reinterpret_cast<const char*>(mode_switch_sequences[mode]), SWITCH_SEQUENCE_LENGTH);
}
}  // namespace

TEST(Modeswitch, EverySpellingOfEveryMode) {
    struct {
        const char* keyword;
        const char* word;
        int mode;
    } cases[] = {
        {"modeswitch", "KELM", MODE_KELM}, {"MODESWITCH", "orv", MODE_KELM},  {"ModeSwitch", "hp", MODE_HP},
        {"modeswitch", "Pcl", MODE_HP},    {"modeswitch", "gl", MODE_PLOTTER}, {"modeswitch", "PLOTTER", MODE_PLOTTER},
        {"modeswitch", "ps", MODE_POSTSCRIPT}, {"modeswitch", "postscript", MODE_POSTSCRIPT},
    };
    for (auto& c : cases) {
        harness h;
        h.use_output_file();
        EXPECT_EQ(h.run({c.keyword, c.word, "ignored"}), 0) << c.word;
        EXPECT_EQ(h.port_bytes(), sequence(c.mode)) << c.word;
        EXPECT_EQ(mode_state.current_mode, c.mode) << c.word;
        EXPECT_EQ(h.io.out, "") << c.word;
        EXPECT_EQ(h.io.bells, 0) << c.word;
    }
}

TEST(Modeswitch, LeavingPostScriptWaitsNineSecondsAndDrawsNothing) {
    harness h;
    h.use_output_file();
    mode_state.current_mode = MODE_POSTSCRIPT;
    EXPECT_EQ(h.run({"modeswitch", "hp"}), 0);
    EXPECT_EQ(h.port_bytes(), sequence(MODE_KELM) + sequence(MODE_HP));
    EXPECT_EQ(h.io.sleeps, std::vector<int>{9});
    EXPECT_EQ(screen_text(20, 9, 3), "   ");
}

TEST(Modeswitch, RecordsTheModeEvenWhenTheWriteFails) {
    harness h;
    h.use_output_file();
    h.io.memory = 1 << 30;
    port.port_index = 11;
    port.port_name = "/dev/full";
    EXPECT_EQ(h.run({"modeswitch", "plotter"}), 0);
    EXPECT_EQ(mode_state.current_mode, MODE_PLOTTER);
    EXPECT_EQ(h.io.bells, 0);
}

TEST(Modeswitch, CarriesThePasswordOfTheCommandFile) {
    harness h;
    h.use_output_file();
    h.write_file("default.cds", "PASSWORD 4711\n");
    EXPECT_EQ(h.run({"modeswitch", "PS"}), 0);
    EXPECT_NE(h.port_bytes().find("serverdict begin  4711 exitserver"), std::string::npos);
}

TEST(Modeswitch, OnlyArgumentIsACommandFileName) {
    harness h;
    h.write_file("modeswitch", "HP Mine;27,69\n");
    h.run({"modeswitch"});
    EXPECT_EQ(core.current_window, 1);  // a normal run
    EXPECT_EQ(window_table[3].item_count, 16);
}
