#include "explain/hpgl_instructions.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

constexpr size_t PARAM_CAPTURE = 48;
constexpr double PRINTER_DPI = 300;
constexpr uint8_t ESC = 0x1B;

struct instruction_word {
    const char* mnemonic;
    const char* name;
    bool drawing;
};
constexpr instruction_word instructions[] = {
    {"IN", "Initialize", false},        {"DF", "Default values", false},
    {"PG", "Form Feed", false},         {"IP", "Scaling points P1 and P2", false},
    {"IR", "Relative scaling points", false}, {"SC", "Scale", false},
    {"IW", "Input window", false},      {"RO", "Rotate the coordinate system", false},
    {"PS", "Plot size", false},         {"BP", "Begin plot", false},
    {"SP", "Select pen", false},        {"PT", "Pen thickness", false},
    {"PW", "Pen width", false},         {"WU", "Pen width unit", false},
    {"LT", "Line type", false},         {"LA", "Line attributes", false},
    {"FT", "Fill type", false},         {"PC", "Pen color", false},
    {"NP", "Number of pens", false},    {"CR", "Color range", false},
    {"TR", "Transparency mode", false}, {"MC", "Merge control", false},
    {"SM", "Symbol mode", false},       {"LB", "Label", false},
    {"DT", "Label terminator", false},  {"DI", "Label direction", false},
    {"DR", "Relative label direction", false}, {"SI", "Character size", false},
    {"SR", "Relative character size", false},  {"SL", "Character slant", false},
    {"CS", "Standard character set", false},   {"CA", "Alternate character set", false},
    {"SS", "Select the standard set", false},  {"SA", "Select the alternate set", false},
    {"LO", "Label origin", false},      {"CP", "Character plot", false},
    {"ES", "Extra space", false},       {"TD", "Transparent data", false},
    {"SD", "Standard font", false},     {"AD", "Alternate font", false},
    {"VS", "Pen speed", false},         {"CT", "Chord tolerance", false},
    {"UL", "User line type", false},    {"TL", "Tick length", false},
    {"XT", "X tick", false},            {"YT", "Y tick", false},
    {"CO", "Comment", false},           {"QL", "Quality level", false},
    {"AC", "Anchor corner", false},     {"FR", "Frame advance", false},
    {"OP", "Output P1 and P2", false},  {"OI", "Output identification", false},
    {"OS", "Output status", false},     {"OE", "Output error", false},
    {"OH", "Output hard-clip limits", false}, {"OW", "Output window", false},
    {"PU", "Pen up", true},             {"PD", "Pen down", true},
    {"PA", "Plot absolute", true},      {"PR", "Plot relative", true},
    {"PE", "Polyline encoded", true},   {"AA", "Arc absolute", true},
    {"AR", "Arc relative", true},       {"AT", "Arc through three points", true},
    {"RT", "Relative arc through three points", true}, {"CI", "Circle", true},
    {"EA", "Edge rectangle absolute", true},   {"ER", "Edge rectangle relative", true},
    {"RA", "Fill rectangle absolute", true},   {"RR", "Fill rectangle relative", true},
    {"EW", "Edge wedge", true},         {"WG", "Fill wedge", true},
    {"EP", "Edge polygon", true},       {"FP", "Fill polygon", true},
    {"PM", "Polygon mode", true},       {"BZ", "Bezier absolute", true},
    {"BR", "Bezier relative", true},
};

const instruction_word* find_instruction(const char* mnemonic) {
    for (const instruction_word& w : instructions)
        if (std::strcmp(w.mnemonic, mnemonic) == 0) return &w;
    return nullptr;
}

bool is_letter(uint8_t b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }
bool is_separator(uint8_t b) { return b == ' ' || b == '\t' || b == '\r' || b == '\n' || b == ';' || b == ','; }
std::string trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n,");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r\n,");
    return s.substr(a, b - a + 1);
}

}  // namespace

