// The printer port choice and the one output channel.
#pragma once
#include <cstddef>
#include <string>

constexpr int PORT_OTHER = 11;
constexpr int PORT_FILE = 12;

struct port_state {
    int printer_handle = -1;
    int port_index = 0;
    int previous_port_index = 0;
    std::string port_name;
};

extern port_state port;

void reset_port_state();
// The device name of ports 0 to 10 ("PRN", "LPT1" ... "COM5").
const char* port_table_name(int index);
void open_printer_port(int quiet);
// Writes exactly `count` bytes; 0 on success, else error 102 and 1.
int printer_write(const void* bytes, size_t count);
