// Font IDs given to fonts in the download lists.
#pragma once

// The lowest font ID that no listed or downloaded font uses.
int next_free_font_id();
