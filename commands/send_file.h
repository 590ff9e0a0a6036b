// Copying whole files to the printer.
#pragma once
#include <cstddef>
#include <string>

constexpr int SEND_DOCUMENTATION = 0;
constexpr int SEND_ORDINARY = 1;
// A block the system moves by itself from a regular file: between two, Esc
// is looked at and the box is shown.
constexpr size_t SEND_BLOCK_SIZE = 1 << 20;
// The buffer of what is read and written: 128 KiB, page-aligned (with
// 1 KiB a 100 MB file took 2.5 times as long as cat).
constexpr size_t SEND_BUFFER_SIZE = 131072;
// What a pipe sent from may hold (64 KiB unless widened): 100 MB through
// `cat | printwarden print` took 1.42 times as long as `cat | cat` with
// 64 KiB, 0.94 times with 256 KiB.
constexpr size_t SEND_PIPE_SIZE = 262144;

// The result of a transfer that Esc or Ctrl-C stopped.
constexpr int SEND_STOPPED = 2;

// 0 when every byte was written, SEND_STOPPED when the user stopped it
// (between two blocks, while the printer kept a block waiting, or in the
// wait before the guide), 1 otherwise. A print job not yet named is named
// after the file.
int send_file(const std::string& name, int kind);
// Shows (`show` 1) or takes away the box; false when the user cut short
// the wait the guide's box makes in PostScript mode.
bool show_send_box(int kind, int show, const std::string& name);
