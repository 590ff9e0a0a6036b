// Build-time tool: turns the readable font-card source (data/cards.txt) into
// the program's "cards.dat" and into the header with the two card lists, so
// that the list order and the file order come from one place.
//
//   make_cards SOURCE CARDS_DAT CARDS_LIST_H
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int KELM_CARDS = 41;
constexpr int HP_CARDS = 8;
constexpr int NAME_SLOT = 49;
constexpr int KELM_SELECTION = 7;
constexpr int HP_SELECTION = 29;
constexpr int KELM_TITLE = 23;  // 32-character row: blank, option, blank, title
constexpr int HP_TITLE = 19;    // 28-character row
constexpr int KELM_ROW = 32;
constexpr int HP_ROW = 28;

struct font {
    std::string line;
    std::vector<uint8_t> selection;
};

struct card {
    std::string option;
    std::string title;
    std::vector<font> fonts;
};

std::string source_name;
int line_no = 0;

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "%s:%d: %s\n", source_name.c_str(), line_no, why.c_str());
    std::exit(1);
}

// Words of a line; a word in double quotes keeps its blanks.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == '\t' || text[i] == '\r') {
            ++i;
        } else if (text[i] == '"') {
            size_t end = text.find('"', i + 1);
            if (end == std::string::npos) fail("unterminated quote");
            words.push_back(text.substr(i, end - i + 1));
            i = end + 1;
        } else {
            size_t end = text.find_first_of(" \t\r", i);
            if (end == std::string::npos) end = text.size();
            words.push_back(text.substr(i, end - i));
            i = end;
        }
    }
    return words;
}

std::string quoted(const std::string& word, size_t longest, const char* what) {
    if (word.size() < 2 || word.front() != '"' || word.back() != '"') fail(std::string(what) + " must be quoted");
    std::string s = word.substr(1, word.size() - 2);
    if (s.size() > longest) fail(std::string(what) + " longer than " + std::to_string(longest) + " characters");
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20) fail(std::string(what) + " holds a control character");
    return s;
}

unsigned long whole(const std::string& word, unsigned long largest, const char* what) {
    char* end = nullptr;
    errno = 0;
    unsigned long v = std::strtoul(word.c_str(), &end, 0);
    if (word.empty() || *end || errno || v > largest || word[0] == '-') fail(std::string("bad ") + what + ": " + word);
    return v;
}

double positive(const std::string& word, const char* what) {
    char* end = nullptr;
    double v = std::strtod(word.c_str(), &end);
    if (word.empty() || *end || !(v > 0.0) || v > 1000.0) fail(std::string("bad ") + what + ": " + word);
    return v;
}

// A signed or unsigned decimal as it goes into a PCL parameter.
const std::string& pcl_number(const std::string& word, const char* what) {
    char* end = nullptr;
    std::strtod(word.c_str(), &end);
    if (word.empty() || *end || word.find_first_not_of("+-.0123456789") != std::string::npos)
        fail(std::string("bad ") + what + ": " + word);
    return word;
}

void put16(std::vector<uint8_t>& v, unsigned value, bool high_first) {
    if (high_first) {
        v.push_back(static_cast<uint8_t>(value >> 8));
        v.push_back(static_cast<uint8_t>(value & 0xFF));
    } else {
        v.push_back(static_cast<uint8_t>(value & 0xFF));
        v.push_back(static_cast<uint8_t>(value >> 8));
    }
}

// font NUMBER pitch|point SIZE CODEPAGE "LINE"
font kelm_font(const std::vector<std::string>& w) {
    if (w.size() != 6) fail("a KELM font takes NUMBER pitch|point SIZE CODEPAGE \"LINE\"");
    unsigned number = static_cast<unsigned>(whole(w[1], 0xFFFF, "font number"));
    double size = positive(w[3], "size");
    unsigned kind, value;
    if (w[2] == "pitch") {
        kind = 1;  // fixed pitch: character width in 1/1440 inch
        value = static_cast<unsigned>(std::lround(1440.0 / size));
    } else if (w[2] == "point") {
        kind = 3;  // proportional: height in 1/1440 inch
        value = static_cast<unsigned>(std::lround(size * 20.0));
    } else {
        fail("a KELM font is given in pitch or point");
    }
    if (value == 0 || value > 0xFFFF) fail("size out of range");
    unsigned code_page = static_cast<unsigned>(whole(w[4], 0xFFFF, "code page"));
    font f;
    f.line = quoted(w[5], NAME_SLOT - 1, "font line");
    put16(f.selection, number, true);
    put16(f.selection, value, true);
    f.selection.push_back(static_cast<uint8_t>(kind));
    put16(f.selection, code_page, true);
    if (f.selection.size() != KELM_SELECTION) fail("internal: KELM record size");
    return f;
}

