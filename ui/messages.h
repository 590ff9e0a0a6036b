// The numbered messages: each box's place, words and subject, one row per
// error id. The boxes draw from a row, and the command line says the same
// row in one line.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/ids.h"

// What a message is about, and how the box and the line show it.
enum message_subject : uint8_t {
    SUBJECT_NONE,
    SUBJECT_PORT,  // the port: its name after the first line, the reason below it (two
                   // SUBJECT_LINEs show a reason of two lines, split by '\n')
    SUBJECT_FILE,  // a file: its name, in capitals, as the second line
    SUBJECT_NOTE,  // a line of its own, as it is
};

// Where a box sits and how large it is. Its width is the larger of
// `min_width` and `width` plus the subject's length (at least
// `min_subject`); a box without a subject is `width` wide.
struct box_layout {
    window_id over;  // left and top count from this window's; W_NONE: from the screen's corner
    int left, top;
    int width, min_subject, min_width;
    int height, text_row, line_step;
    uint8_t attr;
    uint8_t attr_over_cyan;  // the attribute over a window that is not grey; 0: attr always
    uint8_t kind;
    uint8_t visible_rows;
    bool first_current;  // the record's `current` is set to 1
};

// What a box does besides being drawn, waited for and taken away.
enum message_action : uint8_t {
    MESSAGE_BOX,          // saved screen, beep, key, screen back
    MESSAGE_WARNING,      // drawn over the list without saving the screen or a beep; stays
    MESSAGE_END_PROGRAM,  // the memory box: drawn without the window record, then the end
};

constexpr int MESSAGE_LINES = 6;

struct message_def {
    error_id code;
    message_action action;
    box_layout box;
    const char* title;
    const char* lines[MESSAGE_LINES];  // null ends them; SUBJECT_LINE is the subject's line
    int said_first, said_count;        // the lines the command line says, trimmed and joined
    const char* said;                  // the command line's own words, where they are not the lines'
    message_subject subject;
};

// In a row's lines: the file's name, or the reason the port failed.
extern const char SUBJECT_LINE[];

// The row of a code, or null for a code without a box.
const message_def* message_of(error_id code);

// A port as the messages name it: a PC name with the device behind it,
// "LPT1: (/dev/lp0)"; any other name as it stands.
std::string port_named(std::string_view name);

// The message on one line, as the command line says it: its words, then
// the subject ("Unable to open the file: X"; "... at NAME: reason"), a long
// name cut (platform/printable_text.h). A code without a row is "error N".
std::string message_text(error_id code, std::string_view subject = {}, std::string_view reason = {});
