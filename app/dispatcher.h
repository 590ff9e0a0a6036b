// Turns a finished window and its ending key into an action and the next
// window.
#pragma once

#include "ui/ids.h"
#include "ui/window_loop.h"

int dispatch_result();

int check_command_mode(window_id menu, int row);
void perform_command(window_id menu, int row);
int ask_font_path(char* path_field);
void ask_and_send_file(window_id window);
void settle_form(int operation, form_id form);
