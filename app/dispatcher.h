// Turns a finished window and its ending key into an action and the next
// window.
#pragma once

int dispatch_result();
void open_current_window();
// Pops the top window and makes the one under it current.
void close_window();

int check_command_mode(int menu, int row);
void perform_command(int menu, int row);
int ask_font_path(char* path_field);
void ask_and_send_file(int window);
void settle_form(int operation, int form);
