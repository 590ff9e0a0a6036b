#!/bin/bash
# Terminals as users meet them: 8 colours, a C locale, 80x24, 80x23 and
# smaller.
. "$(dirname "$0")/lib.sh"

# An 8-colour terminal: grey stays grey behind black menu items, the bar
# is cyan on black, light text is bold.
PW_TERM=xterm start
expect_colours 8 $'\e[30m\e[47m' "items not black on grey"
expect_colours 6 $'\e[36m\e[40m   Setup with ORV KELM Commands' "bar not cyan on black"
expect_colours 1 $'\e[1m\e[33mORV 5230 PrintWarden' "title not bold yellow"
stop_tmux

# NO_COLOR set: the monochrome rule; set but empty: colours.
PW_ENV="NO_COLOR=1" start
wait_for "Emulation Mode:"
settle
colours_have 0 $'\e[44m' && { echo "NO_COLOR=1 still blue"; FAILED=1; }
stop_tmux
PW_ENV="NO_COLOR=" start
expect_colours 0 $'\e[44m' "empty NO_COLOR lost the colours"
stop_tmux

# A C locale: frames in the terminal's line drawing, arrows in ASCII.
PW_ENV="LC_ALL=C LANG=C" start
expect_at 4 20 "lqqqqqqqqqqqqq Main Menu qqqqqqqqqqqqqqk"
expect_at 5 20 "x"
expect_colours 4 $'\x0elqqq' "frame not in the line-drawing set"
keys Home Enter
wait_for "ORV KELM Commands"
expect_screen "Highlight the desired command and press <qj"
keys Escape Escape
wait_for "EXITED 0"
stop_tmux

# 80x24: row 2 is left out, the menus and the status line are all there.
PW_SIZE=80x24 start
expect_at 1 30 "ORV 5230 PrintWarden"
expect_at 3 34 " Main Menu "
expect_at 23 2 "ESC or F3 = Quit"
expect_at 24 2 "Emulation Mode:  KELM"
keys Down Enter
wait_for "HP Commands"
expect_at 23 2 "Highlight the desired command"
keys Escape
wait_for " Main Menu "
# Grown to 25 rows the whole screen is back.
tmux -L "$SOCK" resize-window -x 80 -y 25
wait_for "Emulation Mode:"
expect_at 4 34 " Main Menu "
expect_at 25 2 "Emulation Mode:  KELM"
tmux -L "$SOCK" resize-window -x 80 -y 24
poll_until '[ "$(row 3 | cut -c34-44)" = " Main Menu " ]' 1
keys Escape
wait_for "EXITED 0"
[ -f "$WORK/prev.dat" ] || { echo "prev.dat not written at 80x24"; FAILED=1; }
stop_tmux

# 80x23 (a status line of tmux or screen in 80x24): row 2 and one more row
# that nothing draws on are left out, or the title when a window fills the
# rows between; every window stays whole and usable.
rm -f "$WORK/prev.dat"
PW_SIZE=80x23 start
expect_at 1 30 "ORV 5230 PrintWarden"
expect_at 3 34 " Main Menu "
expect_at 20 12 "PostScript is a trademark"
expect_at 22 2 "ESC or F3 = Quit"
expect_at 23 2 "Emulation Mode:  KELM"
choose_output_file out.prn
expect_at 23 52 "Printer Port: out.prn"
# The KELM menu runs from row 3 to its shadow on row 23: the title goes.
keys Home Enter
wait_for "ORV KELM Commands"
expect_at 1 12 "┌"
expect_at 2 12 "│ A: Switch to ORV KELM mode"
expect_at 19 12 "│ R:"
expect_at 20 12 "└"
expect_at 22 2 "Highlight the desired command"
expect_at 23 2 "Emulation Mode:  KELM"
# J: the margins form, typed into and sent.
keys "$(row_key KELM "Set Left and Top Margins")"
wait_for " Set Margins "
expect_at 7 14 "┌────── Set Margins"
expect_at 8 16 "Left Margin :   0.00"
expect_at 22 2 "ESC=Cancel"
before=$(stat -c %s "$WORK/out.prn")
keys 7
expect_screen "Left Margin :  7_"
keys Enter
expect_screen "Left Margin :   7.00"
keys Enter
wait_gone "Set Margins" 1
after=$(stat -c %s "$WORK/out.prn")
[ "$after" -gt "$before" ] || { echo "the margins were not sent at 80x23"; FAILED=1; }
keys Escape
wait_for " Main Menu "
expect_at 1 30 "ORV 5230 PrintWarden"
# Below 80x23 the notice.
tmux -L "$SOCK" resize-window -x 80 -y 22
wait_for "Please make the terminal at least 80x23."
tmux -L "$SOCK" resize-window -x 80 -y 23
wait_for " Main Menu "
expect_at 3 34 " Main Menu "
keys Escape
wait_for "EXITED 0"
stop_tmux

# Smaller than 80x23: the notice, and F3 still ends the program normally.
rm -f "$WORK/prev.dat"
PW_SIZE=60x20 launch
wait_for "Please make the terminal at least 80x23."
keys Down Enter
expect_screen "Please make the terminal at least 80x23."
keys F3
wait_for "EXITED 0"
expect_screen "Note: Many application software programs"
[ -f "$WORK/prev.dat" ] || { echo "prev.dat not written by F3 on the notice"; FAILED=1; }
finish
