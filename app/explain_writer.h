// Bytes in, their explanation out on standard output: a line (or a JSON
// object) per record and the summary at the end, written a block at a
// time, or as they come when someone watches them. `printwarden explain`
// feeds it what it reads; any other source of printer bytes may feed it
// the same way.
#pragma once
#include <cstddef>
#include <string>

#include "explain/explain_decoder.h"
#include "explain/explain_record.h"

class explain_writer {
public:
    // `start`: the printer's mode when the first byte arrives, where known.
    explicit explain_writer(bool json, explain_language start = explain_language::unknown);
    explain_writer(const explain_writer&) = delete;
    explain_writer& operator=(const explain_writer&) = delete;

    // The lines of each piece fed are written at once (a terminal, a live
    // capture), not when a block is full.
    void write_as_they_come() { live_ = true; }
    void feed(const void* bytes, size_t n);
    // The stream ends: the last records, the summary and whatever is waiting are written.
    void finish();

private:
    void write(const explain_record& record);

    bool json_;
    bool live_ = false;
    std::string out_;
    explain_decoder decoder_;
};
