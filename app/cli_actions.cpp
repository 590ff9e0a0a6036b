#include "app/cli_actions.h"

#include "app/command_line.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <strings.h>
#include <vector>

#include "app/action_record.h"
#include "app/core_state.h"
#include "app/dispatcher.h"
#include "app/dry_run.h"
#include "app/mode_switch.h"
#include "app/port_choice.h"
#include "app/port_survey.h"
#include "app/send_log.h"
#include "app/startup.h"
#include "app/run_port.h"
#include "app/state_load.h"
#include "commands/command_menus.h"
#include "commands/switch_sequences.h"
#include "commands/send_file.h"
#include "fonts/downloaded_fonts.h"
#include "fonts/family_traits.h"
#include "fonts/font_download.h"
#include "fonts/font_headers.h"
#include "fonts/font_id.h"
#include "fonts/font_list.h"
#include "fonts/font_scan.h"
#include "fonts/type1_download.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/program_location.h"
#include "platform/platform.h"
#include "platform/printable_text.h"
#include "printer/port.h"
#include "state/printer_key.h"
#include "state/printer_records.h"
#include "state/state_file.h"
#include "ui/error_box.h"
#include "ui/ids.h"
#include "ui/messages.h"
#include "ui/window_state.h"
#include "ui/window_table.h"

namespace {

struct action_state {
    int status = EXIT_DONE;
    bool printer_failed = false;
    int failures = 0;
    std::string last_message;
    std::string wrong_mode;  // what the wrong-mode line adds: which modes
    // The record of the printer before anything was sent: what it goes back
    // to when the printer did not take the action.
    record_mark before;
};

action_state action;

// Names in the messages are shown_name()s; say_error makes the line printable.
void say(const std::string& message) { say_error(message); }

// A failure: status 1 and the reason, once even when every write of an
// action fails the same way.
void fail(const std::string& message) {
    action.status = EXIT_FAILED;
    ++action.failures;
    if (message == action.last_message) return;
    action.last_message = message;
    say(message);
}

// The words of boxes 102 and 103.
void printer_failed(std::string_view name, std::string_view reason) {
    action.printer_failed = true;
    fail(message_text(ERR_PORT_OPEN, name, reason));
}

// The wrong-mode message with what it is about: "...: this row is for HP;
// the printer is in KELM mode".
std::string wrong_mode_line(const std::string& detail) {
    std::string text = message_text(ERR_WRONG_MODE);
    if (detail.empty()) return text;
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text + ": " + detail;
}

// What the boxes would have said, in their words.
void on_error(error_id code, std::string_view subject, std::string_view reason) {
    switch (code) {
        case ERR_NO_MEMORY: fail(message_text(code)); end_program(EXIT_FAILED);
        case ERR_PRINTER_WRITE:
        case ERR_PORT_OPEN:
            printer_failed(subject.empty() ? std::string_view(output_port.port_name) : subject, reason);
            break;
        case ERR_WRONG_MODE: fail(wrong_mode_line(action.wrong_mode)); break;
        default: fail(message_text(code, subject, reason)); break;
    }
}

// No box: what they would say goes to standard error.
void run_quietly() {
    action = action_state{};
    // A job the print service keeps is told, and is no failure.
    set_job_note_sink([](std::string_view note) { say(std::string(note)); });
    program_run.command_line_switch = 1;
    set_quiet_error_sink(on_error);
}

// "prev.dat" and the record of the action's printer, its fonts taken
// without the question.
void load_quietly() {
    run_quietly();
    load_state();
    action.before = mark_record();
}

// The menus with the rows of the command file (`named`, else the default
// one), which also holds the exitserver password.
void prepare(const char* named = nullptr) {
    build_command_menus((named ? find_command_file(named) : default_command_file()).c_str());
    say_refused_password();
}

// The recorded port; the action ends when it cannot be opened.
void open_port() {
    if (dry_run.on) {
        open_dry_run_port();
        return;
    }
    open_printer_port(1);
    if (output_port.link) {
        mark_action_start();
        return;
    }
    printer_failed(output_port.port_name, output_port.reason);
    end_program(EXIT_FAILED);
}

bool user_stops() { return platform().stop_requested(); }

// Ends what went to the printer as one action, as the menus do before they
// wait for a key: it is delivered, a print queue gets it as one job, and a
// network printer's connection ends with it. Ctrl-C meanwhile drops what
// the printer has not taken. An action whose end the printer refused (a
// network printer that did not take it, a job the print service refused)
// leaves nothing in its record; a stopped one keeps what was taken before
// the stop, unless the stop cut a network printer's job, which drops it
// all. False when the printer did not take it.
bool end_action() {
    const std::string name = output_port.action_wrote ? action_in_words() : std::string();
    bool took = true;
    {
        write_stop_scope stoppable(user_stops);
        if (output_port.link && !end_printer_action()) {
            took = false;
            if (!output_port.stopped) printer_failed(output_port.port_name, output_port.reason);
        }
    }
    if (!took && !output_port.stopped) undo_record_changes(action.before);
    note_action_end(output_port.last_wrote, output_port.last_cut, name);
    return took;
}

[[noreturn]] void finish() {
    end_action();
    if (user_stops()) fail("Stopped");
    if (dry_run.on) {
        end_dry_run();
        end_program(action.status);
    }
    // An action that changed nothing the files keep has nothing to save.
    if (state_changed() && !save_state())
        fail("sent to " + shown_name(port_in_use_name()) + ", but not remembered: " + state_file.unsaved_reason);
    end_program(action.status);
}

const char* mode_name(emulation_mode mode) {
    const mode_traits* t = traits_of(mode);
    return t ? t->name : traits_of(MODE_POSTSCRIPT)->name;
}

// "a KELM", "an HP PCL".
std::string family_name(font_family family) {
    const family_traits& t = family_row(family);
    return std::string(t.article) + " " + t.name;
}

// The families that have fonts: "a KELM, HP PCL or Type 1".
std::string font_kinds() {
    std::vector<const family_traits*> kinds;
    for (const family_traits& t : family_table)
        if (t.read_header) kinds.push_back(&t);
    std::string s;
    for (size_t i = 0; i < kinds.size(); ++i) {
        if (i == 0) s = family_name(kinds[i]->family);
        else s += (i + 1 == kinds.size() ? " or " : ", ") + std::string(kinds[i]->name);
    }
    return s;
}

// Strips spaces at both ends but no tabs, and keeps those inside: "  A B " becomes "A B". A string
// of spaces only becomes empty.
std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    size_t start = s.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : s.substr(start);
}

