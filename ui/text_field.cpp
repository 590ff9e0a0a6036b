#include "ui/text_field.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "ui/draw.h"
#include "ui/video.h"
#include "ui/window_loop.h"

input_state typed_input;

static int (*free_id_source)() = nullptr;

void reset_input_state() { typed_input = input_state{}; }

void strip_trailing(char ch, char* text) {
    size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == ch) text[--n] = '\0';
}

void strip_leading(char ch, char* text) {
    size_t i = 0;
    while (text[i] == ch) ++i;
    if (i) std::memmove(text, text + i, std::strlen(text + i) + 1);
}

namespace {

enum editor { EDIT_TEXT, EDIT_NUMBER, EDIT_ID };

bool accepts(editor e, int key) {
    switch (e) {
        case EDIT_TEXT: return key >= 32 && key <= 216;
        case EDIT_NUMBER: return key == ' ' || key == '.' || (key >= '0' && key <= '9');
        case EDIT_ID: return key == ' ' || (key >= '0' && key <= '9');
    }
    return false;
}

bool ends(int key, int arrows_end) {
    if (key == KEY_ENTER || key == KEY_ESC || key == KEY_F3) return true;
    if (key == KEY_F1) return (arrows_end & END_ON_F1) != 0;
    return (arrows_end & END_ON_ARROWS) && (key == KEY_UP || key == KEY_DOWN);
}

// The shared editing model: overwrite, the last place overwritten. The
// field shows `width` of the `len` places, scrolled to keep the cursor in
// view. Text already in `buf` is shown with the cursor after it, and the
// first typed character replaces it.
// The names Up and Down step through; the typed text stands before the
// first.
struct choice_steps {
    name_choices gather = nullptr;
    bool gathered = false;
    std::vector<std::string> names;
    int at = -1;

    // Puts the next (or previous) name into `buf`; false when there is none.
    bool step(int key, char* buf, size_t size) {
        if (!gather || (key != KEY_UP && key != KEY_DOWN)) return false;
        if (!gathered) names = gather();
        gathered = true;
        const int n = static_cast<int>(names.size());
        if (n == 0) return false;
        at = key == KEY_DOWN ? (at + 1) % n : (at <= 0 ? n - 1 : at - 1);
        std::memset(buf, 0, size);
        names[static_cast<size_t>(at)].copy(buf, size - 1);
        return true;
    }
};

int edit(editor e, char* buf, size_t size, int col, int row, int len, int width, int attr, int first_key,
         int arrows_end, name_choices choices = nullptr) {
    choice_steps steps;
    steps.gather = choices;
    int i = static_cast<int>(std::strlen(buf));
    if (i >= len) i = len - 1;
    bool prefilled = i > 0;
    int first = 0;  // the first place shown
    set_cursor(CURSOR_UNDERLINE);
    int key = first_key;
    for (;;) {
        if (prefilled && accepts(e, key)) {
            std::memset(buf, 0, size);
            i = first = 0;
        }
        if (key != 0) prefilled = false;
        if (accepts(e, key)) {
            char ch = static_cast<char>(key);
            if (e == EDIT_TEXT && key == ' ') ch = '_';
            buf[i] = ch;
            if (++i >= len) i = len - 1;
        } else if (key == KEY_BACKSPACE) {
            if (i > 0) {
                std::memmove(buf + i - 1, buf + i, size - static_cast<size_t>(i));
                buf[size - 1] = '\0';
                --i;
            }
        } else if (key == KEY_DEL) {
            if (i + 1 < static_cast<int>(size)) std::memmove(buf + i, buf + i + 1, size - static_cast<size_t>(i) - 1);
            buf[size - 1] = '\0';
        } else if (key == KEY_HOME) {
            i = 0;
        } else if (key == KEY_END) {
            strip_trailing('_', buf);
            i = static_cast<int>(std::strlen(buf));
        } else if (key == KEY_LEFT) {
            if (i > 0) --i;
        } else if (key == KEY_RIGHT) {
            if (buf[i] == '\0') buf[i] = '_';
            if (i < len - 1) ++i;
        } else if (steps.step(key, buf, size)) {
            // Like the name offered at the start, typing replaces it.
            i = static_cast<int>(std::strlen(buf));
            prefilled = i > 0;
            first = 0;
        }
        if (i >= len) i = len - 1;
        if (i < first) first = i;
        if (i >= first + width) first = i - width + 1;
        char shown[SCREEN_COLS + 1];
        int n = static_cast<int>(std::strlen(buf + first));
        if (n > width) n = width;
        std::memcpy(shown, buf + first, static_cast<size_t>(n));
        for (int j = n; j < width; ++j) shown[j] = '_';
        shown[width] = '\0';
        put_text(col, row, shown, attr);
        screen_move_cursor(col + i - first, row);
        key = read_text_key();
        if (ends(key, arrows_end)) break;
    }
    screen_move_cursor(1, 25);
    set_cursor(CURSOR_HIDE);
    return key;
}

// Leading blanks, then the longest start that is digits with an optional
// point and fraction; 0 when there is none.
float read_decimal(const char* text) {
    while (*text == ' ') ++text;
    double value = 0.0;
    const char* p = text;
    while (*p >= '0' && *p <= '9') value = value * 10 + (*p++ - '0');
    if (*p == '.') {
        ++p;
        double scale = 0.1;
        while (*p >= '0' && *p <= '9') {
            value += (*p++ - '0') * scale;
            scale /= 10;
        }
    }
    return static_cast<float>(value);
}

void copy_result(const char* buf) {
    std::strncpy(typed_input.text_input, buf, sizeof typed_input.text_input - 1);
    typed_input.text_input[sizeof typed_input.text_input - 1] = '\0';
}

}  // namespace

