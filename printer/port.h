// The printer port and the one output channel: it opens, writes and closes
// the port and tells its owner what failed. It draws nothing.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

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

// Closes the port and opens the one of port_index and port_name (the name
// of ports 0 to 10 is taken from the table). An output file is created
// empty when `fresh`, else it grows at its end. True when the port is open.
bool reopen_printer_port(bool fresh);

// What a write that failed reports: the port, and how many of the bytes
// went out (-1: the port is not open or refused the write).
struct write_failure {
    std::string_view port_name;
    long written;
    size_t count;
};
// Called on every failed write; none set, failures are only returned.
void set_write_failure_sink(void (*sink)(const write_failure&));

// Writes exactly `count` bytes; 0 on success, else the sink hears of it and 1.
int printer_write(const void* bytes, size_t count);
