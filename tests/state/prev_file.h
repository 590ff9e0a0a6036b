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
    int mode_word = -1;     // -1: the mode of flags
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
        f.family = static_cast<font_family>(family);  // the byte as documented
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
        for (size_t i = 0; i < value_count; ++i)
            s += word(values.empty() ? current_value(static_cast<int>(i)) : values[i]);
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

// What a reader that knows only the documented layout of "prev.dat" takes:
// the header, the port, the 26 values and the font block.
struct documented_prev {
    bool valid = false;
    int port = 0;
    std::string name;
    int mode = 0;
    std::vector<uint16_t> values;
    std::vector<std::string> lines;    // 48 characters each
    std::vector<uint16_t> record_ids;  // the ID in each font's record
    size_t end = 0;                    // where the documented blocks end
};

inline documented_prev read_documented(const std::string& s) {
    documented_prev d;
    auto word = [&](size_t at) {
        return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8);
    };
    if (s.size() < 6 || static_cast<uint8_t>(s[0] + s[1]) != 0 || s.compare(2, 2, "NR") != 0) return d;
    d.port = static_cast<uint8_t>(s[4]);
    d.mode = s[5] & 0x0F;
    size_t at = 6;
    if (d.port == 11 || d.port == 12) {
        d.name = s.substr(at, 119).c_str();
        at += 120;
    }
    at += 3 * 60;
    if (s.size() < at + 52) return d;
    for (int i = 0; i < 26; ++i) d.values.push_back(word(at + 2 * static_cast<size_t>(i)));
    at += 52;
    d.valid = true;
    if ((d.mode == 1 || d.mode == 2) && s.size() >= at + 4 && word(at) == d.mode) {
        const size_t n = word(at + 2) > 1336 ? 1336 : word(at + 2);
        at += 4;
        for (size_t i = 0; i < n; ++i) d.lines.push_back(s.substr(at + i * 49, 48));
        at += n * 49;
        for (size_t i = 0; i < n; ++i) d.record_ids.push_back(word(at + i * 25 + 2));
        at += n * 25;
    }
    d.end = at;
    return d;
}
