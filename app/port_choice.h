// Choosing the printer port: the name prompt of window 35 for a device or
// a file, opening the port and error 103.
#pragma once

// Opens the port of output_port.port_index. Unless `quiet`, asks for the name of
// ports 11 and 12 (cancelled: the previous port stays chosen) and shows
// error 103 when the port does not open.
void open_printer_port(int quiet);

// The help line of the "Other Printer" prompt, which says what it takes.
void register_port_prompt();
