#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "app/core_state.h"
#include "app/mode_switch.h"
#include "app/startup.h"
#include "app/state_load.h"
#include "state/printer_key.h"
#include "state/printer_records.h"
#include "state/record_files.h"
#include "state/state_file.h"
#include "settings/resident_fonts.h"
#include "commands/switch_sequences.h"
#include "fonts/downloaded_fonts.h"
#include "fonts/font_list.h"
#include "platform/file_replace.h"
#include "platform/keys.h"
#include "printer/port.h"
#include "ui/window_table.h"
#include "state/prev_file.h"
#include "ui/ids.h"
#include "support/harness.h"

namespace {

struct state_fixture : ::testing::Test {
    harness h;
    void SetUp() override { fresh(); }
    void fresh() {
        reset_all_state();
        program_files.dir = h.dir.string() + "/";
    }
    void load(const prev_file& f) {
        h.write_file("prev.dat", f.bytes());
        load_state();
    }
    std::string saved() {
        save_state();
        return h.read_file("prev.dat");
    }
    // The 26 defaults with some values changed.
    static std::vector<uint16_t> values_with(std::initializer_list<std::pair<int, uint16_t>> changes) {
        std::vector<uint16_t> v;
        for (int i = 0; i < 26; ++i) v.push_back(prev_file::current_value(i));
        for (auto& [i, value] : changes) v[static_cast<size_t>(i)] = value;
        return v;
    }
    static field_def& field(int i) {
        form_value_place at = form_value_field(i);
        return form_table[at.form].fields[at.field];
    }
};

void confirm(harness& h) { h.io.press(KEY_DOWN, 2).press(KEY_ENTER); }

}  // namespace

TEST_F(state_fixture, LoadThenSaveReproducesTheFile) {
    prev_file f;
    f.format = 3;
    f.flags = 0x02 | 0x10 | 0x80;  // HP, KELM and PCL paths known
    f.name = h.path("out.prn");
    f.paths[0] = prev_file::path_field("C:\\FONTS\\KELM");
    f.paths[0][40] = 'x';  // what the field holds behind the path goes along
    f.paths[2] = prev_file::path_field("D:\\PCL");
    // KELM source: a card slot, whose position may reach 31; HP source: none.
    f.values = values_with({{0, 1}, {7, 2}, {8, 31}, {11, 0}, {12, 80}, {16, 3}, {25, 5}});
    f.add_font(3, 3);
    f.add_font(9, 3);
    f.lines[1][0] = '\x10';  // a mark column as it was
    h.write_file("prev.dat", f.bytes());
    confirm(h);
    load_state();

    EXPECT_EQ(printer_mode.current_mode, MODE_HP);
    EXPECT_EQ(window_table[W_MAIN].current, MODE_HP);
    EXPECT_EQ(output_port.port_index, PORT_FILE);
    EXPECT_EQ(output_port.previous_port_index, PORT_FILE);
    EXPECT_EQ(output_port.port_name, h.path("out.prn"));
    EXPECT_EQ(font_path(FAMILY_KELM), "C:\\FONTS\\KELM");
    EXPECT_TRUE(font_path_known(FAMILY_KELM));
    EXPECT_FALSE(font_path_known(FAMILY_TYPE1));
    EXPECT_TRUE(font_path_known(FAMILY_PCL));
    EXPECT_EQ(field(8).value, 31);
    EXPECT_EQ(field(8).saved, 31);
    EXPECT_EQ(field(8).limit, 32);
    EXPECT_EQ(field(12).limit, 99);
    EXPECT_EQ(field(12).value, 80);
    ASSERT_EQ(downloaded_fonts.count, 2);
    EXPECT_EQ(downloaded_fonts.records[1].id, 9);
    EXPECT_EQ(window_table[W_SELECT_DOWNLOADED].item_count, 2);
    EXPECT_EQ(window_table[W_DELETE_DOWNLOADED].list_text, downloaded_fonts.lines[0].text);

    EXPECT_EQ(saved(), f.bytes());
}

// Header byte 5 keeps family f's folder-known flag in bit 4 + f, the none
// family's too, which has no folder field: each comes back alone and is
// written back.
TEST_F(state_fixture, EachFamilysFolderFlagIsItsDocumentedBit) {
    for (const family_traits& kept : family_table) {
        if (!kept.known_flag) continue;
        SCOPED_TRACE(kept.path_name);
        fresh();
        prev_file f;
        f.flags = static_cast<uint8_t>(MODE_KELM | 1 << (4 + static_cast<int>(kept.family)));
        f.name = h.path("out.prn");
        for (std::string& p : f.paths) p = prev_file::path_field("/fonts");
        load(f);
        for (const family_traits& t : family_table)
            EXPECT_EQ(font_path_known(t.family), t.family == kept.family) << t.path_name;
        EXPECT_EQ(saved(), f.bytes());
    }
}

