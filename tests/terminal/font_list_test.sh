#!/bin/bash
# Font folders and font lists in a real terminal, with folders made for the
# test (not in the repository).
. "$(dirname "$0")/lib.sh"
"$MAKE_FONTS" "$WORK/fonts" || { echo "cannot make fonts"; exit 1; }
start
# KELM menu, "Download Fonts": the path is asked for on first use.
keys Enter "$(row_key KELM "Download Fonts")"
wait_for " Font Download "
expect_at 24 11 "Enter the font path and press ◄─┘, or press ESC to cancel."
keys -l "fonts/kelm//"
keys Enter
wait_for "Courier"
expect_at 25 34 "Font Path: fonts/kelm"
expect_at 4 5 "  ID      Typeface              Pitch   Point Weight Posture Code Page"
# Two fonts: the text file and the file that is not a font are left out.
expect_screen "Roman"
expect '! on_screen "readme"' "a file that is not a font is listed"
expect_at 24 3 "Space = Select/Deselect"
expect_at 24 31 "F5 = Change Font Path"
expect_at 24 56 "F6 = Refresh Font Info"
# Space gives the selected font the lowest free ID; a digit types one.
keys Space
poll_until '[[ "$(row 6)" == *" 1 "* || "$(row 6)" == *"    1"* ]]' 2 || { echo "no ID after Space: [$(row 6)]"; FAILED=1; }
keys Down 7 Enter
poll_until '[[ "$(row 7)" == *7* ]]' 2 || { echo "no typed ID: [$(row 7)]"; FAILED=1; }
# The same ID again: error 107.
keys Up 7 Enter
wait_for "already been used."
keys Enter
wait_gone "already been used."
# F5 with Escape changes nothing; F6 reads the folder again.
keys F5
wait_for " Specify New Font Path "
keys Escape
wait_gone " Specify New Font Path "
expect_at 25 34 "Font Path: fonts/kelm"
keys F6
expect_screen "Courier"
# Escape leaves the list and clears every ID.
keys Escape
wait_for "ORV KELM Commands"
expect_at 25 52 "Printer Port:"
keys "$(row_key KELM "Download Fonts")"
wait_for "Courier"
expect '[[ "$(row 6)$(row 7)" != *" 7 "* ]]' "IDs kept after Escape"
# HP fonts in their own folder.
keys Escape Escape
keys Down Enter "$(row_key HP "Download Fonts")"
wait_for " Font Download "
keys -l "fonts/pcl"
keys Enter
wait_for "Gothic"
expect_at 25 34 "Font Path: fonts/pcl"
keys Escape Escape Escape
wait_for "EXITED 0"
finish
