#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "app/mode_switch.h"
#include "app/state_merge.h"
#include "printer/port.h"

namespace {

saved_font font(uint16_t id) { return {std::string(25, static_cast<char>(id)), "font " + std::to_string(id), ""}; }

state_items items(int mode, std::initializer_list<uint16_t> ids, std::initializer_list<const char*> type1 = {}) {
    state_items s;
    s.mode = mode;
    s.port = {PORT_FILE, "out.prn"};
    s.values.assign(26, 0);
    for (uint16_t id : ids) s.fonts[id] = font(id);
    for (const char* file : type1) s.type1.push_back({std::string("name of ") + file, file});
    return s;
}

std::string ids(const state_items& s) {
    std::string t;
    for (const auto& [id, f] : s.fonts) t += (t.empty() ? "" : ",") + std::to_string(id);
    for (const type1_download& d : s.type1) t += (t.empty() ? "" : ",") + d.file;
    return t;
}

}  // namespace

// Loaded, this instance's, saved since by another: what this instance
// writes.
TEST(StateMerge, EachSideKeepsWhatItChanged) {
    struct {
        const char* what;
        state_items loaded, mine, saved;
        int mode;
        std::string fonts;
    } cases[] = {
        {"the other downloaded a font", items(MODE_KELM, {}), items(MODE_KELM, {}), items(MODE_KELM, {7}), MODE_KELM,
         "7"},
        {"both downloaded", items(MODE_HP, {1}), items(MODE_HP, {1, 5}), items(MODE_HP, {1, 7}), MODE_HP, "1,5,7"},
        {"this one was told the printer was off", items(MODE_KELM, {1, 2}), items(MODE_KELM, {}),
         items(MODE_KELM, {1, 2, 7}), MODE_KELM, "7"},
        {"the other deleted one", items(MODE_KELM, {1, 2}), items(MODE_KELM, {1, 2, 5}), items(MODE_KELM, {2}),
         MODE_KELM, "2,5"},
        {"the other switched the mode", items(MODE_KELM, {1}), items(MODE_KELM, {1}), items(MODE_POSTSCRIPT, {}),
         MODE_POSTSCRIPT, ""},
        {"this one switched, the other downloaded", items(MODE_KELM, {1}), items(MODE_HP, {}),
         items(MODE_KELM, {1, 7}), MODE_HP, ""},
        {"the other switched, this one downloaded", items(MODE_KELM, {}), items(MODE_KELM, {5}), items(MODE_HP, {}),
         MODE_HP, ""},
        {"Type 1 fonts by their files", items(MODE_POSTSCRIPT, {}, {"a"}), items(MODE_POSTSCRIPT, {}, {"a", "b"}),
         items(MODE_POSTSCRIPT, {}, {"a", "c"}), MODE_POSTSCRIPT, "a,b,c"},
    };
    for (const auto& c : cases) {
        const state_items r = merge_state_items(c.loaded, c.mine, c.saved);
        EXPECT_EQ(r.mode, c.mode) << c.what;
        EXPECT_EQ(ids(r), c.fonts) << c.what;
    }
}

TEST(StateMerge, ThePortPathsAndFormValuesGoItemByItem) {
    state_items loaded = items(MODE_KELM, {});
    loaded.paths[0] = {std::string(60, 'k'), "", 1};
    state_items mine = loaded, saved = loaded;
    mine.port = {PORT_OTHER, "socket://printer"};
    mine.values[3] = 2;
    saved.values[4] = 9;
    saved.paths[0] = {std::string(60, 'n'), "", 1};
    const state_items r = merge_state_items(loaded, mine, saved);
    EXPECT_EQ(r.port, mine.port);
    EXPECT_EQ(r.values[3], 2);
    EXPECT_EQ(r.values[4], 9);
    EXPECT_EQ(r.paths[0], saved.paths[0]);
    // Changed on both sides: this instance's, which saves last.
    saved.port = {PORT_FILE, "elsewhere.prn"};
    EXPECT_EQ(merge_state_items(loaded, mine, saved).port, mine.port);
}
