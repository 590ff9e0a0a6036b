// The screen's text attributes by what they are for, with their PC values
// (low nibble foreground, high nibble background). Several roles share a
// value; each names what the cell is for.
#pragma once
#include <cstdint>

namespace colour {
// Windows and boxes.
constexpr uint8_t GREY_WINDOW = 0x70;    // black on light grey: grey windows and their frames
constexpr uint8_t CYAN_WINDOW = 0x30;    // black on cyan: cyan windows and their frames
constexpr uint8_t WHITE_FRAME = 0x71;    // blue on light grey: the frame of a white window
constexpr uint8_t BOX_ON_CYAN = 0x34;    // red on cyan: message boxes, the port name in them
constexpr uint8_t BOX_ON_GREY = 0x74;    // red on light grey: message boxes
constexpr uint8_t NAME_ON_GREY = 0x71;   // blue on light grey: a name shown in a grey window
constexpr uint8_t NAME_ON_CYAN = 0x3F;   // bright white on cyan: a path shown in a cyan window
constexpr uint8_t SHADOW = 0x0F;         // bright white on black: the shadow of a frame
constexpr uint8_t BLOCK_SHADOW = 0x00;   // black on black: the block shadow of a busy box
constexpr uint8_t SELECTION_BAR = 0x03;  // cyan on black: the bar and the selected form field
constexpr uint8_t MORE_MARKER = 0x4E;    // yellow on red: the "more" markers of a long list
// The rows around the windows.
constexpr uint8_t TITLE = 0x1E;         // yellow on blue: the program's name on row 1
constexpr uint8_t VERSION = 0x17;       // light grey on blue: the version on row 1
constexpr uint8_t BACKGROUND = 0x17;    // light grey on blue: the screen behind the windows
constexpr uint8_t NOTICE = 0x1F;        // bright white on blue: the trademark notice
constexpr uint8_t HELP_LINE = 0x1E;     // yellow on blue: the help line (row 24)
constexpr uint8_t STATUS_LABEL = 0x17;  // light grey on blue: the status line's labels (row 25)
constexpr uint8_t STATUS_VALUE = 0x1F;  // bright white on blue: the status line's values
constexpr uint8_t PLAIN = 0x07;         // light grey on black: the terminal as it is given back
// Monochrome.
constexpr uint8_t MONO_TEXT = 0x0F;  // all text
constexpr uint8_t MONO_BAR = 0x70;   // the bar and the selected form field
}  // namespace colour
