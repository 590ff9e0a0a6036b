#!/bin/bash
# F1 on a command-menu row and in a form in a real terminal: the box says
# what the row or the form sends, and the port receives nothing.
. "$(dirname "$0")/lib.sh"
start
choose_output_file out.prn
# The HP menu, by way of "Switch to HP mode" in the KELM menu.
keys Home Enter
wait_for "ORV KELM Commands"
keys b
wait_for "HP Commands"
size=$(stat -c %s "$WORK/out.prn")
expect_at 24 2 "Highlight the desired command and press ◄─┘, or its letter  F1 = What It Sends"
# Form Feed, highlighted, then F1.
to_row HP "Form Feed"
keys F1
wait_for " What It Sends "
expect_screen "PCL  Form Feed"
expect_screen "Any other key to Close"
[ "$(stat -c %s "$WORK/out.prn")" = "$size" ] || { echo "F1 sent bytes"; FAILED=1; }
keys Space
wait_gone " What It Sends "
expect_screen "$(row_letter HP "Form Feed"): Form Feed"
[ "$(stat -c %s "$WORK/out.prn")" = "$size" ] || { echo "closing the box sent bytes"; FAILED=1; }
# F1 in a form: what its values would send; the form stays as it was.
keys "$(row_key HP "Set Left and Top Margins")"
wait_for " Set Margins "
keys F1
wait_for " What It Sends "
expect_screen "PCL  ESC&a0L  Left margin: column 0"
[ "$(stat -c %s "$WORK/out.prn")" = "$size" ] || { echo "F1 in a form sent bytes"; FAILED=1; }
keys Space
wait_gone " What It Sends "
expect_at 24 2 "ESC=Cancel    ↑,↓ to move cursor    +/- to change values    F1 = What It Sends"
keys Escape
wait_gone " Set Margins "
[ "$(stat -c %s "$WORK/out.prn")" = "$size" ] || { echo "the cancelled form sent bytes"; FAILED=1; }
keys Escape
quit
finish
