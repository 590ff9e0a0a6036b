// The font windows' part in the window loop: the download lists 25, 27 and
// 28, and the lists of downloaded fonts 30 and 31.
#pragma once

// Sets the hooks of the font windows and the source of free font IDs.
void register_font_windows();
