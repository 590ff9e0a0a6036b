// The program's side of the process benchmarks: one action of the program,
// run by the same code as printwarden, started as its own process.
//
//   bench_driver send FILE OUT             send FILE to the output file OUT
//   bench_driver type1 OUT FONT            download one Type 1 font to OUT
//   bench_driver type1-all OUT DIR [screen] [no-download]
//        scan DIR, mark every Type 1 font, download them all to OUT; with
//        "screen" on the terminal as a user sees it; "no-download" stops
//        before the download (the baseline of what the screen costs)
//   bench_driver mixed-job OUT MEGABYTES DOCUMENT [TYPE1]
//        writes to OUT, round after round until it holds MEGABYTES, what
//        the menus send: every row of bytes, every form, a KELM, an HP PCL
//        and a Type 1 soft font, DOCUMENT and a PCL raster page printed
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/dispatcher.h"
#include "app/port_choice.h"
#include "app/startup.h"
#include "commands/command_menus.h"
#include "commands/emulation_mode.h"
#include "commands/send_file.h"
#include "fonts/font_download.h"
#include "fonts/font_list.h"
#include "fonts/type1_download.h"
#include "platform/headless.h"
#include "platform/terminal.h"
#include "printer/port.h"
#include "settings/copies_spacing.h"
#include "settings/forms.h"
#include "settings/margins.h"
#include "settings/page_format.h"
#include "settings/pen_thickness.h"
#include "settings/postscript_defaults.h"
#include "settings/resident_fonts.h"
#include "ui/draw.h"
#include "ui/ids.h"
#include "ui/text_field.h"
#include "ui/window_table.h"

