// The fonts downloaded to the printer during this run or confirmed from the
// last one: one table, sorted by ID, shown by windows 30 and 31.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fonts/font_family.h"
#include "ui/window_table.h"

// One downloaded font: its ID and the header facts of its list entry.
struct downloaded_font {
    font_family family = FAMILY_KELM;  // the list it came from: KELM or HP PCL
    uint8_t marked = 0;                // marked for deletion in window 31
    uint16_t id = 0;
    uint16_t font_number = 0;
    uint16_t code_page = 0;
    uint32_t size_value = 0;
    uint8_t spacing = 0;
    uint8_t orientation = 0;
    float pitch = 0;
    float point_size = 0;
    uint8_t style = 0;
    int8_t weight = 0;
    uint8_t typeface = 0;
};

// The record as the state file holds it: 25 bytes, little-endian.
constexpr size_t DOWNLOADED_FONT_BYTES = 25;
void encode_downloaded_font(const downloaded_font& font, uint8_t* out);
void decode_downloaded_font(const uint8_t* in, downloaded_font& font);

// The line windows 30 and 31 show for a font: 48 characters and a NUL.
struct downloaded_line {
    char text[LIST_SLOT];
};
static_assert(sizeof(downloaded_line) == LIST_SLOT);
constexpr int DOWNLOADED_LINE_LEN = LIST_SLOT - 1;
constexpr int MARK_COLUMN_LEFT = 0;
constexpr int MARK_COLUMN_RIGHT = 47;

// The table grows by this many slots at a time.
constexpr int DOWNLOADED_GROWTH = 20;
// Working memory a slot counts for in the growth rule, and the reserve.
constexpr uint64_t DOWNLOADED_SLOT_MEMORY = 76;
constexpr uint64_t DOWNLOADED_RESERVE = 5120;

// A Type 1 font sent as a permanent font. Type 1 fonts have no ID and are
// not in the table of windows 30 and 31.
struct type1_download {
    std::string name;
    std::string file;
    bool operator==(const type1_download&) const = default;
};

struct downloaded_fonts_table {
    uint16_t capacity = 0;
    uint16_t count = 0;
    std::unique_ptr<downloaded_font[]> records;
    std::unique_ptr<downloaded_line[]> lines;
    // The font file of each entry, so that the fonts can be sent again;
    // empty when it is not known. Kept beside the records, count long.
    std::vector<std::string> files;
    std::vector<type1_download> type1;
};

extern downloaded_fonts_table downloaded_fonts;

void reset_downloaded_fonts();

// Inserts the font in ID order, or replaces the one with the same ID.
// 0, or 1 when the table is full and cannot grow.
int add_downloaded_font(const downloaded_font& font, const char* line, const std::string& file = {});
// The font file of entry `index`, or "" when it is not known.
const std::string& downloaded_font_file(int index);
// Gives the entries loaded with the table their files (count long at most).
void set_downloaded_font_files(std::vector<std::string> files);
// Remembers a Type 1 font that was sent. The printer holds a font once by
// its name: the same name from another file replaces the first.
void remember_type1_download(const std::string& name, const std::string& file);
// Forgets a Type 1 font remembered with this name and file.
void forget_type1_download(const std::string& name, const std::string& file);
// Room for capacity + 20 fonts, if the free memory allows it. 0 or 1.
int grow_downloaded_fonts();
// Replaces the table's arrays by fresh zero-filled ones for `capacity`
// fonts (count 0). False when they cannot be had; the table is then empty.
bool allocate_downloaded_fonts(int capacity);

// Gives windows 30 and 31 the table's count and lines.
void show_downloaded_in_windows();

// Space in window 31: marks or unmarks the font under the cursor.
void toggle_delete_mark();
// Writes an entry's mark into its record and its two mark columns.
void set_delete_mark(int index, bool marked);
// Forgets the font with `id`, or every font (the Type 1 ones too) for id 0.
void forget_downloaded_font(int id);
// Nonzero when a downloaded font has this ID.
int downloaded_font_id_in_use(int id);
