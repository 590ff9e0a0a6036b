// Turns a finished window and its ending key into an action and the next
// window.
#pragma once
#include <string>

#include "ui/ids.h"
#include "ui/window_loop.h"

int dispatch_result();

// True when Enter refuses the row: it is bound to a mode the printer is not in.
bool command_mode_refused(window_id menu, int row);
// The refusal's box; 2 when the row is refused, else 0.
int check_command_mode(window_id menu, int row);
// A print queue's job is named after the row's label, as the screen shows it.
void name_job_after_row(window_id menu, int row);
// Sends the row's bytes or switches the mode; the job is named after the row.
void perform_command(window_id menu, int row);
// The prompts of windows 29 and 32: a field 53 cells wide that scrolls
// over a name of up to LONG_NAME_MAX characters.
constexpr int PROMPT_FIELD_WIDTH = 53;
// Asks for a new font folder in window 29; 0 with `path` (trailing
// separators removed) when one was given, 1 when the old one stays.
int ask_font_path(std::string& path);
void ask_and_send_file(window_id window);
void settle_form(int operation, form_id form);