// ---- print ----

// A file that ends before its length, as a file that shrinks or one of
// /sys does, stops without a box in the menus; here it is a failure.
void send_whole_file(const std::string& name) {
    const int failures = action.failures;
    if (send_file(name, SEND_ORDINARY) != 0 && action.failures == failures && !user_stops())
        fail("The file was not sent whole: " + shown_name(name));
}

}  // namespace

int print_action(int argc, char** argv) {
    load_quietly();
    prepare();
    open_port();
    // One file at a time, as "Print a File" sends them.
    for (int i = 2; i < argc && !action.printer_failed && !user_stops(); ++i) {
        send_whole_file(argv[i]);
        end_action();
    }
    finish();
}

namespace {

// ---- send, rows ----

bool is_letter(const std::string& word) {
    return word.size() == 1 && std::isalpha(static_cast<unsigned char>(word[0]));
}

// A label as the screen shows it (UTF-8) and by its bytes.
bool label_is(const std::string& label, const std::string& wanted, bool beginning) {
    for (const std::string& l : {label, cp437_to_utf8(label)}) {
        if (beginning ? strncasecmp(l.c_str(), wanted.c_str(), wanted.size()) == 0
                      : strcasecmp(l.c_str(), wanted.c_str()) == 0)
            return true;
    }
    return false;
}

// The rows a word names: one letter names its row (A is the first); else
// the whole label (any case), else every label it begins.
std::vector<int> rows_named(window_id menu, const std::string& word) {
    const int n = command_menus[menu].item_count;
    if (is_letter(word)) {
        int i = std::tolower(static_cast<unsigned char>(word[0])) - 'a';
        if (i < n) return {i};
    }
    const std::string wanted = trimmed(word);
    if (wanted.empty()) return {};
    for (int i = 0; i < n; ++i)
        if (label_is(trimmed(menu_label(menu, i)), wanted, false)) return {i};
    std::vector<int> found;
    for (int i = 0; i < n; ++i)
        if (label_is(trimmed(menu_label(menu, i)), wanted, true)) found.push_back(i);
    return found;
}

// Rows past the last letter have none.
std::string row_letter(int row) { return row < 26 ? std::string(1, static_cast<char>('A' + row)) : std::string(); }

std::string shown_label(window_id menu, int row) { return cp437_to_utf8(trimmed(menu_label(menu, row))); }

// What Enter on the row does, in words.
std::string row_effect(window_id menu, int row) {
    const command_entry& e = menu_entry(menu, row);
    switch (kind_class(e.kind)) {
        case KIND_SEND_FILE: return std::string("sends ") + entry_file_name(e);
        case KIND_OPEN_WINDOW:
        case KIND_PROMPT_FILE: return "opens " + window_name(kind_target(e.kind));
        default: break;
    }
    if (e.kind & KIND_MODE_SWITCH) return std::string("switches to ") + mode_name(kind_mode(e.kind));
    return "sends " + std::to_string(e.count) + (e.count == 1 ? " byte" : " bytes");
}

emulation_mode mode_argument(const char* word) {
    const emulation_mode mode = mode_of_word(word);
    if (mode == MODE_NONE) usage_error("not a mode: " + shown_name(word) + " (" + mode_word_list() + ")");
    return mode;
}

// Ends with status 2: a wrong word, without the usage; the rows it could
// mean below it, one a line.
[[noreturn]] void refuse(const std::string& why, const std::vector<int>& rows = {}, window_id menu = W_NONE) {
    say(why);
    for (int r : rows)
        platform().write_stderr("  " + row_letter(r) + "\t" + printable_text(shown_label(menu, r)) + "\n");
    end_program(EXIT_USAGE);
}

}  // namespace

