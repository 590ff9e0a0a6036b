// The ways bytes reach a printer, chosen by the name: a raw TCP connection
// ("socket://HOST[:PORT]"), a print queue ("cups:QUEUE"), or else a device
// or file opened by its path.
#pragma once
#include <cstddef>
#include <memory>
#include <string>

struct port_link {
    virtual ~port_link() = default;
    // Bytes written; fewer when the printer stopped taking them.
    virtual long write(const void* bytes, size_t count) = 0;
    // Ends what the writes since the last end form together (a print job);
    // false when the print service refused it.
    virtual bool end_job() { return true; }
    // True while a job is begun and not yet ended.
    virtual bool job_open() const { return false; }
    // Why the last write came back short.
    virtual std::string reason() const = 0;
    // True when the last write was cut because the user stopped the
    // transfer (write_stop_scope, platform/files.h).
    virtual bool stopped() const { return false; }
    // The title of the next job begun (a print queue's); empty: the
    // program's name.
    virtual void name_job(const std::string&) {}
};

enum class link_open {
    existing,  // a printer or an existing file: nothing is created
    create,    // an output file, created or emptied
    append,    // an output file, created or continued at its end
    later,     // as existing, but a network printer or print queue is reached at the first write
};

// The open link, or nullptr with `reason` telling why it failed. Only
// `existing` and `later` look at the name's prefix; output files are paths.
std::unique_ptr<port_link> open_port_link(const std::string& name, link_open how, std::string& reason);

// The USB printer device with the lowest number in `dir` ("lp0", "lp1" ...),
// as a full path; empty when there is none.
std::string first_usb_printer(const std::string& dir = "/dev/usb");
