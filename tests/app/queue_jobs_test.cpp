#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/startup.h"
#include "commands/emulation_mode.h"
#include "platform/keys.h"
#include "support/env_scope.h"
#include "support/harness.h"
#include "support/menu_rows.h"
#include "support/private_cupsd.h"
#include "support/tcp_sink.h"
#include "fonts/font_files.h"
#include "state/prev_file.h"

// The command line and the menus against a private print service.
class QueueJobs : public testing::Test {
protected:
    static private_cupsd* service;
    static tcp_sink* printer;
    static void SetUpTestSuite() {
        service = new private_cupsd;
        printer = new tcp_sink;
        if (service->unavailable.empty()) service->add_raw_queue("titles", printer->name(), true);
    }
    static void TearDownTestSuite() {
        delete service;
        delete printer;
        service = nullptr;
        printer = nullptr;
    }
    void SetUp() override {
        if (!service->unavailable.empty()) GTEST_SKIP() << service->unavailable;
    }

    // "prev.dat" of a printer in `mode` on the queue "titles".
    static std::string on_queue(emulation_mode mode, const std::string& port = "cups:titles", uint8_t index = 11) {
        reset_all_state();
        prev_file p;
        p.port = index;
        p.name = port;
        p.flags = static_cast<uint8_t>(mode);
        return p.bytes();
    }
};
private_cupsd* QueueJobs::service = nullptr;
tcp_sink* QueueJobs::printer = nullptr;

// A job is titled as lp would title it: the file's base name, the row's
// label, the fonts' names, else the program's name.
TEST_F(QueueJobs, EachJobIsTitledAsLpWouldTitleIt) {
    font_files::kelm roman;
    roman.name = "Roman";
    struct {
        const char* what;
        emulation_mode mode;
        std::vector<std::string> args;  // none: the menus with `keys`
        std::vector<int> keys;
        std::string title;
        // clang-format off
    } cases[] = {
        {"print", MODE_KELM, {"print", "charts/chart.ps"}, {}, "chart.ps"},
        {"a row", MODE_HP, {"send", "HP", "form feed"}, {}, "Form Feed"},
        {"a row that sends a file", MODE_HP, {"send", "HP", "setup"}, {}, "Setup page"},
        {"a label in UTF-8", MODE_HP, {"send", "HP", "caf"}, {}, "Caf\xC3\xA9"},
        {"a download", MODE_KELM, {"download", "roman.dlf", "courier.dlf"}, {}, "Roman, Courier"},
        {"a mode switch", MODE_KELM, {"modeswitch", "HP"}, {}, "PrintWarden"},
        {"a row in the menus", MODE_HP, {}, {KEY_ENTER, row_key(W_HP_MENU, "Form Feed"), KEY_ESC, KEY_ESC}, "Form Feed"},
        {"Print a File in the menus",
         MODE_HP,
         {},
         {KEY_ENTER, row_key(W_HP_MENU, "Print a File"), 'c', 'h', 'a', 'r', 't', 's', '/', 'c', 'h', 'a', 'r', 't', '.',
          'p', 's', KEY_ENTER, KEY_ESC, KEY_ESC},
         "chart.ps"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        harness h;
        h.write_file("prev.dat", on_queue(c.mode));
        h.write_file("default.cds", "ANY Setup page;doc.txt\nHP Caf\xC3\xA9;65\n");
        h.write_file("doc.txt", "setup");
        std::filesystem::create_directories(h.dir / "charts");
        h.write_file("charts/chart.ps", "%!PS\nshowpage\n");
        h.write_file("roman.dlf", font_files::kelm_font(roman));
        h.write_file("courier.dlf", font_files::kelm_font(font_files::kelm{}));
        for (int k : c.keys) h.io.press(k);
        EXPECT_EQ(h.run(c.args), 0) << h.io.err;
        EXPECT_EQ(service->newest_job_title("titles"), c.title);
    }
}

// ports lists the queues with their state, then the saved port; a service
// that does not answer is a failure, and the rest is still listed.
TEST_F(QueueJobs, PortsListsTheQueuesAndTheSavedPort) {
    ASSERT_TRUE(service->add_raw_queue("spare", printer->name()));
    {
        harness h;
        h.write_file("prev.dat", on_queue(MODE_KELM, "", 2));
        EXPECT_EQ(h.run({"-p", "file:elsewhere.prn", "ports"}), 0) << h.io.err;
        EXPECT_NE(h.io.out.find("queue\tcups:spare\tidle\t-\t0\n"), std::string::npos) << h.io.out;
        // Idle or still printing the jobs of other tests, and the default.
        const size_t at = h.io.out.find("queue\tcups:titles\t");
        ASSERT_NE(at, std::string::npos) << h.io.out;
        const std::string line = h.io.out.substr(at, h.io.out.find('\n', at) - at);
        EXPECT_EQ(line.substr(line.size() - 13), ", default\t-\t0") << line;
        const std::string saved = "saved\tLPT2:\t/dev/lp1, not writable: No such file or directory\tKELM\t0\n";
        EXPECT_EQ(h.io.out.substr(h.io.out.size() - saved.size()), saved) << h.io.out;
        EXPECT_EQ(h.io.err, "");
        EXPECT_FALSE(std::filesystem::exists(h.dir / "elsewhere.prn"));
    }
    harness h;
    h.write_file("prev.dat", on_queue(MODE_KELM, "socket://printer.example:9100"));
    const std::string server = "127.0.0.1:" + std::to_string(refused_port());
    setenv("CUPS_SERVER", server.c_str(), 1);
    point_cups_client(server.c_str());
    const int status = h.run({"ports"});
    const std::string real = "127.0.0.1:" + std::to_string(service->port);
    setenv("CUPS_SERVER", real.c_str(), 1);
    point_cups_client(real.c_str());
    EXPECT_EQ(status, 1);
    EXPECT_EQ(h.io.err, "printwarden: The print queues could not be listed: Print service not running\n");
    EXPECT_NE(h.io.out.find("saved\tsocket://printer.example:9100\tnetwork printer\tKELM\t0\n"), std::string::npos);
    EXPECT_EQ(h.io.out.find("queue\t"), std::string::npos);
}

// A user without a usable home prints to a queue as anyone: the job goes,
// and nothing is said of the state, which a print does not change.
TEST_F(QueueJobs, WithoutAUsableHomeAPrintEndsWell) {
    harness h;
    std::filesystem::create_directories(h.dir / "bin");
    std::filesystem::create_directories(h.dir / "share/printwarden");
    h.program_file = h.path("bin/printwarden");
    h.write_file("page.txt", "a page");
    const env_scope xdg("XDG_STATE_HOME", std::nullopt), home("HOME", h.path("nohome"));
    EXPECT_EQ(h.run({"-p", "cups:titles", "print", "page.txt"}), 0);
    EXPECT_EQ(h.io.err, "");
    EXPECT_EQ(service->newest_job_title("titles"), "page.txt");
}
