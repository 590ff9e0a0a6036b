// Power-on defaults: the commands built from the four default forms
// (windows 19 to 22).
#pragma once
#include <cstdint>
#include <string>

#include "ui/ids.h"

// Longest defaults command: the HP group followed by the common group.
constexpr int DEFAULTS_COMMAND_SIZE = 20;

// When any of windows 19 to 22 is marked changed: sends the KELM switch
// sequence, shows window 17 while the printer takes the commands of the
// changed forms, ending with the command that names the default emulation
// mode. The printer's recorded mode becomes that of the last command it
// took, and the forms' marks go once it has taken them all; Esc during the
// first wait sends no more. Returns 0, or 1 when a write failed (error 102
// shown; the rest is not sent). Sends and shows nothing when no form is
// changed.
int set_power_on_defaults();

// The bytes set_power_on_defaults would send now, its waits left out, with
// the form `editing` counted as changed; empty when it would send nothing.
std::string power_on_bytes(form_id editing);

// Writes the six bytes of the defaults common to all modes (window 22) into
// `command` from byte `start` (11 KELM, 14 HP, 9 Plotter) and sets the
// command's count to start + 1. `command` holds at least start + 6 bytes.
void append_common_defaults(uint8_t* command, int start);
