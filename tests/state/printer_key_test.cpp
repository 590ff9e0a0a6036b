#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "commands/program_files.h"
#include "printer/port.h"
#include "state/printer_key.h"
#include "state/record_files.h"
#include "support/harness.h"

namespace fs = std::filesystem;

namespace {

struct port {
    int index;
    std::string name;
};

}  // namespace

// The names of one printer give one key; two printers never share one.
TEST(PrinterKey, OnePrinterOneKey) {
    harness h;  // the current folder, and the program's, where the records are
    program_files.dir = h.dir.string() + "/";
    fs::create_directories(h.dir / "real");
    fs::create_symlink(h.dir / "real", h.dir / "link");
    setenv("LPDEST", "Laser", 1);
    struct {
        const char* what;
        port a, b;
        bool same;
    } cases[] = {
        {"LPT1: is PRN", {1, "LPT1"}, {0, "PRN"}, true},
        {"LPT1: is /dev/lp0", {1, "LPT1"}, {PORT_OTHER, "/dev/lp0"}, true},
        {"LPT1: is not LPT2:", {1, "LPT1"}, {2, "LPT2"}, false},
        {"a file by a relative and an absolute name",
         {PORT_FILE, "real/o.prn"},
         {PORT_FILE, h.path("real/o.prn")},
         true},
        {"a file through a link", {PORT_FILE, "link/o.prn"}, {PORT_FILE, "real/o.prn"}, true},
        {"a file by its path as Other Printer", {PORT_OTHER, h.path("real/o.prn")}, {PORT_FILE, "real/o.prn"}, true},
        {"two files", {PORT_FILE, "real/o.prn"}, {PORT_FILE, "real/p.prn"}, false},
        {"the host in any case, the port left out",
         {PORT_OTHER, "socket://Office"},
         {PORT_OTHER, "socket://office:9100/"},
         true},
        {"another port of the host", {PORT_OTHER, "socket://office:9101"}, {PORT_OTHER, "socket://office"}, false},
        {"a queue in any case", {PORT_OTHER, "cups:Laser"}, {PORT_OTHER, "cups:laser"}, true},
        {"the default queue and its name", {PORT_OTHER, "cups:"}, {PORT_OTHER, "cups:laser"}, true},
        {"two queues", {PORT_OTHER, "cups:laser"}, {PORT_OTHER, "cups:lab"}, false},
    };
    for (auto& c : cases) {
        const std::string a = printer_key(c.a.index, c.a.name), b = printer_key(c.b.index, c.b.name);
        EXPECT_EQ(a == b, c.same) << c.what << ": " << a << " and " << b;
        // Each has a file name of its own in the records' folder.
        EXPECT_EQ(record_file_path(a) == record_file_path(b), c.same) << c.what;
        EXPECT_EQ(fs::path(record_file_path(a)).parent_path(), fs::path(h.path("printers"))) << c.what;
    }
    unsetenv("LPDEST");
}
