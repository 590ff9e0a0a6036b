// The facts of each font family, one row each: its names, list window,
// mode, files, header reader, download and the flag "prev.dat" keeps for
// its folder. Everything that differs between the families is read here.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "commands/emulation_mode.h"
#include "fonts/font_download.h"
#include "fonts/font_entry.h"
#include "fonts/font_family.h"
#include "fonts/font_headers.h"
#include "fonts/type1_download.h"
#include "ui/ids.h"

struct family_traits {
    font_family family;
    const char* name;       // on the command line: "is a KELM font"
    const char* article;    // "a" or "an", before the name
    const char* path_name;  // in the request for its folder
    window_id list_window;  // its " Font Download " list; W_NONE: no fonts
    emulation_mode mode;    // the mode that downloads it, with its menu's commands
    const char* pattern;    // the files its folder is searched for
    // 0 for a font of the family, which it takes into the entry and line.
    int (*read_header)(int handle, font_entry& entry, font_line& line);
    // Sends the fonts chosen in its list; the menu is its mode's. 110 when
    // none was chosen (after error 110).
    int (*download)(window_id menu);
    uint16_t highest_id;   // IDs 1 to this are given; 0: fonts are marked
    int typeface_columns;  // the typeface in a list line, from TYPEFACE_COLUMN
    int path_row_offset;   // rows its window puts the folder request lower
    // Its bit of "prev.dat" header byte 5, set while its folder is known;
    // 0 when the file keeps nothing of its folder.
    uint8_t known_flag;
};

// In the order the command line names them and tries a file's header.
// clang-format off
inline constexpr family_traits family_table[] = {
    {FAMILY_KELM, "KELM", "a", "ORV KELM", W_KELM_DOWNLOAD, MODE_KELM, "*.dlf",
     read_kelm_header, download_fonts, 99, 24, 0, 0x10},
    {FAMILY_PCL, "HP PCL", "an", "HP PCL", W_PCL_DOWNLOAD, MODE_HP, "*.*",
     read_pcl_header, download_fonts, 32767, 16, 1, 0x80},
    {FAMILY_TYPE1, "Type 1", "a", "Adobe Type 1 PostScript", W_TYPE1_DOWNLOAD, MODE_POSTSCRIPT, "*.*",
     read_type1_name, [](window_id) { return download_type1_fonts(); }, 0, 0, 0, 0x40},
    {FAMILY_NONE, "", "", " ", W_NONE, MODE_NONE, nullptr,
     nullptr, nullptr, 0, 0, 0, 0x20},
};
// clang-format on

constexpr size_t FONT_FAMILIES = std::size(family_table);

// Each value once, from 0 up: a family's value is its place in a
// family_array.
constexpr bool family_values_are_places() {
    bool seen[FONT_FAMILIES] = {};
    for (const family_traits& t : family_table) {
        const size_t at = static_cast<size_t>(t.family);
        if (at >= FONT_FAMILIES || seen[at]) return false;
        seen[at] = true;
    }
    return true;
}
static_assert(family_values_are_places(), "family values must be 0 to FONT_FAMILIES - 1, each once");

// The row of a family; a value that names none (a damaged record's byte)
// has the none family's.
constexpr const family_traits& family_row(font_family family) {
    const family_traits* none = nullptr;
    for (const family_traits& t : family_table) {
        if (t.family == family) return t;
        if (t.family == FAMILY_NONE) none = &t;
    }
    return *none;
}
static_assert(family_row(FAMILY_NONE).family == FAMILY_NONE, "the table needs the none family's row");

// One item for each family, reached by the family.
template <class T>
struct family_array {
    std::array<T, FONT_FAMILIES> items{};
    T& operator[](font_family f) { return items[static_cast<size_t>(f)]; }
    const T& operator[](font_family f) const { return items[static_cast<size_t>(f)]; }
    auto begin() { return items.begin(); }
    auto end() { return items.end(); }
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }
    bool operator==(const family_array&) const = default;
};

// The family a mode's font list downloads; the none family for a mode
// without fonts.
constexpr font_family family_of_mode(emulation_mode mode) {
    for (const family_traits& t : family_table)
        if (t.mode == mode && t.list_window != W_NONE) return t.family;
    return FAMILY_NONE;
}

// True for a family whose fonts are given IDs (and recorded in the
// downloaded-font table); the others are marked.
constexpr bool gives_ids(font_family family) { return family_row(family).highest_id != 0; }

// The family a downloaded font's record stands for: its own when it gives
// IDs; any other byte is taken as HP PCL, as download_fonts takes every
// menu but KELM's.
constexpr font_family record_family(font_family family) { return gives_ids(family) ? family : FAMILY_PCL; }

// The command menu whose commands download the family: its mode's.
inline window_id download_menu(font_family family) { return menu_of(family_row(family).mode); }

// Sends the fonts chosen in the family's list. 0 for a family without a
// download.
inline int download_family(font_family family) {
    const family_traits& t = family_row(family);
    return t.download ? t.download(download_menu(family)) : 0;
}
