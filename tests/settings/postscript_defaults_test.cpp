#include "settings/postscript_defaults.h"
#include "app/port_choice.h"

#include <gtest/gtest.h>

#include <string>

#include "commands/switch_sequences.h"
#include "platform/keys.h"
#include "printer/port.h"
#include "settings/forms.h"
#include "settings/page_format.h"
#include "ui/ids.h"
#include "support/harness.h"
#include "ui/window_table.h"

namespace {

field_def* defaults_fields() { return form_table[W_PS_DEFAULTS].fields; }
field_def* idle_fields() { return form_table[W_IDLE_FONTS].fields; }

std::string prefix(const std::string& password = "0") {
    return "\x04serverdict begin " + password + " exitserver statusdict begin \n\r";
}

struct postscript_fixture : ::testing::Test {
    harness h;
    void SetUp() override {
        h.use_output_file();
        open_printer_port(1);
    }
    // The bytes that `send` adds to the output.
    template <class F>
    std::string sent_by(F send) {
        size_t before = h.port_bytes().size();
        send();
        return h.port_bytes().substr(before);
    }
};

struct choices_and_timeouts {
    uint16_t start_page, tray_switch, jam_recovery;
    uint16_t wait, manual, job;
};

void set_defaults_form(const choices_and_timeouts& v) {
    field_def* f = defaults_fields();
    f[0].value = v.start_page;
    f[1].value = v.tray_switch;
    f[2].value = v.jam_recovery;
    form_variables.ps_wait_timeout = v.wait;
    form_variables.ps_manual_feed_timeout = v.manual;
    form_variables.ps_job_timeout = v.job;
}

choices_and_timeouts defaults_form() {
    const field_def* f = defaults_fields();
    return {f[0].value,
            f[1].value,
            f[2].value,
            form_variables.ps_wait_timeout,
            form_variables.ps_manual_feed_timeout,
            form_variables.ps_job_timeout};
}

bool operator==(const choices_and_timeouts& a, const choices_and_timeouts& b) {
    return a.start_page == b.start_page && a.tray_switch == b.tray_switch && a.jam_recovery == b.jam_recovery &&
           a.wait == b.wait && a.manual == b.manual && a.job == b.job;
}

// The ten values of window 24 in field order.
struct idle_values {
    uint16_t v[10];
};

void set_idle_form(const idle_values& x) {
    field_def* f = idle_fields();
    for (int i : {0, 3, 4, 5, 8, 9}) f[i].value = x.v[i];
    form_variables.idle_font1_vsize = x.v[1];
    form_variables.idle_font1_hsize = x.v[2];
    form_variables.idle_font2_vsize = x.v[6];
    form_variables.idle_font2_hsize = x.v[7];
}

idle_values idle_form() {
    const field_def* f = idle_fields();
    return {{f[0].value, form_variables.idle_font1_vsize, form_variables.idle_font1_hsize, f[3].value, f[4].value,
             f[5].value, form_variables.idle_font2_vsize, form_variables.idle_font2_hsize, f[8].value, f[9].value}};
}

}  // namespace

TEST_F(postscript_fixture, DefaultsJobWithInitialValues) {
    std::string job = sent_by([] { EXPECT_EQ(send_postscript_defaults(ACTION_APPLY), 0); });
    EXPECT_EQ(job, prefix() +
                       "true  setdostartpage \n\r"
                       "false setdefaulttrayswitch \n\r"
                       "true  setdojamrecovery \n\r"
                       "0 60 40 setdefaulttimeouts\x04");
}

TEST_F(postscript_fixture, DefaultsJobByValues) {
    struct {
        choices_and_timeouts values;
        std::string body;  // after the prefix
    } cases[] = {
        {{0, 1, 0, 14, 0, 14},
         "false setdostartpage \n\rtrue  setdefaulttrayswitch \n\rfalse setdojamrecovery \n\r"
         "0 0 0 setdefaulttimeouts\x04"},
        {{1, 1, 1, 15, 1, 15},
         "true  setdostartpage \n\rtrue  setdefaulttrayswitch \n\rtrue  setdojamrecovery \n\r"
         "15 1 15 setdefaulttimeouts\x04"},
        {{0, 0, 0, 255, 255, 32767},
         "false setdostartpage \n\rfalse setdefaulttrayswitch \n\rfalse setdojamrecovery \n\r"
         "32767 255 255 setdefaulttimeouts\x04"},
    };
    for (const auto& c : cases) {
        set_defaults_form(c.values);
        EXPECT_EQ(sent_by([] { send_postscript_defaults(ACTION_APPLY); }), prefix() + c.body) << c.body;
    }
}

