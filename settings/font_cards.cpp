#include "settings/font_cards.h"

#include <cstring>
#include <new>

#include "cards_list.h"
#include "commands/emulation_mode.h"
#include "commands/program_files.h"
#include "platform/byte_order.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/program_location.h"
#include "printer/port.h"
#include "settings/resident_fonts.h"
#include "ui/error_box.h"
#include "ui/ids.h"
#include "ui/window_table.h"

static_assert(CARD_LIST_SLOT == LIST_SLOT && CARD_NAME_SLOT == LIST_SLOT);
static_assert(KELM_CARD_COUNT == 41 && HP_CARD_COUNT == 8);

font_card_state font_card_memory;

namespace {

constexpr uint8_t ESC = 0x1B;

// Window 12 shows a copy, since list windows take writable slots.
char kelm_cards[KELM_CARD_COUNT][LIST_SLOT];
char hp_cards[HP_CARD_COUNT][LIST_SLOT];

int selection_size(emulation_mode mode) { return mode == MODE_KELM ? KELM_CARD_SELECTION : HP_CARD_SELECTION; }

// The reader's position in the file; every move is checked against the
// file's length, so a count that reaches past the end is a corrupt file.
struct card_file {
    int handle;
    int64_t length;
    int64_t pos = 0;

    bool read(void* buf, int64_t count) {
        if (count > length - pos) return false;
        if (file_read(handle, buf, static_cast<size_t>(count)) != count) return false;
        pos += count;
        return true;
    }
    bool skip(int64_t count) {
        if (count > length - pos) return false;
        pos += count;
        return file_seek(handle, pos) == pos;
    }
    bool header(uint16_t& tag, uint16_t& n) {
        uint8_t b[4];
        if (!read(b, sizeof b)) return false;
        tag = read_le16(b);
        n = read_le16(b + 2);
        return true;
    }
};

bool enough_memory(uint64_t size) { return platform().free_memory() > size + CARD_MEMORY_RESERVE; }

void set_resident_window(emulation_mode mode) {
    window_def& w = window_table[W_RESIDENT_FONTS];
    bool kelm = mode == MODE_KELM;
    int n = kelm ? KELM_RESIDENT_FONTS : HP_RESIDENT_FONTS;
    const char* const* texts = kelm ? kelm_resident_fonts : hp_resident_fonts;
    w.left = 18;
    w.top = kelm ? 6 : 5;
    w.width = 44;
    w.height = kelm ? 13 : 15;
    w.visible_rows = static_cast<uint8_t>(n);
    if (w.current > n) w.current = static_cast<uint8_t>(n);
    for (int i = 0; i < n; ++i) w.items[i] = texts[i];
    w.items[n] = nullptr;
}

void set_card_list_window(emulation_mode mode) {
    window_def& w = window_table[W_FONT_CARDS];
    bool kelm = mode == MODE_KELM;
    w.left = 12;
    w.top = 6;
    w.width = 53;
    w.current = 1;
    w.first_visible = 0;
    if (kelm) {
        std::memcpy(kelm_cards, kelm_card_list, sizeof kelm_cards);
        w.height = 12;
        w.visible_rows = 10;
        w.item_count = KELM_CARD_COUNT;
        w.list_text = &kelm_cards[0][0];
    } else {
        std::memcpy(hp_cards, hp_card_list, sizeof hp_cards);
        w.height = 9;
        w.visible_rows = 7;
        w.item_count = HP_CARD_COUNT;
        w.list_text = &hp_cards[0][0];
    }
}

// The card was loaded for the menu's mode; its own kind picks the command,
// so the records are always read at their own size.
int send_card_font(int line) {
    font_card& c = font_card_memory.card;
    if (!c.names || line < 1 || line > c.count) return 1;
    int result;
    if (c.mode == MODE_KELM) {
        const uint8_t* r = c.selections.get() + (line - 1) * KELM_CARD_SELECTION;
        const uint8_t bytes[KELM_CARD_COMMAND_LEN] = {ESC,  '[',  'I',  0x08, 0x00, r[0], r[1],
                                                      r[2], r[3], r[4], 0x00, r[5], r[6], 0x00};
        result = printer_write(bytes, sizeof bytes);
    } else {
        result = printer_write(c.selections.get() + (line - 1) * HP_CARD_SELECTION, HP_CARD_SELECTION);
    }
    free_font_card();
    return result;
}

}  // namespace

