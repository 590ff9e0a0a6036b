// The port of one run: `-p PORT` or PRINTWARDEN_PORT. It takes the place of
// the port of "prev.dat" for the run, and "prev.dat" keeps its own port.
#pragma once
#include <string>

struct run_port_state {
    bool given = false;
    bool in_use = false;  // taken, and no port chosen in the menus since
    int index = 0;        // the port named, as port_index and port_name hold it
    std::string name;
    // The port "prev.dat" held, saved again at the end of the run.
    int kept_index = 0;
    std::string kept_name;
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

// Takes the run's port in place of the one just loaded from "prev.dat".
void take_run_port();
// A port chosen in the menus is saved as always.
void note_port_chosen();
// The port "prev.dat" keeps: its own while the run's port is in use, else
// the one in use.
void port_to_save(int& index, std::string& name);

// While "prev.dat" is saved, the port it keeps stands in output_port (the
// save may take over a port another instance saved meanwhile); the run's
// port is back afterwards. Only the port's number and name move.
struct run_port_aside {
    run_port_aside();
    ~run_port_aside();
    run_port_aside(const run_port_aside&) = delete;
    run_port_aside& operator=(const run_port_aside&) = delete;
};
