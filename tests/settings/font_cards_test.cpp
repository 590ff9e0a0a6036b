#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/core_state.h"
#include "app/mode_switch.h"
#include "app/port_choice.h"
#include "cards_list.h"
#include "platform/keys.h"
#include "printer/port.h"
#include "settings/font_cards.h"
#include "settings/printer_bytes.h"
#include "settings/resident_fonts.h"
#include "ui/ids.h"
#include "support/harness.h"
#include "ui/draw.h"
#include "ui/window_state.h"
#include "ui/window_table.h"

namespace {

struct card_source {
    uint16_t tag;
    std::vector<std::string> names;       // each put in a 49-byte slot
    std::vector<std::string> selections;  // 7 or 29 bytes each
    int count = -1;                       // the count word, when not names.size()
};

std::string word(unsigned v) { return bytes({static_cast<int>(v & 0xFF), static_cast<int>(v >> 8)}); }

std::string card_bytes(const card_source& c) {
    std::string s = word(c.tag) + word(c.count >= 0 ? static_cast<unsigned>(c.count) : c.names.size());
    for (const std::string& n : c.names) s += n + std::string(CARD_NAME_SLOT - n.size(), '\0');
    for (const std::string& r : c.selections) s += r;
    return s;
}

std::string cards_file(const std::vector<card_source>& kelm, const std::vector<card_source>& hp) {
    std::string s;
    for (const card_source& c : kelm) s += card_bytes(c);
    s += word(0xFFFF) + word(0x1234);
    for (const card_source& c : hp) s += card_bytes(c);
    return s;
}

std::string hp_selection(const std::string& command) {
    return command + std::string(HP_CARD_SELECTION - command.size(), '\0');
}

// A small file: three KELM cards and three HP cards.
const std::vector<card_source> kelm_cards = {
    {1, {" Garamet 10 pt"}, {bytes({0x02, 0x00, 0x00, 0xC8, 0x03, 0x01, 0xB5})}},
    {2,
     {" Kestrel Mono 10 pitch", " Kestrel Mono 12 pitch"},
     {bytes({0x03, 0x10, 0x00, 0x90, 0x01, 0x01, 0xB5}), bytes({0x03, 0x10, 0x00, 0x78, 0x01, 0x03, 0x52})}},
    {3, {" Linden Book 11 pt"}, {bytes({0x04, 0x00, 0x00, 0xDC, 0x03, 0x01, 0xB5})}},
};
// clang-format off
const std::vector<card_source> hp_cards = {
    {1, {" Swiss Roman 10 pt"}, {hp_selection(esc("(8U") + esc("(s1p10v0s0b4212T"))}},
    {2, {" Garamet 10 pt", " Garamet 12 pt"},
     {hp_selection(esc("(8U") + esc("(s1p10v0s0b4230T")), hp_selection(esc("(8U") + esc("(s1p12v0s0b4230T"))}},
    {3,
     {" Alder Mono 16.67 pitch", " Alder Mono 20 pitch", " Alder Mono Bold 20 pitch"},
     {hp_selection(esc("(10U") + esc("(s0p16.67h8.5v0s0b4305T")),
      hp_selection(esc("(10U") + esc("(s0p20h7v0s0b4305T")),
      hp_selection(esc("(10U") + esc("(s0p20h7v0s3b4305T"))}},
};
// clang-format on

struct font_cards : ::testing::Test {
    harness h;
    void SetUp() override {
        h.use_output_file();
        open_printer_port(1);
        program_files.dir = h.dir.string() + "/";
        h.write_file("cards.dat", cards_file(kelm_cards, hp_cards));
    }
    // Loads with one key queued for a box; true when error 105 was shown.
    int load(emulation_mode mode, int card, bool& box_105) {
        int bells = h.io.bells;
        h.io.keys.clear();
        h.io.press(KEY_ENTER);
        int r = load_font_card(mode, card);
        box_105 = h.io.bells == bells + 1 && window_table[W_MESSAGE_BOX].items[1] &&
                  std::strcmp(window_table[W_MESSAGE_BOX].items[1], "    The file \"cards.dat\" is ") == 0;
        return r;
    }
    int load(emulation_mode mode, int card) {
        bool box;
        return load(mode, card, box);
    }
    static std::vector<std::string> window_13_lines() {
        std::vector<std::string> lines;
        const window_def& w = window_table[W_CARD_FONTS];
        for (int i = 0; i < w.item_count; ++i) lines.emplace_back(list_item(w, i));
        return lines;
    }
    static bool nothing_loaded() {
        return !font_card_memory.card.names && !font_card_memory.card.selections &&
               window_table[W_CARD_FONTS].list_text == nullptr && window_table[W_CARD_FONTS].item_count == 0;
    }
};

}  // namespace

