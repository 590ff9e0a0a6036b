// "prev.dat" written by hand, byte by byte, for the state file tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "fonts/downloaded_fonts.h"
#include "app/startup.h"
#include "state/form_values.h"
#include "state/state_file.h"
#include "ui/window_table.h"

struct prev_file {
    uint8_t format = 3;
    int check = -1;  // -1: the two's complement of format
    std::string tag = "NR";
    uint8_t port = 12;
    uint8_t flags = 0x01;  // mode KELM, no path known
    std::string name = "out.prn";
    std::string paths[3] = {std::string(60, '\0'), std::string(60, '\0'), std::string(60, '\0')};
    std::vector<uint16_t> values;  // empty: the forms' current values
    size_t value_count = 26;       // fewer cuts the file inside the values
    bool font_block = false;
    int mode_word = -1;  // -1: the mode of flags
    int stored_count = -1;  // -1: the number of lines
    std::vector<std::string> lines;
    std::vector<downloaded_font> records;
    size_t cut = 0;  // 0: whole; else the file ends after this many bytes

    static std::string word(uint16_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
    static std::string path_field(const std::string& text) {
        std::string s = text;
        s.resize(60, '\0');
        return s;
    }
    static uint16_t current_value(int i) {
        form_value_place at = form_value_field(i);
        return form_table[at.form].fields[at.field].value;
    }
    void add_font(uint16_t id, uint8_t family = 0) {
        downloaded_font f;
        f.family = family;
        f.id = id;
        f.font_number = static_cast<uint16_t>(id + 100);
        f.size_value = 7200;
        f.spacing = 1;
        f.code_page = 437;
        records.push_back(f);
        std::string line = "  " + std::to_string(id) + " Font " + std::to_string(id);
        line.resize(48, ' ');
        line.resize(49, '\0');
        lines.push_back(line);
        font_block = true;
    }

    std::string bytes() const {
        std::string s;
        s += static_cast<char>(format);
        s += static_cast<char>(check >= 0 ? check : (256 - format) & 0xFF);
        s += tag;
        s += static_cast<char>(port);
        s += static_cast<char>(flags);
        if (tag == "NR" && (port == 11 || port == 12)) {
            std::string n = name;
            n.resize(120, '\0');
            s += n;
        }
        for (const std::string& p : paths) s += p;
        for (size_t i = 0; i < value_count; ++i) s += word(values.empty() ? current_value(static_cast<int>(i)) : values[i]);
        if (font_block) {
            s += word(static_cast<uint16_t>(mode_word >= 0 ? mode_word : flags & 0x0F));
            s += word(static_cast<uint16_t>(stored_count >= 0 ? stored_count : static_cast<int>(lines.size())));
            for (const std::string& l : lines) s += l;
            for (const downloaded_font& f : records) {
                uint8_t b[DOWNLOADED_FONT_BYTES];
                encode_downloaded_font(f, b);
                s.append(reinterpret_cast<const char*>(b), sizeof b);
            }
        }
        if (cut) s.resize(cut);
        return s;
    }
};

// "prev.dat" of a printer in `mode` (flag bits as the file keeps them) whose
// port is the output file "out.prn", with the forms' initial values.
inline std::string prev_in_mode(int mode) {
    reset_all_state();
    prev_file p;
    p.flags = static_cast<uint8_t>(mode | 0x10 | 0x40 | 0x80);
    return p.bytes();
}
