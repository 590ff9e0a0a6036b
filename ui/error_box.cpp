#include "ui/error_box.h"

#include <cctype>
#include <string>

#include "platform/platform.h"
#include "ui/colours.h"
#include "ui/draw.h"
#include "ui/help_line.h"
#include "ui/ids.h"
#include "ui/messages.h"
#include "ui/name_end.h"
#include "ui/screen_stack.h"
#include "ui/video.h"
#include "ui/window_loop.h"
#include "ui/window_state.h"
#include "ui/window_table.h"

std::string failed_file_name;

void beep() { platform().bell(); }

namespace {

// Window 7 holds the box; its lines must outlive the call.
std::string box_lines[MESSAGE_LINES];

int box_key = -1;

quiet_error_sink quiet_sink = nullptr;

// The subject as the box shows it: the port's name and reason, or the
// file's name in capitals.
struct box_subject {
    std::string name;
    std::string line;  // the row's SUBJECT_LINE; a port's reason may hold two, split by '\n'
};

// The `n`th of the subject's lines.
std::string subject_part(const box_subject& s, int n) {
    size_t start = 0;
    for (int i = 0; i < n && start != std::string::npos; ++i) {
        start = s.line.find('\n', start);
        if (start != std::string::npos) ++start;
    }
    if (start == std::string::npos) return {};
    const std::string part = s.line.substr(start, s.line.find('\n', start) - start);
    return n > 0 ? " " + part : part;
}

// The place of the box: from the row, grown for the subject, and kept on
// the screen with its shadow and saved column.
struct box_place {
    int left, top, width;
};

box_place place_box(const message_def& m, const box_subject& s) {
    const box_layout& b = m.box;
    box_place p{b.left, b.top, b.width};
    if (b.over != W_NONE) {
        p.left += window_table[b.over].left;
        p.top += window_table[b.over].top;
    }
    if (m.subject == SUBJECT_PORT || m.subject == SUBJECT_FILE) {
        const int length = static_cast<int>(s.name.size());
        p.width += length > b.min_subject ? length : b.min_subject;
        if (p.width < b.min_width) p.width = b.min_width;
    }
    if (m.subject == SUBJECT_PORT) {
        // The box grows to show the reason below the name.
        for (int n = 0; n < 2; ++n) {
            const int wanted = static_cast<int>(subject_part(s, n).size()) + 4;
            if (p.width < wanted) p.width = wanted;
        }
    } else if (m.subject == SUBJECT_FILE && s.name.size() > 64) {
        p.left = 2;
    }
    if (p.left + p.width + 2 > SCREEN_COLS) {
        if (m.subject == SUBJECT_FILE) p.left = 2;
        if (p.left + p.width + 2 > SCREEN_COLS) p.width = SCREEN_COLS - 2 - p.left;
    }
    return p;
}

// Writes the row into window 7; the subject's line is cut to the box.
void write_box(const message_def& m, const box_place& p, const box_subject& s, window_id under) {
    window_def& w = window_table[W_MESSAGE_BOX];
    const box_layout& b = m.box;
    w.left = static_cast<uint8_t>(p.left);
    w.top = static_cast<uint8_t>(p.top);
    w.width = static_cast<uint8_t>(p.width);
    w.height = static_cast<uint8_t>(b.height);
    w.text_row = static_cast<uint8_t>(b.text_row);
    w.line_step = static_cast<uint8_t>(b.line_step);
    const bool over_grey = window_table[under].attr == colour::GREY_WINDOW;
    w.attr = b.attr_over_cyan && !over_grey ? b.attr_over_cyan : b.attr;
    w.kind = b.kind;
    w.visible_rows = b.visible_rows;
    if (b.first_current) w.current = 1;
    w.title = m.title;
    const int room = p.width - 4;
    int i = 0;
    for (int part = 0; i < MESSAGE_LINES && m.lines[i]; ++i) {
        if (m.lines[i] != SUBJECT_LINE) box_lines[i] = m.lines[i];
        else if (m.subject == SUBJECT_FILE) box_lines[i] = name_end(s.line, room);
        else if (m.subject == SUBJECT_PORT) box_lines[i] = subject_part(s, part++).substr(0, static_cast<size_t>(room));
        else box_lines[i] = s.line.substr(0, static_cast<size_t>(room));
        w.items[i] = box_lines[i].c_str();
    }
    w.items[i] = nullptr;
}

box_subject subject_of(const message_def& m, std::string_view subject, std::string_view reason) {
    box_subject s;
    if (m.subject == SUBJECT_PORT) {
        s.name = port_named(subject);
        s.line = " " + std::string(reason);
    } else if (m.subject == SUBJECT_FILE) {
        if (subject.data()) failed_file_name = subject;  // no subject given: the name set before
        for (char& c : failed_file_name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        s.name = failed_file_name;
        s.line = failed_file_name;
    } else if (m.subject == SUBJECT_NOTE) {
        s.line = "  " + std::string(subject);
    }
    return s;
}

// The port's name right after the first line, by its end when it is long:
// two blanks stay before the frame, as for a short name.
void draw_port_name(const std::string& name) {
    const window_def& w = window_table[W_MESSAGE_BOX];
    put_text(w.left + 35, w.top + 2, name_end(name, w.width - 38).c_str(), colour::BOX_ON_CYAN);
}

// No memory may be left for saving the screen: drawn directly, then the
// program ends without saving its state.
[[noreturn]] void memory_box(const message_def& m) {
    const box_layout& b = m.box;
    const int inner = b.width - 2;
    put_text(b.left, b.top, ("\xC9" + std::string(inner, '\xCD') + "\xBB").c_str(), colour::CYAN_WINDOW);
    for (int r = 1; r < b.height - 1; ++r)
        put_text(b.left, b.top + r, ("\xBA" + std::string(inner, ' ') + "\xBA").c_str(), colour::CYAN_WINDOW);
    put_text(b.left, b.top + b.height - 1, ("\xC8" + std::string(inner, '\xCD') + "\xBC").c_str(), colour::CYAN_WINDOW);
    put_text(b.left + 2, b.top + b.height, std::string(b.width, ' ').c_str(), colour::SHADOW);
    for (int r = b.top + 1; r < b.top + b.height; ++r) put_text(b.left + b.width, r, "  ", colour::SHADOW);
    for (int i = 0; i < MESSAGE_LINES && m.lines[i]; ++i) {
        const int len = static_cast<int>(std::string(m.lines[i]).size());
        put_text(b.left + 1 + (inner - len + 1) / 2, b.top + 1 + i, m.lines[i], b.attr);
    }
    discard_typeahead();
    read_key();
    restore_screen();
    end_program(0);
}

}  // namespace

void set_quiet_error_sink(quiet_error_sink sink) { quiet_sink = sink; }

void reset_error_box_state() {
    failed_file_name.clear();
    box_key = -1;
    quiet_sink = nullptr;
}

int last_box_key() { return box_key; }

int report_error(error_id code, std::string_view subject, std::string_view reason) {
    box_key = -1;
    if (screenless() && quiet_sink) quiet_sink(code, subject, reason);
    if (screenless() && code != ERR_NO_MEMORY) return 0;
    const message_def* m = message_of(code);
    if (!m) return code - ERR_NO_MEMORY;
    const window_id under = window_flow.current_window;
    window_flow.current_window = W_MESSAGE_BOX;
    if (m->action == MESSAGE_END_PROGRAM) memory_box(*m);
    const box_subject s = subject_of(*m, subject, reason);
    write_box(*m, place_box(*m, s), s, under);
    if (m->action == MESSAGE_WARNING) {
        draw_frame();
        draw_window_contents();
        draw_help_line();
        discard_typeahead();
        box_key = read_key();
        window_flow.current_window = top_window();
        return 0;
    }
    open_current_window();
    if (m->subject == SUBJECT_PORT) draw_port_name(s.name);
    beep();
    discard_typeahead();
    box_key = read_key();
    pop_screen();
    window_flow.current_window = top_window();
    draw_help_line();
    return 0;
}
