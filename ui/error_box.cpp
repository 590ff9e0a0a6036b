#include "ui/error_box.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "ui/draw.h"
#include "ui/help_line.h"
#include "ui/ids.h"
#include "ui/screen_stack.h"
#include "ui/video.h"
#include "ui/window_loop.h"
#include "ui/window_state.h"
#include "ui/window_table.h"

std::string failed_file_name;

void beep() { platform().bell(); }

namespace {

struct box_spec {
    int left, top, width, height, text_row, line_step, attr, kind, visible;
    const char* title;
    std::initializer_list<const char*> lines;
};

// Window 7 holds the box; its lines must outlive the call.
std::string box_lines[8];

void write_box(const box_spec& b) {
    window_def& w = window_table[W_MESSAGE_BOX];
    w.left = static_cast<uint8_t>(b.left);
    w.top = static_cast<uint8_t>(b.top);
    w.width = static_cast<uint8_t>(b.width);
    w.height = static_cast<uint8_t>(b.height);
    w.text_row = static_cast<uint8_t>(b.text_row);
    w.line_step = static_cast<uint8_t>(b.line_step);
    w.attr = static_cast<uint16_t>(b.attr);
    w.kind = static_cast<uint8_t>(b.kind);
    w.visible_rows = static_cast<uint8_t>(b.visible);
    w.title = b.title;
    int i = 0;
    for (const char* l : b.lines) {
        box_lines[i] = l;
        w.items[i] = box_lines[i].c_str();
        ++i;
    }
    w.items[i] = nullptr;
}

const char* const HLINE = "\xC4";

void memory_box() {
    const std::string dtop = "\xC9" + std::string(44, '\xCD') + "\xBB";
    const std::string dbottom = "\xC8" + std::string(44, '\xCD') + "\xBC";
    const std::string l1 = "\xBA" "    Error: not enough memory to continue.   " "\xBA";
    const std::string l2 = "\xBA" + std::string(44, ' ') + "\xBA";
    const std::string l3 = "\xBA" "     Press any key to exit the program.     " "\xBA";
    put_text(18, 8, dtop.c_str(), 0x30);
    put_text(18, 9, l1.c_str(), 0x30);
    put_text(18, 10, l2.c_str(), 0x30);
    put_text(18, 11, l3.c_str(), 0x30);
    put_text(18, 12, dbottom.c_str(), 0x30);
    put_text(20, 13, std::string(46, ' ').c_str(), 0x0F);
    for (int r = 9; r <= 12; ++r) put_text(64, r, "  ", 0x0F);
    put_text(23, 9, "Error: not enough memory to continue.", 0x34);
    put_text(24, 11, "Press any key to exit the program.", 0x34);
    discard_typeahead();
    read_key();
    restore_screen();
    end_program(0);
}

// A box for a long file name is cut so that box, shadow and saved area stay
// on the screen; the name itself is shown as far as it fits.
std::string name_box_text;

int box_key = -1;

// The printer boxes grow to show the reason for the failure below the port
// name, as far as the box, its shadow and its saved column stay on the
// screen; a longer reason is cut.
std::string reason_line;

uint8_t port_box_width(int left, int width) {
    int wanted = static_cast<int>(reason_line.size()) + 4;
    if (width < wanted) width = wanted;
    if (left + width + 2 > SCREEN_COLS) width = SCREEN_COLS - 2 - left;
    int room = width - 4;
    if (static_cast<int>(reason_line.size()) > room) reason_line.resize(static_cast<size_t>(room));
    return static_cast<uint8_t>(width);
}

quiet_error_sink quiet_sink = nullptr;

}  // namespace

void set_quiet_error_sink(quiet_error_sink sink) { quiet_sink = sink; }

int last_box_key() { return box_key; }