int rows_action(int argc, char** argv) {
    const emulation_mode mode = mode_argument(argv[2]);
    run_quietly();
    prepare(argc > 3 ? argv[3] : nullptr);
    const window_id menu = menu_of(mode);
    for (int i = 0; i < command_menus[menu].item_count; ++i)
        platform().write_stdout(row_letter(i) + "\t" + shown_label(menu, i) + "\t" + row_effect(menu, i) + "\n");
    end_program(EXIT_DONE);
}

int send_action(int argc, char** argv) {
    const emulation_mode mode = mode_argument(argv[2]);
    load_quietly();
    prepare(argc > 4 ? argv[4] : nullptr);
    const window_id menu = menu_of(mode);
    const std::vector<int> rows = rows_named(menu, argv[3]);
    if (rows.empty())
        usage_error(std::string("the ") + mode_name(mode) + " menu has no row \"" + shown_name(argv[3]) + "\"");
    if (rows.size() > 1)
        refuse("\"" + shown_name(argv[3]) + "\" begins several rows of the " + mode_name(mode) + " menu:", rows, menu);
    const int row = rows[0];
    const command_entry& e = menu_entry(menu, row);
    const std::string label = shown_label(menu, row);
    const uint16_t kind = kind_class(e.kind);
    if (kind == KIND_OPEN_WINDOW || kind == KIND_PROMPT_FILE)
        refuse("\"" + label + "\" opens the window \"" + window_name(kind_target(e.kind)) + "\"" +
               (kind == KIND_PROMPT_FILE ? "; use: printwarden print FILE..." : ""));
    action.wrong_mode = std::string("this row is for ") + mode_name(kind_mode(e.kind)) + "; the printer is in " +
                        mode_name(printer_mode.current_mode) + " mode";
    if (check_command_mode(menu, row) != 0) end_program(EXIT_FAILED);
    open_port();
    if (kind == KIND_SEND_FILE) {
        name_job_after_row(menu, row);
        send_whole_file(entry_file_path(e));
    } else if (e.kind & KIND_MODE_SWITCH) {
        // The record takes the mode of the last sequence the printer took.
        name_job_after_row(menu, row);
        emulation_mode taken = MODE_NONE;
        switch_on_command_line(kind_mode(e.kind), taken);
        if (taken != MODE_NONE && taken != printer_mode.current_mode) forget_downloaded_font(0);
        if (taken != MODE_NONE) printer_mode.current_mode = taken;
        mark_action_start();
    } else {
        perform_command(menu, row);
    }
    finish();
}

