#include "commands/switch_sequences.h"

#include <cstdio>
#include <cstring>

#include "commands/emulation_mode.h"

uint8_t mode_switch_sequences[5][SWITCH_SEQUENCE_LENGTH];
switch_sequence_state exitserver_setting;

namespace {

constexpr int JOB_START = 21;
constexpr int JOB_LENGTH = 71;

// Sequences valid before any reset runs.
struct build_at_start {
    build_at_start() { rebuild_switch_sequences(); }
} built;

}  // namespace

void rebuild_switch_sequences() {
    std::memset(mode_switch_sequences, 0, sizeof mode_switch_sequences);
    mode_switch_sequences[0][0] = ' ';
    for (const mode_traits& m : mode_table) {
        uint8_t* s = mode_switch_sequences[m.mode];
        s[0] = 0x1B;
        s[1] = '[';
        s[2] = 'K';
        s[3] = SWITCH_SEQUENCE_LENGTH - 5;  // bytes that follow, low byte first
        s[4] = 0x00;
        s[6] = '1';
        s[7] = m.switch_code;
        s[20] = 0x04;
        char job[128] = {};
        int n = std::snprintf(job, sizeof job, "serverdict begin %*s exitserver statusdict begin %2d setsoftwareiomode",
                              PASSWORD_WIDTH, exitserver_setting.exitserver_password, m.io_mode);
        if (n != JOB_LENGTH) n = JOB_LENGTH;  // the password never exceeds its field
        std::memcpy(s + JOB_START, job, static_cast<size_t>(n));
        s[SWITCH_SEQUENCE_LENGTH - 1] = 0x04;
    }
}

void reset_switch_sequences() {
    exitserver_setting = switch_sequence_state{};
    rebuild_switch_sequences();
}

const char* exitserver_password() { return exitserver_setting.exitserver_password; }

int check_exitserver_password(const char* value) {
    if (!value) return 1;
    size_t n = std::strlen(value);
    if (n == 0 || n > static_cast<size_t>(PASSWORD_WIDTH)) return 1;
    for (size_t i = 0; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(value[i]);
        if (c <= 0x20 || c >= 0x7F) return 1;
        // The password stands as it is in the PostScript jobs: "%" would
        // turn the rest of the job into a comment, a lone parenthesis or a
        // backslash would swallow it into a string.
        if (c == '%' || c == '\\') return 1;
        bool paren = c == '(' || c == ')';
        bool wraps = n >= 2 && value[0] == '(' && value[n - 1] == ')' && (i == 0 || i == n - 1);
        if (paren && !wraps) return 1;
    }
    return 0;
}

int set_exitserver_password(const char* value) {
    if (check_exitserver_password(value) != 0) return 1;
    std::memcpy(exitserver_setting.exitserver_password, value, std::strlen(value) + 1);
    return 0;
}
