// Copying whole files to the printer.
#pragma once
#include <cstddef>
#include <string>

constexpr int SEND_DOCUMENTATION = 0;
constexpr int SEND_ORDINARY = 1;
// 128 KiB: with 1 KiB a 100 MB file took 2.5 times as long as cat, with
// 64 KiB about 1.05 times (the send figure of make bench).
constexpr size_t SEND_BUFFER_SIZE = 131072;

// The result of a transfer that Esc or Ctrl-C stopped.
constexpr int SEND_STOPPED = 2;

// 0 when every byte was written, SEND_STOPPED when the user stopped it
// between two blocks, 1 otherwise. A print job not yet named is named
// after the file.
int send_file(const std::string& name, int kind);
void show_send_box(int kind, int show, const std::string& name);
