// A dry run (-n): what an action would send is explained on standard
// output instead of going to the port, and "prev.dat" is left as it was.
#pragma once

struct dry_run_state {
    bool on = false;
};

extern dry_run_state dry_run;

void reset_dry_run();
// In place of the port: a channel whose bytes go into the explainer, which
// starts in the printer's current mode.
void open_dry_run_port();
// The bytes end: the explanation's last lines are written.
void end_dry_run();
