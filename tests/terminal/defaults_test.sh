#!/bin/bash
# Power-on defaults in a real terminal: the forms, the 10 seconds while they
# are set, and the question when the setup is left.
. "$(dirname "$0")/lib.sh"
quick_clock 10  # the 10 seconds pass in one
start
choose_output_file out.prn
size() { stat -c %s "$WORK/out.prn"; }
# Power-On Default Setup: change the HP form, confirm, set the printer.
keys Home Down Down Down Down Enter
wait_for " Power-On Default Setup "
keys Down Enter
wait_for " HP Defaults "
expect_at 24 2 "ESC=Cancel    ↑,↓ to move cursor    +/- to change values    F1 = What It Sends"
keys Down +
keys Enter
wait_for " Power-On Default Setup "
keys End Enter
wait_for "been specified are now being set."
wait_gone "now being set" 25
expect_at 24 2 "ESC or F3 = Quit"
[ "$(size)" -gt 0 ] || { echo "no power-on bytes"; FAILED=1; }
# Leaving the setup after a commit asks the question; "No " sends nothing.
keys End Up Enter
wait_for " Power-On Default Setup "
keys Home Enter
wait_for " ORV KELM Defaults "
keys + Enter Escape
wait_for "Do you wish to change the printer to"
before=$(size)
keys Down Enter
wait_gone "Do you wish to change the printer to"
expect_at 4 34 " Main Menu "
[ "$(size)" = "$before" ] || { echo "No sent bytes"; FAILED=1; }
keys Escape
wait_for "EXITED 0"
finish
