// What the program can reach, for `printwarden ports` and the "Other
// Printer" prompt: the printer devices, the print service's queues, the
// printers with a record, and the port of "prev.dat".
#pragma once
#include <string>
#include <vector>

struct reachable_port {
    const char* kind;  // "device", "queue", "recorded" or "saved"
    std::string name;  // as -p and the port menu take it
    std::string state;
    // Its printer's record: the mode and the fonts it holds; none without one.
    bool recorded = false;
    int mode = 0;
    int fonts = 0;
};

struct port_survey {
    std::vector<reachable_port> ports;
    std::string queue_reason;  // why the queues could not be listed; empty when they were
};

// Asks the print service as every request does (bounded, and stopped by
// the stop check in force).
port_survey survey_ports();

// The names the "Other Printer" prompt takes, in the order of the survey.
std::vector<std::string> other_printer_names(const port_survey& survey);