int text_field(int col, int row, int len, int attr, int first_key, int& cancelled) {
    char buf[80] = {};
    int key = edit(EDIT_TEXT, buf, sizeof buf, col, row, len, len, attr, first_key, 0);
    cancelled = (key == KEY_ESC || key == KEY_F3) ? 2 : 0;
    if (key == KEY_ENTER) {
        strip_trailing('_', buf);
        strip_leading('_', buf);
        copy_result(buf);
    }
    return key;
}

int name_field(int col, int row, int width, int max_len, const std::string& initial, int attr, std::string& name,
               int& cancelled, name_choices choices) {
    if (max_len > LONG_NAME_MAX) max_len = LONG_NAME_MAX;
    if (width > max_len) width = max_len;
    std::vector<char> buf(static_cast<size_t>(max_len) + 1, '\0');
    initial.copy(buf.data(), static_cast<size_t>(max_len));
    int key = edit(EDIT_TEXT, buf.data(), buf.size(), col, row, max_len, width, attr, 0, 0, choices);
    cancelled = (key == KEY_ESC || key == KEY_F3) ? 2 : 0;
    if (key == KEY_ENTER) {
        strip_trailing('_', buf.data());
        strip_leading('_', buf.data());
        name = buf.data();
    }
    return key;
}

namespace {

// The numeric editors' common end: the number read from the text, which
// the caller makes a whole number.
bool read_number(int key, char* buf, int& pending, int& cancelled) {
    pending = 1;
    cancelled = (key == KEY_ESC || key == KEY_F3) ? 2 : 0;
    if (cancelled) return false;
    strip_leading('_', buf);
    typed_input.input_real = read_decimal(buf);
    copy_result(buf);
    return true;
}

}  // namespace

int number_field(int col, int row, int len, int attr, int first_key, int& pending, int& cancelled, int arrows_end) {
    char buf[80] = {};
    int key = edit(EDIT_NUMBER, buf, sizeof buf, col, row, len, len, attr, first_key, arrows_end);
    if (read_number(key, buf, pending, cancelled)) {
        double rounded = std::floor(static_cast<double>(typed_input.input_real) + 0.5);
        typed_input.input_number = rounded > 65535.0 ? 65535 : static_cast<uint16_t>(rounded);
    }
    return key;
}

void set_free_id_source(int (*source)()) { free_id_source = source; }

int id_field(int col, int row, int len, int attr, int first_key, int& pending, int& cancelled, int arrows_end,
             int32_t upper, int32_t lower) {
    char buf[10] = {};
    int key = edit(EDIT_ID, buf, sizeof buf, col, row, len, len, attr, first_key, arrows_end);
    if (read_number(key, buf, pending, cancelled)) {
        double whole = std::floor(static_cast<double>(typed_input.input_real));
        if (whole >= lower && whole <= upper) typed_input.input_number = static_cast<uint16_t>(whole);
        else typed_input.input_number = static_cast<uint16_t>(free_id_source ? free_id_source() : lower);
    }
    return key;
}
