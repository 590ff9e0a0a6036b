#!/bin/bash
# The title screen in a real terminal, then Escape.
. "$(dirname "$0")/lib.sh"
start
expect_at 1 30 "ORV 5230 PrintWarden"
expect_at 1 67 "Version 3.3ms"
expect_at 4 34 " Main Menu "
expect_at 12 24 "Setup with PostScript* Commands"
expect_at 21 12 "PostScript is a trademark of Adobe Systems Incorporated,"
expect_at 24 2 "ESC or F3 = Quit"
expect_at 25 2 "Emulation Mode:  KELM"
# Box characters and colours reach the terminal.
expect_at 4 20 "┌"
expect_colours 1 $'\e[' "no colours"
# Too small a terminal shows a notice until it is large enough again.
tmux -L "$SOCK" resize-window -x 70 -y 20
wait_for "Please make the terminal at least 80x23."
tmux -L "$SOCK" resize-window -x 80 -y 25
wait_for " Main Menu "
expect_at 1 30 "ORV 5230 PrintWarden"
keys C-l
expect_at 4 34 " Main Menu "
keys Down
expect_at 12 24 "Setup with PostScript Commands"
keys Escape
wait_for "EXITED 0"
expect_screen "Note: Many application software programs precede all printed jobs"
[ -f "$WORK/prev.dat" ] || { echo "prev.dat not written at the end"; FAILED=1; }
# A terminated run ends as Ctrl-C ends it, with the status of its signal:
# the terminal given back and prev.dat kept.
for sig in TERM:143 HUP:129 INT:130; do
    stop_tmux
    rm -f "$WORK/prev.dat"
    start
    pkill -"${sig%:*}" -P "$(tmux -L "$SOCK" display -p '#{pane_pid}')" -x printwarden
    wait_for "EXITED ${sig#*:}"
    expect '! on_screen "Main Menu"' "screen not given back after $sig"
    [ -f "$WORK/prev.dat" ] || { echo "prev.dat not kept after $sig"; FAILED=1; }
done
finish
