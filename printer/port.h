// The printer port and the one output channel: it opens, writes and closes
// the port and tells its owner what failed. It draws nothing.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/port_kinds.h"
#include "platform/port_link.h"

constexpr int PORT_LAST_DEVICE = 10;  // ports 0 to 10 are the devices of the name table
constexpr int PORT_OTHER = 11;
constexpr int PORT_FILE = 12;

inline bool is_device_port(int index) { return index >= 0 && index <= PORT_LAST_DEVICE; }

struct port_state {
    std::unique_ptr<port_link> link;  // the open output channel; none when empty
    int port_index = 0;
    int previous_port_index = 0;
    std::string port_name;
    std::string reason;            // why the last open or write failed, in words
    bool action_failed = false;    // a write of the current action failed
    bool stopped = false;          // the last write was cut by the user
    std::string job_title;         // the current action's job title; empty: none named
    std::string subject;           // the file the action sends, named in a failure
    bool keep_connection = false;  // a network printer's connection lasts from action to action
    bool action_wrote = false;     // the current action has tried to write
    bool last_wrote = false;       // the action that ended last had written
    bool last_cut = false;         // ... and was cut so that the printer may hold none of it
};

extern port_state output_port;

void reset_port_state();
// The device name of ports 0 to 10 ("PRN", "LPT1" ... "COM5").
const char* port_table_name(int index);
// The kind of the port of port_index and port_name.
port_kind port_kind_of(int index, const std::string& name);

// Closes the port and opens the one of port_index and port_name (the name
// of ports 0 to 10 is taken from the table). Port 11 may also name a
// network printer or a print queue (platform/port_link.h). An output file
// is created empty when `fresh`, else it grows at its end. With `later` a
// network printer is first reached by the first write. True when the port
// is open; otherwise output_port.reason tells why.
bool reopen_printer_port(bool fresh, bool later = false);

// What a write that failed reports: the port, and how many of the bytes
// went out (-1: the port is not open or refused the write).
struct write_failure {
    std::string_view port_name;
    long written;
    size_t count;
    std::string_view reason;  // the system's reason, in words
};
// Called on every failed write; none set, failures are only returned.
void set_write_failure_sink(void (*sink)(const write_failure&));
// Called when an action ended well but the print service keeps its job
// from the printer for now ("queue laser is stopped: job 12 waits").
void set_job_note_sink(void (*sink)(std::string_view note));
// Called when the action that ended last was cut after its end (a kept
// network connection reset between actions or at its hang-up): the printer
// may hold none of it. `stopped`: the printer did not reset it; the user
// gave the wait for the hang-up up, or a stop signal came, and the program
// reset the connection.
void set_cut_sink(void (*sink)(std::string_view reason, bool stopped));

// Told of every byte the port took, and of the end of each action (before
// its job title is let go); either may be null. `wanted` says how many more
// of the action's bytes `bytes` is to see (null: all of them): of a file's
// block, those pass through a buffer, and the system moves the rest, which
// `moved` hears of by their count only.
struct port_watch {
    void (*bytes)(const void* bytes, size_t count) = nullptr;
    void (*action_end)() = nullptr;
    uint64_t (*wanted)() = nullptr;
    void (*moved)(size_t count) = nullptr;
};
// Returns the watch it replaces.
port_watch set_port_watch(port_watch watch);

// Writes exactly `count` bytes; 0 on success, else the sink hears of it and
// 1. After a failed write the rest of the same action (up to the next wait
// for a key) is not tried: those writes return 1 and the sink hears nothing;
// so after a stop signal (platform/stop_signals.h), as after a stop.
int printer_write(const void* bytes, size_t count);
// The same, tried even after a failed write of the action: for the byte
// that ends a job the printer has begun.
int printer_write_always(const void* bytes, size_t count);
// As printer_write, with `count` bytes of the regular file `in` from
// `offset`, moved by the system where the port lets it. The bytes sent:
// all of them, or fewer when the port takes no more this way (the caller
// sends the rest with printer_write); -1 where printer_write gives 1.
long printer_write_from(int in, int64_t offset, size_t count);
// Waits until the printer has taken every byte of the action so far (a
// network printer acknowledged them); while it keeps taking bytes there is
// no timeout. 0 when it has; otherwise 1 after the sink heard of it as of a
// failed write, or 1 with port.stopped when the user stopped the wait.
int printer_deliver();
// The user stopped the action: what the printer has not taken yet is
// dropped (a network connection is reset, a print job cancelled), and the
// rest of the action is not sent.
void stop_printer_action();
// The file whose bytes the action sends, named when the printer ends the
// connection in the middle ("after 244 KB of big.bin"); until the action ends.
void set_printer_subject(std::string_view name);
// Ends the current action: it is delivered, a print job is closed (a
// network printer's connection of its own hung up), and the next write is
// tried again. Runs before every wait for a key. False when the delivery
// failed or the print service refused the job; the sink then hears of it
// as of a failed write (not when the user stopped it). Leaves last_wrote
// and last_cut telling of the action.
bool end_printer_action();
// True while the end of the current action may keep the program waiting (a
// print job to end, bytes a network printer has not taken yet).
bool printer_job_open();
// The kept connection between actions, which the wait for a key watches
// (-1: none), and the look at it when it has news: false when the printer
// reset it (the cut sink has heard of it).
int printer_watch_handle();
bool check_printer_connection();
// Ends a kept connection (at a port choice, at the end of the run) as a job
// ends: the current action is ended, the printer told that nothing more
// comes and waited for until it closes its side. False when it reset the
// connection instead, or the user stopped the wait (the cut sink has heard
// of it). After a stop signal the connection is reset at once, which cuts
// the last action as well.
bool end_printer_connection();
// Names the print job of the current action (the first name given in an
// action counts; none: "PrintWarden"), as lp names a job after its file.
void name_printer_job(const std::string& title);