namespace {

// ---- download ----

// The family whose header the file has, trying `first` first, then the
// table's order; the none family when no reader takes it.
font_family family_of_file(int handle, font_family first) {
    auto takes = [handle](font_family family) {
        font_entry entry;
        font_line line{};
        return family_row(family).read_header && file_seek(handle, 0) == 0 &&
               parse_font_header(family, handle, entry, line) == 0;
    };
    if (takes(first)) return first;
    for (const family_traits& t : family_table)
        if (t.family != first && takes(t.family)) return t.family;
    return FAMILY_NONE;
}

// The highest ID a family's fonts take (the ID fields of the lists).
int highest_font_id(font_family family) { return family_row(family).highest_id; }

// Type 1 fonts have no ID; the record's block counts them in a word.
constexpr size_t MOST_TYPE1_FONTS = UINT16_MAX;

// The IDs from 1 up that no downloaded font has, as many as wanted (fewer
// when the family has no more).
std::vector<uint16_t> free_font_ids(font_family family, size_t wanted) {
    std::vector<bool> used(static_cast<size_t>(highest_font_id(family)) + 1);
    for (int i = 0; i < downloaded_fonts.count; ++i)
        if (downloaded_fonts.records[i].id < used.size()) used[downloaded_fonts.records[i].id] = true;
    std::vector<uint16_t> ids;
    for (size_t id = 1; id < used.size() && ids.size() < wanted; ++id)
        if (!used[id]) ids.push_back(static_cast<uint16_t>(id));
    return ids;
}

// A font of the command is remembered once the printer took it: by its
// file, or for a Type 1 font by its name with another file of the command
// (the printer holds a font once).
bool remembered(font_family family, const std::string& path, const std::vector<std::string>& paths,
                const std::string& type1_name) {
    if (family == FAMILY_TYPE1) {
        for (const type1_download& d : downloaded_fonts.type1) {
            if (d.file == path) return true;
            if (!type1_name.empty() && d.name == type1_name &&
                std::find(paths.begin(), paths.end(), d.file) != paths.end())
                return true;
        }
        return false;
    }
    for (int i = 0; i < downloaded_fonts.count; ++i)
        if (downloaded_font_file(i) == path) return true;
    return false;
}

}  // namespace

