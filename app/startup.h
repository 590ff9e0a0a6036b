// Start-up, the command line, the main loop and the exit path.
#pragma once
#include <string>

#include "ui/video.h"

// The whole program after the platform is set: returns only in tests that
// stop the process through the platform seam.
int program_main(int argc, char** argv);

void set_program_dir(const char* path);
// `modeswitch MODE`: switches the printer, saves "prev.dat" and ends.
[[noreturn]] int modeswitch_action(int argc, char** argv);
// The command file the menus take when none is named.
std::string default_command_file();
// A PASSWORD line of the command file that was refused is said once: a box
// in the menus, a line on standard error from the command line.
void say_refused_password();
void prepare_run(const char* command_file);
void show_title_screen(int full);
void main_loop();
// The main loop, then the exit path: state saved, screen given back, note.
[[noreturn]] void run_until_quit();
// The exit path: state saved, screen given back, note. Ctrl-C ends here too.
[[noreturn]] void end_run();
[[noreturn]] void exit_program();

// Every subsystem's state back to its initial values.
void reset_all_state();