int report_error(error_id code, std::string_view subject, std::string_view reason) {
    box_key = -1;
    if (screenless() && quiet_sink) quiet_sink(code, subject, reason);
    if (screenless() && code != ERR_NO_MEMORY) return 0;
    bool known = (code >= ERR_NO_MEMORY && code <= ERR_SCAN_MEMORY) ||
                 (code >= ERR_CHOOSE_DOWNLOAD && code <= ERR_STATE_UNSAVED);
    if (!known) return code - ERR_NO_MEMORY;
    if (code == ERR_NO_MEMORY) {
        window_flow.current_window = W_MESSAGE_BOX;
        memory_box();
    }
    window_id under = window_flow.current_window;
    window_flow.current_window = W_MESSAGE_BOX;
    const std::string pname(subject);
    int plen = static_cast<int>(pname.size());
    reason_line = " " + std::string(reason);
    switch (code) {
        case ERR_NO_MEMORY: break;
        case ERR_PRINTER_WRITE:
            // The width first: it cuts the reason to fit.
            write_box({14, 8, port_box_width(14, 38 + (plen > 4 ? plen : 4)), 8, 2, 1, 0x34, WIN_TEXT, 4,
                       " ** Error ** ",
                       {" Unable to access the printer at ", reason_line.c_str(),
                        "  Please make sure the printer is on", " line, and press any key to continue."}});
            window_table[W_MESSAGE_BOX].current = 1;
            break;
        case ERR_PORT_OPEN:
            write_box({10, 6, port_box_width(10, 43 > 38 + plen ? 43 : 38 + plen), 9, 2, 1, 0x34, WIN_TEXT, 5,
                       " ** Error ** ",
                       {" Unable to access the printer at ", reason_line.c_str(),
                        "Please choose a different printer port.", " ", "     Press any key to continue."}});
            break;
        case ERR_WRONG_MODE:
            write_box({16, 7, 38, 9, 2, 1, window_table[under].attr == 0x70 ? 0x34 : 0x74, WIN_TEXT, 5,
                       " ** Error ** ",
                       {" ", "   The printer is in the wrong ", " emulation mode for this command.", " ",
                        "    Press any key to continue."}});
            break;
        case ERR_CARDS_FILE:
            write_box({16, 7, 38, 9, 2, 1, 0x74, WIN_TEXT, 5, " ** Error ** ",
                       {" ", "    The file \"cards.dat\" is ", "       missing or corrupt.", " ",
                        "    Press any key to continue."}});
            window_table[W_MESSAGE_BOX].current = 1;
            break;
        case ERR_OPEN_FILE: {
            if (subject.data()) failed_file_name = subject;  // no subject given: the name set before
            for (char& c : failed_file_name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            int nlen = static_cast<int>(failed_file_name.size());
            int left = nlen > 64 ? 2 : 10;
            int width = nlen + 6;
            if (width < 33) width = 33;
            // The box, its shadow and the saved column must end by column 80.
            if (left + width + 2 > SCREEN_COLS) {
                left = 2;
                if (left + width + 2 > SCREEN_COLS) width = SCREEN_COLS - 2 - left;
            }
            name_box_text = failed_file_name;
            int room = width - 4;
            if (static_cast<int>(name_box_text.size()) > room)
                name_box_text = "..." + name_box_text.substr(name_box_text.size() - static_cast<size_t>(room - 3));
            write_box({left, 6, width, 8, 2, 2, 0x30, WIN_TEXT | WIN_CENTRED, 3, " ** Error ** ",
                       {"Unable to open the file:", name_box_text.c_str(), " Press any key to continue."}});
            break;
        }
        case ERR_ID_USED:
            write_box({window_table[W_KELM_DOWNLOAD].left + 10, window_table[W_KELM_DOWNLOAD].top + 6, 46, 6, 1, 1, 0x70, WIN_TEXT, 4,
                       " ** Error ** ",
                       {"           The ID specified has", "            already been used.", " ",
                        "         Press any key to continue."}});
            break;
        case ERR_SCAN_MEMORY:
            write_box({window_table[W_TYPE1_DOWNLOAD].left + 2, window_table[W_TYPE1_DOWNLOAD].top + 5, 59, 7, 1, 1, 0x70, WIN_TEXT, 5,
                       " ** Warning ** ",
                       {" ", "  There is not enough system memory to search all",
                        "       of the specified directory for fonts.", " ", "             Press any key to continue."}});
            break;
        case ERR_CHOOSE_DOWNLOAD:
        case ERR_CHOOSE_DELETE: {
            window_id base = code == ERR_CHOOSE_DOWNLOAD ? W_KELM_DOWNLOAD : W_DELETE_DOWNLOADED;
            write_box({window_table[base].left + 5, window_table[base].top + 6, 56, 7, 1, 1, 0x70,
                       WIN_TEXT | WIN_CENTRED, 4, HLINE,
                       {" ", "Use the Spacebar to select the fonts to",
                        code == ERR_CHOOSE_DOWNLOAD ? "be downloaded, then press Enter." : "be deleted, then press Enter.", " ",
                        "Press any key to continue."}});
            break;
        }
        case ERR_STATE_UNSAVED:
            write_box({12, 7, 56, 9, 2, 1, 0x70, WIN_TEXT, 5, " ** Warning ** ",
                       {"  The settings of this run cannot be kept: neither",
                        "  the program's folder nor the state folder in",
                        "  your home folder takes the file \"prev.dat\".", " ",
                        "           Press any key to continue."}});
            break;
    }
    if (code == ERR_SCAN_MEMORY) {
        draw_frame();
        draw_window_contents();
        draw_help_line();
        discard_typeahead();
        box_key = read_key();
        window_flow.current_window = top_window();
        return 0;
    }
    open_current_window();
    if (code == ERR_PRINTER_WRITE || code == ERR_PORT_OPEN) {
        // A name too long for the box is shown by its end.
        const window_def& w = window_table[W_MESSAGE_BOX];
        const size_t room = static_cast<size_t>(w.width - 38);  // two blanks before the frame, as for a short name
        put_text(w.left + 35, w.top + 2, name_end(pname, room).c_str(), 0x34);
    }
    beep();
    discard_typeahead();
    box_key = read_key();
    pop_screen();
    window_flow.current_window = top_window();
    draw_help_line();
    return 0;
}