TEST_F(state_fixture, OldTagFile) {
    prev_file f;
    f.tag = "Nh";
    f.port = 11;  // no name block in this form; the port becomes PRN
    f.flags = 0x02;
    std::string dir = program_files.dir.substr(0, program_files.dir.size() - 1);
    for (char& c : dir) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    f.paths[0] = prev_file::path_field(dir);
    f.paths[2] = prev_file::path_field("fonts");
    load(f);
    EXPECT_EQ(output_port.port_index, 0);
    EXPECT_EQ(output_port.previous_port_index, 0);
    EXPECT_EQ(font_path(FAMILY_KELM), "");
    EXPECT_FALSE(font_path_known(FAMILY_KELM));
    EXPECT_FALSE(font_path_known(FAMILY_TYPE1));
    EXPECT_EQ(font_path(FAMILY_PCL), "fonts");
    EXPECT_TRUE(font_path_known(FAMILY_PCL));

    // Written back in the new form.
    prev_file want;
    want.port = 0;
    want.flags = 0x02 | 0x80;
    want.paths[2] = f.paths[2];
    EXPECT_EQ(saved(), want.bytes());
}

TEST_F(state_fixture, HeaderChecks) {
    struct {
        uint8_t format;
        int check;
        const char* tag;
        bool taken;
        // clang-format off
    } cases[] = {
        {1, 0xFF, "NR", true}, {0, 0x00, "NR", true}, {11, 0xF5, "Nh", true}, {1, 0x00, "NR", false},
        {12, 0xF4, "NR", false}, {1, 0xFF, "NX", false}, {1, 0xFF, "nr", false},
    };
    // clang-format on
    for (auto& c : cases) {
        fresh();
        prev_file f;
        f.format = c.format;
        f.check = c.check;
        f.tag = c.tag;
        f.port = 3;
        f.flags = 0x04;
        load(f);
        EXPECT_EQ(output_port.port_index, c.taken ? 3 : 0) << int(c.format) << " " << c.tag;
        EXPECT_EQ(printer_mode.current_mode, c.taken ? MODE_POSTSCRIPT : MODE_KELM);
        EXPECT_EQ(state_file.prev_format, c.taken ? c.format : 1);
    }
    // A short header, or no file at all.
    fresh();
    h.write_file("prev.dat", std::string("\x01\xFFNR\x03", 5));
    load_state();
    EXPECT_EQ(output_port.port_index, 0);
    std::filesystem::remove(h.dir / "prev.dat");
    load_state();
    EXPECT_EQ(output_port.port_index, 0);
}

TEST_F(state_fixture, ModeOutsideOneToFourIsKelmAndLargePortIsPrn) {
    prev_file f;
    f.flags = 0x07;
    f.port = 40;
    load(f);
    EXPECT_EQ(printer_mode.current_mode, MODE_KELM);
    EXPECT_EQ(output_port.port_index, 0);
}

TEST_F(state_fixture, BadPathsAreDropped) {
    prev_file f;
    f.flags = 0x01 | 0x10 | 0x40 | 0x80;
    f.paths[0] = prev_file::path_field("my fonts");
    f.paths[1] = std::string(60, 'a');  // never terminated
    f.paths[2] = prev_file::path_field("fonts\xD9");
    load(f);
    for (font_family family : {FAMILY_KELM, FAMILY_TYPE1, FAMILY_PCL}) {
        EXPECT_FALSE(font_path_known(family)) << family_row(family).name;
        EXPECT_EQ(std::string(font_path_field(family), 60), std::string(60, '\0')) << family_row(family).name;
    }
}

TEST_F(state_fixture, FormValuesAndTheirLimits) {
    prev_file f;
    // Value 0 is out of its field's limit; the KELM source is resident (1)
    // so position 10 is out; the HP source is resident so 11 is in.
    f.values = values_with({{0, 2}, {1, 1}, {7, 1}, {8, 10}, {11, 1}, {12, 11}});
    const uint16_t first_default = field(0).value, position_default = field(8).value;
    load(f);
    EXPECT_EQ(field(0).value, first_default);
    EXPECT_EQ(field(1).value, 1);
    EXPECT_EQ(field(8).limit, KELM_RESIDENT_FONTS);
    EXPECT_EQ(field(8).value, position_default);
    EXPECT_EQ(field(12).limit, HP_RESIDENT_FONTS);
    EXPECT_EQ(field(12).value, 11);
}

