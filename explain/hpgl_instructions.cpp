#include "explain/hpgl_instructions.h"

#include <cctype>
#include <cmath>
#include <cstdio>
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
// clang-format off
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
    {"EC", "Enable cutter", false},     {"OP", "Output P1 and P2", false},
    {"OI", "Output identification", false},    {"OS", "Output status", false},
    {"OE", "Output error", false},      {"OH", "Output hard-clip limits", false},
    {"OW", "Output window", false},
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

// The device-control sequences of plotters, ESC . and a character.
struct device_control_word {
    char letter;
    const char* name;
};
constexpr device_control_word device_controls[] = {
    {'(', "Plotter on"},             {'Y', "Plotter on"},
    {')', "Plotter off"},            {'Z', "Plotter off"},
    {'@', "Plotter configuration"},  {'A', "Output identification"},
    {'B', "Output buffer space"},    {'E', "Output extended error"},
    {'H', "Handshake mode 1"},       {'I', "Handshake mode 2"},
    {'J', "Abort device control"},   {'K', "Abort graphics"},
    {'L', "Output buffer size"},     {'M', "Output mode"},
    {'N', "Extended output and handshake mode"}, {'O', "Output extended status"},
    {'R', "Reset handshake"},        {'S', "Output configuration"},
    {'T', "Buffer sizes"},
};
// clang-format on

const instruction_word* find_instruction(const char* mnemonic) {
    for (const instruction_word& w : instructions)
        if (w.mnemonic[0] == mnemonic[0] && w.mnemonic[1] == mnemonic[1]) return &w;
    return nullptr;
}

bool is_letter(uint8_t b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }
bool is_separator(uint8_t b) { return b == ' ' || b == '\t' || b == '\r' || b == '\n' || b == ';' || b == ','; }
// Ends the parameters of an instruction (not taken): the next mnemonic, or a byte no parameter holds.
bool ends_parameters(uint8_t b) { return is_letter(b) || (b < 0x20 && !is_separator(b)) || b >= 0x7F; }

std::string trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r\n,");
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t\r\n,");
    return s.substr(a, b - a + 1);
}

// "0.3" mm as the printer draws it: whole dots of 1/300 inch, at least one.
std::string pen_thickness(const std::string& params, explain_record& r) {
    if (params.empty()) return "Pen thickness: the default";
    const double mm = std::atof(params.c_str());
    const long long dots = rounded(mm * PRINTER_DPI / 25.4);
    const long long shown = dots < 1 ? 1 : dots;
    r.add("millimetres", mm, 3);
    r.add("dots", shown);
    return "Pen thickness " + params + " mm (" + std::to_string(shown) + (shown == 1 ? " dot)" : " dots)");
}

