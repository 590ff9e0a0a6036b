// Raw file and device handles: bytes pass untranslated both ways.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

struct copy_route;

constexpr int NO_HANDLE = -1;

// Maps the PC device names (PRN, LPT1-5, COM1-5, any case, optional ':')
// to Linux devices; any other name is returned as it stands.
std::string device_path(const std::string& name);

int file_open_read(const std::string& name);
// What the one look at a handle opened for reading tells.
struct file_facts {
    bool stream = false;      // read until its end, never counted (file_is_stream)
    bool pipe = false;        // a pipe or FIFO
    bool own_blocks = false;  // a regular file with blocks of its own, which the system can move
    int64_t length = 0;       // a regular file's length
};
// As file_open_read, and says what it opened.
int file_open_read(const std::string& name, file_facts& facts);
// Tells the system the file will be read once, from its start to its end,
// so that its read-ahead runs far and cheaply.
void file_read_in_order(int handle);
// True when the handle is a terminal.
bool file_is_terminal(int handle);
// Opens a file that a directory search has just found as an ordinary file,
// with the one system call: no check for devices or directories. A file
// that has turned into something else since fails its first read.
int file_open_found(const std::string& path);
// Opens a printer port for writing without creating or truncating; a
// regular file is written at its end. Never blocks: a FIFO without a reader
// fails. A terminal line is raw until it is closed (platform/serial_line.h).
int file_open_write(const std::string& name);
// Opens for writing at the end, creating the file when it is missing; a
// terminal keeps its settings (a log, an output file).
int file_open_append(const std::string& name);
// Creates the file or truncates it, readable and writable.
int file_create(const std::string& name);
void file_close(int handle);

// Bytes read; fewer than asked at the end of the file, -1 on error.
long file_read(int handle, void* buf, size_t count);
// The bytes there are, at most `count`, waiting only while there are none:
// a pipe's as they come. 0 at the end, -1 on error.
long file_read_some(int handle, void* buf, size_t count);
// Bytes written. A device error, a vanished reader, or a device that takes
// no byte for write_timeout_seconds() ends the write short.
long file_write(int handle, const void* buf, size_t count);
// As file_write, with `count` bytes of the regular file `in` from `offset`,
// moved by the system (platform/file_copy.h). Fewer bytes with `refused`
// set when the system moves no more of them here or `in` ends early: the
// caller writes the rest itself.
long file_write_from(int handle, copy_route& route, int in, int64_t offset, size_t count, bool& refused);
int64_t file_length(int handle);
// Fills `buf` from a stream as its bytes come: fewer than asked at its
// end, -1 on a read error. While it waits, `stop` is asked a few times a
// second; when it says so, `stopped` is set and the bytes so far are
// returned.
long file_read_stream(int handle, void* buf, size_t count, bool (*stop)(), bool& stopped);
// Lets the pipe `handle` hold `bytes` where the system allows it: a writer
// that writes more than the usual 64 KiB at a time then waits for room
// less often. The bytes are the same either way.
void file_widen_pipe(int handle, size_t bytes);
// Reads the file into `out`, at most `limit` bytes: a device or a pipe that
// never ends is read that far. While a pipe keeps it waiting, and between
// its blocks, Ctrl-C still ends the program (platform_io::check_interrupt).
// False on a read error; `out` holds what came before it.
bool file_read_bounded(int handle, std::string& out, size_t limit);
// A handle that reads `bytes` as a file holding them does; NO_HANDLE when
// the system gives none.
int file_from_bytes(const std::string& bytes);
// True for a pipe, a device or a file without a size of its own (/proc):
// its bytes are read until the end, never counted beforehand.
bool file_is_stream(int handle);
int64_t file_seek(int handle, int64_t offset);  // from the start

// Seconds a device may refuse every byte before a write counts as failed.
// They are counted on the platform's clock (platform_io::clock_ms) from
// the device's last progress.
int write_timeout_seconds();
void set_write_timeout_seconds(int seconds);
// Milliseconds between two looks at the stop check and the progress of a
// waiting device; tests whose clock runs fast shorten them.
int wait_slice_ms();
void set_wait_slice_ms(int ms);

// Waits until `handle` has `events` (a write: POLLOUT), at most the write
// timeout. `progress`, when given, is asked after every slice whether the
// device took bytes since it was last asked; the timeout then counts from
// the last time it did. 1 when the events came (`revents` tells which), 0
// after the timeout, -1 when the stop check below asked to stop.
int wait_for_handle(int handle, short events, short& revents, const std::function<bool()>& progress = {});
// While set, a write that waits for its device asks `check` a few times a
// second; when it says so, the write ends short with errno ECANCELED.
// Set for the length of a transfer the user may stop; one set inside
// another gives the outer one back when it ends.
struct write_stop_scope {
    explicit write_stop_scope(bool (*check)());
    ~write_stop_scope();
    write_stop_scope(const write_stop_scope&) = delete;
    write_stop_scope& operator=(const write_stop_scope&) = delete;

private:
    bool (*previous)();
};

// True when the check of the write_stop_scope in force says to stop, or a
// stop signal came (for waits that are not made by wait_for_handle).
bool write_stop_asked();
// True while a write_stop_scope is in force; safe in a signal handler.
bool write_stop_in_force();

// Ignores SIGPIPE so that a vanished reader is a failed write.
void install_critical_error_handler();
