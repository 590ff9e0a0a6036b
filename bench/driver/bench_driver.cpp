// The program's side of the process benchmarks: one action of the program,
// run by the same code as printwarden, started as its own process.
//
//   bench_driver send FILE OUT             send FILE to the output file OUT
//   bench_driver type1 OUT FONT            download one Type 1 font to OUT
//   bench_driver type1-all OUT DIR [screen] [no-download]
//        scan DIR, mark every Type 1 font, download them all to OUT; with
//        "screen" on the terminal as a user sees it; "no-download" stops
//        before the download (the baseline of what the screen costs)
#include <cstring>
#include <memory>
#include <string>

#include "app/port_choice.h"
#include "app/startup.h"
#include "commands/send_file.h"
#include "fonts/font_list.h"
#include "fonts/type1_download.h"
#include "platform/headless.h"
#include "platform/terminal.h"
#include "printer/port.h"
#include "ui/draw.h"

namespace {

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
    else io = std::make_unique<headless_io>();
    set_platform(io.get());
    if (action == "send") {
        open_output(argv[3]);
        return send_file(argv[2], SEND_ORDINARY) == 0 ? 0 : 1;
    }
    open_output(argv[2]);
    if (action == "type1") return download_type1_file(argv[3]) == 0 ? 0 : 1;
    if (action == "type1-all") return download_all(argv[3], download);
    return 2;
}
