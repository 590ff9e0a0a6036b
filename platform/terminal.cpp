#include "platform/terminal.h"

#include <cerrno>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <deque>
#include <string>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <ncursesw/ncurses.h>

#include "platform/colour_pairs.h"
#include "platform/cp437.h"
#include "platform/headless.h"
#include "platform/key_sequences.h"
#include "platform/pc_keys.h"
#include "platform/printable_text.h"
#include "platform/screen.h"
#include "platform/screen_rows.h"
#include "platform/serial_line.h"
#include "platform/stop_signals.h"

namespace {

// ncurses codes given to the sequences of key_variants: far above those
// that ncurses gives the terminal's own extended keys from KEY_MAX up, and
// within the 16 bits it keeps for a code.
constexpr int VARIANT_CODE_BASE = 0x4000;
// A paste that pauses this long is over, even without its end mark.
constexpr int PASTE_GAP_MS = 300;
constexpr int CTRL_C = 3;
constexpr int CTRL_L = 12;
constexpr int CTRL_Z = 26;
constexpr int ESC_BYTE = 27;
constexpr int DROPPED = -1;
constexpr int MAX_EMPTY_READS = 100;
// How often a wait of the program's own looks at its clock (the one the
// scenarios run fast); a key ends the look at once.
constexpr unsigned PAUSE_LOOK_MS = 100;

const char PASTE_ON[] = "\033[?2004h";
const char PASTE_OFF[] = "\033[?2004l";

bool active = false;
bool colour = false;
int colour_count = 0;
colour_pairs* pairs = nullptr;
bool too_small = false;
screen_rows shown_rows{};
cell shown[SCREEN_ROWS][SCREEN_COLS];
bool shown_valid = false;
bool showable[256];

bool in_paste = false;
bool discard_pending = false;
// Ctrl-C cut one of the program's own waits short: the program ends at its
// next key wait.
bool interrupt_typed = false;
struct raw_input {
    int status;
    wint_t wch;
};
std::deque<raw_input> pending;

volatile sig_atomic_t stop_asked = 0;
volatile sig_atomic_t continued = 0;

// Straight to the terminal, also from a signal handler.
void send_raw(const char* text) {
    ssize_t written = ::write(STDOUT_FILENO, text, std::strlen(text));
    (void)written;
}

// The terminal and a serial line given back from a signal handler.
void restore_at_once() {
    give_back_serial_lines();
    if (active) {
        send_raw(PASTE_OFF);
        endwin();
    }
    active = false;
}

void restore_on_signal(int sig) {
    restore_at_once();
    std::signal(sig, SIG_DFL);
    raise(sig);
}

void on_stop(int) { stop_asked = 1; }
void on_continue(int) { continued = 1; }

// Without SA_RESTART, so that a blocked read returns and the flag is seen.
void catch_signal(int sig, void (*handler)(int)) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
}

void init_colours() {
    const char* no_colour = std::getenv("NO_COLOR");
    colour = has_colors() && !(no_colour && *no_colour);
    if (!colour) return;
    start_color();
    colour_count = COLORS;
    static colour_pairs table(COLOR_PAIRS);
    pairs = &table;
}

short pair_for(uint8_t attr, bool& bold) {
    cell_colours c = colours_for(attr, colour_count);
    bold = c.bold;
    bool is_new = false;
    int p = pairs->pair(c.fg, c.bg, is_new);
    if (is_new) init_pair(static_cast<short>(p), static_cast<short>(c.fg), static_cast<short>(c.bg));
    return static_cast<short>(p);
}

// Which code page 437 characters the locale can write.
void init_showable() {
    for (int b = 0; b < 256; ++b) {
        std::mbstate_t state{};
        char out[MB_LEN_MAX];
        wchar_t wc = static_cast<wchar_t>(cp437_to_unicode(static_cast<uint8_t>(b)));
        showable[b] = std::wcrtomb(out, wc, &state) != static_cast<size_t>(-1);
    }
}

void draw_cell(int r, int c, const cell& x) {
    attr_t a = A_NORMAL;
    short pair = 0;
    if (colour) {
        bool bold = false;
        pair = pair_for(x.attr, bold);
        if (bold) a |= A_BOLD;
    } else {
        // Without colours: a light background reads as reverse video.
        if ((x.attr & 0x70) && !(x.attr & 0x07)) a |= A_REVERSE;
        if (x.attr & 0x08) a |= A_BOLD;
    }
    if (!showable[x.ch]) {
        cp437_stand_in s = cp437_fallback(x.ch);
        chtype ch = s.line ? NCURSES_ACS(s.line) : static_cast<chtype>(static_cast<unsigned char>(s.ascii));
        mvaddch(r, c, ch | a | COLOR_PAIR(pair));
        return;
    }
    wchar_t wc[2] = {static_cast<wchar_t>(cp437_to_unicode(x.ch)), 0};
    cchar_t cc;
    setcchar(&cc, wc, a, pair, nullptr);
    mvadd_wch(r, c, &cc);
}

