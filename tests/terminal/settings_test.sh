#!/bin/bash
# Copies, lines per inch, margins and the paper forms in a real terminal.
. "$(dirname "$0")/lib.sh"
start
choose_output_file out.prn
# KELM: one copy.
keys Home Enter
wait_for "ORV KELM Commands"
keys "$(row_key KELM "Set Number of Copies")"
wait_for "How many copies ?"
expect_at 24 2 "ESC=Cancel"
keys 1 Enter
expect_sent "1b 5b 46 05 00 00 00 00 00 01" "KELM copies"
mark
# KELM: 8 lines per inch goes out in units of 1/1440 inch.
keys "$(row_key KELM "Set Lines Per Inch")"
wait_for "How many lines per inch ?"
keys 8 Enter
expect_sent "1b 5b 5c 02 00 a0 05 1b 41 b4 1b 32" "KELM spacing"
# Margins: typed values, then Esc puts back the confirmed ones.
keys "$(row_key KELM "Set Left and Top Margins")"
wait_for " Set Margins "
expect_at 24 2 "ESC=Cancel    ↑,↓ to move cursor    +/- to change values    F1 = What It Sends"
keys 1 Down
keys Escape
wait_gone " Set Margins "
keys "$(row_key KELM "Set Left and Top Margins")"
wait_for " Set Margins "
expect_screen " 0.00"
keys Escape
# The page format form: Page Format shows the paper confirmed in Paper Source and Size.
keys "$(row_key KELM "Set Paper Source and Size")"
wait_for " Paper Source and Size "
keys + Down + Enter
wait_gone "─ Paper Source and Size ─"
keys "$(row_key KELM "Set Lines Per Page")"
wait_for " Page Format "
expect_screen " Tray 2          "
expect_screen " Legal                "
keys Escape
# HP: three copies and 6 lines per inch.
keys b
wait_for "HP Commands"
mark
keys "$(row_key HP "Set Number of Copies")"
wait_for "How many copies ?"
keys 3 Enter
expect_sent "1b 26 6c 33 58" "HP copies"
mark
keys "$(row_key HP "Set Lines Per Inch")"
wait_for "How many lines per inch ?"
keys 6 Enter
expect_sent "$(hex_of $'\033&l8.0000C')" "HP spacing"
keys Escape Escape
wait_for "EXITED 0"
finish
