// One font file of a font list: the header facts taken from it and the
// line its list window shows.
#pragma once
#include <cstdint>
#include <string>

constexpr int FONT_LINE_LEN = 72;
// Where the typeface of a KELM or PCL line starts, behind its ID column.
constexpr int TYPEFACE_COLUMN = 7;

// The header facts are what a download and a font selection need later.
struct font_entry {
    // KELM and PCL: the download ID, 0 = none. Type 1: 1 = marked. While a
    // list is built, 1 marks a file that is dropped.
    uint16_t id = 0;
    uint16_t font_number = 0;  // KELM: the font's own number
    uint16_t code_page = 0;    // KELM: code page; PCL: symbol-set word
    uint32_t size_value = 0;   // KELM: pitch value or point size x 100
    uint8_t spacing = 0;       // KELM: type flags; PCL: 0 fixed, else proportional
    uint8_t orientation = 0;   // PCL: 0 portrait
    float pitch = 0;           // PCL: characters per inch
    float point_size = 0;      // PCL
    uint8_t style = 0;         // PCL: low byte of the style word
    int8_t weight = 0;         // PCL: stroke weight
    uint8_t typeface = 0;      // PCL: low byte of the typeface number
    std::string file_name;     // the whole name the directory search gave
};

// The text a list window shows for an entry (72 characters and a NUL).
struct font_line {
    char text[FONT_LINE_LEN + 1];
};