void repaint_all() {
    shown_valid = false;
    clear();
}

void teach_key_variants() {
    // No mouse reports are asked for. Unlearning the terminal's mouse prefix
    // lets one that comes anyway be read and dropped whole, instead of its
    // prefix alone with the rest typed as letters.
    char* mouse = tigetstr(const_cast<char*>("kmous"));
    if (mouse != nullptr && mouse != reinterpret_cast<char*>(-1) && *mouse) define_key(mouse, 0);
    for (size_t i = 0; i < key_variant_count; ++i)
        if (key_defined(key_variants[i].bytes) == 0)
            define_key(key_variants[i].bytes, VARIANT_CODE_BASE + static_cast<int>(i));
}

void leave_screen() {
    send_raw(PASTE_OFF);
    endwin();
}

void resume_screen() {
    continued = 0;
    repaint_all();
    refresh();
    keypad(stdscr, FALSE);
    keypad(stdscr, TRUE);
    send_raw(PASTE_ON);
}

void suspend() {
    stop_asked = 0;
    leave_screen();
    std::signal(SIGTSTP, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(SIGTSTP);
    // Here again after the shell's fg.
    catch_signal(SIGTSTP, on_stop);
    resume_screen();
}

void handle_signals() {
    if (stop_asked) suspend();
    if (continued) resume_screen();
}

// Standard input at its end or the terminal gone: ends as a signal would.
[[noreturn]] void input_lost() {
    give_back_serial_lines();
    if (active) leave_screen();
    active = false;
    _exit(1);
}

// After a read that gave nothing: whether standard input is at its end or
// the terminal gone (readable, yet nothing to read).
bool input_gone() {
    struct pollfd p {
        STDIN_FILENO, POLLIN, 0
    };
    int r = poll(&p, 1, 0);
    if (r < 0) return errno != EINTR;
    if (r == 0) return false;
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) return true;
    int waiting = 0;
    return ioctl(STDIN_FILENO, FIONREAD, &waiting) != 0 || waiting == 0;
}

// The program's normal end with `status` (the process's at once while
// there is no handler). A stop signal ends it the same way, with its own
// status.
void end_at_once(int status) {
    if (run_interrupt_handler(status)) return;
    give_back_serial_lines();
    if (active) leave_screen();
    active = false;
    _exit(stop_signal() ? 128 + stop_signal() : status);
}

// Ctrl-C: the end with the interrupt's status, as the signal gives.
void interrupt() { end_at_once(128 + SIGINT); }

enum input_wait { INPUT_READY, INPUT_TIMED_OUT, INPUT_INTERRUPTED, INPUT_WATCHED, INPUT_GONE };

// Waits for a key (ncurses has none buffered), a signal, the end of
// `wait_ms` (-1: none), or news on the watched handle. The terminal's
// input is only looked at, never read here.
input_wait wait_for_input(int wait_ms) {
    const int watched = key_wait_watched_handle();
    struct pollfd p[2] = {{STDIN_FILENO, POLLIN, 0}, {watched, POLLIN | POLLRDHUP, 0}};
    const int r = poll(p, watched >= 0 ? 2 : 1, wait_ms);
    if (r < 0) return errno == EINTR ? INPUT_INTERRUPTED : INPUT_GONE;
    if (r == 0) return INPUT_TIMED_OUT;
    if (p[0].revents & POLLNVAL) return INPUT_GONE;
    return p[0].revents ? INPUT_READY : INPUT_WATCHED;
}

bool next_input(raw_input& in, int wait_ms) {
    if (!pending.empty()) {
        in = pending.front();
        pending.pop_front();
        return true;
    }
    timeout(wait_ms);
    errno = 0;
    in.status = get_wch(&in.wch);
    return in.status != ERR;
}

