#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "printer/port.h"
#include "state/state_items.h"

namespace {

saved_font font(uint16_t id) { return {std::string(25, static_cast<char>(id)), "font " + std::to_string(id), ""}; }

// Type 1 fonts named "name of FILE" unless a name is given as "FILE=NAME".
record_items record(int mode, std::initializer_list<uint16_t> ids, std::initializer_list<std::string> type1 = {}) {
    record_items r;
    r.mode = mode;
    r.values.assign(26, 0);
    for (uint16_t id : ids) r.fonts[id] = font(id);
    for (const std::string& t : type1) {
        const size_t eq = t.find('=');
        r.type1.push_back({eq == std::string::npos ? "name of " + t : t.substr(eq + 1), t.substr(0, eq)});
    }
    return r;
}

std::string ids(const record_items& r) {
    std::string t;
    for (const auto& [id, f] : r.fonts) t += (t.empty() ? "" : ",") + std::to_string(id);
    for (const type1_download& d : r.type1) t += (t.empty() ? "" : ",") + d.file;
    return t;
}

}  // namespace

// Loaded, this instance's, saved since by another: what this instance
// writes.
TEST(StateItems, EachSideKeepsWhatItChanged) {
    struct {
        const char* what;
        record_items loaded, mine, saved;
        int mode;
        std::string fonts;
    } cases[] = {
        {"the other downloaded a font", record(MODE_KELM, {}), record(MODE_KELM, {}), record(MODE_KELM, {7}), MODE_KELM,
         "7"},
        {"both downloaded", record(MODE_HP, {1}), record(MODE_HP, {1, 5}), record(MODE_HP, {1, 7}), MODE_HP, "1,5,7"},
        {"this one was told the printer was off", record(MODE_KELM, {1, 2}), record(MODE_KELM, {}),
         record(MODE_KELM, {1, 2, 7}), MODE_KELM, "7"},
        {"the other deleted one", record(MODE_KELM, {1, 2}), record(MODE_KELM, {1, 2, 5}), record(MODE_KELM, {2}),
         MODE_KELM, "2,5"},
        {"the other switched the mode", record(MODE_KELM, {1}), record(MODE_KELM, {1}), record(MODE_POSTSCRIPT, {}),
         MODE_POSTSCRIPT, ""},
        {"this one switched, the other downloaded", record(MODE_KELM, {1}), record(MODE_HP, {}),
         record(MODE_KELM, {1, 7}), MODE_HP, ""},
        {"the other switched, this one downloaded", record(MODE_KELM, {}), record(MODE_KELM, {5}), record(MODE_HP, {}),
         MODE_HP, ""},
        {"Type 1 fonts", record(MODE_POSTSCRIPT, {}, {"a"}), record(MODE_POSTSCRIPT, {}, {"a", "b"}),
         record(MODE_POSTSCRIPT, {}, {"a", "c"}), MODE_POSTSCRIPT, "a,b,c"},
        {"a Type 1 font is one font by its name, from any file", record(MODE_POSTSCRIPT, {}, {"a=Sans"}),
         record(MODE_POSTSCRIPT, {}, {"a=Sans"}), record(MODE_POSTSCRIPT, {}, {"b=Sans"}), MODE_POSTSCRIPT, "b"},
    };
    for (const auto& c : cases) {
        const record_items r = merge_record_items(c.loaded, c.mine, c.saved);
        EXPECT_EQ(r.mode, c.mode) << c.what;
        EXPECT_EQ(ids(r), c.fonts) << c.what;
    }
}

TEST(StateItems, ThePortFoldersAndFormValuesGoItemByItem) {
    user_items loaded = default_user();
    loaded.port = {PORT_FILE, "out.prn"};
    loaded.paths[FAMILY_KELM] = {std::string(60, 'k'), "", 1};
    user_items mine = loaded, saved = loaded;
    mine.port = {PORT_OTHER, "socket://printer"};
    saved.paths[FAMILY_KELM] = {std::string(60, 'n'), "", 1};
    const user_items u = merge_user_items(loaded, mine, saved);
    EXPECT_EQ(u.port, mine.port);
    EXPECT_EQ(u.paths[FAMILY_KELM], saved.paths[FAMILY_KELM]);
    // Changed on both sides: this instance's, which saves last.
    saved.port = {PORT_FILE, "elsewhere.prn"};
    EXPECT_EQ(merge_user_items(loaded, mine, saved).port, mine.port);

    record_items base = record(MODE_KELM, {}), mine_values = base, saved_values = base;
    mine_values.values[3] = 2;
    saved_values.values[4] = 9;
    const record_items r = merge_record_items(base, mine_values, saved_values);
    EXPECT_EQ(r.values[3], 2);
    EXPECT_EQ(r.values[4], 9);
}
