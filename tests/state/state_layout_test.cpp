// The blocks of the program's own behind the documented layout: the fonts
// past what the documented font block holds, and a port name longer than
// its block. A reader of the documented layout still reads the rest right.
#include <gtest/gtest.h>

#include <string>

#include "app/startup.h"
#include "printer/port.h"
#include "state/prev_file.h"
#include "state/state_layout.h"

namespace {

saved_font font(uint16_t id) {
    std::string record(DOWNLOADED_FONT_BYTES, '\0');
    record[2] = static_cast<char>(id & 0xFF);
    record[3] = static_cast<char>(id >> 8);
    std::string line = " " + std::to_string(id) + " Font";
    line.resize(DOWNLOADED_LINE_LEN, ' ');
    return {record, line, "/fonts/f" + std::to_string(id) + ".sfp"};
}

state_layout printer_with(int fonts, int mode = MODE_HP) {
    reset_all_state();
    state_layout s;
    s.items.user = default_user();
    s.items.user.port = {PORT_FILE, "/tmp/out.prn"};
    s.items.record = default_record();
    s.items.record.mode = mode;
    for (int id = 1; id <= fonts; ++id)
        s.items.record.fonts[static_cast<uint16_t>(id)] = font(static_cast<uint16_t>(id));
    return s;
}

}  // namespace

TEST(StateLayout, FontsPastTheDocumentedBlockFollowInABlockOfTheirOwn) {
    for (int count : {1, MAX_SAVED_FONTS, MAX_SAVED_FONTS + 1, 5000}) {
        SCOPED_TRACE(count);
        const state_layout written = printer_with(count);
        const std::string bytes = write_state_layout(written);
        // The documented reader: the first fonts, each line with its record.
        const documented_prev d = read_documented(bytes);
        ASSERT_TRUE(d.valid);
        EXPECT_EQ(d.mode, MODE_HP);
        const size_t listed = std::min(count, MAX_SAVED_FONTS);
        ASSERT_EQ(d.lines.size(), listed);
        for (size_t i = 0; i < listed; ++i) {
            EXPECT_EQ(d.record_ids[i], i + 1);
            EXPECT_EQ(d.lines[i], font(static_cast<uint16_t>(i + 1)).line);
        }
        // Behind it the files of those, then the rest.
        EXPECT_EQ(bytes.compare(d.end, 2, FONT_FILES_TAG), 0);
        EXPECT_EQ(bytes.find(MORE_FONTS_TAG, d.end) != std::string::npos, count > MAX_SAVED_FONTS);
        state_layout read;
        ASSERT_TRUE(read_state_layout(bytes, "", read));
        EXPECT_EQ(read.items.record, written.items.record);
        EXPECT_EQ(write_state_layout(read), bytes);
    }
}

// The fonts past the documented block are taken only with a whole block
// of them and a whole documented block before it.
TEST(StateLayout, OnlyAWholeBlockOfMoreFontsIsTaken) {
    const std::string bytes = write_state_layout(printer_with(MAX_SAVED_FONTS + 2));
    const size_t at = bytes.find(MORE_FONTS_TAG, read_documented(bytes).end);
    ASSERT_NE(at, std::string::npos);
    struct {
        const char* what;
        std::string bytes;
        size_t fonts;
    } cases[] = {
        {"whole", bytes, MAX_SAVED_FONTS + 2},
        {"cut in its files", bytes.substr(0, bytes.size() - 3), MAX_SAVED_FONTS},
        {"cut in its records", bytes.substr(0, at + 4 + 2 * 49 + 10), MAX_SAVED_FONTS},
        {"another tag", bytes.substr(0, at) + "FX" + bytes.substr(at + 2), MAX_SAVED_FONTS},
    };
    for (auto& c : cases) {
        state_layout read;
        ASSERT_TRUE(read_state_layout(c.bytes, "", read)) << c.what;
        EXPECT_EQ(read.items.record.fonts.size(), c.fonts) << c.what;
    }
}

// A record file's port is its printer's whole name, however long; the
// name block holds its start, and a block that does not go with it is
// passed over.
TEST(StateLayout, APortNameLongerThanItsBlockIsKeptWhole) {
    state_layout written = printer_with(0);
    const std::string name = "/var/spool/" + std::string(300, 'n') + "/out.prn";
    written.items.user.port = {PORT_FILE, name};
    const std::string bytes = write_state_layout(written);
    EXPECT_EQ(read_documented(bytes).name, name.substr(0, STATE_NAME_READ));
    state_layout read;
    ASSERT_TRUE(read_state_layout(bytes, "", read));
    EXPECT_EQ(read.items.user.port.name, name);
    std::string other = bytes;
    other[6] = 'X';  // the block no longer begins the name
    ASSERT_TRUE(read_state_layout(other, "", read));
    EXPECT_EQ(read.items.user.port.name, "X" + name.substr(1, STATE_NAME_READ - 1));
}
