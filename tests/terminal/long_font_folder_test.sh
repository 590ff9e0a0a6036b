#!/bin/bash
# A font folder of 100 characters typed after F5 is taken whole, lists its
# fonts, and is kept whole for the next run.
. "$(dirname "$0")/lib.sh"
"$MAKE_FONTS" "$WORK/fonts" || { echo "cannot make fonts"; exit 1; }
LONG="fonts/$(printf 'd%.0s' $(seq 94))"
[ ${#LONG} = 100 ] || { echo "folder is ${#LONG} characters"; exit 1; }
mkdir -p "$WORK/$LONG"
cp "$WORK/fonts/kelm/roman.dlf" "$WORK/$LONG/"
start
keys Enter "$(row_key KELM "Download Fonts")"
wait_for " Font Download "
keys -l "fonts/kelm"
keys Enter
wait_for "Courier"
keys F5
wait_for " Specify New Font Path "
keys -l "$LONG"
keys Enter
wait_for "Roman"
expect '! on_screen "Courier"' "the old folder is still listed"
expect_at 25 34 "Font Path: fonts/dddd"
keys Escape Escape Escape
wait_for "EXITED 0"
grep -qF "$LONG" "$WORK/prev.dat" || { echo "prev.dat lacks the whole folder"; FAILED=1; }
# The next run lists the long folder's fonts without asking.
start
keys Enter "$(row_key KELM "Download Fonts")"
wait_for "Roman"
expect '! on_screen "Courier"' "the folder was cut"
keys Escape Escape Escape
wait_for "EXITED 0"
finish
