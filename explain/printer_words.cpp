#include "explain/printer_words.h"

#include <iterator>

namespace {

constexpr printer_mode_word modes[] = {
    {0x01, 11, "KELM", "ORV KELM", explain_language::kelm},
    {0x02, 5, "HP", "HP", explain_language::pcl},
    {0x03, 4, "Plotter", "Plotter", explain_language::hpgl},
    {0x08, 0, "PostScript", "PostScript", explain_language::postscript},
};

const char* const papers[] = {"Letter", "Legal", "B5 (paper)", "A4", "Executive"};
const char* const envelopes[] = {"Envelope 7 3/4", "Envelope 9",  "Envelope 10",
                                 "Envelope DL",    "Envelope C5", "Envelope B5"};

// The printer's page-size numbers; an envelope's short side is the width
// it is fed by. Other PCL numbers follow the common list.
// clang-format off
constexpr page_size_word page_sizes[] = {
    {1, "Executive", 10.5, 7.25},       {2, "Letter", 11.0, 8.5},         {3, "Legal", 14.0, 8.5},
    {6, "Ledger", 17.0, 11.0},          {12, "B5 (paper)", 10.1, 7.2},    {25, "A5", 8.27, 5.83},
    {26, "A4", 11.7, 8.3},              {27, "A3", 16.54, 11.69},         {80, "Envelope 7 3/4", 7.5, 3.875},
    {81, "Envelope 10", 9.5, 4.125},    {89, "Envelope 9", 8.875, 3.875}, {90, "Envelope DL", 8.66, 4.33},
    {91, "Envelope C5", 9.02, 6.38},    {99, "Envelope B5", 9.84, 6.93},
};
// clang-format on

struct symbol_set_word {
    unsigned value;
    const char* name;
};
constexpr symbol_set_word symbol_sets[] = {
    {4, "ISO 60: Norwegian version 1"},
    {5, "Roman Extension"},
    {6, "ISO 25: French"},
    {7, "German"},
    {9, "ISO 15: Italian"},
    {11, "ISO 14: JIS ASCII"},
    {14, "ISO 8859-1 Latin 1"},
    {19, "ISO 11: Swedish"},
    {21, "ISO 6: ASCII"},
    {36, "ISO 61: Norwegian version 2"},
    {37, "ISO 4: United Kingdom"},
    {38, "ISO 69: French"},
    {39, "ISO 21: German"},
    {51, "Spanish"},
    {75, "ISO 57: Chinese"},
    {83, "ISO 17: Spanish"},
    {85, "Intl Reference Version"},
    {115, "ISO 10: Spanish"},
    {147, "ISO 16: Portugese"},
    {179, "ISO 84: Portugese"},
    {211, "ISO 85: Spanish"},
    {277, "Roman-8"},
    {341, "PC-8"},
    {373, "PC-8 Danish/Norwegian"},
    {405, "PC-850"},
};

struct number_word {
    int number;
    const char* name;
};
// clang-format off
constexpr number_word typefaces[] = {{0, "Line Printer"}, {3, "Courier"},       {4, "Helvetica"},
                                     {5, "Times Roman"},  {6, "Letter Gothic"}, {8, "Prestige"},
                                     {4101, "CG Times"},  {4148, "Univers"}};
// clang-format on
// clang-format off
constexpr number_word weights[] = {{-7, "ultra thin"}, {-6, "extra thin"}, {-5, "thin"},      {-4, "extra light"},
                                   {-3, "light"},      {-2, "demi light"}, {-1, "semi light"}, {0, "medium"},
                                   {1, "semi bold"},   {2, "demi bold"},   {3, "bold"},        {4, "extra bold"},
                                   {5, "black"},       {6, "extra black"}, {7, "ultra black"}};
// clang-format on
// clang-format off
constexpr number_word idle_typefaces[] = {
    {0, "Courier"},       {1, "Courier-Bold"},        {2, "Courier-Oblique"},
    {3, "Courier-BoldOblique"}, {4, "Times-Roman"},   {5, "Times-Bold"},
    {6, "Times-Italic"},  {7, "Times-BoldItalic"},    {8, "Helvetica"},
    {9, "Helvetica-Bold"}, {10, "Helvetica-Oblique"}, {11, "Helvetica-BoldOblique"},
    {12, "Symbol"},       {21, "Helvetica-Narrow"},   {22, "Helvetica-Narrow-Bold"},
    {23, "Helvetica-Narrow-BoldOblique"},             {24, "Helvetica-Narrow-Oblique"}};
// clang-format on
// clang-format off
constexpr number_word idle_rotations[] = {
    {0, "0 degrees (Upright)"}, {18, "90 degrees (Landscape Left)"},
    {36, "180 degrees (Inverted)"}, {54, "270 degrees (Landscape Right)"}};
// clang-format on
// clang-format off
constexpr number_word idle_ranges[] = {{52, "'a'-'z' and 'A'-'Z' only"},
                                       {62, "'a'-'z', 'A'-'Z', and '0'-'9'"},
                                       {94, "All characters"}};
// clang-format on

template <typename T, size_t N>
const char* name_of(const T (&table)[N], int number) {
    for (const T& w : table)
        if (w.number == number) return w.name;
    return "";
}

// clang-format off
const char* const kelm_resident[] = {
    "Courier 10, Code page 437",  "Courier 12, Code page 437",      "Courier 17.1, Code page 437",
    "Boldface PS, Code page 437", "Courier 10, Code page 850",      "Courier 12, Code page 850",
    "Courier 17.1, Code page 850", "Boldface PS, Code page 850",    "Courier 10 Bold, Code page 437",
    "Courier 10 Bold, Code page 850"};
// clang-format on

}  // namespace