// After ncurses gave a plain ESC: the rest of the sequence, read as far as
// it arrives within the escape delay.
int read_sequence() {
    std::string bytes = "\033";
    std::deque<raw_input> taken;
    for (;;) {
        sequence_read r = read_escape_sequence(bytes);
        if (r.status == SEQUENCE_COMPLETE) {
            // Inside a paste only its end mark counts: ESC alone is dropped.
            size_t used = (in_paste && r.key != SEQUENCE_PASTE_END) ? 1 : r.length;
            pending.insert(pending.begin(), taken.begin() + static_cast<long>(used - 1), taken.end());
            return used == r.length ? r.key : DROPPED;
        }
        raw_input in{};
        if (!next_input(in, get_escdelay()) || in.status != OK) {
            if (in.status == KEY_CODE_YES) pending.push_front(in);
            return bytes.size() == 1 ? ESC_BYTE : DROPPED;
        }
        taken.push_back(in);
        bytes += in.wch < 0x80 ? static_cast<char>(in.wch) : '\xFF';
    }
}

// A key code, or a value of the variants table, for one code from ncurses.
int curses_key(const raw_input& in) {
    int v = static_cast<int>(in.wch) - VARIANT_CODE_BASE;
    if (v >= 0 && static_cast<size_t>(v) < key_variant_count) return key_variants[v].key;
    return map_terminal_key(in.status, static_cast<unsigned int>(in.wch));
}

void note_paste_mark(int key) {
    if (key == SEQUENCE_PASTE_START) in_paste = true;
    if (key == SEQUENCE_PASTE_END) in_paste = false;
}

// A key code for one input; DROPPED when it is nothing for the program.
int decode(const raw_input& in, bool text) {
    if (in.status == KEY_CODE_YES) {
        if (in.wch == KEY_RESIZE) {
            repaint_all();
            return DROPPED;
        }
        int key = curses_key(in);
        note_paste_mark(key);
        return (key < 0 || in_paste) ? DROPPED : key;
    }
    int key = in.wch == ESC_BYTE ? read_sequence() : static_cast<int>(in.wch);
    note_paste_mark(key);
    if (key < 0) return DROPPED;
    if (in_paste) {
        // Pasted text: only its printable characters, and only in a text field.
        if (!text || in.wch < 32 || in.wch == 127 || in.wch == ESC_BYTE) return DROPPED;
        return map_terminal_key(OK, static_cast<unsigned int>(in.wch));
    }
    if (in.wch == ESC_BYTE) return key;
    switch (in.wch) {
        case CTRL_C: interrupt(); return DROPPED;
        case CTRL_Z: suspend(); return DROPPED;
        case CTRL_L: repaint_all(); return DROPPED;
        default: return map_terminal_key(OK, static_cast<unsigned int>(in.wch));
    }
}

void drain_typeahead() {
    discard_pending = false;
    pending.clear();
    raw_input in{};
    // Only Ctrl-C, a new size and where a paste stands survive.
    while (next_input(in, 0)) {
        if (in.status == OK && in.wch == CTRL_C && !in_paste) interrupt();
        if (in.status != KEY_CODE_YES) continue;
        if (in.wch == KEY_RESIZE) repaint_all();
        else note_paste_mark(curses_key(in));
    }
}

// One input; false when the wait ended without one (a signal, the pause
// that ends a paste, news on the watched handle, which has been seen to).
bool take_input(raw_input& in, int& empty_reads) {
    if (next_input(in, 0)) return true;
    switch (wait_for_input(in_paste ? PASTE_GAP_MS : -1)) {
        case INPUT_WATCHED: run_key_wait_watch(); return false;
        case INPUT_INTERRUPTED: return false;
        case INPUT_TIMED_OUT: in_paste = false; return false;
        case INPUT_GONE: input_lost();
        case INPUT_READY: break;
    }
    // Something came: read as a whole key.
    if (next_input(in, in_paste ? PASTE_GAP_MS : -1)) return true;
    if (errno == EINTR || stop_asked || continued) return false;
    if (in_paste) {
        in_paste = false;
        return false;
    }
    // A read can come back empty once after the program was stopped.
    if (input_gone() || ++empty_reads > MAX_EMPTY_READS) input_lost();
    return false;
}

int next_key(platform_io& io, bool text) {
    int empty_reads = 0;
    for (;;) {
        handle_signals();
        if (stop_signal()) interrupt();
        if (interrupt_typed) {
            interrupt_typed = false;
            interrupt();
        }
        io.present();
        if (discard_pending) drain_typeahead();
        raw_input in{};
        if (!take_input(in, empty_reads)) continue;
        empty_reads = 0;
        int key = decode(in, text);
        if (key == DROPPED) continue;
        if (too_small) {
            // Only the keys that end the program work on the notice.
            if (key == pc_key::ESC || key == pc_key::F3) end_at_once(0);
            continue;
        }
        return key;
    }
}

