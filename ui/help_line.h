// Row 24, the help line, and row 25, the status line.
#pragma once

void draw_help_line();
void draw_status_line(int values_only);
void remove_notice();

// Status-line name of an emulation mode (10 characters), or null.
const char* mode_status_name(int mode);
