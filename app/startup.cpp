#include "app/startup.h"

#include <cstring>
#include <string>

#include "app/action_record.h"
#include "app/command_line.h"
#include "app/core_state.h"
#include "app/dispatcher.h"
#include "app/dry_run.h"
#include "app/explain_action.h"
#include "app/mode_switch.h"
#include "app/port_choice.h"
#include "app/providers.h"
#include "app/run_port.h"
#include "app/send_log.h"
#include "app/state_load.h"
#include "commands/command_file.h"
#include "commands/command_menus.h"
#include "commands/switch_sequences.h"
#include "fonts/downloaded_fonts.h"
#include "fonts/font_list.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/printable_text.h"
#include "platform/program_location.h"
#include "platform/screen.h"
#include "platform/stop_signals.h"
#include "printer/port.h"
#include "settings/font_cards.h"
#include "settings/forms.h"
#include "settings/page_format.h"
#include "settings/postscript_defaults.h"
#include "state/printer_records.h"
#include "state/state_file.h"
#include "state/state_place.h"
#include "ui/colours.h"
#include "ui/draw.h"
#include "ui/error_box.h"
#include "ui/help_line.h"
#include "ui/ids.h"
#include "ui/messages.h"
#include "ui/screen_stack.h"
#include "ui/text_field.h"
#include "ui/video.h"
#include "ui/window_loop.h"
#include "ui/window_state.h"
#include "ui/window_table.h"

void reset_all_state() {
    screen_reset();
    install_providers();
    reset_core_state();
    reset_window_table();
    reset_page_state();
    reset_font_card_state();
    reset_form_fields();
    reset_postscript_defaults_state();
    reset_screen_stack();
    reset_video_state();
    reset_input_state();
    reset_mode_switch_state();
    reset_command_menus();
    reset_port_state();
    reset_font_list_state();
    reset_downloaded_fonts();
    reset_state_file();
    reset_run_port();
    reset_dry_run();
    reset_send_log();
    reset_explain_options();
    reset_error_box_state();
    reset_action_record();
    reset_stop_signal();
}

void set_program_dir(const char* path) {
    const char* cut = nullptr;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':') cut = p;
    program_files.dir = cut ? std::string(path, static_cast<size_t>(cut - path + 1)) : std::string();
}

namespace {
constexpr char COMMAND_FILE[] = "default.cds";
}  // namespace

std::string default_command_file() { return find_user_or_data_file(program_files.dir, COMMAND_FILE); }

void say_refused_password() {
    if (!command_file_memory.password_refused) return;
    if (program_run.command_line_switch)
        platform().write_stderr("printwarden: " + message_text(ERR_PASSWORD_REFUSED) + "\n");
    else report_error(ERR_PASSWORD_REFUSED);
}

// The old files stay whole; without a word this run's settings would be
// gone at the next start.
static void say_state_unsaved() { say_error("the settings could not be saved: " + state_file.unsaved_reason); }

