// The font families: each kind of soft font has its own folder, list
// window and download commands.
#pragma once

// The font family index: selects everything family-specific.
using font_family = int;
enum font_family_id { FAMILY_KELM = 0, FAMILY_NONE = 1, FAMILY_TYPE1 = 2, FAMILY_PCL = 3 };
constexpr int FONT_FAMILIES = 4;
