// The program's key codes under names of their own, for code that also
// sees the terminal library's KEY_ macros: the character, or 1000 plus the
// PC scan code of a key that produces no character.
#pragma once

namespace pc_key {
constexpr int EXTENDED_BASE = 1000;
constexpr int BACKSPACE = 8;
constexpr int ENTER = 13;
constexpr int ESC = 27;
constexpr int SPACE = 32;
constexpr int F1 = 1059;
constexpr int F3 = 1061;
constexpr int F5 = 1063;
constexpr int F6 = 1064;
constexpr int F7 = 1065;
constexpr int F10 = 1068;
constexpr int HOME = 1071;
constexpr int UP = 1072;
constexpr int PGUP = 1073;
constexpr int LEFT = 1075;
constexpr int RIGHT = 1077;
constexpr int END = 1079;
constexpr int DOWN = 1080;
constexpr int PGDN = 1081;
constexpr int DEL = 1083;
}  // namespace pc_key
