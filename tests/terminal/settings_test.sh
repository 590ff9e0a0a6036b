#!/bin/bash
# Copies, lines per inch, margins and the paper forms in a real terminal.
. "$(dirname "$0")/lib.sh"
start
choose_output_file out.prn
# The bytes sent since the last mark.
MARK=0
mark() { MARK=$(stat -c %s "$WORK/out.prn"); }
sent() { tail -c +$((MARK + 1)) "$WORK/out.prn" | od -An -tx1 -v | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }
# KELM: one copy.
keys Home Enter
wait_for "ORV KELM Commands"
keys g
wait_for "How many copies ?"
expect_at 24 2 "ESC=Cancel"
keys 1 Enter
sleep 0.2
[ "$(sent)" = "1b 5b 46 05 00 00 00 00 00 01" ] || { echo "KELM copies: $(sent)"; FAILED=1; }
mark
# KELM: 8 lines per inch goes out in units of 1/1440 inch.
keys h
wait_for "How many lines per inch ?"
keys 8 Enter
sleep 0.2
[ "$(sent)" = "1b 5b 5c 02 00 a0 05 1b 41 b4 1b 32" ] || { echo "KELM spacing: $(sent)"; FAILED=1; }
# Margins: typed values, then Esc puts back the confirmed ones.
keys j
wait_for " Set Margins "
expect_at 24 2 "ESC=Cancel                   ↑,↓ to move cursor          +/- to change values"
keys 1 Down
sleep 0.2
keys Escape
sleep 0.2
keys j
wait_for " Set Margins "
expect_screen " 0.00"
keys Escape
# The page format form: Page Format shows the paper confirmed in Paper Source and Size.
keys k
wait_for " Paper Source and Size "
keys + Down + Enter
sleep 0.3
keys i
wait_for " Page Format "
expect_screen " Tray 2          "
expect_screen " Legal                "
keys Escape
# HP: three copies and 6 lines per inch.
keys b
wait_for "HP Commands"
mark
keys g
wait_for "How many copies ?"
keys 3 Enter
sleep 0.2
[ "$(sent)" = "1b 26 6c 33 58" ] || { echo "HP copies: $(sent)"; FAILED=1; }
mark
keys h
wait_for "How many lines per inch ?"
keys 6 Enter
sleep 0.2
[ "$(sent)" = "$(printf '\033&l8.0000C' | od -An -tx1 -v | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')" ] ||
    { echo "HP spacing: $(sent)"; FAILED=1; }
keys Escape Escape
wait_for "EXITED 0"
finish
