// A Type 1 download of a real URW font (Debian's fonts-urw-base35) in each
// of its three forms fed to Ghostscript running as a job server: the font
// must outlive its job.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/port_choice.h"
#include "fonts/font_list.h"
#include "fonts/font_scan.h"
#include "fonts/type1_download.h"
#include "printer/port.h"
#include "ui/ids.h"
#include "support/explained.h"
#include "support/harness.h"
#include "ui/window_state.h"

namespace fs = std::filesystem;

namespace {

const char* const FONT_NAME = "NimbusSans-Regular";

fs::path folder_of(const std::string& file) {
    std::error_code ec;
    for (fs::recursive_directory_iterator it("/usr/share/fonts", ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename() == file) return it->path().parent_path();
    return {};
}

// The full name as the file states it, read without the program's reader.
std::string stated_full_name(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t at = bytes.find("/FullName (");
    if (at == std::string::npos) return "";
    at += 11;
    return bytes.substr(at, bytes.find(')', at) - at);
}

bool have_ghostscript() { return std::system("command -v gs >/dev/null 2>&1") == 0; }

// Runs the jobs of `job_file` through a job server; its standard output and
// error together.
std::string run_job_server(const std::string& job_file) {
    std::string cmd = "gs -q -dNOSAFER -dJOBSERVER -dBATCH -dNOPAUSE -sDEVICE=nullpage - < '" + job_file + "' 2>&1";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        std::array<char, 4096> buf;
        size_t n;
        while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
        pclose(p);
    }
    return out;
}

// The interpreter's job password is set to the printer's factory one, so
// that the exit-server job has to carry it.
const std::string SET_PASSWORD = "<< /StartJobPassword (0) >> setsystemparams\n\x04";

// A job of its own that tells whether the font is still defined and how
// many glyph programs it has.
std::string check_job() {
    return std::string("/") + FONT_NAME + " FontDirectory exch known { (FONT KNOWN ) print FontDirectory /" +
           FONT_NAME + " get /CharStrings get length = } { (FONT UNKNOWN) = } ifelse flush\n";
}

}  // namespace

TEST(type1_ghostscript, DownloadedFontStaysDefined) {
    ASSERT_TRUE(have_ghostscript()) << "ghostscript is not installed: run tools/setup.sh test";
    const std::string pfb = std::string(FONT_NAME) + ".pfb", raw = std::string(FONT_NAME) + ".t1";
    const fs::path pfb_folder = folder_of(pfb), raw_folder = folder_of(raw);
    ASSERT_FALSE(pfb_folder.empty() || raw_folder.empty())
        << "fonts-urw-base35 is not installed: run tools/setup.sh test";

    harness h;
    const std::string pfa = std::string(FONT_NAME) + ".pfa";
    fs::create_directories(h.dir / "pfa");
    ASSERT_EQ(std::system(("t1ascii '" + (pfb_folder / pfb).string() + "' '" + h.path("pfa/" + pfa) + "'").c_str()), 0)
        << "t1utils is not installed: run tools/setup.sh test";

    // Without the download the interpreter has no such font loaded, so the
    // check tells a permanent font from none.
    h.write_file("control.ps", check_job());
    EXPECT_NE(run_job_server(h.path("control.ps")).find("FONT UNKNOWN"), std::string::npos);

    for (const auto& [folder, file] :
         {std::pair{pfb_folder, pfb}, std::pair{raw_folder, raw}, std::pair{h.dir / "pfa", pfa}}) {
        fs::remove(h.path("out.prn"));
        h.use_output_file();
        open_printer_port(1);
        set_font_path(FAMILY_TYPE1, folder.string().c_str());
        ASSERT_EQ(scan_font_directory(W_TYPE1_DOWNLOAD), 0);
        int marked = 0;
        for (int i = 0; i < font_count(FAMILY_TYPE1); ++i)
            if (font_entry_at(FAMILY_TYPE1, i).file_name == file) {
                font_entry_at(FAMILY_TYPE1, i).id = 1;
                ++marked;
            }
        ASSERT_EQ(marked, 1) << file;
        window_flow.current_window = W_TYPE1_DOWNLOAD;
        ASSERT_EQ(download_type1_fonts(), 0);
        const std::string sent = h.port_bytes();
        ASSERT_FALSE(sent.empty()) << file;
        ASSERT_EQ(sent.back(), '\x04') << file;
        // The job the interpreter takes is one download, named by the font's full name.
        const std::vector<explain_record> records = explained(sent, explain_language::postscript);
        ASSERT_EQ(records.size(), 1u) << file << "\n" << listing(records);
        EXPECT_EQ(command_of(records[0]), "font_download") << file << "\n" << listing(records);
        EXPECT_EQ(field_of(records[0], "name"), stated_full_name(pfb_folder / pfb)) << file << "\n" << listing(records);
        EXPECT_EQ(field_of(records[0], "permanent"), "true") << file << "\n" << listing(records);
        EXPECT_FALSE(records[0].truncated) << file << "\n" << listing(records);

        h.write_file("jobs.ps", SET_PASSWORD + sent + check_job());
        std::string out = run_job_server(h.path("jobs.ps"));
        EXPECT_EQ(out.find("Error"), std::string::npos) << file << ": " << out;
        size_t at = out.find("FONT KNOWN ");
        ASSERT_NE(at, std::string::npos) << file << ": " << out;
        EXPECT_GT(std::atoi(out.c_str() + at + 11), 300) << file << ": " << out;  // the glyphs came through eexec
    }
}
