// The program as a user has it: the benchmarks' own build installed
// (stripped, as `make install` does) into the benchmark folder, with its
// data files, and the "prev.dat" a figure starts from.
#pragma once
#include <string>

// PREFIX/bin/printwarden, installed on first use; empty when the install
// failed.
const std::string& installed_program();

// The bytes of a "prev.dat" whose port is `port_name` (an output file's
// whole path, a socket:// or a cups: name) and whose recorded mode is
// `mode`.
std::string state_bytes(const std::string& port_name, int mode);
// Puts `bytes` in place as the installed program's "prev.dat".
void put_state(const std::string& bytes);