[[noreturn]] void cannot_use_terminal(const std::string& why, std::string (*make_note)()) {
    std::fprintf(stderr, "printwarden: %s\n", printable_text(why).c_str());
    const std::string note = make_note ? make_note() : std::string();
    if (!note.empty()) std::fprintf(stderr, "%s\n", note.c_str());
    std::exit(1);
}

}  // namespace

terminal_io::terminal_io(std::string (*without_terminal)()) {
    // The characters only: the terminal's encoding and wide characters.
    // The rest of a locale would put a decimal comma into printer commands
    // and forms ("\x1b&l7,3846C") and be read in at every start.
    std::setlocale(LC_CTYPE, "");
    const char* term = std::getenv("TERM");
    if (!term || !*term)
        cannot_use_terminal("TERM is not set; set it to the terminal's type, e.g. TERM=xterm", without_terminal);
    SCREEN* s = newterm(nullptr, stdout, stdin);
    if (!s)
        cannot_use_terminal(std::string("the terminal type '") + shown_name(term) + "' (TERM) is unknown",
                            without_terminal);
    char* cup = tigetstr(const_cast<char*>("cup"));
    if (cup == nullptr || cup == reinterpret_cast<char*>(-1)) {
        endwin();
        delscreen(s);
        cannot_use_terminal(std::string("the terminal type '") + shown_name(term) + "' (TERM) cannot place the cursor",
                            without_terminal);
    }
    active = true;
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    if (!std::getenv("ESCDELAY")) set_escdelay(25);
    teach_key_variants();
    init_showable();
    init_colours();
    // Whatever lies beyond the 80x25 screen is black.
    if (colour) {
        bool bold = false;
        bkgd(COLOR_PAIR(pair_for(0x07, bold)));
    }
    cell_screen.video_mode = colour ? 3 : 7;
    for (int sig : {SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGSEGV, SIGABRT, SIGBUS, SIGFPE})
        std::signal(sig, restore_on_signal);
    // The program ends in good order at its next key wait: the terminal
    // given back, "prev.dat" saved, status 128 + the signal.
    catch_stop_signals({SIGTERM, SIGHUP, SIGINT}, restore_at_once);
    catch_signal(SIGTSTP, on_stop);
    catch_signal(SIGCONT, on_continue);
    refresh();
    send_raw(PASTE_ON);
}

terminal_io::~terminal_io() { release_terminal(); }

void terminal_io::present() {
    if (!active) return;
    int lines = LINES >= SCREEN_ROWS ? SCREEN_ROWS : LINES;
    too_small = lines < MIN_TERMINAL_ROWS || COLS < SCREEN_COLS;
    if (too_small) {
        erase();
        mvaddstr(0, 0, "Please make the terminal at least 80x23.");
        curs_set(0);
        refresh();
        shown_valid = false;
        return;
    }
    // A change of the rows shown moves the rows below it: all is drawn anew.
    const screen_rows rows = lay_out_screen_rows(lines, cell_screen);
    if (!(rows == shown_rows)) {
        shown_rows = rows;
        repaint_all();
    }
    for (int r = 0; r < SCREEN_ROWS; ++r) {
        int tr = rows.terminal_row[r + 1];
        if (tr < 0) continue;
        for (int c = 0; c < SCREEN_COLS; ++c) {
            const cell& x = cell_screen.cells[r][c];
            if (shown_valid && shown[r][c] == x) continue;
            draw_cell(tr, c, x);
            shown[r][c] = x;
        }
    }
    shown_valid = true;
    switch (screen_cursor_look()) {
        case CURSOR_LOOK_HIDDEN: curs_set(0); break;
        case CURSOR_LOOK_UNDERLINE: curs_set(1); break;
        case CURSOR_LOOK_NORMAL: curs_set(2); break;
    }
    int cursor = cell_screen.cursor_row >= 1 && cell_screen.cursor_row <= SCREEN_ROWS
                     ? rows.terminal_row[cell_screen.cursor_row]
                     : -1;
    move(cursor < 0 ? 0 : cursor, cell_screen.cursor_col - 1);
    refresh();
}