TEST_F(font_cards, ResidentWindowFollowsTheMenuMode) {
    prepare_font_window(W_RESIDENT_FONTS, MODE_HP);
    const window_def& w = window_table[W_RESIDENT_FONTS];
    EXPECT_EQ(w.left, 18);
    EXPECT_EQ(w.top, 5);
    EXPECT_EQ(w.width, 44);
    // A row for each font, and the frame.
    EXPECT_EQ(w.height, HP_RESIDENT_FONTS + 3);
    EXPECT_EQ(w.visible_rows, HP_RESIDENT_FONTS);
    for (int i = 0; i < HP_RESIDENT_FONTS; ++i) EXPECT_STREQ(w.items[i], hp_resident_fonts[i]);
    EXPECT_EQ(w.items[HP_RESIDENT_FONTS], nullptr);

    // The cursor left on the last line of the HP menu is kept inside the KELM lines.
    window_table[W_RESIDENT_FONTS].current = HP_RESIDENT_FONTS;
    prepare_font_window(W_RESIDENT_FONTS, MODE_KELM);
    EXPECT_EQ(w.current, KELM_RESIDENT_FONTS);
    EXPECT_EQ(w.top, 6);
    EXPECT_EQ(w.height, KELM_RESIDENT_FONTS + 3);
    EXPECT_EQ(w.visible_rows, KELM_RESIDENT_FONTS);
    for (int i = 0; i < KELM_RESIDENT_FONTS; ++i) EXPECT_STREQ(w.items[i], kelm_resident_fonts[i]);
    EXPECT_EQ(w.items[KELM_RESIDENT_FONTS], nullptr);

    window_table[W_RESIDENT_FONTS].current = 4;
    prepare_font_window(W_RESIDENT_FONTS, MODE_HP);
    EXPECT_EQ(w.current, 4);
}

TEST_F(font_cards, CardListWindowFollowsTheMenuMode) {
    const struct {
        emulation_mode mode;
        int height, rows, items;
        const char (*list)[CARD_LIST_SLOT];
    } cases[] = {{MODE_KELM, 12, 10, KELM_CARD_COUNT, kelm_card_list}, {MODE_HP, 9, 7, HP_CARD_COUNT, hp_card_list}};
    for (const auto& c : cases) {
        window_table[W_FONT_CARDS].current = 5;
        window_table[W_FONT_CARDS].first_visible = 3;
        prepare_font_window(W_FONT_CARDS, c.mode);
        const window_def& w = window_table[W_FONT_CARDS];
        EXPECT_EQ(w.left, 12);
        EXPECT_EQ(w.top, 6);
        EXPECT_EQ(w.width, 53);
        EXPECT_EQ(w.height, c.height);
        EXPECT_EQ(w.visible_rows, c.rows);
        EXPECT_EQ(w.item_count, c.items);
        EXPECT_EQ(w.current, 1);
        EXPECT_EQ(w.first_visible, 0);
        ASSERT_NE(w.list_text, nullptr);
        for (int i = 0; i < c.items; ++i) EXPECT_STREQ(list_item(w, i), c.list[i]);
    }
}

TEST_F(font_cards, CardListRowsAreOptionNumberAndTitle) {
    for (const auto& row : kelm_card_list) {
        std::string s(row);
        EXPECT_EQ(s.size(), 32u);
        EXPECT_EQ(s.find_first_not_of("0123456789", 1), 8u) << s;
        EXPECT_EQ(s[0], ' ');
    }
    for (const auto& row : hp_card_list) {
        std::string s(row);
        EXPECT_EQ(s.size(), 28u);
        EXPECT_EQ(s.find_first_not_of("0123456789", 1), 8u) << s;
    }
}

TEST_F(font_cards, WindowsDrawTheirLines) {
    prepare_font_window(W_FONT_CARDS, MODE_HP);
    window_flow.current_window = W_FONT_CARDS;
    draw_frame();
    draw_window_contents();
    EXPECT_EQ(screen_text(14, 7, 28), hp_card_list[0]);
    EXPECT_EQ(screen_text(14, 13, 28), hp_card_list[6]);

    prepare_font_window(W_RESIDENT_FONTS, MODE_KELM);
    window_flow.current_window = W_RESIDENT_FONTS;
    draw_frame();
    draw_window_contents();
    EXPECT_EQ(screen_text(20, 8, 38), kelm_resident_fonts[0]);
    EXPECT_EQ(screen_text(20, 17, 38), kelm_resident_fonts[9]);
}

