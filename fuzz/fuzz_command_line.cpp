// One command file line through both passes: the parser must stay inside
// its buffers, and the filling pass must store exactly what was counted.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "commands/command_file.h"
#include "commands/command_menus.h"
#include "fuzz/fuzz_platform.h"

namespace {

fuzz_platform io;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    set_platform(&io);
    if (size > 1024) size = 1024;
    std::string line(reinterpret_cast<const char*>(data), size);

    reset_command_menus();
    int counted = parse_command_file_line(line.c_str(), COUNT_PASS);
    uint16_t custom[MENU_LAST + 1];
    for (int m = MENU_FIRST; m <= MENU_LAST; ++m) custom[m] = command_menus[m].custom_count;
    build_kelm_menu();
    build_hp_menu();
    build_plotter_menu();
    build_postscript_menu();
    for (int m = MENU_FIRST; m <= MENU_LAST; ++m) command_menus[m].custom_count = 0;
    int filled = parse_command_file_line(line.c_str(), FILL_PASS);
    if (counted != filled) std::abort();
    for (int m = MENU_FIRST; m <= MENU_LAST; ++m) {
        const command_menu& menu = command_menus[m];
        if (menu.custom_count != custom[m]) std::abort();
        for (int r = menu_builtin_count(m); r < menu.item_count; ++r) {
            const command_entry& e = menu_entry(m, r);
            if (std::strlen(menu_label(m, r)) != static_cast<size_t>(COMMAND_LABEL_WIDTH)) std::abort();
            if (kind_class(e.kind) == KIND_SEND_FILE) {
                if (std::strlen(entry_file_name(e)) == 0) std::abort();
            } else if (e.count < 1 || e.count > MAX_COMMAND_BYTES) {
                std::abort();
            }
        }
    }
    return 0;
}
