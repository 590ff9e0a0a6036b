// The Type 1 list over the URW base 35 fonts that Debian's fonts-urw-base35
// package installs as .pfb files somewhere under /usr/share/fonts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "fonts/font_list.h"
#include "ui/ids.h"
#include "support/harness.h"

namespace fs = std::filesystem;

namespace {

fs::path urw_folder() {
    std::error_code ec;
    for (fs::recursive_directory_iterator it("/usr/share/fonts", ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename() == "NimbusSans-Regular.pfb") return it->path().parent_path();
    return {};
}

// The full name as the file states it, found without the program's reader.
std::string stated_full_name(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t at = bytes.find("/FullName (");
    if (at == std::string::npos) return "";
    at += 11;
    return bytes.substr(at, bytes.find(')', at) - at);
}

std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

TEST(real_type1_fonts, ListedWithTheirFullNames) {
    fs::path folder = urw_folder();
    ASSERT_FALSE(folder.empty()) << "fonts-urw-base35 is not installed: run tools/setup.sh test";
    harness h;
    std::map<std::string, std::string> expected;  // file name -> full name
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file() && e.path().extension() == ".pfb")
            expected[e.path().filename().string()] = stated_full_name(e.path());
    ASSERT_GE(expected.size(), 35u);

    set_font_path(FAMILY_TYPE1, folder.string().c_str());
    ASSERT_EQ(scan_font_directory(W_TYPE1_DOWNLOAD), 0);

    // Every .pfb is listed; the folder's other files (fonts.dir and so on)
    // are not fonts and are left out.
    std::map<std::string, std::string> listed;
    for (int i = 0; i < font_count(FAMILY_TYPE1); ++i) {
        std::string line = font_line_at(FAMILY_TYPE1, i).text;
        ASSERT_EQ(line.size(), 72u);
        EXPECT_EQ(line.substr(0, 2), "  ");
        EXPECT_EQ(line.substr(70), "  ");
        listed[font_entry_at(FAMILY_TYPE1, i).file_name] = rtrim(line.substr(2, 68));
    }
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(listed["NimbusSans-Regular.pfb"], "Nimbus Sans");
    EXPECT_EQ(listed["C059-BdIta.pfb"], "C059 Bold Italic");
    EXPECT_EQ(listed["URWBookman-DemiItalic.pfb"], "URW Bookman Demi Italic");
}