bool looks_like_hpgl(const uint8_t* p, size_t n, bool at_end, bool& need_more) {
    // A mnemonic in capitals, then ";" or a number, blanks allowed before it.
    need_more = false;
    size_t i = 0;
    for (; i < 2; ++i) {
        if (i == n) {
            need_more = !at_end;
            return false;
        }
        if (p[i] < 'A' || p[i] > 'Z') return false;
    }
    const char m[3] = {static_cast<char>(p[0]), static_cast<char>(p[1]), 0};
    if (!find_instruction(m)) return false;
    while (i < n && p[i] == ' ') ++i;
    if (i == n) {
        need_more = !at_end && i < 8;
        return false;
    }
    return p[i] == ';' || (p[i] >= '0' && p[i] <= '9') || p[i] == '-' || p[i] == '+' || p[i] == '.';
}

void hpgl_reader::hold(explain_record&& r) {
    if (holding_ && is_what(held_, "drawing") && is_what(r, "drawing") && held_.offset + held_.length == r.offset) {
        held_.length += r.length;
        ++held_.tally.items;
        return;
    }
    release();
    held_ = std::move(r);
    held_.tally.items = 1;
    holding_ = true;
}

void hpgl_reader::release() {
    if (!holding_) return;
    if (is_what(held_, "drawing") && held_.tally.items > 1) {
        const auto count = static_cast<long long>(held_.tally.items);
        held_.fields.clear();
        held_.add("instructions", count);
        held_.description = "Drawing: " + std::to_string(count) + " instructions (pen moves and shapes)";
    }
    out_.put(std::move(held_));
    holding_ = false;
}

void hpgl_reader::open_data(uint64_t at, uint8_t byte) {
    if (!in_data_) {
        release();
        data_ = explain_record{};
        data_.offset = at;
        if (in_gap_) data_ = std::move(gap_);
        in_gap_ = false;
        data_.language = explain_language::hpgl;
        data_.what = "data";
        in_data_ = true;
    }
    data_.take_first(&byte, 1);
    ++data_.length;
}

void hpgl_reader::close_data() {
    if (!in_data_) return;
    data_.description = run_text(false, data_.length);
    out_.put(std::move(data_));
    in_data_ = false;
}

void hpgl_reader::start(uint64_t at, uint8_t letter) {
    close_data();
    cur_ = explain_record{};
    cur_.offset = at;
    if (in_gap_) cur_ = std::move(gap_);
    in_gap_ = false;
    cur_.language = explain_language::hpgl;
    mnemonic_[0] = static_cast<char>(std::toupper(letter));
    params_.clear();
}

void hpgl_reader::finish_instruction() {
    const instruction_word* w = find_instruction(mnemonic_);
    const std::string params = trimmed(params_);
    cur_.what = w ? (w->drawing ? "drawing" : "hpgl_instruction") : "hpgl_instruction";
    std::string text = w ? w->name : std::string("HP-GL instruction ") + mnemonic_;
    if (std::strcmp(mnemonic_, "PT") == 0) {
        cur_.what = "pen_thickness";
        text = params.empty() ? "Pen thickness: the default" : "Pen thickness " + params + " mm";
        if (!params.empty()) {
            // The printer draws in whole dots of 1/300 inch.
            const double mm = std::atof(params.c_str());
            const long long dots = rounded(mm * PRINTER_DPI / 25.4);
            const long long shown = dots < 1 ? 1 : dots;
            text += " (" + std::to_string(shown) + (shown == 1 ? " dot)" : " dots)");
            cur_.add("millimetres", mm, 3);
            cur_.add("dots", static_cast<long long>(shown));
        }
    } else if (std::strcmp(mnemonic_, "IN") == 0) {
        cur_.what = "initialize";
    } else if (std::strcmp(mnemonic_, "PG") == 0) {
        cur_.what = "form_feed";
    } else if (std::strcmp(mnemonic_, "LB") == 0) {
        text += " \"" + shown_text(params_) + "\"";
    } else if (!params.empty()) {
        text += " " + params;
    }
    cur_.add("mnemonic", mnemonic_);
    cur_.description = std::move(text);
    step_ = step::between;
    hold(std::move(cur_));
}