TEST_F(state_fixture, AShortFileKeepsTheFormDefaults) {
    prev_file f;
    f.flags = 0x02 | 0x10;
    f.paths[0] = prev_file::path_field("kelm");
    f.values = values_with({{1, 1}});
    f.value_count = 25;
    load(f);
    EXPECT_EQ(printer_mode.current_mode, MODE_HP);
    EXPECT_EQ(output_port.port_name, "out.prn");
    EXPECT_EQ(font_path(FAMILY_KELM), "kelm");
    EXPECT_EQ(field(1).value, 0);
}

TEST_F(state_fixture, FontBlocksThatGiveNoList) {
    // None of these asks the question: no key is queued.
    prev_file base;
    base.add_font(1);
    base.add_font(2);
    prev_file other_mode = base;
    other_mode.mode_word = 2;
    prev_file truncated = base;
    truncated.cut = base.bytes().size() - 1;
    prev_file empty = base;
    empty.stored_count = 0;
    empty.lines.clear();
    empty.records.clear();
    for (const prev_file* f : {&other_mode, &truncated, &empty}) {
        load(*f);
        EXPECT_EQ(downloaded_fonts.count, 0);
        EXPECT_EQ(downloaded_fonts.capacity, 0);
        EXPECT_EQ(window_table[W_SELECT_DOWNLOADED].item_count, 0);
    }
    // The command line takes the fonts without the question.
    program_run.command_line_switch = 1;
    load(base);
    EXPECT_EQ(downloaded_fonts.count, 2);
}

TEST_F(state_fixture, AtMost1336FontsAreTakenWithTheirOwnRecords) {
    prev_file f;
    for (int id = 1; id <= 2000; ++id) f.add_font(static_cast<uint16_t>(id));
    h.write_file("prev.dat", f.bytes());
    confirm(h);
    load_state();
    ASSERT_EQ(downloaded_fonts.count, 1336);
    EXPECT_EQ(downloaded_fonts.records[1335].id, 1336);
    EXPECT_EQ(downloaded_fonts.records[1335].font_number, 1436);
    EXPECT_EQ(std::string(downloaded_fonts.lines[1335].text), f.lines[1335].substr(0, 48));
}

TEST_F(state_fixture, UnterminatedLinesAreCut) {
    prev_file f;
    f.add_font(1);
    f.lines[0] = std::string(49, 'z');
    h.write_file("prev.dat", f.bytes());
    confirm(h);
    load_state();
    ASSERT_EQ(downloaded_fonts.count, 1);
    EXPECT_EQ(std::string(downloaded_fonts.lines[0].text), std::string(48, 'z'));
}

TEST_F(state_fixture, NoFontBlockInPlotterModeOrWithoutFonts) {
    output_port.port_index = 1;
    downloaded_font font;
    font.id = 1;
    add_downloaded_font(font, "line");
    const size_t without_block = 6 + 3 * 60 + 52;
    struct {
        emulation_mode mode;
        size_t length;
        // clang-format off
    } cases[] = {{MODE_PLOTTER, without_block}, {MODE_POSTSCRIPT, without_block},
                 {MODE_KELM, without_block + 4 + 49 + 25}};
    // clang-format on
    for (auto& c : cases) {
        printer_mode.current_mode = c.mode;
        EXPECT_EQ(saved().size(), c.length) << c.mode;
    }
    forget_downloaded_font(0);
    EXPECT_EQ(saved().size(), without_block);
}

TEST_F(state_fixture, NewFileReplacesTheOldOnlyWhenCompleteAndFollowsNoLink) {
    // Every temporary name is taken by a planted link: the save fails.
    set_temp_suffix_source([] { return std::string("tmp"); });
    const std::string temp = temp_file_name(h.path("prev.dat"), "tmp");
    h.write_file("prev.dat", "old");
    h.write_file("victim", "keep");
    std::filesystem::create_symlink(h.path("victim"), temp);
    save_state();
    EXPECT_EQ(h.read_file("prev.dat"), "old");
    EXPECT_EQ(h.read_file("victim"), "keep");
    std::filesystem::remove(temp);
    std::string bytes = saved();
    set_temp_suffix_source(nullptr);
    EXPECT_EQ(bytes, state_file_bytes());
    EXPECT_EQ(bytes.substr(0, 4), "\x01\xFFNR");
    EXPECT_FALSE(std::filesystem::exists(temp));
}

