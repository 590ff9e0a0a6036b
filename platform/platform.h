// The seam between the program and the system: keys, speaker, clock,
// memory, standard output and the end of the process. The terminal backend
// implements it for a real run; tests put in their own.
#pragma once
#include <cstdint>
#include <string_view>

struct platform_io {
    virtual ~platform_io() = default;
    // One key code (platform/keys.h), after the screen has been shown.
    virtual int read_key() = 0;
    // A key for a text field: also the printable characters of a paste,
    // which read_key drops.
    virtual int read_text_key() { return read_key(); }
    // Keys typed so far are not wanted: the next read takes only a key
    // pressed after it.
    virtual void discard_typeahead() {}
    // Shows the cell screen as it is now.
    virtual void present() {}
    // True when Esc or Ctrl-C was pressed since the last call; asked
    // between the blocks of a long transfer. Other keys typed meanwhile
    // are dropped.
    virtual bool stop_requested() { return false; }
    // Asked between the steps of long work that no transfer stops (reading
    // a command file at start-up): Ctrl-C typed meanwhile ends the program
    // as it does in a window; other keys are kept for later.
    virtual void check_interrupt() {}
    virtual void sleep_seconds(int seconds) = 0;
    // One of the program's own waits: `seconds` whole seconds, the keys
    // typed meanwhile dropped. False when it was cut short: by Esc, by
    // Ctrl-C (after which the program ends at its next key wait, as Ctrl-C
    // ends it in a window) or by a stop signal.
    virtual bool pause_seconds(int seconds) {
        sleep_seconds(seconds);
        return true;
    }
    // Milliseconds on a clock that only goes forward.
    virtual uint64_t clock_ms();
    virtual void bell() = 0;
    // Working memory the program may still take, in bytes.
    virtual uint64_t free_memory() = 0;
    // False when the display can show no colours (monochrome rule).
    virtual bool has_colour() = 0;
    // Gives the terminal back (used before printing to standard output).
    virtual void release_terminal() {}
    virtual void write_stdout(std::string_view text) = 0;
    virtual void write_stderr(std::string_view text);
    // Ends the process; never returns.
    [[noreturn]] virtual void end_process(int status) = 0;
};

platform_io& platform();
void set_platform(platform_io* io);
// The platform's clock, or the system's steady clock while none is set.
uint64_t clock_now_ms();

// The exit statuses of the process.
enum exit_status { EXIT_DONE = 0, EXIT_FAILED = 1, EXIT_USAGE = 2 };

// Ends the process through the backend; after a stop signal
// (platform/stop_signals.h) with 128 + its number.
[[noreturn]] void end_program(int status);

// Runs before every wait for a key, where one user action ends: the
// output channel ends its print job there. It never drops the keys typed
// ahead.
void set_key_wait_hook(void (*hook)());
void run_key_wait_hook();

// Besides the keys, the wait for a key watches a handle (a network
// printer's connection between actions; -1: none now). When it has
// something to say, `on_event` runs before the next key is read; nothing
// typed is read or dropped for it.
struct key_wait_watch {
    int (*handle)() = nullptr;
    void (*on_event)() = nullptr;
};
void set_key_wait_watch(key_wait_watch watch);
int key_wait_watched_handle();
void run_key_wait_watch();

// Whole-second wait; the screen is shown first, and keys typed meanwhile
// are discarded. False when the user cut it short (platform_io::pause_seconds):
// the rest of the action is not sent.
bool wait_seconds(int seconds);

// Keys typed before now are discarded: only where the program says so (a
// message box, its own waits), never by a write or a key read.
void discard_typeahead();
// platform_io::check_interrupt of the platform in use, if any.
void check_interrupt();
// platform_io::stop_requested of the platform in use; false without one.
bool user_asked_to_stop();

// What Ctrl-C does: the program's normal end. Until one is set, and while it
// runs, Ctrl-C ends the process as an interrupt signal would.
using interrupt_handler = void (*)();
void set_interrupt_handler(interrupt_handler handler);
// Runs the handler, the program's end then having `status` (128 + INT for
// Ctrl-C) unless a stop signal gives its own; false when there is none or
// it is already running.
bool run_interrupt_handler(int status);
// True while the handler runs: the program is ending in good order.
bool interrupt_handler_running();