// font SYMSET fixed PITCH HEIGHT STYLE WEIGHT TYPEFACE "LINE"
// font SYMSET proportional HEIGHT STYLE WEIGHT TYPEFACE "LINE"
font hp_font(const std::vector<std::string>& w) {
    bool fixed = w.size() > 2 && w[2] == "fixed";
    if (!(fixed && w.size() == 9) && !(w.size() == 8 && w[2] == "proportional"))
        fail(
            "an HP font takes SYMSET fixed PITCH HEIGHT or SYMSET proportional HEIGHT, then STYLE WEIGHT TYPEFACE "
            "\"LINE\"");
    const std::string& sym = w[1];
    if (sym.size() < 2 || sym.size() > 4 || sym.find_first_not_of("0123456789") != sym.size() - 1 || sym.back() < 'A' ||
        sym.back() > 'Z')
        fail("bad symbol set: " + sym);
    size_t at = 3;
    std::string text = "\x1b(" + sym + "\x1b(s";
    if (fixed) {
        text += "0p" + pcl_number(w[at], "pitch") + "h";
        positive(w[at++], "pitch");
    } else {
        text += "1p";
    }
    positive(w[at], "height");
    text += pcl_number(w[at++], "height") + "v";
    text += std::to_string(whole(w[at++], 32767, "style")) + "s";
    text += pcl_number(w[at++], "weight") + "b";
    text += std::to_string(whole(w[at++], 65535, "typeface")) + "T";
    if (text.size() > HP_SELECTION) fail("the PCL selection is longer than 29 bytes");
    font f;
    f.line = quoted(w[at], NAME_SLOT - 1, "font line");
    f.selection.assign(text.begin(), text.end());
    f.selection.resize(HP_SELECTION, 0x00);
    return f;
}

void write_cards(std::vector<uint8_t>& out, const std::vector<card>& cards) {
    unsigned tag = 1;
    for (const card& c : cards) {
        put16(out, tag++, false);
        put16(out, static_cast<unsigned>(c.fonts.size()), false);
        for (const font& f : c.fonts) {
            std::string slot = f.line;
            slot.resize(NAME_SLOT, '\0');
            out.insert(out.end(), slot.begin(), slot.end());
        }
        for (const font& f : c.fonts) out.insert(out.end(), f.selection.begin(), f.selection.end());
    }
}

std::string c_string(const std::string& s) {
    std::string r = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') r += '\\';
        r += c;
    }
    return r + "\"";
}

std::string list_header(const std::vector<card>& kelm, const std::vector<card>& hp) {
    std::ostringstream h;
    h << "// Made by make_cards from "
      << "data/cards.txt"
      << "; edit that file instead.\n"
      << "// The rows of the font-card lists, in the order of the cards in cards.dat.\n"
      << "#pragma once\n\n"
      << "constexpr int KELM_CARD_COUNT = " << kelm.size() << ";\n"
      << "constexpr int HP_CARD_COUNT = " << hp.size() << ";\n"
      << "constexpr int CARD_LIST_SLOT = " << NAME_SLOT << ";\n\n";
    auto rows = [&](const char* name, const char* count, const std::vector<card>& cards, size_t width) {
        h << "inline constexpr char " << name << "[" << count << "][CARD_LIST_SLOT] = {\n";
        for (const card& c : cards) {
            std::string row = " " + c.option + " " + c.title;
            row.resize(width, ' ');
            h << "    " << c_string(row) << ",\n";
        }
        h << "};\n";
    };
    rows("kelm_card_list", "KELM_CARD_COUNT", kelm, KELM_ROW);
    h << "\n";
    rows("hp_card_list", "HP_CARD_COUNT", hp, HP_ROW);
    return h.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_cards SOURCE CARDS_DAT CARDS_LIST_H\n");
        return 2;
    }
    source_name = argv[1];
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "make_cards: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<card> kelm, hp;
    std::vector<card>* section = nullptr;
    std::string text;
    while (std::getline(in, text)) {
        ++line_no;
        std::vector<std::string> w = split(text);
        if (w.empty() || w[0][0] == '#') continue;
        if (w[0] == "section") {
            if (w.size() != 2) fail("section kelm or section hp");
            if (w[1] == "kelm" && !section) section = &kelm;
            else if (w[1] == "hp" && section == &kelm) section = &hp;
            else fail("the kelm section comes first, then the hp section, once each");
        } else if (w[0] == "card") {
            if (!section) fail("a card before its section");
            if (w.size() != 3) fail("card OPTION \"TITLE\"");
            if (w[1].size() != 7 || w[1].find_first_not_of("0123456789") != std::string::npos)
                fail("the option number has seven digits");
            if (!section->empty() && section->back().fonts.empty()) fail("a card without fonts");
            section->push_back({w[1], quoted(w[2], section == &kelm ? KELM_TITLE : HP_TITLE, "card title"), {}});
        } else if (w[0] == "font") {
            if (!section || section->empty()) fail("a font before its card");
            std::vector<font>& fonts = section->back().fonts;
            if (fonts.size() == 0xFFFF) fail("too many fonts on one card");
            fonts.push_back(section == &kelm ? kelm_font(w) : hp_font(w));
        } else {
            fail("unknown word: " + w[0]);
        }
    }
    ++line_no;
    for (const auto* s : {&kelm, &hp})
        if (!s->empty() && s->back().fonts.empty()) fail("a card without fonts");
    if (kelm.size() != KELM_CARDS || hp.size() != HP_CARDS)
        fail("there are " + std::to_string(KELM_CARDS) + " KELM and " + std::to_string(HP_CARDS) + " HP cards; found " +
             std::to_string(kelm.size()) + " and " + std::to_string(hp.size()));

    std::vector<uint8_t> dat;
    write_cards(dat, kelm);
    put16(dat, 0xFFFF, false);  // end of the KELM section
    put16(dat, 0x0000, false);
    write_cards(dat, hp);

    std::ofstream out_dat(argv[2], std::ios::binary | std::ios::trunc);
    out_dat.write(reinterpret_cast<const char*>(dat.data()), static_cast<std::streamsize>(dat.size()));
    std::ofstream out_h(argv[3], std::ios::trunc);
    out_h << list_header(kelm, hp);
    if (!out_dat || !out_h) {
        std::fprintf(stderr, "make_cards: cannot write the outputs\n");
        return 1;
    }
    return 0;
}
