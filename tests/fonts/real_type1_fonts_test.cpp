// The Type 1 list and download over the URW base 35 fonts that Debian's
// fonts-urw-base35 package installs: as .pfb files (X11/Type1) and in the
// raw binary form as .t1 files (type1/urw-base35).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/port_choice.h"
#include "fonts/font_list.h"
#include "fonts/type1_download.h"
#include "ui/ids.h"
#include "fonts/font_files.h"
#include "support/harness.h"

namespace fs = std::filesystem;

namespace {

// The folder that holds `file`, found anywhere under /usr/share/fonts.
fs::path folder_of(const std::string& file) {
    std::error_code ec;
    for (fs::recursive_directory_iterator it("/usr/share/fonts", ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename() == file) return it->path().parent_path();
    return {};
}

std::string file_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The full name as the file states it, found without the program's reader.
std::string stated_full_name(const fs::path& file) {
    std::string bytes = file_bytes(file);
    size_t at = bytes.find("/FullName (");
    if (at == std::string::npos) return "";
    at += 11;
    return bytes.substr(at, bytes.find(')', at) - at);
}

std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The data lengths of a PFB's segments up to its end segment.
std::vector<size_t> segment_lengths(const std::string& pfb) {
    std::vector<size_t> lengths;
    for (size_t at = 0; at + 6 <= pfb.size() && pfb[at + 1] != 3;) {
        size_t len = 0;
        for (int i = 0; i < 4; ++i) len |= static_cast<size_t>(static_cast<uint8_t>(pfb[at + 2 + i])) << (8 * i);
        lengths.push_back(len);
        at += 6 + len;
    }
    return lengths;
}

struct real_fonts : ::testing::Test {
    harness h;
    fs::path pfb_folder = folder_of("NimbusSans-Regular.pfb");
    fs::path raw_folder = folder_of("NimbusSans-Regular.t1");
    void SetUp() override {
        ASSERT_FALSE(pfb_folder.empty() || raw_folder.empty())
            << "fonts-urw-base35 is not installed: run tools/setup.sh test";
        h.use_output_file();
    }
    // The job one download of the file sends.
    std::string job_of(const fs::path& file) {
        fs::remove(h.path("out.prn"));
        open_printer_port(1);
        EXPECT_EQ(download_type1_file(file.string()), 0) << file;
        return h.port_bytes();
    }
};

}  // namespace

TEST_F(real_fonts, ListedWithTheirFullNames) {
    for (const auto& [folder, extension] : {std::pair{pfb_folder, ".pfb"}, std::pair{raw_folder, ".t1"}}) {
        std::map<std::string, std::string> expected;  // file name -> full name
        for (const auto& e : fs::directory_iterator(folder))
            if (e.is_regular_file() && e.path().extension() == extension)
                expected[e.path().filename().string()] = stated_full_name(e.path());
        ASSERT_GE(expected.size(), 35u) << folder;

        set_font_path(FAMILY_TYPE1, folder.string().c_str());
        ASSERT_EQ(scan_font_directory(W_TYPE1_DOWNLOAD), 0);

        // Every font is listed; the folder's other files (fonts.dir, the
        // metrics files and so on) are not fonts and are left out.
        std::map<std::string, std::string> listed;
        for (int i = 0; i < font_count(FAMILY_TYPE1); ++i) {
            std::string line = font_line_at(FAMILY_TYPE1, i).text;
            ASSERT_EQ(line.size(), 72u);
            EXPECT_EQ(line.substr(0, 2), "  ");
            EXPECT_EQ(line.substr(70), "  ");
            listed[font_entry_at(FAMILY_TYPE1, i).file_name] = rtrim(line.substr(2, 68));
        }
        EXPECT_EQ(listed, expected) << folder;
        const std::string sans = std::string("NimbusSans-Regular") + extension;
        EXPECT_EQ(listed[sans], "Nimbus Sans");
        EXPECT_EQ(listed[std::string("C059-BdIta") + extension], "C059 Bold Italic");
    }
}

// The package's PFB of each font has the same parts as its .t1 file (the
// encrypted bytes differ): cut at the PFB's segment lengths, the .t1 gives
// the job a PFB of its own bytes would.
TEST_F(real_fonts, RawFilesGoAsTheirPfb) {
    int compared = 0;
    for (const auto& e : fs::directory_iterator(raw_folder)) {
        if (e.path().extension() != ".t1") continue;
        const fs::path pfb = pfb_folder / (e.path().stem().string() + ".pfb");
        if (!fs::exists(pfb)) continue;
        const std::vector<size_t> lengths = segment_lengths(file_bytes(pfb));
        ASSERT_EQ(lengths.size(), 3u) << pfb;
        const std::string raw = file_bytes(e.path());
        ASSERT_EQ(raw.size(), lengths[0] + lengths[1] + lengths[2]) << e.path();
        const std::string want = exitserver_prologue() + raw.substr(0, lengths[0]) +
                                 font_files::hex_of(raw.substr(lengths[0], lengths[1])) +
                                 raw.substr(lengths[0] + lengths[1]) + "\x04";
        EXPECT_TRUE(job_of(e.path()) == want) << e.path();
        ++compared;
    }
    EXPECT_GE(compared, 35);
}

// t1ascii writes each PFB as a PFA; both give the same job.
TEST_F(real_fonts, PfaFilesGoAsTheirPfb) {
    ASSERT_EQ(std::system("command -v t1ascii >/dev/null 2>&1"), 0)
        << "t1utils is not installed: run tools/setup.sh test";
    for (const char* name : {"NimbusSans-Regular", "NimbusMonoPS-Italic", "StandardSymbolsPS", "Z003-MediumItalic"}) {
        const fs::path pfb = pfb_folder / (std::string(name) + ".pfb");
        const fs::path pfa = h.dir / (std::string(name) + ".pfa");
        ASSERT_EQ(std::system(("t1ascii '" + pfb.string() + "' '" + pfa.string() + "'").c_str()), 0) << pfb;
        EXPECT_TRUE(job_of(pfa) == job_of(pfb)) << name;
    }
}
