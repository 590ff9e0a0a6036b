#!/bin/bash
# The detour out of PostScript in a real terminal: the power-on default's
# sequence, the box for 9 seconds, then the new mode's sequence; keys typed
# during the wait are dropped, but Esc stops the switch there and Ctrl-C
# ends the program, the record keeping the mode of the sequence sent.
. "$(dirname "$0")/lib.sh"
quick_clock 5  # the 9 seconds pass in 1.8, time enough to type into them
start
choose_output_file out.prn
size() { stat -c %s "$WORK/out.prn"; }
# From the KELM menu to PostScript, then Switch to HP mode.
to_postscript_and_hp() {
    keys d
    wait_for " PostScript Commands "
    expect_at 25 18 "PostScript"
    before=$(size)
    keys b
    wait_for "Mode switch in progress, please wait."
    mid=$(size)
    [ $((mid - before)) = 93 ] || { echo "detour sequence: $((mid - before)) bytes"; FAILED=1; }
}
keys Home Enter
wait_for "ORV KELM Commands"
to_postscript_and_hp
# Keys other than Esc are dropped: a Down and an Enter would send a row.
tmux -L "$SOCK" send-keys Down Enter x
wait_for "HP Commands" 12
after=$(size)
[ $((after - before)) = 186 ] || { echo "detour: $((after - before)) bytes"; FAILED=1; }
# A key typed now is read after anything still queued.
keys Down
[ "$(size)" = "$after" ] || { echo "keys typed in the wait sent a row"; FAILED=1; }

# Esc in the wait: the box goes, the HP sequence is not sent, and the menu
# and the status line are the KELM mode's, which the printer got.
to_postscript_and_hp
keys Escape
wait_gone "Mode switch in progress"
wait_for " ORV KELM Commands "
expect_at 25 18 " KELM"
[ "$(size)" = "$mid" ] || { echo "after Esc in the wait: $(($(size) - before)) bytes"; FAILED=1; }
expect '! on_screen "EXITED"' "Esc in the wait ended the program"

# Ctrl-C in the wait ends the program with the interrupt's status; the
# record says KELM.
to_postscript_and_hp
keys C-c
wait_for "EXITED 130"
[ "$(size)" = "$mid" ] || { echo "after Ctrl-C in the wait: $(($(size) - before)) bytes"; FAILED=1; }
(cd "$WORK" && ./printwarden send KELM "Form Feed") 2>"$WORK/err.txt" || { echo "the mode after Ctrl-C in the wait"; cat "$WORK/err.txt"; FAILED=1; }

# INT in the wait: status 130, and the record says KELM as well.
stop_tmux
(cd "$WORK" && ./printwarden modeswitch PS)
start
keys Home Down Down Down Enter
wait_for " PostScript Commands "
before=$(size)
keys b
wait_for "Mode switch in progress, please wait."
kill -INT "$(program_pid)"
wait_for "EXITED 130"
[ $(($(size) - before)) = 93 ] || { echo "after INT in the wait: $(($(size) - before)) bytes"; FAILED=1; }
(cd "$WORK" && ./printwarden send KELM "Form Feed") 2>"$WORK/err.txt" || { echo "the mode after INT in the wait"; cat "$WORK/err.txt"; FAILED=1; }
finish