size_t hpgl_reader::read(const uint8_t* p, size_t n, uint64_t at, bool escape_plain) {
    size_t i = 0;
    for (; i < n; ++i) {
        const uint8_t b = p[i];
        if (b == ESC && !(i == 0 && escape_plain)) break;
        const uint64_t here = at + i;
        switch (step_) {
            case step::between:
                if (is_letter(b)) {
                    start(here, b);
                    cur_.take_first(&b, 1);
                    ++cur_.length;
                    step_ = step::second_letter;
                } else if (is_separator(b) && !in_data_) {
                    if (holding_) {
                        ++held_.length;
                    } else {
                        if (!in_gap_) {
                            gap_ = explain_record{};
                            gap_.offset = here;
                            in_gap_ = true;
                        }
                        gap_.take_first(&b, 1);
                        ++gap_.length;
                    }
                } else {
                    open_data(here, b);
                }
                break;
            case step::second_letter:
                if (is_letter(b)) {
                    mnemonic_[1] = static_cast<char>(std::toupper(b));
                    cur_.take_first(&b, 1);
                    ++cur_.length;
                    step_ = std::strcmp(mnemonic_, "LB") == 0   ? step::label
                            : std::strcmp(mnemonic_, "DT") == 0 ? step::terminator_char
                                                                : step::parameters;
                } else {
                    // A lone letter is no instruction.
                    cur_.what = "data";
                    cur_.description = run_text(false, cur_.length);
                    release();
                    out_.put(std::move(cur_));
                    step_ = step::between;
                    --i;  // read this byte again between instructions
                }
                break;
            case step::parameters:
                if (b == ';') {
                    cur_.take_first(&b, 1);
                    ++cur_.length;
                    finish_instruction();
                } else if (is_letter(b) || (b < 0x20 && !is_separator(b)) || b >= 0x7F) {
                    finish_instruction();
                    --i;  // the next instruction, or data
                } else {
                    cur_.take_first(&b, 1);
                    ++cur_.length;
                    if (params_.size() < PARAM_CAPTURE) params_ += static_cast<char>(b);
                }
                break;
            case step::label:
                cur_.take_first(&b, 1);
                ++cur_.length;
                if (b == state_.label_end) {
                    step_ = step::parameters;  // a ";" may follow
                    finish_instruction();
                } else if (params_.size() < PARAM_CAPTURE) {
                    params_ += static_cast<char>(b);
                }
                break;
            case step::terminator_char:
                cur_.take_first(&b, 1);
                ++cur_.length;
                if (b != ';') {
                    state_.label_end = b;
                    params_ = b < 0x20 ? "0x" + std::to_string(b) : std::string(1, static_cast<char>(b));
                }
                step_ = step::parameters;
                if (b == ';') finish_instruction();
                break;
        }
    }
    return i;
}

void hpgl_reader::flush(bool at_end) {
    if (step_ == step::second_letter) {
        cur_.what = "data";
        cur_.truncated = at_end;
        cur_.description = run_text(false, cur_.length);
        release();
        out_.put(std::move(cur_));
        step_ = step::between;
    } else if (step_ == step::label) {
        cur_.truncated = at_end;
        finish_instruction();
        if (at_end) held_.truncated = true;
    } else if (step_ == step::parameters || step_ == step::terminator_char) {
        finish_instruction();
    }
    close_data();
    release();
    if (in_gap_) {
        gap_.language = explain_language::hpgl;
        gap_.what = "text";
        gap_.description = run_text(true, gap_.length);
        out_.put(std::move(gap_));
        in_gap_ = false;
    }
}
