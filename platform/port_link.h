// The ways bytes reach a printer, chosen by the name: a raw TCP connection
// ("socket://HOST[:PORT]"), a print queue ("cups:QUEUE"), or else a device
// or file opened by its path.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct port_link {
    virtual ~port_link() = default;
    // Bytes written; fewer when the printer stopped taking them.
    virtual long write(const void* bytes, size_t count) = 0;
    // As write, with `count` bytes of the regular file `in` from `offset`,
    // moved by the system without passing through the program. Fewer with
    // `refused` set when the link moves no more of them so (the caller
    // writes the rest); this default moves none.
    virtual long write_from(int in, int64_t offset, size_t count, bool& refused) {
        (void)in, (void)offset, (void)count;
        refused = true;
        return 0;
    }
    // Waits until the printer has taken every byte written so far (a
    // network printer acknowledged them); false when it did not.
    virtual bool deliver() { return true; }
    // A network printer's connection: kept between actions (the menus: the
    // printer sees one job), or ended with each action (the default).
    virtual void keep_between_actions(bool keep) { (void)keep; }
    // Drops what the printer has not taken yet (a network connection is
    // reset, a print job cancelled); the rest of the action goes nowhere.
    virtual void abandon() {}
    // Ends what the writes since the last end form together (an action, a
    // print job), after delivering it (a network printer's own connection
    // is hung up, as hang_up does); false when that failed.
    virtual bool end_job() { return true; }
    // What of the action the last end_job ended is in the printer: false
    // when all that was written (a device, an output file), true when it
    // may hold none of it: a network connection given up or reset, a print
    // job cancelled or refused. What the program records follows it.
    virtual bool action_cut() const { return false; }
    // Between actions: a kept connection to watch (-1: none), and the look
    // at it when it has something to say; false when the printer reset it,
    // which cut the last action.
    virtual int idle_handle() const { return -1; }
    virtual bool check_idle() { return true; }
    // Ends a kept connection after its last action as a job ends: the
    // printer is told nothing more comes and is waited for until it closes
    // its side; false when it reset the connection instead, which cut the
    // last action, or the stop check asked to stop.
    virtual bool hang_up() { return true; }
    // True while the end of the action may keep the program waiting: a job
    // is begun and not yet ended, or bytes are not yet taken.
    virtual bool job_open() const { return false; }
    // Bytes of the action the printer acknowledged before it ended the
    // connection; -1 when the last failure was of another kind.
    virtual int64_t taken() const { return -1; }
    // Why the job the last end_job ended will not print soon (it waits in a
    // stopped queue, it is held); empty when it goes as usual.
    virtual std::string note() const { return {}; }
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