TEST_F(font_cards, LoadsTheChosenCardIntoWindow13) {
    window_table[W_CARD_FONTS].current = 7;
    window_table[W_CARD_FONTS].first_visible = 2;
    ASSERT_EQ(load(MODE_KELM, 1), 0);
    EXPECT_EQ(window_table[W_CARD_FONTS].item_count, 2);
    EXPECT_EQ(window_table[W_CARD_FONTS].current, 1);
    EXPECT_EQ(window_table[W_CARD_FONTS].first_visible, 0);
    EXPECT_EQ(window_13_lines(), kelm_cards[1].names);

    // The third HP card lies past the KELM section's end word and two HP cards.
    ASSERT_EQ(load(MODE_HP, 2), 0);
    EXPECT_EQ(window_13_lines(), hp_cards[2].names);
    EXPECT_EQ(font_card_memory.card.mode, MODE_HP);
    EXPECT_EQ(h.io.bells, 0);
}

TEST_F(font_cards, MissingFileIsError105) {
    std::filesystem::remove(h.dir / "cards.dat");
    bool box;
    EXPECT_EQ(load(MODE_KELM, 0, box), 1);
    EXPECT_TRUE(box);
    EXPECT_TRUE(nothing_loaded());
}

TEST_F(font_cards, CutOrCorruptFilesAreError105) {
    const std::string good = cards_file(kelm_cards, hp_cards);
    std::vector<card_source> no_fonts = kelm_cards;
    no_fonts[0].names.clear();
    no_fonts[0].selections.clear();
    std::vector<card_source> counts_too_many = kelm_cards;
    counts_too_many[0].count = 500;
    std::vector<card_source> end_word_as_tag = kelm_cards;
    end_word_as_tag[1].tag = 0xFFFF;
    const size_t hp3 = good.size() - card_bytes(hp_cards[2]).size();
    const struct {
        const char* what;
        std::string file;
        emulation_mode mode;
        int card;
    } cases[] = {
        {"empty", "", MODE_KELM, 0},
        {"cut in the first header", good.substr(0, 3), MODE_KELM, 0},
        {"cut in the chosen card's names", good.substr(0, 4 + 20), MODE_KELM, 0},
        {"cut in the chosen card's selections", good.substr(0, 4 + 49 + 6), MODE_KELM, 0},
        {"cut in the last HP card's selections", good.substr(0, good.size() - 1), MODE_HP, 2},
        {"cut in the last HP card's names", good.substr(0, hp3 + 4 + 49), MODE_HP, 2},
        {"no end word", good.substr(0, good.find(word(0xFFFF) + word(0x1234))), MODE_HP, 0},
        {"card without fonts", cards_file(no_fonts, hp_cards), MODE_KELM, 0},
        {"count past the end", cards_file(counts_too_many, hp_cards), MODE_KELM, 0},
        {"count past the end, passed over", cards_file(counts_too_many, {}), MODE_KELM, 1},
        {"KELM card beyond the section", good, MODE_KELM, 3},
        {"KELM card that is the end word", cards_file(end_word_as_tag, hp_cards), MODE_KELM, 1},
        {"HP card beyond the file", good, MODE_HP, 3},
        {"negative card", good, MODE_KELM, -1},
    };
    for (const auto& c : cases) {
        h.write_file("cards.dat", c.file);
        bool box;
        EXPECT_EQ(load(c.mode, c.card, box), 1) << c.what;
        EXPECT_TRUE(box) << c.what;
        EXPECT_TRUE(nothing_loaded()) << c.what;
    }
}

TEST_F(font_cards, CardNeedsItsSizeAndTheReserveFree) {
    // Card 3 of HP: 3 names of 49 bytes.
    h.io.memory = 3 * 49 + 10240 + 1;
    ASSERT_EQ(load(MODE_HP, 2), 0);
    h.io.memory = 3 * 49 + 10240;
    h.io.keys.clear();
    h.io.press(KEY_ENTER);
    EXPECT_THROW(load_font_card(MODE_HP, 2), program_ended);
}

TEST_F(font_cards, NameWithoutTerminatorIsCutToItsSlot) {
    card_source c = kelm_cards[0];
    c.names = {std::string(49, 'x')};
    h.write_file("cards.dat", cards_file({c}, {}));
    ASSERT_EQ(load(MODE_KELM, 0), 0);
    EXPECT_EQ(window_13_lines(), std::vector<std::string>{std::string(48, 'x')});
}

