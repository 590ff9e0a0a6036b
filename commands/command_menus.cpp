#include "commands/command_menus.h"

void build_command_menus(const char*) {}
