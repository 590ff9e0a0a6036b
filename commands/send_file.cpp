#include "commands/send_file.h"

#include <cstdint>

#include "commands/emulation_mode.h"
#include "platform/files.h"
#include "platform/page_buffer.h"
#include "platform/platform.h"
#include "platform/throttled_present.h"
#include "printer/port.h"
#include "ui/colours.h"
#include "ui/draw.h"
#include "ui/error_box.h"
#include "ui/ids.h"
#include "ui/name_end.h"
#include "ui/screen_stack.h"
#include "ui/window_state.h"
#include "ui/window_table.h"

// Seconds a PostScript printer needs before the guide.
constexpr int GUIDE_WAIT = 7;

bool show_send_box(int kind, int show, const std::string& name) {
    if (screenless()) return true;
    bool whole = true;
    window_def& w = window_table[W_SEND_BOX];
    uint8_t left = w.left;
    if (show == 1) {
        window_flow.current_window = W_SEND_BOX;
        int width = kind == SEND_ORDINARY ? static_cast<int>(name.size()) + 14 : 37;
        if (width < 20) width = 20;
        // A name too long for the screen is shown by its end.
        const int max_width = SCREEN_COLS - 2 - (w.left - 10);
        if (width > max_width) width = max_width;
        const std::string shown = name_end(name, width - 14);
        w.width = static_cast<uint8_t>(width);
        if (w.left + width > 76) w.left = static_cast<uint8_t>(w.left - 10);
        push_screen();
        draw_frame();
        if (kind == SEND_ORDINARY) {
            put_text(w.left + 2, w.top + 1, "Sending ", w.attr);
            put_text(w.left + 10, w.top + 1, shown.c_str(), colour::NAME_ON_GREY);
            put_text(w.left + 2, w.top + 2, "to the printer.", w.attr);
        } else {
            put_text(w.left + 2, w.top + 2, "Printing the Guide To Operations.", w.attr);
        }
        put_text(w.left + width / 2 - 7, w.top + 4, " Please wait. ", w.attr);
        present_now();  // on screen before the first byte
        if (kind == SEND_DOCUMENTATION && printer_mode.current_mode == MODE_POSTSCRIPT)
            whole = wait_seconds(GUIDE_WAIT);
    } else {
        pop_screen();
        window_flow.current_window = top_window();
    }
    w.left = left;
    return whole;
}

static bool user_stops() { return platform().stop_requested(); }

// The buffer of what the system does not move; taken at the first file
// that needs it, and kept for the next.
static page_buffer& send_buffer() {
    static page_buffer buffer(SEND_BUFFER_SIZE);
    return buffer;
}

int send_file(const std::string& name, int kind) {
    file_facts facts;
    int fd = file_open_read(name, facts);
    if (fd == NO_HANDLE) {
        report_error(ERR_OPEN_FILE, name);
        return 1;
    }
    // A print queue's job is named after the file, as lp names it.
    name_printer_job(name.substr(name.find_last_of('/') + 1));
    if (!show_send_box(kind, 1, name)) {
        // Esc in the wait before the guide: none of it goes.
        show_send_box(kind, 0, name);
        file_close(fd);
        return SEND_STOPPED;
    }
    set_printer_subject(name);
    // Esc also stops a write that waits for a stalled printer.
    write_stop_scope stoppable(user_stops);
    // A regular file's length is taken once, as 64 bits, so that a file
    // over 4 GiB is sent whole; a pipe, a device or a /proc file is sent
    // until its end.
    const bool stream = facts.stream;
    int64_t remaining = stream ? 0 : facts.length;
    int64_t offset = 0;
    // A regular file's blocks are moved by the system where the port lets
    // it; the rest goes through the buffer.
    bool moved_by_system = !stream && facts.own_blocks;
    // A writer into a pipe waits for room four times as seldom: both
    // sides then take turns far less often. Reading it beats a move by the
    // system, which holds the pipe while it writes to the port.
    if (facts.pipe) file_widen_pipe(fd, SEND_PIPE_SIZE);
    int result = 0;
    for (;;) {
        const size_t block = moved_by_system ? SEND_BLOCK_SIZE : SEND_BUFFER_SIZE;
        size_t chunk = stream || remaining > static_cast<int64_t>(block) ? block : static_cast<size_t>(remaining);
        if (chunk == 0) break;
        long got = 0;
        if (moved_by_system) {
            got = printer_write_from(fd, offset, chunk);
            if (got < 0) {
                result = output_port.stopped ? SEND_STOPPED : 1;
                break;
            }
            if (got < static_cast<long>(chunk)) {
                moved_by_system = false;
                if (file_seek(fd, offset + got) < 0) {
                    result = 1;
                    break;
                }
            }
        } else {
            bool stopped = false;
            unsigned char* buffer = send_buffer().data();
            got = stream ? file_read_stream(fd, buffer, chunk, user_stops, stopped) : file_read(fd, buffer, chunk);
            if (stopped) {
                result = SEND_STOPPED;
                break;
            }
            if (got < 0 || (!stream && got != static_cast<long>(chunk))) {
                result = 1;
                break;
            }
            if (got > 0 && printer_write(buffer, static_cast<size_t>(got)) != 0) {
                result = output_port.stopped ? SEND_STOPPED : 1;
                break;
            }
            if (stream && got < static_cast<long>(chunk)) break;
        }
        offset += got;
        remaining -= got;
        if ((stream || remaining > 0) && user_stops()) {
            result = SEND_STOPPED;
            break;
        }
        present_throttled();  // the box, should it have been held back
    }
    // Done when the printer has taken it all; the box stays up meanwhile.
    if (result == 0 && printer_deliver() != 0) result = output_port.stopped ? SEND_STOPPED : 1;
    if (result == SEND_STOPPED) stop_printer_action();
    show_send_box(kind, 0, name);
    present_held();
    file_close(fd);
    return result;
}
