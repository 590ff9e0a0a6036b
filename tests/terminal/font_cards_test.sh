#!/bin/bash
# Resident fonts and font cards in a real terminal.
. "$(dirname "$0")/lib.sh"
CARDS="$(dirname "$PROGRAM")/demo/cards.dat"
[ -f "$CARDS" ] || { echo "no cards.dat at $CARDS"; exit 1; }
start
choose_output_file out.prn
size() { stat -c %s "$WORK/out.prn"; }
# KELM menu, "Select a Font": without cards.dat a card cannot be loaded.
keys Home Enter "$(row_key KELM "Select a Font")"
wait_for " Font Selection "
expect_at 24 2 "ESC=Cancel"
keys Down Enter
wait_for " Select a Font Card "
keys Enter
wait_for "missing or corrupt."
keys Enter
wait_gone "missing or corrupt."
expect_screen " Font Selection "
# A resident font: its selection goes out.
keys Up Enter
wait_for " Resident Fonts "
before=$(size)
keys Enter
wait_bytes "$WORK/out.prn" $((before + 1)) 2 || { echo "no resident selection"; FAILED=1; }
expect_screen "ORV KELM Commands"
keys Escape Escape
wait_for "EXITED 0"
# Again with cards.dat beside the program: a card and one of its fonts.
cp "$CARDS" "$WORK/cards.dat"
stop_tmux
start
choose_output_file out.prn
keys Home Enter "$(row_key KELM "Select a Font")"
wait_for " Font Selection "
keys Down Enter
wait_for " Select a Font Card "
keys Enter
wait_for " Select a Font "
before=$(size)
keys Enter
wait_bytes "$WORK/out.prn" $((before + 1)) 2 || { echo "no card font selection"; FAILED=1; }
expect_screen "ORV KELM Commands"
# HP: the resident fonts of the HP menu.
keys b
wait_for "HP Commands"
keys "$(row_key HP "Select a Font")"
wait_for " Font Selection "
keys Home Enter
wait_for " Resident Fonts "
before=$(size)
keys Enter
wait_bytes "$WORK/out.prn" $((before + 1)) 2 || { echo "no HP resident selection"; FAILED=1; }
keys Escape Escape
wait_for "EXITED 0"
finish
