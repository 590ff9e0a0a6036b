// The port of one run: `-p PORT` or PRINTWARDEN_PORT. It takes the place of
// the port of "prev.dat" for the run, and "prev.dat" keeps its own port;
// the run uses the record of the printer it names.
#pragma once
#include <string>
#include <vector>

// A port as -p names it.
struct named_port {
    int index = 0;  // as port_index and port_name hold it
    std::string name;
    std::string as_given;
};

struct run_port_state {
    bool given = false;
    int index = 0;  // the port named, as port_index and port_name hold it
    std::string name;
    // Every port -p named, in the order given; more than one runs the
    // action on each printer (app/many_printers.h).
    std::vector<named_port> all;
};

extern run_port_state run_port;

void reset_run_port();

// A port named as the port menu takes it: "PRN", "LPT1:" to "LPT5:",
// "COM1:" to "COM5:" (the colon may be left out), "file:NAME" for an output
// file, and any other name (a device path, socket://, cups:) for "Other
// Printer". False with `why` when it names no port.
bool parse_port_name(const std::string& text, int& index, std::string& name, std::string& why);
// The name parse_port_name reads back into the same port.
std::string port_name_to_use(int index, const std::string& name);

// Takes the run's port in place of the one just loaded from "prev.dat",
// and the record of its printer.
void take_run_port();
// A port chosen in the menus is saved as always, and its printer's record
// becomes the one in use.
void note_port_chosen();
// The port "prev.dat" keeps: its own while the run's port is in use, else
// the one in use.
void kept_port(int& index, std::string& name);
// The port in use, as -p names it.
std::string port_in_use_name();