int modeswitch_action(int, char** argv) {
    program_run.command_line_switch = 1;
    const char* word = argv[2];
    emulation_mode mode = mode_of_word(word);
    if (mode == MODE_NONE) {
        say_error("unknown mode " + shown_name(word) + " (" + mode_word_list() + ")");
        end_program(EXIT_USAGE);
    }
    load_state();
    set_job_note_sink([](std::string_view note) { say_error(note); });
    // Only the exitserver password is taken from the command file here.
    read_command_file(default_command_file().c_str(), FILL_PASS);
    say_refused_password();
    rebuild_switch_sequences();
    if (dry_run.on) open_dry_run_port();
    else open_printer_port(1);
    // In the words of the boxes, as the other actions say it; nothing is recorded.
    if (!output_port.link) {
        say_error(message_text(ERR_PORT_OPEN, output_port.port_name, output_port.reason));
        end_program(EXIT_FAILED);
    }
    // Each sequence is done when the printer has taken it (a print queue gets
    // it as one job, a network printer closes the connection after it);
    // Ctrl-C meanwhile drops what it has not taken.
    emulation_mode taken = MODE_NONE;
    const int failed = switch_on_command_line(mode, taken);
    if (dry_run.on) {
        end_dry_run();
        end_program(failed ? EXIT_FAILED : EXIT_DONE);
    }
    // The record says what the printer took: the mode of the last sequence
    // it took, without the fonts; nothing when it took none.
    if (taken != MODE_NONE) {
        printer_mode.current_mode = taken;
        forget_downloaded_font(0);
    }
    bool saved = !state_changed() || save_state();
    if (failed && output_port.stopped) say_error("Stopped");
    else if (failed)
        say_error("the mode switch could not be written to " + shown_name(port_named(output_port.port_name)) +
                  (output_port.reason.empty() ? "" : ": " + output_port.reason));
    if (!saved)
        say_error("sent to " + shown_name(port_in_use_name()) + ", but not remembered: " + state_file.unsaved_reason);
    end_program(failed || !saved ? EXIT_FAILED : EXIT_DONE);
}

void prepare_run(const char* command_file) {
    window_flow.window_result = {0, W_MAIN};
    typed_input = input_state{};
    reset_screen_stack();
    window_flow.current_window = W_MAIN;
    program_run.command_line_switch = 0;
    load_state();
    build_command_menus(command_file);
    // The menus' actions are one job at a network printer, as on a cable.
    output_port.keep_connection = true;
    open_printer_port(1);
    mark_action_start();
}

void show_title_screen(int full) {
    detect_video();
    cell_screen.fill_attr = video_setup.monochrome ? colour::MONO_TEXT : colour::BACKGROUND;
    set_cursor(CURSOR_HIDE_SAVE);
    screen_clear();
    put_text(30, 1, "ORV 5230 PrintWarden", colour::TITLE);
    put_text(67, 1, "Version 3.3ms", colour::VERSION);
    if (full) {
        draw_status_line(0);
        put_text(12, 21, "PostScript is a trademark of Adobe Systems Incorporated,", colour::NOTICE);
        put_text(12, 22, "            registered in the United States.", colour::NOTICE);
        window_flow.notice_shown = 1;
        window_table[W_MAIN].items[3] = MAIN_ITEM4_NOTICE;
    }
}

void main_loop() {
    int result = RESULT_SHOW;
    while (result != RESULT_QUIT) {
        if (result == RESULT_SHOW) open_current_window();
        else if (result == RESULT_HELP) draw_help_line();
        run_window();
        result = dispatch_result();
    }
}

void exit_program() {
    free_font_card();
    discard_screen_stack();
    say_state_moved();
    platform().write_stdout(
        "\n\nNote: Many application software programs precede all printed jobs\n"
        "      with a reset command, which can override the settings you have\n"
        "      selected through PrintWarden.\n\n");
    end_program(EXIT_DONE);
}

int program_main(int argc, char** argv) {
    install_critical_error_handler();
    set_program_dir(argc > 0 && argv[0] ? argv[0] : "");
    command_line line = read_command_line(argc, argv);
    choose_state_place();
    // What draws nothing says it at once; the menus when the screen is back.
    if (line.form) say_state_moved();
    if (line.form && line.form->run_as == RUN_SCREENLESS) run_screenless_form(line);
    // Without a form's word: the menus, with the command file named or the
    // default one.
    prepare_run(line.command_file.c_str());
    set_interrupt_handler(end_run);
    show_title_screen(1);
    if (!state_place.writable) report_error(ERR_STATE_UNSAVED);
    say_refused_password();
    run_until_quit();
}

void end_run() {
    // The printer's job ends before the record is kept.
    hang_up_printer();
    bool saved = save_state();
    restore_screen();
    // Told at start-up when no folder takes prev.dat.
    if (!saved && state_place.writable) say_state_unsaved();
    exit_program();
}

void run_until_quit() {
    main_loop();
    end_run();
}