const printer_mode_word* mode_by_code(uint8_t code) {
    for (const printer_mode_word& m : modes)
        if (m.code == code) return &m;
    return nullptr;
}

const printer_mode_word* mode_by_io(int io_mode) {
    for (const printer_mode_word& m : modes)
        if (m.io_mode == io_mode) return &m;
    return nullptr;
}

const printer_mode_word* mode_by_language(explain_language language) {
    for (const printer_mode_word& m : modes)
        if (m.language == language) return &m;
    return nullptr;
}

const printer_mode_word* mode_by_name(std::string_view name) {
    for (const printer_mode_word& m : modes)
        if (name == m.name) return &m;
    return nullptr;
}

const char* paper_name(int number) {
    return number >= 1 && number <= static_cast<int>(std::size(papers)) ? papers[number - 1] : "";
}

const char* envelope_name(int number) {
    return number >= 1 && number <= static_cast<int>(std::size(envelopes)) ? envelopes[number - 1] : "";
}

const page_size_word* page_size_by_code(int code) {
    for (const page_size_word& p : page_sizes)
        if (p.code == code) return &p;
    return nullptr;
}

const char* pcl_source_name(int code, bool envelope) {
    switch (code) {
        case 0: return "eject the page";
        case 1: return envelope ? "Envelope Feeder" : "Tray 1";
        case 2: return "Manual Paper";
        case 3: return "Manual Envelope";
        case 4: return "Tray 2";
        case 5: return "optional tray";
        case 6: return "Envelope Feeder";
        case 7: return "automatic";
        default: return "";
    }
}

std::string symbol_set_id(unsigned value) { return std::to_string(value / 32) + static_cast<char>(value % 32 + 64); }

const char* symbol_set_name(unsigned value) {
    for (const symbol_set_word& s : symbol_sets)
        if (s.value == value) return s.name;
    return "";
}

const char* pcl_typeface_name(unsigned number) { return name_of(typefaces, static_cast<int>(number)); }
const char* pcl_weight_name(int weight) { return name_of(weights, weight); }

const char* kelm_resident_font(int choice) {
    return choice >= 1 && choice <= static_cast<int>(std::size(kelm_resident)) ? kelm_resident[choice - 1] : "";
}

const char* idle_typeface_name(int number) { return name_of(idle_typefaces, number); }
const char* idle_rotation_name(int number) { return name_of(idle_rotations, number); }
const char* idle_range_name(int number) { return name_of(idle_ranges, number); }
