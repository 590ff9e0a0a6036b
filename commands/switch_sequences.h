// The mode-switch sequences and the exitserver password they carry.
#pragma once
#include <cstdint>

constexpr int SWITCH_SEQUENCE_LENGTH = 93;
constexpr int PASSWORD_WIDTH = 5;
constexpr const char* FACTORY_PASSWORD = "0";

// Indexed by emulation mode 0 to 4; slot 0 is never sent.
extern uint8_t mode_switch_sequences[5][SWITCH_SEQUENCE_LENGTH];

struct switch_sequence_state {
    char exitserver_password[PASSWORD_WIDTH + 1] = "0";
};

extern switch_sequence_state exitserver_setting;

// Factory password and the sequences built from it.
void reset_switch_sequences();
// Writes all five sequences from the current password.
void rebuild_switch_sequences();

// The password as the PostScript jobs send it (1 to 5 characters).
const char* exitserver_password();
// 0 when `value` is 1 to 5 printable characters without blanks, else 1.
int check_exitserver_password(const char* value);
// Takes 1 to 5 printable characters without blanks: 0. Anything else is
// refused and the password stays: 1. The sequences are not rebuilt here.
int set_exitserver_password(const char* value);
