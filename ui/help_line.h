// Row 24, the help line, and row 25, the status line.
#pragma once
#include <string_view>

// The values of the status line, from whoever knows them.
struct status_values {
    const char* mode_name = nullptr;  // 10 characters, or null
    std::string_view port_name;
};
void set_status_source(status_values (*source)());

void draw_help_line();
void draw_status_line(int values_only);
void remove_notice();
