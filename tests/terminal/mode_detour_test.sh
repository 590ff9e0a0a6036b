#!/bin/bash
# The detour out of PostScript in a real terminal: the power-on default's
# sequence, the box for 9 seconds, then the new mode's sequence; keys typed
# during the wait are dropped.
. "$(dirname "$0")/lib.sh"
quick_clock 5  # the 9 seconds pass in 1.8, time enough to type into them
start
choose_output_file out.prn
size() { stat -c %s "$WORK/out.prn"; }
keys Home Enter
wait_for "ORV KELM Commands"
keys d
wait_for " PostScript Commands "
expect_at 25 18 "PostScript"
before=$(size)
keys b
wait_for "Mode switch in progress, please wait."
mid=$(size)
[ $((mid - before)) = 93 ] || { echo "detour sequence: $((mid - before)) bytes"; FAILED=1; }
# Three Escapes would leave the menu and end the program.
tmux -L "$SOCK" send-keys Escape Escape Escape
wait_for "HP Commands" 12
after=$(size)
[ $((after - before)) = 186 ] || { echo "detour: $((after - before)) bytes"; FAILED=1; }
# A key typed now is read after anything still queued: once it has moved
# the bar, the Escapes are known to be gone.
keys Down
expect_screen "HP Commands"
expect '! on_screen "EXITED"' "type-ahead ended the program"
keys Escape Escape
wait_for "EXITED 0"
finish
