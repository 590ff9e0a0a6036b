// The printer port choice and the one output channel.
#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "platform/port_link.h"

constexpr int PORT_OTHER = 11;
constexpr int PORT_FILE = 12;

struct port_state {
    std::unique_ptr<port_link> link;  // the open output channel; none when empty
    int port_index = 0;
    int previous_port_index = 0;
    std::string port_name;
    std::string reason;        // why the last open or write failed, in words
    bool action_failed = false;  // a write of the current action failed
};

extern port_state port;

void reset_port_state();
// The device name of ports 0 to 10 ("PRN", "LPT1" ... "COM5").
const char* port_table_name(int index);
void open_printer_port(int quiet);
// Writes exactly `count` bytes; 0 on success, else error 102 and 1. After
// a failed write the rest of the same action (up to the next wait for a
// key) is not tried: those writes return 1 without a second box.
int printer_write(const void* bytes, size_t count);
// The same, tried even after a failed write of the action: for the byte
// that ends a job the printer has begun.
int printer_write_always(const void* bytes, size_t count);
// Ends the current action: a print job is closed, and the next write is
// tried again. Runs before every wait for a key.
void end_printer_action();
