#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/keys.h"
#include "platform/screen.h"
#include "ui/text_field.h"
#include "support/harness.h"

namespace {

struct typed {
    std::vector<int> keys;  // ending key included
};

std::vector<int> chars(const std::string& s) { return {s.begin(), s.end()}; }
std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST(TextField, EditingModel) {
    struct {
        std::vector<int> keys;
        int len;
        const char* shown;   // the field as drawn at the end
        const char* result;  // text_input after Enter
    } cases[] = {
        {chars("ABCD"), 3, "ABD", "ABD"},
        {chars("MY FILE"), 12, "MY_FILE_____", "MY_FILE"},
        {chars("7") + std::vector<int>{KEY_RIGHT} + chars("8"), 5, "7_8__", "7_8"},
        {std::vector<int>{KEY_RIGHT, KEY_RIGHT, KEY_RIGHT} + chars("7"), 5, "___7_", "7"},
        {std::vector<int>{KEY_BACKSPACE} + chars("ab"), 5, "ab___", "ab"},
        {chars("abc") + std::vector<int>{KEY_BACKSPACE}, 5, "ab___", "ab"},
        {chars("abc") + std::vector<int>{KEY_HOME, KEY_DEL}, 5, "bc___", "bc"},
        {chars("abc") + std::vector<int>{KEY_DEL}, 5, "abc__", "abc"},
        {chars("abc") + std::vector<int>{KEY_LEFT, KEY_LEFT} + chars("X"), 5, "aXc__", "aXc"},
        {chars("ab") + std::vector<int>{KEY_RIGHT, KEY_RIGHT, KEY_END} + chars("c"), 6, "abc___", "abc"},
    };
    for (auto& c : cases) {
        harness h;
        for (int k : c.keys) h.io.press(k);
        h.io.press(KEY_ENTER);
        int cancelled = -1;
        EXPECT_EQ(text_field(5, 10, c.len, 0x70, 0, cancelled), KEY_ENTER);
        EXPECT_EQ(cancelled, 0);
        EXPECT_EQ(screen_bytes(5, 10, c.len), c.shown) << c.shown;
        EXPECT_STREQ(typed_input.text_input, c.result) << c.shown;
        EXPECT_EQ(screen_cursor_look(), CURSOR_LOOK_HIDDEN);
    }
}

TEST(TextField, CancelKeepsThePreviousResult) {
    for (int key : {KEY_ESC, KEY_F3}) {
        harness h;
        std::snprintf(typed_input.text_input, sizeof typed_input.text_input, "before");
        h.io.type("new").press(key);
        int cancelled = 0;
        EXPECT_EQ(text_field(5, 10, 8, 0x70, 0, cancelled), key);
        EXPECT_EQ(cancelled, 2);
        EXPECT_STREQ(typed_input.text_input, "before");
    }
}

TEST(TextField, CursorIsAnUnderlineWhileEditing) {
    struct probe : fake_platform {
        cursor_look seen = CURSOR_LOOK_HIDDEN;
        int col = 0;
        int read_key() override {
            seen = screen_cursor_look();
            col = cell_screen.cursor_col;
            return KEY_ENTER;
        }
    } io;
    harness h;
    set_platform(&io);
    int cancelled = 0;
    text_field(5, 10, 8, 0x70, 'x', cancelled);
    set_platform(&h.io);
    EXPECT_EQ(io.seen, CURSOR_LOOK_UNDERLINE);
    EXPECT_EQ(io.col, 6);
}

TEST(NumberField, ReadsTheLongestDecimalStart) {
    struct {
        std::string typed;
        float real;
        int number;
        // clang-format off
    } cases[] = {
        {" 12", 12.0f, 12}, {"1.5", 1.5f, 2},   {"0.4", 0.4f, 0},     {"123456", 123456.0f, 65535},
        {"", 0.0f, 0},      {"7 8", 7.0f, 7},   {".5", 0.5f, 1},      {"65535", 65535.0f, 65535},
        {"2.49", 2.49f, 2}, {"1.2.3", 1.2f, 1},
    };
    // clang-format on
    for (auto& c : cases) {
        harness h;
        h.io.type(c.typed).press(KEY_ENTER);
        int pending = 0, cancelled = 0;
        EXPECT_EQ(number_field(5, 10, 8, 0x30, 0, pending, cancelled, 0), KEY_ENTER);
        EXPECT_EQ(pending, 1);
        EXPECT_NEAR(typed_input.input_real, c.real, 1e-4) << c.typed;
        EXPECT_EQ(typed_input.input_number, c.number) << c.typed;
    }
}

TEST(NumberField, ArrowsEndOnlyWhenAllowed) {
    harness h;
    h.io.type("12").press(KEY_DOWN).press(KEY_ENTER);
    int pending = 0, cancelled = 0;
    EXPECT_EQ(number_field(5, 10, 4, 0x30, 0, pending, cancelled, 0), KEY_ENTER);
    h.io.type("34").press(KEY_UP);
    EXPECT_EQ(number_field(5, 10, 4, 0x30, 0, pending, cancelled, 1), KEY_UP);
    EXPECT_EQ(typed_input.input_number, 34);
    h.io.type("56").press(KEY_ESC);
    EXPECT_EQ(number_field(5, 10, 4, 0x30, 0, pending, cancelled, 1), KEY_ESC);
    EXPECT_EQ(cancelled, 2);
    EXPECT_EQ(pending, 1);
    EXPECT_EQ(typed_input.input_number, 34);
    // A first key starts the field; letters are ignored.
    h.io.type("x9").press(KEY_ENTER);
    EXPECT_EQ(number_field(5, 10, 4, 0x30, '4', pending, cancelled, 0), KEY_ENTER);
    EXPECT_EQ(typed_input.input_number, 49);
}

TEST(IdField, OutOfRangeGetsTheLowestFreeId) {
    harness h;
    h.io.type("0").press(KEY_ENTER);
    int pending = 0, cancelled = 0;
    id_field(5, 10, 5, 0x30, 0, pending, cancelled, 0, 32767, 1);
    EXPECT_EQ(typed_input.input_number, 1);
    h.io.type("42").press(KEY_ENTER);
    id_field(5, 10, 5, 0x30, 0, pending, cancelled, 0, 32767, 1);
    EXPECT_EQ(typed_input.input_number, 42);
}

TEST(Strip, LeadingAndTrailing) {
    char a[] = "__a_b__";
    strip_trailing('_', a);
    EXPECT_STREQ(a, "__a_b");
    strip_leading('_', a);
    EXPECT_STREQ(a, "a_b");
    char b[] = "\\\\";
    strip_trailing('\\', b);
    EXPECT_STREQ(b, "");
}

TEST(NameField, LongNamesScrollInTheField) {
    std::string long_name = "/home/someone/printer-output/2026/december/jobs/a-long-file-name.prn";
    std::string too_long(150, 'n');
    struct {
        std::string initial;
        std::vector<int> keys;  // before Enter
        std::string shown;      // the 10 cells of the field at the end
        std::string result;
        int cursor;  // column of the cursor before Enter
    } cases[] = {
        {"", chars("short"), "short_____", "short", 25},
        {"", chars(long_name), long_name.substr(long_name.size() - 9) + "_", long_name, 29},
        {"", chars(too_long), std::string(10, 'n'), std::string(NAME_FIELD_MAX, 'n'), 29},
        {"", chars(long_name) + std::vector<int>{KEY_HOME}, long_name.substr(0, 10), long_name, 20},
        // A name offered in the field: Enter takes it, typing replaces it,
        // editing keys change it.
        {"/dev/usb/lp0", {}, "v/usb/lp0_", "/dev/usb/lp0", 29},
        {"/dev/usb/lp0", chars("cups:"), "cups:_____", "cups:", 25},
        {"/dev/usb/lp0", std::vector<int>{KEY_BACKSPACE} + chars("1"), "v/usb/lp1_", "/dev/usb/lp1", 29},
        {"/dev/usb/lp0", std::vector<int>{KEY_HOME, KEY_DEL}, "dev/usb/lp", "dev/usb/lp0", 20},
    };
    for (auto& c : cases) {
        struct probe : fake_platform {
            int col = 0;
            int read_key() override {
                col = cell_screen.cursor_col;
                return fake_platform::read_key();
            }
        } io;
        harness h;
        set_platform(&io);
        for (int k : c.keys) io.press(k);
        io.press(KEY_ENTER);
        std::string name = "untouched";
        int cancelled = -1;
        EXPECT_EQ(name_field(20, 10, 10, NAME_FIELD_MAX, c.initial, 0x70, name, cancelled), KEY_ENTER);
        set_platform(&h.io);
        EXPECT_EQ(cancelled, 0);
        EXPECT_EQ(screen_bytes(20, 10, 10), c.shown) << c.result;
        EXPECT_EQ(name, c.result);
        EXPECT_EQ(io.col, c.cursor) << c.result;
    }
}

TEST(NameField, FileNamesUpToTheLongest) {
    harness h;
    h.io.type(std::string(LONG_NAME_MAX + 5, 'n')).press(KEY_ENTER);
    std::string name;
    int cancelled = -1;
    EXPECT_EQ(name_field(20, 10, 53, LONG_NAME_MAX + 100, "", 0x70, name, cancelled), KEY_ENTER);
    EXPECT_EQ(name, std::string(LONG_NAME_MAX, 'n'));
}

TEST(NameField, CancelLeavesTheNameAlone) {
    harness h;
    h.io.type("abc").press(KEY_ESC);
    std::string name = "before";
    int cancelled = 0;
    EXPECT_EQ(name_field(20, 10, 10, 50, "x", 0x70, name, cancelled), KEY_ESC);
    EXPECT_EQ(cancelled, 2);
    EXPECT_EQ(name, "before");
}