std::string terminator_text(uint8_t b) {
    if (b >= 0x20 && b != 0x7F) return shown_text(&b, 1);
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02x", b);
    return hex;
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

command_match parse_device_control(const uint8_t* p, size_t n, bool at_end, stream_state& s) {
    if (n < 3) return at_end || (n == 2 && p[1] != '.') ? command_match{} : need_more();
    const device_control_word* word = nullptr;
    for (const device_control_word& w : device_controls)
        if (w.letter == p[2]) word = &w;
    if (p[1] != '.' || !word) return {};
    // Parameters up to the ":" that ends them; without one it ends before the first other byte.
    size_t i = 3;
    while (i < n && i < COMMAND_VIEW && (std::isdigit(p[i]) || p[i] == ';' || p[i] == ',' || p[i] == ' ')) ++i;
    if (i == n && !at_end && n < COMMAND_VIEW) return need_more();
    if (i < n && p[i] == ':') ++i;
    command_match m = matched(i, explain_language::hpgl, record_kind::device_control, i);
    m.rec.description = std::string("Plotter device control: ") + word->name;
    if (s.context == explain_language::unknown) s.context = explain_language::hpgl;
    return m;
}

void hpgl_reader::hold(explain_record&& r) {
    if (holding_ && held_.is(record_kind::drawing) && r.is(record_kind::drawing) &&
        held_.offset + held_.length == r.offset) {
        held_.length += r.length;
        held_.sequence_cut = true;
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
    if (held_.is(record_kind::drawing) && held_.tally.items > 1) {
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
        data_.kind = record_kind::data;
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
    mnemonic_[1] = 0;
    params_.clear();
    quoted_ = false;
    encoded_bytes_ = 0;
}

// A byte of the instruction being read.
void hpgl_reader::take(uint8_t b) {
    cur_.take_first(&b, 1);
    if (cur_.sequence_count < SEQUENCE_BYTES) cur_.sequence[cur_.sequence_count++] = b;
    else cur_.sequence_cut = true;
    ++cur_.length;
}

void hpgl_reader::finish_instruction() {
    const instruction_word* w = find_instruction(mnemonic_);
    const std::string params = trimmed(params_);
    cur_.kind = w && w->drawing ? record_kind::drawing : record_kind::hpgl_instruction;
    std::string text = w ? w->name : std::string("HP-GL instruction ") + mnemonic_;
    const std::string_view m(mnemonic_, 2);
    if (m == "PT") {
        cur_.kind = record_kind::pen_thickness;
        text = pen_thickness(params, cur_);
    } else if (m == "IN") {
        cur_.kind = record_kind::initialize;
    } else if (m == "PG") {
        cur_.kind = record_kind::form_feed;
    } else if (m == "LB") {
        text += " \"" + shown_text(params_) + "\"";
    } else if (m == "DT" && !params_.empty()) {
        text += " " + terminator_text(static_cast<uint8_t>(params_[0]));
    } else if (m == "PE") {
        text += " (" + byte_count(encoded_bytes_) + " of encoded coordinates)";
    } else if (!params.empty()) {
        text += " " + shown_text(params);
    }
    cur_.add("mnemonic", mnemonic_);
    cur_.description = std::move(text);
    step_ = step::between;
    hold(std::move(cur_));
}

void hpgl_reader::lone_letter() {
    // A lone letter is no instruction.
    cur_.kind = record_kind::data;
    cur_.description = run_text(false, cur_.length);
    cur_.sequence_count = 0;
    release();
    out_.put(std::move(cur_));
    step_ = step::between;
}

bool hpgl_reader::between(uint8_t b, uint64_t at) {
    if (is_letter(b)) {
        start(at, b);
        take(b);
        step_ = step::second_letter;
    } else if (is_separator(b) && !in_data_ && holding_) {
        ++held_.length;
    } else if (is_separator(b) && !in_data_) {
        if (!in_gap_) {
            gap_ = explain_record{};
            gap_.offset = at;
            in_gap_ = true;
        }
        gap_.take_first(&b, 1);
        ++gap_.length;
    } else {
        open_data(at, b);
    }
    return true;
}

bool hpgl_reader::second_letter(uint8_t b) {
    if (!is_letter(b)) {
        lone_letter();
        return false;
    }
    mnemonic_[1] = static_cast<char>(std::toupper(b));
    take(b);
    const std::string_view m(mnemonic_, 2);
    step_ = m == "LB" ? step::label : m == "DT" ? step::terminator_char : m == "PE" ? step::encoded : step::parameters;
    return true;
}

bool hpgl_reader::parameter(uint8_t b) {
    if (b == '"') quoted_ = !quoted_;
    if (b == ';' && !quoted_) {
        take(b);
        finish_instruction();
        return true;
    }
    if (!quoted_ && ends_parameters(b)) {
        finish_instruction();
        return false;  // the next instruction, or data
    }
    take(b);
    if (params_.size() < PARAM_CAPTURE) params_ += static_cast<char>(b);
    return true;
}

// PE's data is letters and signs up to its ";": none of it is a mnemonic.
bool hpgl_reader::encoded(uint8_t b) {
    take(b);
    if (b == ';') finish_instruction();
    else ++encoded_bytes_;
    return true;
}

bool hpgl_reader::label(uint8_t b) {
    take(b);
    if (b == state_.label_end) {
        step_ = step::parameters;  // a ";" may follow
        finish_instruction();
    } else if (params_.size() < PARAM_CAPTURE) {
        params_ += static_cast<char>(b);
    }
    return true;
}

bool hpgl_reader::terminator_char(uint8_t b) {
    take(b);
    step_ = step::parameters;
    if (b == ';') {
        finish_instruction();
        return true;
    }
    state_.label_end = b;
    params_.assign(1, static_cast<char>(b));
    return true;
}

size_t hpgl_reader::read(const uint8_t* p, size_t n, uint64_t at, bool escape_plain) {
    size_t i = 0;
    while (i < n) {
        const uint8_t b = p[i];
        if (b == ESC && !(i == 0 && escape_plain)) break;
        bool taken = true;
        switch (step_) {
            case step::between: taken = between(b, at + i); break;
            case step::second_letter: taken = second_letter(b); break;
            case step::parameters: taken = parameter(b); break;
            case step::encoded: taken = encoded(b); break;
            case step::label: taken = label(b); break;
            case step::terminator_char: taken = terminator_char(b); break;
        }
        if (taken) ++i;
    }
    return i;
}

void hpgl_reader::flush(bool at_end) {
    if (step_ == step::second_letter) {
        cur_.truncated = at_end;
        lone_letter();
    } else if (step_ == step::label || step_ == step::encoded) {
        cur_.truncated = at_end;
        finish_instruction();
    } else if (step_ == step::parameters || step_ == step::terminator_char) {
        finish_instruction();
    }
    close_data();
    release();
    if (in_gap_) {
        gap_.language = explain_language::hpgl;
        gap_.kind = record_kind::text;
        gap_.description = run_text(true, gap_.length);
        out_.put(std::move(gap_));
        in_gap_ = false;
    }
}
