#include "settings/postscript_defaults.h"

#include <cstddef>
#include <cstdio>
#include <string>

#include "commands/switch_sequences.h"
#include "printer/port.h"
#include "settings/form_options.h"
#include "settings/forms.h"
#include "settings/page_format.h"
#include "ui/ids.h"
#include "ui/window_table.h"

postscript_defaults_state postscript_defaults;

namespace {

constexpr uint16_t NO_LIMIT_TIMEOUT = 14;  // Wait and Job show "infinite"

// Choice fields of window 24; the others hold point sizes.
constexpr int idle_choice_fields[6] = {0, 3, 4, 5, 8, 9};

// 0x04, leave the server loop, open statusdict, end the line.
int send_prefix() {
    std::string text = "\x04serverdict begin ";
    text += exitserver_password();
    text += " exitserver statusdict begin \n\r";
    return printer_write(text.data(), text.size());
}

// The code of a field's choice; the first for a value out of the list.
template <size_t N>
int code_of(const coded_option (&list)[N], int value) {
    return list[value >= 0 && static_cast<size_t>(value) < N ? value : 0].code;
}

field_def* fields_of(form_id form) { return form_table[form].fields; }

}  // namespace

void reset_postscript_defaults_state() { postscript_defaults = postscript_defaults_state{}; }

int send_postscript_defaults(int action) {
    field_def* f = fields_of(FORM_PS_DEFAULTS);
    postscript_defaults_state& s = postscript_defaults;
    if (action == ACTION_CANCEL) {
        if (f)
            for (int i = 0; i < 3; ++i) f[i].value = f[i].saved;
        form_variables.ps_wait_timeout = s.saved_wait_timeout;
        form_variables.ps_manual_feed_timeout = s.saved_manual_feed_timeout;
        form_variables.ps_job_timeout = s.saved_job_timeout;
        return 0;
    }
    if (action != ACTION_APPLY || !f) return 0;

    static const char* const operators[3] = {"setdostartpage ", "setdefaulttrayswitch ", "setdojamrecovery "};
    int failed = send_prefix();
    for (int i = 0; i < 3; ++i) {
        char line[40];
        int n = std::snprintf(line, sizeof line, "%s%s\n\r", f[i].value ? "true  " : "false ", operators[i]);
        failed |= printer_write(line, static_cast<size_t>(n));
    }
    unsigned job = form_variables.ps_job_timeout == NO_LIMIT_TIMEOUT ? 0 : form_variables.ps_job_timeout;
    unsigned manual = form_variables.ps_manual_feed_timeout;
    unsigned wait = form_variables.ps_wait_timeout == NO_LIMIT_TIMEOUT ? 0 : form_variables.ps_wait_timeout;
    char line[48];
    int n = std::snprintf(line, sizeof line, "%u %u %u setdefaulttimeouts%c", job, manual, wait, 0x04);
    failed |= printer_write(line, static_cast<size_t>(n));

    for (int i = 0; i < 3; ++i) f[i].saved = f[i].value;
    s.saved_wait_timeout = form_variables.ps_wait_timeout;
    s.saved_manual_feed_timeout = form_variables.ps_manual_feed_timeout;
    s.saved_job_timeout = form_variables.ps_job_timeout;
    return failed;
}

int send_idle_fonts(int action) {
    field_def* f = fields_of(FORM_IDLE_FONTS);
    postscript_defaults_state& s = postscript_defaults;
    if (action == ACTION_CANCEL) {
        if (f)
            for (int i : idle_choice_fields) f[i].value = f[i].saved;
        form_variables.idle_font1_vsize = s.saved_font1_vsize;
        form_variables.idle_font1_hsize = s.saved_font1_hsize;
        form_variables.idle_font2_vsize = s.saved_font2_vsize;
        form_variables.idle_font2_hsize = s.saved_font2_hsize;
        return 0;
    }
    if (action != ACTION_APPLY || !f) return 0;

    int failed = send_prefix();
    // The horizontal size goes before the vertical one.
    char text[128];
    int n = std::snprintf(text, sizeof text, "mark %d %u %u %d %d %d %u %u %d %d setidlefonts%c",
                          code_of(idle_typefaces, f[0].value), form_variables.idle_font1_hsize * 10u,
                          form_variables.idle_font1_vsize * 10u, code_of(idle_rotations, f[3].value),
                          code_of(idle_char_ranges, f[4].value), code_of(idle_typefaces, f[5].value),
                          form_variables.idle_font2_hsize * 10u, form_variables.idle_font2_vsize * 10u,
                          code_of(idle_rotations, f[8].value), code_of(idle_char_ranges, f[9].value), 0x04);
    failed |= printer_write(text, static_cast<size_t>(n));

    for (int i : idle_choice_fields) f[i].saved = f[i].value;
    s.saved_font1_vsize = form_variables.idle_font1_vsize;
    s.saved_font1_hsize = form_variables.idle_font1_hsize;
    s.saved_font2_vsize = form_variables.idle_font2_vsize;
    s.saved_font2_hsize = form_variables.idle_font2_hsize;
    return failed;
}