TEST_F(font_cards, CardFontSelections) {
    const struct {
        emulation_mode mode;
        int card, line;
        std::string sent;
        // clang-format off
    } cases[] = {
        {MODE_KELM, 1, 1,
         bytes({0x1B, '[', 'I', 0x08, 0x00, 0x03, 0x10, 0x00, 0x90, 0x01, 0x00, 0x01, 0xB5, 0x00})},
        {MODE_KELM, 1, 2,
         bytes({0x1B, '[', 'I', 0x08, 0x00, 0x03, 0x10, 0x00, 0x78, 0x01, 0x00, 0x03, 0x52, 0x00})},
        {MODE_HP, 2, 3, hp_cards[2].selections[2]},
        {MODE_HP, 0, 1, hp_cards[0].selections[0]},
    };
    // clang-format on
    for (const auto& c : cases) {
        ASSERT_EQ(load(c.mode, c.card), 0);
        size_t before = h.port_bytes().size();
        EXPECT_EQ(send_font_selection(FONT_KIND_CARD, c.mode, c.line), 0);
        EXPECT_EQ(h.port_bytes().substr(before), c.sent) << "mode " << c.mode << ", line " << c.line;
        // Sending frees the card.
        EXPECT_TRUE(nothing_loaded());
        EXPECT_EQ(send_font_selection(FONT_KIND_CARD, c.mode, c.line), 1);
    }
    EXPECT_EQ(h.port_bytes().size(), 14u + 14u + 29u + 29u);
}

TEST_F(font_cards, LinesOutsideTheCardSendNothing) {
    ASSERT_EQ(load(MODE_KELM, 1), 0);
    EXPECT_EQ(send_font_selection(FONT_KIND_CARD, MODE_KELM, 0), 1);
    EXPECT_EQ(send_font_selection(FONT_KIND_CARD, MODE_KELM, 3), 1);
    EXPECT_EQ(h.port_bytes(), "");
    EXPECT_EQ(window_table[W_CARD_FONTS].item_count, 2);
}

TEST_F(font_cards, FreedCardIsReadAgainFromTheFile) {
    ASSERT_EQ(load(MODE_KELM, 0), 0);
    free_font_card();
    EXPECT_TRUE(nothing_loaded());
    card_source changed = kelm_cards[0];
    changed.names = {" Corvin Display 36 pt"};
    h.write_file("cards.dat", cards_file({changed}, hp_cards));
    ASSERT_EQ(load(MODE_KELM, 0), 0);
    EXPECT_EQ(window_13_lines(), changed.names);
}

TEST_F(font_cards, BuiltCardsFileHoldsEveryListedCard) {
    std::filesystem::copy_file(PRINTWARDEN_CARDS_DAT, h.dir / "cards.dat",
                               std::filesystem::copy_options::overwrite_existing);
    const struct {
        emulation_mode mode;
        int cards, selection;
    } sections[] = {{MODE_KELM, KELM_CARD_COUNT, KELM_CARD_SELECTION}, {MODE_HP, HP_CARD_COUNT, HP_CARD_SELECTION}};
    for (const auto& s : sections) {
        for (int card = 0; card < s.cards; ++card) {
            ASSERT_EQ(load(s.mode, card), 0) << "mode " << s.mode << ", card " << card;
            const font_card& c = font_card_memory.card;
            ASSERT_GE(c.count, 1);
            for (int i = 0; i < c.count; ++i) {
                std::string name(&c.names[i * CARD_NAME_SLOT]);
                EXPECT_FALSE(name.empty());
                const uint8_t* r = &c.selections[i * s.selection];
                if (s.mode == MODE_KELM) {
                    EXPECT_TRUE(r[4] == 1 || r[4] == 3) << name;  // fixed pitch or proportional
                } else {
                    std::string cmd(reinterpret_cast<const char*>(r), HP_CARD_SELECTION);
                    EXPECT_EQ(cmd.substr(0, 2), "\x1b(") << name;
                    EXPECT_NE(cmd.find("\x1b(s"), std::string::npos) << name;
                    size_t end = cmd.find('T');
                    ASSERT_NE(end, std::string::npos) << name;
                    EXPECT_EQ(cmd.substr(end + 1), std::string(HP_CARD_SELECTION - end - 1, '\0')) << name;
                }
            }
        }
        // One card more than the list shows is not in the file.
        bool box;
        EXPECT_EQ(load(s.mode, s.cards, box), 1);
        EXPECT_TRUE(box);
    }
}
