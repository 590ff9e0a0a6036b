// The "cards.dat" reader over any bytes: the first two bytes choose the mode
// and the card, the rest is the file. The reader must stay inside the file
// and its buffers, and a loaded card must have terminated lines and every
// selection record in place.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include "app/mode_switch.h"
#include "fuzz/fuzz_platform.h"
#include "fuzz/memory_file.h"
#include "settings/font_cards.h"
#include "ui/ids.h"

namespace {

fuzz_platform io;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    set_platform(&io);
    static const int fd = memfd_create("cards", 0);
    if (!load_memory_file(fd, data + 2, size - 2)) return 0;
    emulation_mode mode = (data[0] & 1) ? MODE_HP : MODE_KELM;
    int card = data[1] % 48;

    font_card c;
    int r = read_font_card(fd, mode, card, c);
    if (r == 0) {
        if (c.count == 0 || c.mode != mode || !c.names || !c.selections) std::abort();
        for (int i = 0; i < c.count; ++i)
            if (strnlen(&c.names[i * CARD_NAME_SLOT], CARD_NAME_SLOT) >= CARD_NAME_SLOT) std::abort();
        size_t sel = mode == MODE_KELM ? KELM_CARD_SELECTION : HP_CARD_SELECTION;
        // Touch the last selection byte so the sanitizer checks its place.
        volatile uint8_t last = c.selections[c.count * sel - 1];
        (void)last;
        if (static_cast<size_t>(c.count) * (CARD_NAME_SLOT + sel) + 4 > size - 2) std::abort();
    } else if (r != ERR_CARDS_FILE && r != ERR_NO_MEMORY) {
        std::abort();
    }
    return 0;
}
