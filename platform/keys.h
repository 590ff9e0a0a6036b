// Key codes: the character, or 1000 plus the PC scan code of a key that
// produces no character.
#pragma once
#include "platform/pc_keys.h"

constexpr int EXTENDED_KEY_BASE = pc_key::EXTENDED_BASE;
constexpr int KEY_BACKSPACE = pc_key::BACKSPACE;
constexpr int KEY_ENTER = pc_key::ENTER;
constexpr int KEY_ESC = pc_key::ESC;
constexpr int KEY_SPACE = pc_key::SPACE;
constexpr int KEY_F1 = pc_key::F1;
constexpr int KEY_F3 = pc_key::F3;
constexpr int KEY_F5 = pc_key::F5;
constexpr int KEY_F6 = pc_key::F6;
constexpr int KEY_F7 = pc_key::F7;
constexpr int KEY_F10 = pc_key::F10;
constexpr int KEY_HOME = pc_key::HOME;
constexpr int KEY_UP = pc_key::UP;
constexpr int KEY_PGUP = pc_key::PGUP;
constexpr int KEY_LEFT = pc_key::LEFT;
constexpr int KEY_RIGHT = pc_key::RIGHT;
constexpr int KEY_END = pc_key::END;
constexpr int KEY_DOWN = pc_key::DOWN;
constexpr int KEY_PGDN = pc_key::PGDN;
constexpr int KEY_DEL = pc_key::DEL;
