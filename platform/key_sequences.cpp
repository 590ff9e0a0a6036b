#include "platform/key_sequences.h"

#include <cstring>

#include "platform/keys.h"

const key_variant key_variants[] = {
    {"\033[A", KEY_UP},
    {"\033[B", KEY_DOWN},
    {"\033[C", KEY_RIGHT},
    {"\033[D", KEY_LEFT},
    {"\033OA", KEY_UP},
    {"\033OB", KEY_DOWN},
    {"\033OC", KEY_RIGHT},
    {"\033OD", KEY_LEFT},
    {"\033[1~", KEY_HOME},
    {"\033[7~", KEY_HOME},
    {"\033[H", KEY_HOME},
    {"\033OH", KEY_HOME},
    {"\033[4~", KEY_END},
    {"\033[8~", KEY_END},
    {"\033[F", KEY_END},
    {"\033OF", KEY_END},
    {"\033[5~", KEY_PGUP},
    {"\033[6~", KEY_PGDN},
    {"\033[3~", KEY_DEL},
    {"\033[2~", SEQUENCE_NO_KEY},
    {"\033OP", KEY_F1},
    {"\033OQ", SEQUENCE_NO_KEY},
    {"\033OR", KEY_F3},
    {"\033OS", SEQUENCE_NO_KEY},
    {"\033[11~", KEY_F1},
    {"\033[12~", SEQUENCE_NO_KEY},
    {"\033[13~", KEY_F3},
    {"\033[14~", SEQUENCE_NO_KEY},
    {"\033[15~", KEY_F5},
    {"\033[17~", KEY_F6},
    {"\033[18~", KEY_F7},
    {"\033[19~", SEQUENCE_NO_KEY},
    {"\033[20~", SEQUENCE_NO_KEY},
    {"\033[21~", KEY_F10},
    {"\033[23~", SEQUENCE_NO_KEY},
    {"\033[24~", SEQUENCE_NO_KEY},
    {"\033[[A", KEY_F1},
    {"\033[[B", SEQUENCE_NO_KEY},
    {"\033[[C", KEY_F3},
    {"\033[[D", SEQUENCE_NO_KEY},
    {"\033[[E", KEY_F5},
    {"\033OM", KEY_ENTER},
    {"\033[200~", SEQUENCE_PASTE_START},
    {"\033[201~", SEQUENCE_PASTE_END},
};
const size_t key_variant_count = sizeof key_variants / sizeof key_variants[0];

namespace {

constexpr size_t LONGEST_SEQUENCE = 32;

bool in(unsigned char c, unsigned char lo, unsigned char hi) { return c >= lo && c <= hi; }

sequence_read complete(std::string_view bytes, size_t length) {
    std::string_view s = bytes.substr(0, length);
    for (size_t i = 0; i < key_variant_count; ++i)
        if (s == key_variants[i].bytes) return {SEQUENCE_COMPLETE, key_variants[i].key, length};
    return {SEQUENCE_COMPLETE, SEQUENCE_NO_KEY, length};
}

// Parameter and intermediate bytes from `i`, then the final byte.
sequence_read control_sequence(std::string_view bytes, size_t i) {
    while (i < bytes.size() && in(static_cast<unsigned char>(bytes[i]), 0x30, 0x3F)) ++i;
    while (i < bytes.size() && in(static_cast<unsigned char>(bytes[i]), 0x20, 0x2F)) ++i;
    if (i >= bytes.size()) return {SEQUENCE_PARTIAL, SEQUENCE_NO_KEY, bytes.size()};
    // A byte that cannot end a sequence ends the broken one before it.
    if (!in(static_cast<unsigned char>(bytes[i]), 0x40, 0x7E)) return {SEQUENCE_COMPLETE, SEQUENCE_NO_KEY, i};
    return complete(bytes, i + 1);
}

}  // namespace

sequence_read read_escape_sequence(std::string_view bytes) {
    if (bytes.size() > LONGEST_SEQUENCE) bytes = bytes.substr(0, LONGEST_SEQUENCE);
    if (bytes.size() < 2) return {SEQUENCE_PARTIAL, SEQUENCE_NO_KEY, bytes.size()};
    char second = bytes[1];
    if (second == '\033') return {SEQUENCE_COMPLETE, KEY_ESC, 1};
    if (second != '[' && second != 'O') return {SEQUENCE_COMPLETE, SEQUENCE_NO_KEY, 2};
    if (bytes.size() < 3) return {SEQUENCE_PARTIAL, SEQUENCE_NO_KEY, bytes.size()};
    if (second == '[' && bytes[2] == '[') {
        // The Linux console's function keys: ESC [ [ letter.
        if (bytes.size() < 4) return {SEQUENCE_PARTIAL, SEQUENCE_NO_KEY, bytes.size()};
        return complete(bytes, 4);
    }
    if (second == '[' && bytes[2] == 'M') {
        // A mouse report: three raw bytes follow.
        if (bytes.size() < 6) return {SEQUENCE_PARTIAL, SEQUENCE_NO_KEY, bytes.size()};
        return {SEQUENCE_COMPLETE, SEQUENCE_NO_KEY, 6};
    }
    sequence_read r = control_sequence(bytes, 2);
    if (r.status == SEQUENCE_PARTIAL && bytes.size() == LONGEST_SEQUENCE)
        return {SEQUENCE_COMPLETE, SEQUENCE_NO_KEY, LONGEST_SEQUENCE};
    return r;
}
