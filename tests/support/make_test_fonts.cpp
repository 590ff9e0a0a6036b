// Writes small font folders for the real-terminal scenarios:
//   make_test_fonts DIR  ->  DIR/kelm, DIR/pcl, DIR/type1
#include <filesystem>
#include <fstream>

#include "fonts/font_files.h"

namespace fs = std::filesystem;
using namespace font_files;

// The temporary stream closes at the end of the statement, so the file is complete when put
// returns.
static void put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    fs::path d = argv[1];
    // The folders must exist first, because an output stream does not create them.
    for (const char* sub : {"kelm", "pcl", "type1"}) fs::create_directories(d / sub);
    kelm a;
    a.name = "Courier";
    put(d / "kelm" / "courier.dlf", kelm_font(a));
    kelm b;
    b.name = "Roman";
    // Number and point are set here so that this font differs from the first in more than its
    // name.
    b.font_number = 0x0203;
    b.point = 1000;
    put(d / "kelm" / "roman.dlf", kelm_font(b));
    // Has the font extension but no font inside, so a scan by extension alone would take it.
    put(d / "kelm" / "readme.dlf", "this is not a font\n");
    put(d / "kelm" / "notes.txt", "notes\n");
    pcl p;
    p.name = "Gothic";
    put(d / "pcl" / "gothic.sfp", pcl_font(p));
    pcl q;
    q.name = "Script";
    q.spacing = 1;
    put(d / "pcl" / "script.sfp", pcl_font(q));
    put(d / "type1" / "test.pfb", type1_font("Test Sans Regular"));
    return 0;
}
