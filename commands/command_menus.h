// The four command menus.
#pragma once

void build_command_menus(const char* file_name);