int download_action(int argc, char** argv) {
    load_quietly();
    prepare();
    const font_family wanted = family_of_mode(printer_mode.current_mode);
    std::vector<std::string> paths;
    for (int i = 2; i < argc; ++i) {
        const std::string path = absolute_file_name(argv[i]);
        int handle = file_open_read(path);
        if (handle == NO_HANDLE) {
            fail(message_text(ERR_OPEN_FILE, argv[i]));
            continue;
        }
        const font_family family = family_of_file(handle, wanted);
        file_close(handle);
        if (family == FAMILY_NONE) fail("Not " + font_kinds() + " font: " + shown_name(argv[i]));
        else if (family != wanted)
            fail(wrong_mode_line(shown_name(argv[i]) + " is " + family_name(family) + " font; the printer is in " +
                                 mode_name(printer_mode.current_mode) + " mode"));
        else paths.push_back(path);
    }
    // The fonts get the lowest free IDs in the order given.
    const std::vector<uint16_t> ids = gives_ids(wanted) ? free_font_ids(wanted, paths.size()) : std::vector<uint16_t>();
    if (gives_ids(wanted) && action.status == EXIT_DONE && ids.size() < paths.size())
        fail(std::string(family_row(wanted).name) + " fonts take the IDs 1 to " +
             std::to_string(highest_font_id(wanted)) + ": " + std::to_string(paths.size()) + " fonts named, " +
             std::to_string(ids.size()) + " IDs free");
    if (wanted == FAMILY_TYPE1 && paths.size() + downloaded_fonts.type1.size() > MOST_TYPE1_FONTS)
        fail("At most " + std::to_string(MOST_TYPE1_FONTS) + " Type 1 fonts are remembered");
    // Nothing is sent unless every font can go.
    if (action.status != EXIT_DONE) end_program(action.status);
    open_port();
    // The files become the family's list, as a directory scan makes it, and
    // get their IDs, as Space gives them.
    const window_id window = font_list_window(wanted);
    const int n = static_cast<int>(paths.size());
    if (allocate_font_list(wanted, n, n) < n) {
        fail(message_text(ERR_SCAN_MEMORY));
        end_program(EXIT_FAILED);
    }
    for (int i = 0; i < n; ++i) font_entry_at(wanted, i).file_name = paths[static_cast<size_t>(i)];
    read_font_headers(n, window);
    window_flow.current_window = window;
    std::vector<std::string> type1_names(paths.size());
    for (int i = 0; i < font_count(wanted); ++i) {
        font_entry_at(wanted, i).id = gives_ids(wanted) ? ids[static_cast<size_t>(i)] : 1;
        if (wanted == FAMILY_TYPE1) type1_names[static_cast<size_t>(i)] = type1_font_name(font_line_at(wanted, i).text);
    }
    download_family(wanted);
    end_action();
    // Remembered are the fonts the printer took; the first it did not is
    // the one that failed, and those after it were not sent.
    bool failed = false;
    for (size_t i = 0; i < paths.size(); ++i) {
        if (remembered(wanted, paths[i], paths, type1_names[i])) continue;
        // After a cut every font went, and none is the printer's.
        const bool unsent = failed && !output_port.last_cut;
        fail((unsent ? "The font was not sent: " : "The font was not downloaded: ") + shown_name(paths[i]));
        failed = true;
    }
    finish();
}

namespace {

// ---- downloaded, redownload ----

// The typeface of a KELM or PCL entry, as its line shows it.
std::string downloaded_name(int index) {
    const std::string line = downloaded_fonts.lines[index].text;
    const size_t len = family_row(record_family(downloaded_fonts.records[index].family)).typeface_columns;
    return cp437_to_utf8(trimmed(line.size() > TYPEFACE_COLUMN ? line.substr(TYPEFACE_COLUMN, len) : std::string()));
}

void list_line(const std::string& id, const std::string& name, const std::string& file, emulation_mode mode) {
    platform().write_stdout(id + "\t" + name + "\t" + (file.empty() ? "-" : file) + "\t" + mode_name(mode) + "\n");
}

}  // namespace

int downloaded_action(int, char**) {
    load_quietly();
    for (int i = 0; i < downloaded_fonts.count; ++i) {
        const downloaded_font& f = downloaded_fonts.records[i];
        list_line(std::to_string(f.id), downloaded_name(i), downloaded_font_file(i), family_row(f.family).mode);
    }
    for (const type1_download& d : downloaded_fonts.type1)
        list_line("-", cp437_to_utf8(d.name), d.file, MODE_POSTSCRIPT);
    end_program(EXIT_DONE);
}

