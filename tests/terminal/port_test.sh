#!/bin/bash
# Choosing printer ports in a real terminal.
. "$(dirname "$0")/lib.sh"
start
# Main menu -> Select Printer Port -> Output to a File.
keys End Enter
wait_for " Select Printer Port "
expect_at 24 2 "ESC=Cancel                  ↑,↓ to move cursor                   ◄─┘ to Select"
keys End Enter
wait_for "File name?"
keys -l "out.prn"
keys Enter
wait_gone "File name?"
expect_at 25 66 "out.prn"
[ -f "$WORK/out.prn" ] || { echo "out.prn not created"; FAILED=1; }
# Escape in the name prompt keeps the port.
keys End Enter
keys End Up Enter
wait_for "Printer name?"
keys Escape
wait_gone "Printer name?"
expect_at 25 66 "out.prn"
# An empty name keeps it too (a blank typed first clears a USB printer the
# prompt may offer).
keys End Enter End Up Enter
wait_for "Printer name?"
keys Space BSpace
keys Enter
wait_gone "Printer name?"
expect_at 25 66 "out.prn"
# A device that cannot be opened: error 103 naming it.
keys End Enter End Up Enter
wait_for "Printer name?"
keys -l "nodir/lp9"
keys Enter
wait_for "Unable to access the printer at nodir/lp9"
expect_screen "Please choose a different printer port."
keys Enter
wait_gone "Please choose a different printer port."
expect_at 25 66 "nodir/lp9"
expect_at 4 34 " Main Menu "
# The prompt says what it takes, and Up puts in the printers found: here
# the port in use, the last of them.
keys End Enter End Up Enter
wait_for "Printer name?"
expect_at 24 2 "ESC=Cancel  ↑,↓ = printers found   /dev/..., socket://HOST[:PORT], cups:QUEUE"
keys Up
wait_for "Printer name? nodir/lp9"
keys Escape
wait_gone "Printer name?"
keys Escape
wait_for "EXITED 0"
# A PC name in a box says its device.
stop_tmux
start -p LPT5:
expect_at 25 66 "LPT5"
keys Enter Enter
wait_for "Unable to access the printer at LPT5: (/dev/lp4)"
keys Enter
keys Escape Escape
wait_for "EXITED 0"
# The port of that run was not saved.
stop_tmux
start
expect_at 25 66 "nodir/lp9"
keys Escape
wait_for "EXITED 0"
finish
