// Plotter pen thickness (window 26).
#pragma once

// Sends the pen-thickness instruction of window 26's current item (1 to 5);
// nothing for any other item. Returns 0, or 1 when the write failed (error
// 102 shown).
int send_pen_thickness();
