#include "platform/serial_line.h"

#include <csignal>
#include <cstdlib>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// A few at once: a new port is opened before the old one is closed.
constexpr int MAX_LINES = 4;

struct taken_line {
    volatile sig_atomic_t handle = -1;
    struct termios saved {};
};
taken_line lines[MAX_LINES];

// The terminal of the program's own session: the screen and the keys.
bool own_terminal(int handle) {
    pid_t session = 0;
    return ::ioctl(handle, TIOCGSID, &session) == 0 && session == ::getsid(0);
}

}  // namespace

void take_serial_line(int handle) {
    if (handle < 0 || !::isatty(handle) || own_terminal(handle)) return;
    taken_line* slot = nullptr;
    for (taken_line& l : lines)
        if (l.handle < 0) slot = &l;
    struct termios t;
    if (!slot || ::tcgetattr(handle, &t) != 0) return;
    slot->saved = t;
    slot->handle = handle;
    static const bool at_exit = std::atexit(give_back_serial_lines) == 0;
    (void)at_exit;
    cfmakeraw(&t);
    ::tcsetattr(handle, TCSANOW, &t);
}

void give_back_serial_line(int handle) {
    if (handle < 0) return;
    for (taken_line& l : lines) {
        if (l.handle != handle) continue;
        ::tcsetattr(handle, TCSANOW, &l.saved);
        l.handle = -1;
    }
}

void give_back_serial_lines() {
    for (taken_line& l : lines) {
        const int handle = l.handle;
        if (handle < 0) continue;
        ::tcsetattr(handle, TCSANOW, &l.saved);
        l.handle = -1;
    }
}
