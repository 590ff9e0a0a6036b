#!/bin/bash
# Power-on defaults, PostScript defaults and pen thickness in a real terminal.
. "$(dirname "$0")/lib.sh"
start
choose_output_file out.prn
size() { stat -c %s "$WORK/out.prn"; }
# Power-On Default Setup: change the HP form, confirm, set the printer.
keys Home Down Down Down Down Enter
wait_for " Power-On Default Setup "
keys Down Enter
wait_for " HP Defaults "
expect_at 24 2 "ESC=Cancel                   ↑,↓ to move cursor          +/- to change values"
keys Down +
keys Enter
wait_for " Power-On Default Setup "
keys End Enter
wait_for "been specified are now being set."
for _ in $(seq 250); do screen | grep -q "now being set" || break; sleep 0.1; done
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
sleep 0.3
expect_at 4 34 " Main Menu "
[ "$(size)" = "$before" ] || { echo "No sent bytes"; FAILED=1; }
# Plotter menu: pen thickness is refused in KELM mode, sent in Plotter mode.
keys Home Down Down Enter
wait_for "Plotter Commands"
keys h
wait_for " Set Pen Thickness "
keys Down Enter
wait_for "The printer is in the wrong"
keys Enter
keys c
sleep 0.3
before=$(size)
keys h
wait_for " Set Pen Thickness "
keys Down Enter
sleep 0.3
tail -c +$((before + 1)) "$WORK/out.prn" | grep -q "PT" || { echo "no pen command"; FAILED=1; }
keys Escape Escape
wait_for "EXITED 0"
finish
