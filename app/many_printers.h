// One action on several printers at once (-p given several times): each
// printer gets the action in a process of its own, with its own connection,
// its own 30-second rule and its own record, and has one result line,
// prefixed by its port as given, in the order given.
#pragma once

// Runs `action` (a form's handler, which ends its process) once for each
// port of run_port.all, all at once, then prints, for each printer in turn,
// the lines it wrote on standard output, prefixed by its port, and its
// result: "PORT: done" on standard output when it ended with 0 (its notes
// after it), else "PORT: " and its reasons on standard error. Ends with 0
// only when every printer's action did, else with the highest status.
[[noreturn]] void run_on_each_printer(int (*action)(int, char**), int argc, char** argv);