// ncurses key codes to the program's (platform/pc_keys.h: ncurses has
// macros of the names in platform/keys.h).
int map_terminal_key(int status, unsigned int wch) {
    if (status == KEY_CODE_YES) {
        switch (wch) {
            case KEY_ENTER: return pc_key::ENTER;
            case KEY_BACKSPACE: return pc_key::BACKSPACE;
            case KEY_F(1): return pc_key::F1;
            case KEY_F(3): return pc_key::F3;
            case KEY_F(5): return pc_key::F5;
            case KEY_F(6): return pc_key::F6;
            case KEY_F(7): return pc_key::F7;
            case KEY_F(10): return pc_key::F10;
            case KEY_HOME:
            case KEY_A1:
            case KEY_FIND: return pc_key::HOME;
            case KEY_UP: return pc_key::UP;
            case KEY_PPAGE:
            case KEY_A3: return pc_key::PGUP;
            case KEY_LEFT: return pc_key::LEFT;
            case KEY_RIGHT: return pc_key::RIGHT;
            case KEY_END:
            case KEY_C1:
            case KEY_SELECT: return pc_key::END;
            case KEY_DOWN: return pc_key::DOWN;
            case KEY_NPAGE:
            case KEY_C3: return pc_key::PGDN;
            case KEY_DC: return pc_key::DEL;
            default: return -1;
        }
    }
    if (status != OK) return -1;
    if (wch == '\r' || wch == '\n') return pc_key::ENTER;
    if (wch == ESC_BYTE) return pc_key::ESC;
    if (wch == 127 || wch == 8) return pc_key::BACKSPACE;
    if (wch >= 32 && wch < 127) return static_cast<int>(wch);
    if (wch < 32) return -1;
    int b = unicode_to_cp437(static_cast<char32_t>(wch));
    return b >= 128 ? b : -1;
}

int terminal_io::read_key() { return next_key(*this, false); }

int terminal_io::read_text_key() { return next_key(*this, true); }

void terminal_io::discard_typeahead() { discard_pending = true; }

namespace {

enum typed_stop { TYPED_NOTHING, TYPED_ESC, TYPED_CTRL_C };

struct typed_keys {
    typed_stop stop = TYPED_NOTHING;
    bool any = false;  // something was read
};

// Everything typed so far is read and dropped, but for what stops the work
// under way: Esc, or Ctrl-C, which stops it instead of ending the program.
typed_keys read_typed_keys(platform_io& io) {
    typed_keys typed;
    bool resized = false;
    raw_input in{};
    while (next_input(in, 0)) {
        typed.any = true;
        if (in.status == OK && in.wch == CTRL_C && !in_paste) {
            typed.stop = TYPED_CTRL_C;
            continue;
        }
        if (in.status == KEY_CODE_YES && in.wch == KEY_RESIZE) resized = true;
        if (decode(in, false) == ESC_BYTE && typed.stop == TYPED_NOTHING) typed.stop = TYPED_ESC;
    }
    discard_pending = false;
    if (resized) io.present();
    return typed;
}

}  // namespace

bool terminal_io::stop_requested() {
    if (stop_signal()) return true;
    if (!active) return false;
    handle_signals();
    return read_typed_keys(*this).stop != TYPED_NOTHING;
}

void terminal_io::check_interrupt() {
    // A stop signal's end under way (its save reads files) goes on.
    if (stop_signal() && !interrupt_handler_running()) interrupt();
    if (!active) return;
    handle_signals();
    raw_input in{};
    timeout(0);
    while ((in.status = get_wch(&in.wch)) != ERR) {
        if (in.status == OK && in.wch == CTRL_C && !in_paste) interrupt();
        pending.push_back(in);
    }
}

// Every wait of the terminal's is one of the program's own.
void terminal_io::sleep_seconds(int seconds) { pause_seconds(seconds); }

bool terminal_io::pause_seconds(int seconds) {
    present();
    const uint64_t end = clock_ms() + static_cast<uint64_t>(seconds > 0 ? seconds : 0) * 1000;
    bool ready = false;
    for (;;) {
        if (stop_signal()) return false;
        if (active) {
            handle_signals();
            const typed_keys typed = read_typed_keys(*this);
            // Readable, yet nothing to read: the terminal is gone.
            if (ready && !typed.any && input_gone()) input_lost();
            if (typed.stop == TYPED_CTRL_C) interrupt_typed = true;
            if (typed.stop != TYPED_NOTHING) return false;
        }
        const uint64_t now = clock_ms();
        if (now >= end) return true;
        const uint64_t left = end - now;
        pollfd p = {STDIN_FILENO, POLLIN, 0};
        ready = ::poll(&p, 1, left < PAUSE_LOOK_MS ? static_cast<int>(left) : PAUSE_LOOK_MS) > 0;
    }
}

void terminal_io::bell() {
    present();
    beep();
}

uint64_t terminal_io::free_memory() { return system_free_memory(); }

bool terminal_io::has_colour() { return colour; }

void terminal_io::release_terminal() {
    if (!active) return;
    present();
    leave_screen();
    active = false;
}

void terminal_io::write_stdout(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void terminal_io::end_process(int status) {
    release_terminal();
    std::fflush(stdout);
    std::exit(status);
}
