// The screen's text attributes by what they are for, with their PC values
// (low nibble foreground, high nibble background).
#pragma once
#include <cstdint>

namespace colour {
constexpr uint8_t GREY_WINDOW = 0x70;    // black on light grey: grey windows and their frames
constexpr uint8_t CYAN_WINDOW = 0x30;    // black on cyan: cyan windows and their frames
constexpr uint8_t BOX_ON_CYAN = 0x34;    // red on cyan: message boxes, the port name in them
constexpr uint8_t BOX_ON_GREY = 0x74;    // red on light grey: message boxes
constexpr uint8_t NAME_ON_GREY = 0x71;   // blue on light grey: names shown in grey boxes, white frames
constexpr uint8_t NAME_ON_CYAN = 0x3F;   // bright white on cyan: a path shown in a cyan window
constexpr uint8_t SELECTION_BAR = 0x03;  // cyan on black
constexpr uint8_t SHADOW = 0x0F;         // bright white on black: shadows of frames
constexpr uint8_t BLOCK_SHADOW = 0x00;   // black on black: the block shadows of busy boxes
constexpr uint8_t MORE_MARKER = 0x4E;    // yellow on red: the "more" markers of long lists
constexpr uint8_t HELP_LINE = 0x1E;      // yellow on blue: the help line and the title
constexpr uint8_t STATUS_LABEL = 0x17;   // light grey on blue: status labels, the version, the background
constexpr uint8_t STATUS_VALUE = 0x1F;   // bright white on blue: status values, the notice
constexpr uint8_t PLAIN = 0x07;          // light grey on black: the terminal as it is given back
constexpr uint8_t MONO_TEXT = 0x0F;      // monochrome: all text
constexpr uint8_t MONO_BAR = 0x70;       // monochrome: the selection bar
}  // namespace colour