void reset_font_card_state() {
    font_card_memory.card = font_card{};
    std::memset(kelm_cards, 0, sizeof kelm_cards);
    std::memset(hp_cards, 0, sizeof hp_cards);
}

void prepare_font_window(window_id window, emulation_mode mode) {
    if (window == W_RESIDENT_FONTS) set_resident_window(mode);
    else if (window == W_FONT_CARDS) set_card_list_window(mode);
}

int read_font_card(int handle, emulation_mode mode, int card, font_card& out) {
    constexpr int CORRUPT = ERR_CARDS_FILE;
    card_file f{handle, file_length(handle)};
    if (card < 0 || f.length <= 0) return CORRUPT;
    bool kelm = mode == MODE_KELM;
    const int64_t name_bytes = CARD_NAME_SLOT;
    const int64_t sel_bytes = selection_size(kelm ? MODE_KELM : MODE_HP);
    uint16_t tag = 0, n = 0;
    if (!kelm) {
        for (;;) {
            if (!f.header(tag, n)) return CORRUPT;
            if (tag == CARD_SECTION_END) break;
            if (!f.skip(n * (name_bytes + KELM_CARD_SELECTION))) return CORRUPT;
        }
    }
    for (int i = 0; i <= card; ++i) {
        if (!f.header(tag, n)) return CORRUPT;
        // In the KELM section the end word means the card is not there.
        if (kelm && tag == CARD_SECTION_END) return CORRUPT;
        if (i < card && !f.skip(n * (name_bytes + sel_bytes))) return CORRUPT;
    }
    // A card has at least one font, and all of them are in the file.
    if (n == 0 || n * (name_bytes + sel_bytes) > f.length - f.pos) return CORRUPT;

    uint64_t names_size = static_cast<uint64_t>(n) * name_bytes;
    uint64_t sel_size = static_cast<uint64_t>(n) * sel_bytes;
    if (!enough_memory(names_size)) return ERR_NO_MEMORY;
    std::unique_ptr<char[]> names(new (std::nothrow) char[names_size]);
    if (!names) return ERR_NO_MEMORY;
    if (!enough_memory(sel_size)) return ERR_NO_MEMORY;
    std::unique_ptr<uint8_t[]> selections(new (std::nothrow) uint8_t[sel_size]);
    if (!selections) return ERR_NO_MEMORY;
    if (!f.read(names.get(), static_cast<int64_t>(names_size))) return CORRUPT;
    if (!f.read(selections.get(), static_cast<int64_t>(sel_size))) return CORRUPT;
    // Every line ends inside its slot, whatever the file holds.
    for (int i = 0; i < n; ++i) names[i * CARD_NAME_SLOT + CARD_NAME_SLOT - 1] = '\0';

    out.mode = kelm ? MODE_KELM : MODE_HP;
    out.count = n;
    out.names = std::move(names);
    out.selections = std::move(selections);
    return 0;
}

int load_font_card(emulation_mode mode, int card) {
    free_font_card();
    int handle = file_open_read(find_data_file(program_files.dir, "cards.dat"));
    if (handle == NO_HANDLE) {
        report_error(ERR_CARDS_FILE);
        return 1;
    }
    font_card loaded;
    int result = read_font_card(handle, mode, card, loaded);
    file_close(handle);
    if (result == ERR_NO_MEMORY) report_error(ERR_NO_MEMORY);
    if (result != 0) {
        report_error(ERR_CARDS_FILE);
        return 1;
    }
    font_card_memory.card = std::move(loaded);
    window_def& w = window_table[W_CARD_FONTS];
    w.item_count = font_card_memory.card.count;
    w.current = 1;
    w.first_visible = 0;
    w.list_text = font_card_memory.card.names.get();
    return 0;
}

int send_font_selection(int kind, emulation_mode mode, int line) {
    if (kind == FONT_KIND_RESIDENT) return send_resident_font(mode == MODE_KELM ? MODE_KELM : MODE_HP, line);
    if (kind == FONT_KIND_CARD) return send_card_font(line);
    return 1;
}

void free_font_card() {
    font_card_memory.card = font_card{};
    window_def& w = window_table[W_CARD_FONTS];
    w.list_text = nullptr;
    w.item_count = 0;
}
