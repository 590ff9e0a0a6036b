#!/bin/bash
# Command menus, letters and mode switches in a real terminal, with the port
# on an output file.
. "$(dirname "$0")/lib.sh"
cat > "$WORK/default.cds" <<'CDS'
% a test command file
HP Two copies;27,38,108,50,88
ANY Setup page;SETUP.PRN
hp lower case;27
HP ;27
HP X;27,0 ,69
HP Café;65
CDS
start
choose_output_file out.prn
# KELM menu: rows and letters.
keys Home Enter
wait_for "ORV KELM Commands"
expect_at 4 14 "A: Switch to ORV KELM mode"
expect_screen "$(row_letter KELM "Form Feed"): Form Feed"
expect_at 24 2 "Highlight the desired command and press ◄─┘, or its letter  F1 = What It Sends"
expect_screen "$(row_letter KELM "Setup page"): Setup page"
# Form Feed in KELM mode sends one byte.
keys "$(row_key KELM "Form Feed")"
poll_until 'cmp -s "$WORK/out.prn" <(printf "\f")' 2 || { echo "form feed bytes"; od -c "$WORK/out.prn" | head; FAILED=1; }
# B: switch to HP; the HP menu replaces the KELM menu with the file's rows.
keys b
wait_for "HP Commands"
expect_at 25 18 " HP       "
expect_screen "$(row_letter HP "Two copies"): Two copies"
expect_screen "$(row_letter HP "Setup page"): Setup page"
size=$(stat -c %s "$WORK/out.prn")
[ "$size" = 94 ] || { echo "expected 1 + 93 bytes, got $size"; FAILED=1; }
# The user's row sends its five bytes.
keys "$(row_key HP "Two copies")"
poll_until 'tail -c 5 "$WORK/out.prn" | cmp -s - <(printf "\033&l2X")' 2 || { echo "user row bytes"; FAILED=1; }
# A UTF-8 label shows as written; its row sends its byte (Enter on it: a
# letter picks a row of the page shown).
to_row HP "Café"
expect_screen ": Café "
keys Enter
poll_until 'tail -c 1 "$WORK/out.prn" | cmp -s - <(printf "A")' 2 || { echo "UTF-8 row bytes"; FAILED=1; }
# Escape goes back to the main menu on the HP item.
keys Escape
expect_at 4 34 " Main Menu "
# KELM Form Feed while the printer is in HP mode: error 104, nothing sent.
keys Home Enter
wait_for "ORV KELM Commands"
before=$(stat -c %s "$WORK/out.prn")
keys "$(row_key KELM "Form Feed")"
wait_for "The printer is in the wrong"
keys Enter
wait_gone "The printer is in the wrong"
after=$(stat -c %s "$WORK/out.prn")
[ "$before" = "$after" ] || { echo "104 sent bytes"; FAILED=1; }
keys Escape Escape
wait_for "EXITED 0"
finish