TEST_F(state_fixture, SavedPortNames) {
    // An output file's relative name is saved joined to the current folder
    // (the harness folder); devices and names that would not fit stay.
    const std::string long_name(119 - h.dir.string().size(), 'n');
    struct {
        int port_index;
        std::string name;
        std::string saved;
    } cases[] = {
        {PORT_FILE, "out.prn", h.path("out.prn")},
        {PORT_FILE, "/var/tmp/out.prn", "/var/tmp/out.prn"},
        {PORT_FILE, "lpt2:", "lpt2:"},
        {PORT_OTHER, "usb/lp0", "usb/lp0"},
        {PORT_FILE, long_name, long_name},
    };
    for (auto& c : cases) {
        output_port.port_index = c.port_index;
        output_port.port_name = c.name;
        std::string bytes = state_file_bytes();
        std::string block = c.saved;
        block.resize(120, '\0');
        EXPECT_EQ(bytes.substr(6, 120), block) << c.name;
        // Read back whole, however long.
        h.write_file("prev.dat", bytes);
        fresh();
        load_state();
        EXPECT_EQ(output_port.port_name, c.saved);
        fresh();
    }
}

TEST_F(state_fixture, ModeswitchSavesTheNewModeWithoutTheFontList) {
    prev_file f;
    f.flags = 0x01 | 0x10;
    f.name = h.path("out.prn");
    f.paths[0] = prev_file::path_field("kelm");
    f.add_font(5);
    h.write_file("prev.dat", f.bytes());
    EXPECT_EQ(h.run({"modeswitch", "hp"}), 0);
    EXPECT_EQ(h.port_bytes(),
              std::string(reinterpret_cast<const char*>(mode_switch_sequences[MODE_HP]), SWITCH_SEQUENCE_LENGTH));
    prev_file want = f;
    want.flags = 0x02 | 0x10;
    want.font_block = false;
    EXPECT_EQ(h.read_file("prev.dat"), want.bytes());
}

TEST_F(state_fixture, AWholeRunWritesItsState) {
    h.use_output_file();
    h.io.press(KEY_ESC);
    EXPECT_EQ(h.run(), 0);
    prev_file want;
    want.format = 1;
    want.name = h.path("out.prn");
    EXPECT_EQ(h.read_file("prev.dat"), want.bytes());
}

// Another instance (an action run while the menus are open) saved the file
// after this one loaded it: its font stays, and so does this one's change.
TEST_F(state_fixture, ASaveTakesOverWhatAnotherInstanceSavedMeanwhile) {
    prev_file f;
    f.flags = MODE_KELM;
    f.name = h.path("out.prn");
    f.add_font(1);
    h.write_file("prev.dat", f.bytes());
    program_run.command_line_switch = 1;  // the fonts without the question
    load_state();
    ASSERT_EQ(downloaded_fonts.count, 1);
    field(3).value = 1;  // this instance's change
    prev_file other = f;
    other.add_font(7);  // the other's download
    h.write_file("prev.dat", other.bytes());
    ASSERT_TRUE(save_state());
    fresh();
    program_run.command_line_switch = 1;  // the fonts without the question
    load_state();
    ASSERT_EQ(downloaded_fonts.count, 2);
    EXPECT_EQ(downloaded_fonts.records[1].id, 7);
    EXPECT_EQ(field(3).value, 1);
}

// A save that would write the same bytes writes nothing: the file is the
// one it was.
TEST_F(state_fixture, ASaveThatChangesNothingLeavesTheFileAlone) {
    auto inode = [&] {
        struct stat st {};
        ::stat(h.path("prev.dat").c_str(), &st);
        return st.st_ino;
    };
    prev_file f;
    f.flags = MODE_HP;
    f.name = h.path("out.prn");
    h.write_file("prev.dat", f.bytes());
    load_state();
    const uint64_t before = inode();
    ASSERT_TRUE(save_state());
    EXPECT_EQ(inode(), before);
    printer_mode.current_mode = MODE_KELM;
    ASSERT_TRUE(save_state());
    EXPECT_NE(inode(), before);
}

// A save holds the lock every instance's save takes: no other is writing,
// so any temporary file of the pattern was left by a killed save.
TEST_F(state_fixture, ASaveRemovesWhatKilledSavesLeft) {
    namespace fs = std::filesystem;
    const std::string young1 = temp_file_name(h.path("prev.dat"), "Young1");
    h.write_file(fs::path(young1).filename(), "partial");
    ASSERT_TRUE(save_state());
    EXPECT_FALSE(fs::exists(young1));
}