int redownload_action(int, char**) {
    load_quietly();
    prepare();
    const emulation_mode recorded = printer_mode.current_mode;
    const bool any = downloaded_fonts.count > 0 || !downloaded_fonts.type1.empty();
    // A printer just switched on is in its power-on mode: the fonts go
    // after a switch to the mode they were downloaded in.
    const emulation_mode power_on = power_on_default_mode();
    if (any) printer_mode.current_mode = power_on;
    open_port();
    printer_mode.current_mode = recorded;
    // A redownload the printer cut leaves the record as it was, for the
    // next try.
    mark_action_start();
    // A print queue's job is named after the fonts.
    std::string names;
    for (int i = 0; i < downloaded_fonts.count; ++i) names += (names.empty() ? "" : ", ") + downloaded_name(i);
    for (const type1_download& d : downloaded_fonts.type1) names += (names.empty() ? "" : ", ") + cp437_to_utf8(d.name);
    name_printer_job(names);
    if (any && power_on != recorded && printer_write(mode_switch_sequences[recorded], SWITCH_SEQUENCE_LENGTH) != 0)
        finish();
    // A font whose file has gone is not in the printer after a power cycle
    // and cannot go again: it is named and forgotten.
    std::vector<int> gone;
    for (int i = 0; i < downloaded_fonts.count && !action.printer_failed; ++i) {
        const downloaded_font& f = downloaded_fonts.records[i];
        const std::string& file = downloaded_font_file(i);
        if (file.empty()) {
            fail("No file is known for the font with ID " + std::to_string(f.id) + "; it is no longer remembered");
            gone.push_back(f.id);
            continue;
        }
        const window_id menu = download_menu(record_family(f.family));
        const bool failed_before = action.printer_failed;
        if (download_font_file(menu, file, f.id) == 0) continue;
        if (action.printer_failed != failed_before) {
            fail("The font was not downloaded: " + shown_name(file));
        } else if (file_exists(file)) {
            fail(message_text(ERR_OPEN_FILE, file));
        } else {
            fail(message_text(ERR_OPEN_FILE, file) + "; it is no longer remembered");
            gone.push_back(f.id);
        }
    }
    for (int id : gone) forget_downloaded_font(id);
    const std::vector<type1_download> type1 = downloaded_fonts.type1;
    for (size_t i = 0; i < type1.size() && !action.printer_failed; ++i) {
        const int result = download_type1_file(type1[i].file);
        if (result == 1 && !file_exists(type1[i].file)) {
            fail(message_text(ERR_OPEN_FILE, type1[i].file) + "; it is no longer remembered");
            forget_type1_download(type1[i].name, type1[i].file);
        } else if (result == 1) {
            fail(message_text(ERR_OPEN_FILE, type1[i].file));
        } else if (result != 0) {
            fail("The font was not downloaded: " + shown_name(type1[i].file));
        }
    }
    finish();
}

int ports_action(int, char**) {
    load_quietly();
    const port_survey survey = survey_ports();
    // With its printer's recorded mode and fonts: "-" and 0 without a record.
    for (const reachable_port& p : survey.ports) {
        const std::string mode = p.recorded ? mode_name(mode_from_number(p.mode)) : "-";
        platform().write_stdout(std::string(p.kind) + "\t" + p.name + "\t" + p.state + "\t" + mode + "\t" +
                                std::to_string(p.fonts) + "\n");
    }
    // The queues unknown are not "no queues".
    if (!survey.queue_reason.empty()) fail("The print queues could not be listed: " + survey.queue_reason);
    end_program(action.status);
}

int forget_action(int argc, char** argv) {
    std::vector<named_port> ports;
    for (int i = 2; i < argc; ++i) {
        named_port p{0, {}, argv[i]};
        std::string why;
        if (!parse_port_name(argv[i], p.index, p.name, why)) usage_error(shown_name(argv[i]) + ": " + why);
        ports.push_back(p);
    }
    load_quietly();
    // Its record becomes what a first start has: nothing of it is kept.
    for (const named_port& p : ports) {
        if (!has_record(printer_key(p.index, p.name))) {
            fail("No record of the printer " + shown_name(p.as_given));
            continue;
        }
        use_printer_record(p.index, p.name);
        apply_record_items(default_record());
    }
    if (state_changed() && !save_state()) fail("The records could not be saved: " + state_file.unsaved_reason);
    end_program(action.status);
}
