// The font families: each kind of soft font has its own folder, list
// window, header reader and download. Their facts are the rows of
// family_table (fonts/family_traits.h).
#pragma once
#include <cstdint>

// The value is what a downloaded font's record holds in its family byte.
// The Plotter mode's family has no fonts.
enum class font_family : uint8_t { FAMILY_KELM = 0, FAMILY_NONE = 1, FAMILY_TYPE1 = 2, FAMILY_PCL = 3 };
using enum font_family;