TEST_F(postscript_fixture, PrefixCarriesThePasswordSetting) {
    ASSERT_EQ(set_exitserver_password("Ab3x9"), 0);
    std::string defaults = sent_by([] { send_postscript_defaults(ACTION_APPLY); });
    std::string idle = sent_by([] { send_idle_fonts(ACTION_APPLY); });
    EXPECT_EQ(defaults.substr(0, prefix("Ab3x9").size()), prefix("Ab3x9"));
    EXPECT_EQ(idle.substr(0, prefix("Ab3x9").size()), prefix("Ab3x9"));
}

TEST_F(postscript_fixture, DefaultsCancelPutsBackTheLastApply) {
    // Before any apply, cancel gives the initial values.
    const choices_and_timeouts initial = defaults_form();
    set_defaults_form({0, 1, 0, 100, 5, 200});
    EXPECT_EQ(sent_by([] { send_postscript_defaults(ACTION_CANCEL); }), "");
    EXPECT_TRUE(defaults_form() == initial);

    const choices_and_timeouts applied = {0, 1, 1, 14, 0, 300};
    set_defaults_form(applied);
    send_postscript_defaults(ACTION_APPLY);
    set_defaults_form({1, 0, 0, 200, 60, 14});
    EXPECT_EQ(sent_by([] { send_postscript_defaults(ACTION_CANCEL); }), "");
    EXPECT_TRUE(defaults_form() == applied);
}

TEST_F(postscript_fixture, IdleFontsJobWithInitialValues) {
    std::string job = sent_by([] { EXPECT_EQ(send_idle_fonts(ACTION_APPLY), 0); });
    EXPECT_EQ(job, prefix() + "mark 0 100 100 0 52 4 100 100 0 52 setidlefonts\x04");
}

TEST_F(postscript_fixture, IdleFontsJobByValues) {
    struct {
        idle_values values;
        std::string body;
    } cases[] = {
        // Horizontal before vertical; the Narrow faces jump to 21-24.
        {{{13, 12, 20, 1, 1, 16, 6, 360, 3, 2}}, "mark 21 200 120 18 62 24 3600 60 54 94 setidlefonts\x04"},
        {{{12, 360, 6, 2, 2, 15, 100, 99, 0, 0}}, "mark 12 60 3600 36 94 23 990 1000 0 52 setidlefonts\x04"},
    };
    for (const auto& c : cases) {
        set_idle_form(c.values);
        EXPECT_EQ(sent_by([] { send_idle_fonts(ACTION_APPLY); }), prefix() + c.body) << c.body;
    }
}

TEST_F(postscript_fixture, IdleFontsCancelRestoresAllTenValues) {
    const idle_values applied = {{7, 24, 36, 2, 1, 14, 8, 9, 3, 2}};
    set_idle_form(applied);
    send_idle_fonts(ACTION_APPLY);
    set_idle_form({{1, 300, 200, 0, 0, 2, 6, 6, 1, 1}});
    EXPECT_EQ(sent_by([] { send_idle_fonts(ACTION_CANCEL); }), "");
    idle_values now = idle_form();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(now.v[i], applied.v[i]) << i;
    // The choice fields keep their committed value for the next cancel.
    EXPECT_EQ(idle_fields()[0].saved, 7);
}

TEST_F(postscript_fixture, OfflinePrinterStillCommits) {
    output_port.link.reset();
    const choices_and_timeouts values = {0, 0, 0, 20, 30, 40};
    set_defaults_form(values);
    // The prefix fails with a box; the lines and timeouts are not tried.
    h.io.press(KEY_ENTER);
    EXPECT_EQ(send_postscript_defaults(ACTION_APPLY), 1);
    EXPECT_EQ(h.io.bells, 1);
    set_defaults_form({1, 1, 1, 50, 50, 50});
    send_postscript_defaults(ACTION_CANCEL);
    EXPECT_TRUE(defaults_form() == values);

    end_printer_action();  // the program waited for a key
    h.io.press(KEY_ENTER);
    set_idle_form({{3, 20, 30, 1, 1, 5, 40, 50, 2, 2}});
    EXPECT_EQ(send_idle_fonts(ACTION_APPLY), 1);
    EXPECT_EQ(h.io.bells, 2);
    EXPECT_TRUE(h.io.keys.empty());
    form_variables.idle_font2_hsize = 6;
    send_idle_fonts(ACTION_CANCEL);
    EXPECT_EQ(form_variables.idle_font2_hsize, 50);
}
