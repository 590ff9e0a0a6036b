// The actions of the command line besides modeswitch: print, send, rows,
// download, downloaded, redownload, ports and forget (their rows are in
// app/command_line.cpp). Each draws nothing, works on the state of
// "prev.dat" and its port, and ends the program: EXIT_DONE, EXIT_FAILED
// when a port, file or font failed (the reason on standard error),
// EXIT_USAGE for a wrong command line. Each is handed the command line
// without its options, its arguments already counted.
#pragma once

[[noreturn]] int print_action(int argc, char** argv);
[[noreturn]] int send_action(int argc, char** argv);
[[noreturn]] int rows_action(int argc, char** argv);
[[noreturn]] int download_action(int argc, char** argv);
[[noreturn]] int downloaded_action(int argc, char** argv);
[[noreturn]] int redownload_action(int argc, char** argv);
[[noreturn]] int ports_action(int argc, char** argv);
[[noreturn]] int forget_action(int argc, char** argv);
