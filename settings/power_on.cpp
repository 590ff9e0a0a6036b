#include "settings/power_on.h"

#include <cstddef>
#include <string>
#include <vector>

#include "commands/emulation_mode.h"
#include "commands/switch_sequences.h"
#include "platform/platform.h"
#include "printer/port.h"
#include "settings/form_options.h"
#include "settings/paper_sizes.h"
#include "settings/page_format.h"
#include "ui/draw.h"
#include "ui/help_line.h"
#include "ui/ids.h"
#include "ui/screen_stack.h"
#include "ui/window_state.h"
#include "ui/window_table.h"

namespace {

constexpr int DEFAULTS_WAIT = 10;  // seconds
constexpr uint8_t ESC = 0x1B;

// Length of each mode's command with its own group only (index 0 KELM, 1 HP,
// 2 Plotter, as in mode_table); the common group starts there.
constexpr int own_length[3] = {11, 14, 9};
constexpr form_id defaults_forms[4] = {FORM_KELM_DEFAULTS, FORM_HP_DEFAULTS, FORM_PLOTTER_DEFAULTS,
                                       FORM_COMMON_DEFAULTS};

struct defaults_command {
    uint8_t bytes[DEFAULTS_COMMAND_SIZE] = {};
    int length = 0;
    bool marked = false;
};

int field(form_id form, int n) {
    const field_def* f = form_table[form].fields;
    return f ? f[n].value : 0;
}

void set_count(uint8_t* command, int count) {
    command[3] = static_cast<uint8_t>(count & 0xFF);
    command[4] = static_cast<uint8_t>(count >> 8);
}

void start_command(defaults_command& c, uint8_t mode_code) {
    const uint8_t frame[8] = {ESC, '[', 'K', 0, 0, 0xFE, 0x31, mode_code};
    for (int i = 0; i < 8; ++i) c.bytes[i] = frame[i];
}

// The field of window 22 holding the default paper of each paper source.
constexpr int size_field_of_source[PAPER_SOURCES] = {8, 5, 6, 7, 9};

// The page-length number of the paper or envelope window 22 gives for its
// default paper source.
uint16_t length_number() {
    int source = field(FORM_COMMON_DEFAULTS, 4);
    if (source >= PAPER_SOURCES) source = SOURCE_TRAY1;
    int size = field(FORM_COMMON_DEFAULTS, size_field_of_source[source]);
    if (source == SOURCE_ENVELOPE_FEEDER || source == SOURCE_MANUAL_ENVELOPE)
        return paper_sizes[PAPER_COUNT + (size < ENVELOPE_COUNT ? size : 0)].power_on_length;
    return paper_sizes[size < PAPER_COUNT ? size : 0].power_on_length;
}

void fill_kelm(uint8_t* b) {
    auto f = [](int n) { return field(FORM_KELM_DEFAULTS, n); };
    b[8] = static_cast<uint8_t>(0x80 | f(0) << 5 | f(1) << 4 | f(2) << 3 | f(3) << 2 | f(4) << 1 | f(5));
    b[9] = static_cast<uint8_t>(0x80 | f(7) << 5 | f(6));
    b[10] = static_cast<uint8_t>(f(8) + 1);
}

void fill_hp(uint8_t* b) {
    auto g = [](int n) { return field(FORM_HP_DEFAULTS, n); };
    auto v = static_cast<uint16_t>(length_number() / static_cast<uint16_t>(g(0) + 10));
    // A value past the list is taken as its last, Roman-8.
    auto code = static_cast<uint16_t>(symbol_sets[g(1) < SYMBOL_SETS ? g(1) : SYMBOL_SETS - 1].code);
    b[8] = static_cast<uint8_t>(0x80 | g(2) << 5);
    b[9] = static_cast<uint8_t>(g(3) + 1);
    b[10] = static_cast<uint8_t>(v >> 8);
    b[11] = static_cast<uint8_t>(v & 0xFF);
    b[12] = static_cast<uint8_t>(code >> 8);
    b[13] = static_cast<uint8_t>(code & 0xFF);
}

void fill_plotter(uint8_t* b) {
    auto h = [](int n) { return field(FORM_PLOTTER_DEFAULTS, n); };
    b[8] = static_cast<uint8_t>(0x80 | h(0) << 2 | h(1) << 1 | h(2));
}

std::string short_form(uint8_t mode_code) {
    const uint8_t bytes[8] = {ESC, '[', 'K', 0x03, 0x00, 0xFE, 0x31, mode_code};
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// What the forms marked in `changed` (KELM, HP, Plotter, common) send after
// the KELM switch sequence: each changed mode's command, the default mode's
// last (the short form when it has nothing of its own), and whether the
// default is PostScript, which is switched to after them.
struct defaults_plan {
    std::vector<std::string> commands;
    std::vector<emulation_mode> leaves;  // the mode each command leaves the printer in (MODE_NONE: as it was)
    bool postscript = false;
};

defaults_plan plan_defaults(const bool changed[4]) {
    defaults_plan plan;
    int d = field(FORM_COMMON_DEFAULTS, 0);
    if (d > 3) d = 0;
    // PostScript takes its common defaults through the KELM command.
    plan.postscript = d == 3;
    if (plan.postscript) d = 0;

    defaults_command commands[3];
    void (*const fill[3])(uint8_t*) = {fill_kelm, fill_hp, fill_plotter};
    for (int i = 0; i < 3; ++i) {
        start_command(commands[i], mode_table[i].switch_code);
        if (!changed[i]) continue;
        fill[i](commands[i].bytes);
        set_count(commands[i].bytes, own_length[i] - 5);
        commands[i].marked = true;
        commands[i].length = own_length[i];
    }
    if (changed[3]) {
        append_common_defaults(commands[d].bytes, own_length[d]);
        commands[d].marked = true;
        commands[d].length = own_length[d] + 6;
    }
    auto text = [](const defaults_command& c) {
        return std::string(reinterpret_cast<const char*>(c.bytes), static_cast<size_t>(c.length));
    };
    auto add = [&plan](const std::string& command, emulation_mode leaves) {
        plan.commands.push_back(command);
        plan.leaves.push_back(leaves);
    };
    for (int i = 0; i < 3; ++i)
        if (i != d && commands[i].marked) add(text(commands[i]), MODE_NONE);
    add(commands[d].marked ? text(commands[d]) : short_form(mode_table[d].switch_code), mode_table[d].mode);
    if (plan.postscript) add(short_form(traits_of(MODE_POSTSCRIPT)->switch_code), MODE_POSTSCRIPT);
    return plan;
}

constexpr int NO_FORM = -1;

// Which of the four forms count as changed, `editing` with them; false
// when none does.
bool changed_forms(bool (&changed)[4], int editing) {
    bool any = false;
    for (int i = 0; i < 4; ++i)
        any = (changed[i] = form_table[defaults_forms[i]].changed || defaults_forms[i] == editing) || any;
    return any;
}

int write_text(const std::string& bytes) { return printer_write(bytes.data(), bytes.size()); }

void show_notice() {
    window_flow.current_window = W_SETTING_DEFAULTS;
    push_screen();
    draw_frame();
    draw_window_contents();
    draw_help_line();
}

void close_notice() {
    pop_screen();
    window_flow.current_window = top_window();
}

}  // namespace

void append_common_defaults(uint8_t* command, int start) {
    auto k = [](int n) { return field(FORM_COMMON_DEFAULTS, n); };
    command[start] = static_cast<uint8_t>(0x80 | k(1) << 6 | k(4) << 3 | k(2) << 1 | k(3));
    command[start + 1] = static_cast<uint8_t>(k(8) + 1);
    command[start + 2] = static_cast<uint8_t>(k(5) + 1);
    command[start + 3] = static_cast<uint8_t>(k(6) + 1);
    command[start + 4] = static_cast<uint8_t>(k(7) + 1);
    command[start + 5] = static_cast<uint8_t>(k(9) + 1);
    set_count(command, start + 1);
}

int set_power_on_defaults() {
    bool changed[4] = {};
    if (!changed_forms(changed, NO_FORM)) return 0;

    // The printer is in the mode of the last command it took.
    emulation_mode taken = printer_mode.current_mode;
    int failed = printer_write(mode_switch_sequences[MODE_KELM], SWITCH_SEQUENCE_LENGTH);
    if (!failed) taken = MODE_KELM;
    show_notice();
    // Esc during the wait: the rest is not sent, and the forms stay marked.
    if (wait_seconds(DEFAULTS_WAIT)) {
        const defaults_plan plan = plan_defaults(changed);
        for (size_t i = 0; i < plan.commands.size() && !failed; ++i) {
            failed = write_text(plan.commands[i]);
            if (!failed && plan.leaves[i] != MODE_NONE) taken = plan.leaves[i];
        }
        // Marked until the printer has taken them all.
        if (!failed)
            for (form_id f : defaults_forms) form_table[f].changed = 0;
        if (!failed && plan.postscript) wait_seconds(DEFAULTS_WAIT);
    }

    close_notice();
    reset_page_settings();
    printer_mode.current_mode = taken;
    draw_status_line(1);
    return failed;
}

std::string power_on_bytes(form_id editing) {
    bool changed[4] = {};
    if (!changed_forms(changed, editing)) return {};
    std::string bytes(reinterpret_cast<const char*>(mode_switch_sequences[MODE_KELM]), SWITCH_SEQUENCE_LENGTH);
    for (const std::string& command : plan_defaults(changed).commands) bytes += command;
    return bytes;
}