// A lock held elsewhere for longer than the wait: nothing is written or
// removed, the files stay as they were, and the save says why.
TEST_F(state_fixture, NoSaveWithoutTheLock) {
    namespace fs = std::filesystem;
    ASSERT_TRUE(save_state());
    const std::string before = h.read_file("prev.dat");
    int other = ::open(h.path("prev.dat.lock").c_str(), O_RDWR);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    const std::string old = temp_file_name(h.path("prev.dat"), "Old123");
    h.write_file(fs::path(old).filename(), "partial");
    fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::minutes(5));
    printer_mode.current_mode = MODE_HP;
    h.io.clock_step = 1000;  // the wait for the lock passes on the fast clock
    EXPECT_FALSE(save_state());
    h.io.clock_step = 0;
    ::close(other);
    EXPECT_EQ(h.read_file("prev.dat"), before);
    EXPECT_TRUE(fs::exists(old));
    EXPECT_NE(state_file.unsaved_reason.find("another instance held it for 10 seconds"), std::string::npos)
        << state_file.unsaved_reason;
}

// Files of the user's own beside "prev.dat" (copies, a hard link) are never
// taken for what a killed save left, whatever their age or name.
TEST_F(state_fixture, AModeswitchLeavesTheUsersOwnFilesAlone) {
    namespace fs = std::filesystem;
    prev_file f;
    f.name = h.path("out.prn");
    h.write_file("prev.dat", f.bytes());
    // clang-format off
    const std::string copies[] = {"prev.dat.backup", "prev.dat.before", "prev.dat.2026Q4", "prev.dat.Ab3xYz",
                                  "prev.dat.tmp", ".prev.dat", "prev.dat~"};
    // clang-format on
    for (const std::string& name : copies) h.write_file(name, f.bytes());
    fs::create_hard_link(h.dir / "prev.dat", h.dir / "prev.dat.HARD12");
    for (const auto& e : fs::directory_iterator(h.dir))
        fs::last_write_time(e.path(), fs::file_time_type::clock::now() - std::chrono::minutes(5));
    EXPECT_EQ(h.run({"modeswitch", "HP"}), 0);
    EXPECT_NE(h.read_file("prev.dat"), f.bytes());
    for (const std::string& name : copies) EXPECT_TRUE(h.read_file(name) == f.bytes()) << name << " changed";
    EXPECT_TRUE(h.read_file("prev.dat.HARD12") == f.bytes()) << "the hard link changed";
}

// Another instance saved the record of the printer in use meanwhile: each
// item is taken over unless this instance changed it.
TEST_F(state_fixture, ARecordFileMergesAsPrevDatDoes) {
    prev_file f;
    f.name = h.path("out.prn");
    program_run.command_line_switch = 1;  // no question
    load(f);
    use_printer_record(PORT_FILE, h.path("b.prn"));
    field(3).value = 1;  // this instance's change
    record_items theirs = default_record();
    theirs.mode = MODE_HP;
    const std::string key = printer_key(PORT_FILE, h.path("b.prn"));
    std::filesystem::create_directories(h.dir / "printers");
    h.write_file("printers/" + std::filesystem::path(record_file_path(key)).filename().string(),
                 record_file_bytes(key, PORT_FILE, theirs));
    ASSERT_TRUE(save_state()) << state_file.unsaved_reason;
    const record_read r = read_record_file(record_file_path(key));
    ASSERT_TRUE(r.valid);
    EXPECT_EQ(r.record.mode, MODE_HP);
    EXPECT_EQ(r.record.values[3], 1);
    // prev.dat had nothing to change.
    EXPECT_EQ(h.read_file("prev.dat"), f.bytes());
}

// Another instance chose another port in its menus meanwhile: "prev.dat"
// keeps that port and its printer's record, and the record this instance
// changed goes to a file of its own.
TEST_F(state_fixture, ARecordMovesOutWhenAnotherPortIsSaved) {
    prev_file a;
    a.name = h.path("a.prn");
    program_run.command_line_switch = 1;
    load(a);
    printer_mode.current_mode = MODE_PLOTTER;  // this instance's change to a.prn's record
    prev_file c = a;
    c.name = h.path("c.prn");
    c.flags = MODE_HP;
    h.write_file("prev.dat", c.bytes());
    ASSERT_TRUE(save_state()) << state_file.unsaved_reason;
    EXPECT_EQ(h.read_file("prev.dat"), c.bytes());
    const record_read r = read_record_file(record_file_path(printer_key(PORT_FILE, h.path("a.prn"))));
    ASSERT_TRUE(r.valid);
    EXPECT_EQ(r.record.mode, MODE_PLOTTER);
}