namespace {

// The job is made without the printer's waits (leaving PostScript).
struct no_wait_io : headless_io {
    void sleep_seconds(int) override {}
};

// A KELM soft font of 60 KB and an HP PCL soft font of 200 characters,
// each command counting its bytes.
void write_soft_fonts(const std::string& kelm, const std::string& pcl) {
    std::string k(64, '\0');
    k[0] = 0x1B, k[1] = '=', k[4] = '1', k[5] = 0x01, k[7] = 0x01;
    k[8] = 0x01, k[9] = static_cast<char>(0xB5);  // code page 437
    k[34] = 0x1C, k[35] = 0x20;                   // pitch value 7200
    k.replace(40, 7, "Courier");
    k.resize(60 * 1024, '\x55');
    k[2] = static_cast<char>((k.size() - 4) & 0xFF), k[3] = static_cast<char>((k.size() - 4) >> 8);
    std::ofstream(kelm, std::ios::binary) << k;
    std::string d(64, '\0');
    d[1] = 64, d[14] = 0x01, d[15] = 0x15, d[17] = 120, d[19] = static_cast<char>(200), d[25] = 4;
    d.replace(48, 7, "Courier");
    std::string p = "\x1B)s64W" + d;
    for (int c = 32; c < 232; ++c) p += "\x1B*c" + std::to_string(c) + "E\x1B(s480W" + std::string(480, '\x5A');
    std::ofstream(pcl, std::ios::binary) << p;
}

// A page of PCL raster graphics: 300 rows of 300 bytes.
void write_raster_page(const std::string& path) {
    std::string s =
        "\x1B"
        "E\x1B*t300R\x1B*r0A";
    for (int row = 0; row < 300; ++row) s += "\x1B*b300W" + std::string(300, static_cast<char>(row));
    s += "\x1B*rB\f";
    std::ofstream(path, std::ios::binary) << s;
}

// Switches the printer to `mode` as the KELM menu's first four rows do.
void in_mode(emulation_mode mode) {
    perform_command(W_KELM_MENU, mode - 1);
    printer_mode.current_mode = mode;
}

void one_round(const std::string& kelm, const std::string& pcl, const std::string& type1, const std::string& document,
               const std::string& raster) {
    for (window_id menu : {W_KELM_MENU, W_HP_MENU, W_PLOTTER_MENU, W_PS_MENU})
        for (int row = 0; row < menu_builtin_count(menu); ++row)
            if (kind_class(menu_entry(menu, row).kind) == KIND_SEND_BYTES) {
                in_mode(mode_of_menu(menu));
                perform_command(menu, row);
                printer_mode.current_mode = mode_of_menu(menu);
            }
    for (emulation_mode mode : {MODE_KELM, MODE_HP}) {
        in_mode(mode);
        typed_input.input_number = 3;
        send_copies(mode);
        typed_input.input_real = 6;
        send_line_spacing(mode);
        page_settings.left_margin = 1.0f;
        page_settings.top_margin = 0.5f;
        send_margins(mode, ACTION_APPLY);
        apply_paper_settings(ACTION_APPLY, FORM_PAPER, mode);
        apply_paper_settings(ACTION_APPLY, FORM_PAGE_FORMAT, mode);
        for (int choice = 1; choice <= resident_font_count(mode); ++choice) send_resident_font(mode, choice);
        download_font_file(mode == MODE_KELM ? W_KELM_MENU : W_HP_MENU, mode == MODE_KELM ? kelm : pcl, 5);
        send_file(mode == MODE_KELM ? document : raster, SEND_ORDINARY);
    }
    in_mode(MODE_PLOTTER);
    for (int item = 1; item <= 5; ++item) {
        window_table[W_PEN].current = static_cast<uint8_t>(item);
        send_pen_thickness();
    }
    in_mode(MODE_POSTSCRIPT);
    send_postscript_defaults(ACTION_APPLY);
    send_idle_fonts(ACTION_APPLY);
    if (!type1.empty()) download_type1_file(type1);
    end_printer_action();
}

int mixed_job(const std::string& out, long megabytes, const std::string& document, const std::string& type1) {
    const std::string dir = std::filesystem::path(out).parent_path().string();
    const std::string kelm = dir + "/job.dlf", pcl = dir + "/job.sfp", raster = dir + "/raster.prn";
    write_soft_fonts(kelm, pcl);
    write_raster_page(raster);
    build_command_menus("none.cds");
    const uintmax_t target = static_cast<uintmax_t>(megabytes) << 20;
    while (std::filesystem::file_size(out) < target) one_round(kelm, pcl, type1, document, raster);
    return 0;
}

void open_output(const char* out) {
    output_port.port_index = PORT_FILE;
    output_port.port_name = out;
    open_printer_port(1);
}

int download_all(const char* dir, bool download) {
    set_font_path(FAMILY_TYPE1, dir);
    const window_id window = font_list_window(FAMILY_TYPE1);
    draw_font_list(window, DRAW_FULL);
    int n = font_count(FAMILY_TYPE1);
    if (n == 0) return 1;
    for (int i = 0; i < n; ++i) font_entry_at(FAMILY_TYPE1, i).id = 1;
    if (download) download_type1_fonts();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    const std::string action = argv[1];
    bool screen = false, download = true;
    for (int i = 4; i < argc; ++i) {
        if (std::strcmp(argv[i], "screen") == 0) screen = true;
        if (std::strcmp(argv[i], "no-download") == 0) download = false;
    }
    reset_all_state();
    std::unique_ptr<platform_io> io;
    if (screen) io = std::make_unique<terminal_io>();
    else if (action == "mixed-job") io = std::make_unique<no_wait_io>();
    else io = std::make_unique<headless_io>();
    set_platform(io.get());
    if (action == "send") {
        open_output(argv[3]);
        return send_file(argv[2], SEND_ORDINARY) == 0 ? 0 : 1;
    }
    open_output(argv[2]);
    if (action == "mixed-job" && argc >= 5)
        return mixed_job(argv[2], std::atol(argv[3]), argv[4], argc > 5 ? argv[5] : "");
    if (action == "type1") return download_type1_file(argv[3]) == 0 ? 0 : 1;
    if (action == "type1-all") return download_all(argv[3], download);
    return 2;
}
