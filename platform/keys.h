// Key codes: the character, or 1000 plus the PC scan code of a key that
// produces no character.
#pragma once

constexpr int EXTENDED_KEY_BASE = 1000;
constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_ENTER = 13;
constexpr int KEY_ESC = 27;
constexpr int KEY_SPACE = 32;
constexpr int KEY_F3 = 1061;
constexpr int KEY_F5 = 1063;
constexpr int KEY_F6 = 1064;
constexpr int KEY_F7 = 1065;
constexpr int KEY_F10 = 1068;
constexpr int KEY_HOME = 1071;
constexpr int KEY_UP = 1072;
constexpr int KEY_PGUP = 1073;
constexpr int KEY_LEFT = 1075;
constexpr int KEY_RIGHT = 1077;
constexpr int KEY_END = 1079;
constexpr int KEY_DOWN = 1080;
constexpr int KEY_PGDN = 1081;
constexpr int KEY_DEL = 1083;
