// The PostScript jobs of windows 23 and 24 run on a real interpreter in job
// server mode, whose exitserver password is the factory "0".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/port_choice.h"
#include "printer/port.h"
#include "settings/forms.h"
#include "settings/page_format.h"
#include "settings/postscript_defaults.h"
#include "ui/ids.h"
#include "support/explained.h"
#include "support/harness.h"
#include "ui/window_table.h"

namespace {

// Sets the password, leaves the server loop and gives statusdict a no-op for
// every status operator the interpreter lacks, so that only the jobs' own
// text can fail.
const char PROLOGUE[] =
    "\x04"
    "mark { << /StartJobPassword (0) >> setsystemparams } stopped cleartomark\n"
    "serverdict begin 0 exitserver\n"
    "statusdict begin\n"
    "/setdostartpage where { pop } { /setdostartpage { pop } def } ifelse\n"
    "/setdefaulttrayswitch where { pop } { /setdefaulttrayswitch { pop } def } ifelse\n"
    "/setdojamrecovery where { pop } { /setdojamrecovery { pop } def } ifelse\n"
    "/setdefaulttimeouts where { pop } { /setdefaulttimeouts { pop pop pop } def } ifelse\n"
    "/setidlefonts where { pop } { /setidlefonts { cleartomark } def } ifelse\n"
    "end\n";
// A last job, so that the output shows the interpreter got through the rest.
const char LAST_JOB[] = "\x04(all jobs done) =\n";

bool have_ghostscript() { return std::system("command -v gs > /dev/null 2>&1") == 0; }

// Runs the prologue, `jobs` and the last job through the interpreter;
// returns what it printed.
std::string run_ghostscript(const harness& h, const std::string& jobs) {
    h.write_file("jobs.ps", PROLOGUE + jobs + LAST_JOB);
    std::string command =
        "gs -dNOSAFER -dJOBSERVER -sDEVICE=nullpage -dBATCH -dNOPAUSE -q - < '" + h.path("jobs.ps") + "' 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "Error: gs did not start";
    char buffer[512];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    pclose(pipe);
    return output;
}

void expect_clean_run(const std::string& output, const std::string& name) {
    EXPECT_EQ(output.find("Error"), std::string::npos) << name << ":\n" << output;
    EXPECT_NE(output.find("all jobs done"), std::string::npos) << name << ":\n" << output;
}

struct job_case {
    const char* name;
    std::function<void()> fill;  // sets the form values before the sends
};

}  // namespace

TEST(Ghostscript, DefaultsAndIdleFontJobsRun) {
    ASSERT_TRUE(have_ghostscript()) << "gs is not installed: run tools/setup.sh test";
    const job_case cases[] = {
        {"initial values", [] {}},
        {"no limits, all disabled, narrow faces, largest sizes",
         [] {
             field_def* d = form_table[W_PS_DEFAULTS].fields;
             d[0].value = d[1].value = d[2].value = 0;
             form_variables.ps_wait_timeout = 14;
             form_variables.ps_manual_feed_timeout = 0;
             form_variables.ps_job_timeout = 14;
             field_def* f = form_table[W_IDLE_FONTS].fields;
             f[0].value = 16;
             f[3].value = 3;
             f[4].value = 2;
             f[5].value = 13;
             f[8].value = 1;
             f[9].value = 1;
             form_variables.idle_font1_vsize = form_variables.idle_font1_hsize = 360;
             form_variables.idle_font2_vsize = 6;
             form_variables.idle_font2_hsize = 360;
         }},
        {"everything enabled, longest timeouts",
         [] {
             field_def* d = form_table[W_PS_DEFAULTS].fields;
             d[0].value = d[1].value = d[2].value = 1;
             form_variables.ps_wait_timeout = 255;
             form_variables.ps_manual_feed_timeout = 255;
             form_variables.ps_job_timeout = 32767;
         }},
    };
    for (const auto& c : cases) {
        harness h;
        h.use_output_file();
        open_printer_port(1);
        c.fill();
        send_postscript_defaults(ACTION_APPLY);
        send_idle_fonts(ACTION_APPLY);
        std::string sent = h.port_bytes();
        ASSERT_FALSE(sent.empty()) << c.name;
        expect_clean_run(run_ghostscript(h, sent), c.name);
        // What the interpreter runs without error is explained without one.
        const std::vector<explain_record> records = explained(sent, explain_language::postscript);
        for (const explain_record& r : records) {
            EXPECT_FALSE(r.truncated) << c.name << "\n" << listing(records);
            EXPECT_TRUE(!r.is(record_kind::text) && !r.is(record_kind::data)) << c.name << "\n" << listing(records);
        }
        for (const char* what :
             {"exitserver", "dostartpage", "defaulttrayswitch", "dojamrecovery", "timeouts", "idle_fonts"})
            EXPECT_EQ(std::count_if(records.begin(), records.end(),
                                    [&](const explain_record& r) { return command_of(r) == what; }),
                      what == std::string("exitserver") ? 2 : 1)
                << c.name << ": " << what << "\n"
                << listing(records);
    }
}

// The check above must be able to fail: a job the interpreter cannot run is
// seen.
TEST(Ghostscript, BrokenJobIsReported) {
    ASSERT_TRUE(have_ghostscript()) << "gs is not installed: run tools/setup.sh test";
    harness h;
    std::string output =
        run_ghostscript(h, "\x04serverdict begin 0 exitserver statusdict begin \n\rtrue  setnosuchthing \n\r\x04");
    EXPECT_NE(output.find("Error"), std::string::npos) << output;
}
