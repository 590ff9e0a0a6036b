// Small font files built byte by byte: KELM, HP PCL and Type 1.
#pragma once
#include <cstdint>
#include <string>

namespace font_files {

inline void put_be16(std::string& s, size_t at, uint16_t v) {
    s[at] = static_cast<char>(v >> 8);
    s[at + 1] = static_cast<char>(v);
}
inline void put_be32(std::string& s, size_t at, uint32_t v) {
    put_be16(s, at, static_cast<uint16_t>(v >> 16));
    put_be16(s, at + 2, static_cast<uint16_t>(v));
}
// Bytes as upper-case hexadecimal, two digits each.
inline std::string hex_of(const std::string& bytes) {
    std::string s;
    const char* digits = "0123456789ABCDEF";
    for (unsigned char c : bytes) {
        s += digits[c >> 4];
        s += digits[c & 0x0F];
    }
    return s;
}

inline std::string le32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
    return s;
}

struct kelm {
    int format = 0x01;
    uint16_t count = 31;  // byte count: the name has count - 24 characters
    int byte6 = -1;       // -1: the value the format needs
    uint8_t flags = 0x01;
    uint16_t code_page = 437;
    uint16_t font_number = 0x0102;
    uint32_t point = 1200;  // format 0x01: point size x 100
    uint32_t pitch = 7200;  // format 0x01: pitch value; format 0x0A: the size value
    uint8_t suffix = 0x00;  // byte 36
    uint8_t posture = 0;
    uint8_t weight = 5;
    std::string name = "Courier";
    size_t length = 0;  // 0: the whole header and some font data; else cut to this
};

inline std::string kelm_font(const kelm& k) {
    bool full = k.format == 0x01;
    std::string s(full ? 64 : 44, '\0');
    s[0] = 0x1B;
    s[1] = '=';
    s[2] = static_cast<char>(k.count);
    s[3] = static_cast<char>(k.count >> 8);
    s[4] = '1';
    s[5] = static_cast<char>(k.format);
    s[6] = static_cast<char>(k.byte6 >= 0 ? k.byte6 : (full ? 0 : 1));
    s[7] = static_cast<char>(k.flags);
    put_be16(s, 8, k.code_page);
    put_be16(s, 10, k.font_number);
    if (full) {
        put_be32(s, 12, k.point);
        put_be32(s, 32, k.pitch);
        s[36] = static_cast<char>(k.suffix);
        s[37] = static_cast<char>(k.posture);
        s[38] = static_cast<char>(k.weight);
    } else {
        put_be32(s, 16, k.pitch);
    }
    s.replace(full ? 40 : 20, k.name.size() < 24 ? k.name.size() : 24, k.name.substr(0, 24));
    s += std::string(100, '\x55');  // character data
    if (k.length) s.resize(k.length);
    return s;
}

struct pcl {
    std::string start = "\x1B)s";
    std::string digits = "64";
    uint8_t orientation = 0;
    uint8_t spacing = 0;
    uint16_t symbol_set = 0x0115;  // 8U
    uint16_t pitch = 120;          // quarter dots
    uint16_t height = 200;         // quarter dots: 12 points
    uint8_t style = 0;
    uint8_t weight = 0;
    uint8_t typeface = 4;
    uint8_t pitch_ext = 0;
    uint8_t height_ext = 0;
    std::string name = "Courier";
    size_t length = 0;  // 0: whole; else cut to this
};

inline std::string pcl_font(const pcl& p) {
    std::string d(64, '\0');
    put_be16(d, 0, 64);
    d[12] = static_cast<char>(p.orientation);
    d[13] = static_cast<char>(p.spacing);
    put_be16(d, 14, p.symbol_set);
    put_be16(d, 16, p.pitch);
    put_be16(d, 18, p.height);
    d[23] = static_cast<char>(p.style);
    d[24] = static_cast<char>(p.weight);
    d[25] = static_cast<char>(p.typeface);
    d[40] = static_cast<char>(p.pitch_ext);
    d[41] = static_cast<char>(p.height_ext);
    d.replace(48, p.name.size() < 16 ? p.name.size() : 16, p.name.substr(0, 16));
    std::string s = p.start + p.digits + "W" + d + "\x1B*c1E" + std::string(200, '\x33');
    if (p.length) s.resize(p.length);
    return s;
}

// A binary segmented Type 1 font whose "FullName (" starts at byte `at` of
// the file (at least 48).
inline std::string type1_font(const std::string& full_name, size_t at = 200,
                              const std::string& after = ") readonly def\n") {
    std::string text = "%!PS-AdobeFont-1.0: Test 001.000\n";
    std::string key = "FullName (" + full_name + after + "/FamilyName (Test) readonly def\nend\n";
    text.resize(at - 6, ' ');
    text[at - 7] = '/';
    text += key;
    std::string binary(300, '\xA5');
    return "\x80\x01" + le32(static_cast<uint32_t>(text.size())) + text + "\x80\x02" +
           le32(static_cast<uint32_t>(binary.size())) + binary + "\x80\x03";
}

// One Type 1 font given by its three parts, written in each of the three
// forms a font file takes.
struct type1_parts {
    std::string text =
        "%!PS-AdobeFont-1.0: Test 001.000\n/FullName (Test Font) readonly def\n"
        "currentdict end\ncurrentfile eexec\r";
    std::string binary = std::string("\xE9\x8D\x09\xD7") + std::string(600, '\xA5');
    std::string trailer = [] {
        std::string t;
        for (int i = 0; i < 8; ++i) t += std::string(64, '0') + "\r";
        return t + "cleartomark\n";
    }();
};

inline std::string as_pfb(const type1_parts& f) {
    return "\x80\x01" + le32(static_cast<uint32_t>(f.text.size())) + f.text + "\x80\x02" +
           le32(static_cast<uint32_t>(f.binary.size())) + f.binary + "\x80\x01" +
           le32(static_cast<uint32_t>(f.trailer.size())) + f.trailer + "\x80\x03";
}

// The binary part in lower-case hexadecimal lines of `per_line` digits.
inline std::string as_pfa(const type1_parts& f, size_t per_line = 64, const std::string& line_end = "\n") {
    std::string hex;
    const char* digits = "0123456789abcdef";
    for (unsigned char c : f.binary) {
        hex += digits[c >> 4];
        hex += digits[c & 0x0F];
    }
    std::string out = f.text;
    for (size_t at = 0; at < hex.size(); at += per_line) out += hex.substr(at, per_line) + line_end;
    return out + f.trailer;
}

inline std::string as_raw(const type1_parts& f) { return f.text + f.binary + f.trailer; }

}  // namespace font_files
