#include "platform/terminal.h"

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <ncursesw/ncurses.h>

#include "platform/cp437.h"
#include "platform/headless.h"
#include "platform/screen.h"

namespace {

bool active = false;
bool colour = false;
bool sixteen = false;
bool too_small = false;
cell shown[SCREEN_ROWS][SCREEN_COLS];
bool shown_valid = false;

void restore_on_signal(int sig) {
    if (active) endwin();
    active = false;
    if (sig == SIGTERM || sig == SIGHUP || sig == SIGINT) _exit(0);
    std::signal(sig, SIG_DFL);
    raise(sig);
}

short pair_for(uint8_t attr) {
    int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
    if (!sixteen) fg &= 7;
    return static_cast<short>(1 + bg * 16 + fg);
}

void init_colours() {
    colour = has_colors() && std::getenv("NO_COLOR") == nullptr;
    if (!colour) return;
    start_color();
    sixteen = COLORS >= 16;
    for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < 16; ++fg) {
            if (!sixteen && fg >= 8) continue;
            int p = 1 + bg * 16 + fg;
            if (p >= COLOR_PAIRS) continue;
            init_pair(static_cast<short>(p), static_cast<short>(pc_to_curses_colour(fg)),
                      static_cast<short>(pc_to_curses_colour(bg)));
        }
}

void draw_cell(int r, int c, const cell& x) {
    wchar_t wc[2] = {static_cast<wchar_t>(cp437_to_unicode(x.ch)), 0};
    attr_t a = A_NORMAL;
    short pair = 0;
    if (colour) {
        pair = pair_for(x.attr);
        if (!sixteen && (x.attr & 0x08)) a |= A_BOLD;
    } else {
        // Without colours: a light background reads as reverse video.
        if ((x.attr & 0x70) && !(x.attr & 0x07)) a |= A_REVERSE;
        if (x.attr & 0x08) a |= A_BOLD;
    }
    cchar_t cc;
    setcchar(&cc, wc, a, pair, nullptr);
    mvadd_wch(r, c, &cc);
}

void repaint_all() {
    shown_valid = false;
    clear();
}

}  // namespace

int pc_to_curses_colour(int pc) {
    int low = pc & 7;
    int swapped = ((low & 1) << 2) | (low & 2) | ((low & 4) >> 2);
    return swapped | (pc & 8);
}

terminal_io::terminal_io() {
    std::setlocale(LC_ALL, "");
    initscr();
    active = true;
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    set_escdelay(25);
    init_colours();
    // Whatever lies beyond the 80x25 screen is black.
    if (colour) bkgd(COLOR_PAIR(pair_for(0x07)));
    screen.video_mode = colour ? 3 : 7;
    for (int s : {SIGTERM, SIGHUP, SIGINT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE})
        std::signal(s, restore_on_signal);
}

terminal_io::~terminal_io() { release_terminal(); }

void terminal_io::present() {
    if (!active) return;
    too_small = LINES < SCREEN_ROWS || COLS < SCREEN_COLS;
    if (too_small) {
        erase();
        mvaddstr(0, 0, "Please make the terminal at least 80x25.");
        curs_set(0);
        refresh();
        shown_valid = false;
        return;
    }
    for (int r = 0; r < SCREEN_ROWS; ++r)
        for (int c = 0; c < SCREEN_COLS; ++c) {
            const cell& x = screen.cells[r][c];
            if (shown_valid && shown[r][c] == x) continue;
            draw_cell(r, c, x);
            shown[r][c] = x;
        }
    shown_valid = true;
    switch (screen_cursor_look()) {
        case CURSOR_LOOK_HIDDEN: curs_set(0); break;
        case CURSOR_LOOK_UNDERLINE: curs_set(1); break;
        case CURSOR_LOOK_NORMAL: curs_set(2); break;
    }
    move(screen.cursor_row - 1, screen.cursor_col - 1);
    refresh();
}

// Program key codes (platform/keys.h) written as numbers here, because
// ncurses has macros of the same names.
int map_terminal_key(int status, unsigned int wch) {
    if (status == KEY_CODE_YES) {
        switch (wch) {
            case KEY_ENTER: return 13;
            case KEY_BACKSPACE: return 8;
            case KEY_F(3): return 1061;
            case KEY_F(5): return 1063;
            case KEY_F(6): return 1064;
            case KEY_F(7): return 1065;
            case KEY_F(10): return 1068;
            case KEY_HOME: case KEY_A1: return 1071;
            case KEY_UP: return 1072;
            case KEY_PPAGE: case KEY_A3: return 1073;
            case KEY_LEFT: return 1075;
            case KEY_RIGHT: return 1077;
            case KEY_END: case KEY_C1: return 1079;
            case KEY_DOWN: return 1080;
            case KEY_NPAGE: case KEY_C3: return 1081;
            case KEY_DC: return 1083;
            default: return -1;
        }
    }
    if (status != OK) return -1;
    if (wch == '\r' || wch == '\n') return 13;
    if (wch == 27) return 27;
    if (wch == 127 || wch == 8) return 8;
    if (wch >= 32 && wch < 127) return static_cast<int>(wch);
    if (wch < 32) return -1;
    int b = unicode_to_cp437(static_cast<char32_t>(wch));
    return b >= 128 ? b : -1;
}

int terminal_io::read_key() {
    for (;;) {
        present();
        wint_t wch = 0;
        int status = get_wch(&wch);
        if (status == ERR) continue;
        if (status == KEY_CODE_YES && wch == KEY_RESIZE) {
            repaint_all();
            continue;
        }
        if (status == OK && wch == 12) {  // Ctrl-L
            repaint_all();
            continue;
        }
        if (too_small) continue;
        int key = map_terminal_key(status, static_cast<unsigned int>(wch));
        if (key >= 0) return key;
    }
}

bool terminal_io::stop_requested() {
    if (!active) return false;
    bool stop = false, resized = false;
    nodelay(stdscr, TRUE);
    wint_t wch = 0;
    for (int status; (status = get_wch(&wch)) != ERR;) {
        if (status == KEY_CODE_YES && wch == KEY_RESIZE) resized = true;
        if (status == OK && (wch == 27 || wch == 3)) stop = true;
    }
    nodelay(stdscr, FALSE);
    if (resized) {
        repaint_all();
        present();
    }
    return stop;
}

void terminal_io::sleep_seconds(int seconds) {
    present();
    if (seconds > 0) sleep(static_cast<unsigned>(seconds));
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
    endwin();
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
