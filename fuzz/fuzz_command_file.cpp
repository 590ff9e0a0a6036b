// Any command file, read whole as a start-up reads it: counting pass, the
// menus, filling pass. The reader must stay inside its buffers, and the
// filling pass must store exactly the rows the counting pass counted, each
// with a full label and a valid payload.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "commands/command_file.h"
#include "commands/command_menus.h"
#include "fuzz/fuzz_platform.h"
#include "fuzz/memory_file.h"

namespace {

fuzz_platform io;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    set_platform(&io);
    static const int fd = memfd_create("default.cds", 0);
    if (!load_memory_file(fd, data, size)) return 0;
    const std::string path = memory_file_path(fd);

    // What a counting pass alone counts, then the start-up's two passes.
    reset_command_menus();
    read_command_file(path.c_str(), COUNT_PASS);
    uint16_t counted[W_PS_MENU + 1];
    for (window_id m : {W_KELM_MENU, W_HP_MENU, W_PLOTTER_MENU, W_PS_MENU}) counted[m] = command_menus[m].custom_count;
    reset_command_menus();
    build_command_menus(path.c_str());
    for (window_id m : {W_KELM_MENU, W_HP_MENU, W_PLOTTER_MENU, W_PS_MENU}) {
        const command_menu& menu = command_menus[m];
        if (menu.custom_count != counted[m]) std::abort();
        if (menu.item_count != menu_builtin_count(m) + menu.custom_count) std::abort();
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
