#include <gtest/gtest.h>

#include <string>

#include "platform/key_sequences.h"
#include "platform/keys.h"

TEST(KeySequences, ReadsEachSequenceWhole) {
    struct {
        std::string bytes;
        sequence_status status;
        int key;
        size_t length;
    } cases[] = {
        // The variants of the usual terminals.
        {"\033[A", SEQUENCE_COMPLETE, KEY_UP, 3},
        {"\033OB", SEQUENCE_COMPLETE, KEY_DOWN, 3},
        {"\033[C", SEQUENCE_COMPLETE, KEY_RIGHT, 3},
        {"\033OD", SEQUENCE_COMPLETE, KEY_LEFT, 3},
        {"\033[1~", SEQUENCE_COMPLETE, KEY_HOME, 4},
        {"\033[7~", SEQUENCE_COMPLETE, KEY_HOME, 4},
        {"\033[H", SEQUENCE_COMPLETE, KEY_HOME, 3},
        {"\033OH", SEQUENCE_COMPLETE, KEY_HOME, 3},
        {"\033[4~", SEQUENCE_COMPLETE, KEY_END, 4},
        {"\033[8~", SEQUENCE_COMPLETE, KEY_END, 4},
        {"\033OF", SEQUENCE_COMPLETE, KEY_END, 3},
        {"\033[5~", SEQUENCE_COMPLETE, KEY_PGUP, 4},
        {"\033[6~", SEQUENCE_COMPLETE, KEY_PGDN, 4},
        {"\033[3~", SEQUENCE_COMPLETE, KEY_DEL, 4},
        {"\033OR", SEQUENCE_COMPLETE, KEY_F3, 3},
        {"\033[13~", SEQUENCE_COMPLETE, KEY_F3, 5},
        {"\033[[C", SEQUENCE_COMPLETE, KEY_F3, 4},
        {"\033[15~", SEQUENCE_COMPLETE, KEY_F5, 5},
        {"\033[[E", SEQUENCE_COMPLETE, KEY_F5, 4},
        {"\033[17~", SEQUENCE_COMPLETE, KEY_F6, 5},
        {"\033[18~", SEQUENCE_COMPLETE, KEY_F7, 5},
        {"\033[21~", SEQUENCE_COMPLETE, KEY_F10, 5},
        {"\033OP", SEQUENCE_COMPLETE, KEY_F1, 3},
        {"\033[11~", SEQUENCE_COMPLETE, KEY_F1, 5},
        {"\033[[A", SEQUENCE_COMPLETE, KEY_F1, 4},
        {"\033OM", SEQUENCE_COMPLETE, KEY_ENTER, 3},
        {"\033[200~", SEQUENCE_COMPLETE, SEQUENCE_PASTE_START, 6},
        {"\033[201~", SEQUENCE_COMPLETE, SEQUENCE_PASTE_END, 6},
        // Keys that do nothing here, unknown and modified sequences: taken
        // whole, so that nothing of them is read as Esc or letters.
        {"\033OQ", SEQUENCE_COMPLETE, SEQUENCE_NO_KEY, 3},
        {"\033[24~", SEQUENCE_COMPLETE, SEQUENCE_NO_KEY, 5},
        {"\033[99~", SEQUENCE_COMPLETE, SEQUENCE_NO_KEY, 5},
        {"\033[1;5A", SEQUENCE_COMPLETE, SEQUENCE_NO_KEY, 6},
        {"\033[1;2F", SEQUENCE_COMPLETE, SEQUENCE_NO_KEY, 6},
        {"\033[Z", SEQUENCE_COMPLETE, SEQUENCE_NO_KEY, 3},
        {"\033[<0;12;5M", SEQUENCE_COMPLETE, SEQUENCE_NO_KEY, 10},
        {"\033[M !!", SEQUENCE_COMPLETE, SEQUENCE_NO_KEY, 6},
        {"\033a", SEQUENCE_COMPLETE, SEQUENCE_NO_KEY, 2},
        {"\033\xFF", SEQUENCE_COMPLETE, SEQUENCE_NO_KEY, 2},
        // Only the first sequence of a burst is taken.
        {"\033[Ax", SEQUENCE_COMPLETE, KEY_UP, 3},
        {"\033[1~\033[4~", SEQUENCE_COMPLETE, KEY_HOME, 4},
        {"\033\033[A", SEQUENCE_COMPLETE, KEY_ESC, 1},
        // A byte that cannot be in a sequence ends the broken one before it.
        {"\033[12\r", SEQUENCE_COMPLETE, SEQUENCE_NO_KEY, 4},
        // Not yet complete.
        {"\033", SEQUENCE_PARTIAL, SEQUENCE_NO_KEY, 1},
        {"\033[", SEQUENCE_PARTIAL, SEQUENCE_NO_KEY, 2},
        {"\033O", SEQUENCE_PARTIAL, SEQUENCE_NO_KEY, 2},
        {"\033[1;5", SEQUENCE_PARTIAL, SEQUENCE_NO_KEY, 5},
        {"\033[[", SEQUENCE_PARTIAL, SEQUENCE_NO_KEY, 3},
        {"\033[M !", SEQUENCE_PARTIAL, SEQUENCE_NO_KEY, 5},
        // A run of parameters without an end is dropped at a bound.
        {"\033[" + std::string(40, '1'), SEQUENCE_COMPLETE, SEQUENCE_NO_KEY, 32},
    };
    for (const auto& c : cases) {
        sequence_read r = read_escape_sequence(c.bytes);
        EXPECT_EQ(r.status, c.status) << c.bytes.substr(1);
        EXPECT_EQ(r.key, c.key) << c.bytes.substr(1);
        EXPECT_EQ(r.length, c.length) << c.bytes.substr(1);
    }
}

TEST(KeySequences, EveryVariantReadsAsItsOwnKey) {
    for (size_t i = 0; i < key_variant_count; ++i) {
        sequence_read r = read_escape_sequence(key_variants[i].bytes);
        EXPECT_EQ(r.status, SEQUENCE_COMPLETE) << key_variants[i].bytes + 1;
        EXPECT_EQ(r.key, key_variants[i].key) << key_variants[i].bytes + 1;
        EXPECT_EQ(r.length, std::string(key_variants[i].bytes).size()) << key_variants[i].bytes + 1;
    }
}
