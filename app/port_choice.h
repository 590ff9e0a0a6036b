// Choosing the printer port: the name prompt of window 35 for a device or
// a file, opening the port and error 103.
#pragma once

// Opens the port of output_port.port_index. Unless `quiet`, asks for the name of
// ports 11 and 12 (cancelled: the previous port stays chosen) and shows
// error 103 when the port does not open.
void open_printer_port(int quiet);
// Ends the port's kept connection as a job ends (at a port choice, at the
// end of the run), with the screen shown and Esc giving the wait up; a cut
// the printer makes is told and undone in the record (app/providers.cpp).
void hang_up_printer();

// The help line of the "Other Printer" prompt, which says what it takes.
void register_port_prompt();
