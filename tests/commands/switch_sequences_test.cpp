#include <gtest/gtest.h>

#include <string>

#include "app/core_state.h"
#include "commands/command_menus.h"
#include "commands/switch_sequences.h"
#include "support/harness.h"
#include "support/menu_rows.h"

namespace {

std::string sequence(int mode) {
    return std::string(reinterpret_cast<const char*>(mode_switch_sequences[mode]), SWITCH_SEQUENCE_LENGTH);
}

std::string job_text(int mode) { return sequence(mode).substr(21, 71); }

struct password_fixture : ::testing::Test {
    harness h;
    void build_with(const std::string& file) {
        h.write_file("default.cds", file);
        program_files.dir = h.dir.string() + "/";
        build_command_menus("default.cds");
    }
};

}  // namespace

TEST(SwitchSequences, LayoutOfEverySlot) {
    harness h;
    struct {
        emulation_mode mode;
        uint8_t code;
        const char* io_mode;
    } cases[] = {
        {MODE_KELM, 0x01, "11"}, {MODE_HP, 0x02, " 5"}, {MODE_PLOTTER, 0x03, " 4"}, {MODE_POSTSCRIPT, 0x08, " 0"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.mode);
        std::string s = sequence(c.mode);
        std::string head(
            "\x1B[K\x58\x00\x00"
            "1",
            7);
        head += static_cast<char>(c.code);
        head += std::string(12, '\0');
        head += '\x04';
        EXPECT_EQ(s.substr(0, 21), head);
        EXPECT_EQ(job_text(c.mode), std::string("serverdict begin     0 exitserver statusdict begin ") + c.io_mode +
                                        " setsoftwareiomode");
        EXPECT_EQ(s[92], '\x04');
    }
    EXPECT_EQ(sequence(0), " " + std::string(92, '\0'));
}

TEST_F(password_fixture, PasswordLineSetsTheField) {
    build_with("PASSWORD 12345\nHP X;1\n");
    EXPECT_STREQ(exitserver_password(), "12345");
    EXPECT_EQ(job_text(2), "serverdict begin 12345 exitserver statusdict begin  5 setsoftwareiomode");
    // The line is no menu row.
    EXPECT_EQ(command_menus[W_HP_MENU].custom_count, 1);
    EXPECT_EQ(command_menus[W_KELM_MENU].custom_count, 0);
    // The switch rows send the rebuilt bytes.
    const command_entry& e = menu_entry(W_HP_MENU, builtin_row(W_HP_MENU, "Switch to HP mode"));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(e.bytes) + 38, 5), "12345");
}

TEST_F(password_fixture, ShortPasswordIsRightAligned) {
    build_with("PASSWORD ab\r\n");
    EXPECT_STREQ(exitserver_password(), "ab");
    EXPECT_EQ(job_text(4).substr(0, 33), "serverdict begin    ab exitserver");
    EXPECT_EQ(sequence(4).size(), 93u);
}

TEST_F(password_fixture, RefusedValuesKeepTheFactoryPassword) {
    // clang-format off
    const char* lines[] = {
        "PASSWORD \n",         // empty
        "PASSWORD\n",          // no value
        "PASSWORD 123456\n",   // six characters
        "PASSWORD 12 45\n",    // a blank inside
        "PASSWORD  1234\n",    // two separators
        "PASSWORD 1234 \n",    // a trailing blank
        "PASSWORD \t12\n",     // not printable
        "PASSWORD 12\x01\n",
        " PASSWORD 1234\n",    // not in the first column
        "password 1234\n",     // keyword in small letters
        "PASSWORD\t1234\n",    // separator is not a blank
        "% PASSWORD 1234\n",   // a comment
        "PASSWORD 1%\n",       // would comment out the rest of the job
        "PASSWORD (ab\n",      // a string that never ends
        "PASSWORD a)b\n",
        "PASSWORD (a)b\n",
        "PASSWORD a\\b\n",
    };
    // clang-format on
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        reset_command_menus();
        build_with(line);
        EXPECT_STREQ(exitserver_password(), "0");
        EXPECT_EQ(job_text(1).substr(17, 5), "    0");
        for (window_id menu : {W_KELM_MENU, W_HP_MENU, W_PLOTTER_MENU, W_PS_MENU})
            EXPECT_EQ(command_menus[menu].custom_count, 0);
    }
}

TEST_F(password_fixture, LastValidPasswordWins) {
    build_with("PASSWORD abc\nPASSWORD toolong\nPASSWORD (x)\n");
    EXPECT_STREQ(exitserver_password(), "(x)");
}

TEST(SwitchSequences, ResetPutsTheFactoryPasswordBack) {
    harness h;
    ASSERT_EQ(set_exitserver_password("999"), 0);
    rebuild_switch_sequences();
    EXPECT_EQ(job_text(3).substr(17, 5), "  999");
    reset_command_menus();
    EXPECT_STREQ(exitserver_password(), "0");
    EXPECT_EQ(job_text(3).substr(17, 5), "    0");
}
