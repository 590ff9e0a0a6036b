// The program as a user has it: the benchmarks' own build installed
// (stripped, as `make install` does) into the benchmark folder, with its
// data files, or the package's build installed as the package has it
// (stripped, into a PREFIX of its own), and the "prev.dat" a figure starts
// from. The benchmarks' processes get state and config folders of their
// own in the benchmark folder (XDG_STATE_HOME, XDG_CONFIG_HOME), so that
// the user's are neither read nor written.
#pragma once
#include <string>

#include "bench/support/figure.h"
#include "commands/emulation_mode.h"

// PREFIX/bin/printwarden of the build (BUILD_STATIC, BUILD_PACKAGE),
// installed on first use; empty when the install failed.
const std::string& installed_program(const std::string& build = BUILD_STATIC);
// "the program could not be installed" (naming the build), or empty.
std::string program_missing(const std::string& build = BUILD_STATIC);

// The bytes of a "prev.dat" whose port is `port_name` (an output file's
// whole path, a socket:// or a cups: name) and whose recorded mode is
// `mode`.
std::string state_bytes(const std::string& port_name, emulation_mode mode);
// Puts `bytes` in place as the installed program's "prev.dat", in the
// state folder.
void put_state(const std::string& bytes);
