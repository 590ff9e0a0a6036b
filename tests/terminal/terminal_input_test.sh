#!/bin/bash
# Ctrl-C, Ctrl-Z, signals, the end of input and pastes in a real terminal.
. "$(dirname "$0")/lib.sh"

# An interactive shell in the pane, for job control and for the terminal's
# state after the program.
shell_start() {
    rm -f "$WORK/printwarden"
    cp "$PROGRAM" "$WORK/printwarden"
    tmux -L "$SOCK" -f /dev/null new-session -d -x 80 -y 25 "bash --norc --noprofile -i"
    shell "cd '$WORK'; export TERM=xterm-256color PS1='$ '"
}
shell() { tmux -L "$SOCK" send-keys -l "$1"; tmux -L "$SOCK" send-keys Enter; }
expect_sane() {
    shell "clear; stty -a | grep -q ' icanon ' && stty -a | grep -q ' echo ' && echo SANE-\$((6*7))"
    wait_for "SANE-42" || echo "$1: terminal not given back"
}

shell_start
# Ctrl-C in a form: the normal end, prev.dat written, the terminal sane.
shell "./printwarden"
wait_for "ORV 5230 PrintWarden"
keys Home Enter
wait_for "ORV KELM Commands"
keys "$(row_key KELM "Set Left and Top Margins")"
wait_for "Set Margins"
keys 1 C-c
wait_for "Note: Many application software programs"
[ -f "$WORK/prev.dat" ] || { echo "Ctrl-C: prev.dat not written"; FAILED=1; }
expect_sane "Ctrl-C"

# Ctrl-Z and fg, then an outside SIGTSTP and fg: repainted, and the next
# arrow moves the bar.
shell "clear; ./printwarden"
wait_for "ORV 5230 PrintWarden"
keys C-z
wait_for "Stopped"
shell "fg"
wait_for " Main Menu "
keys Down
got=$(wait_for_bar 2) || { echo "after Ctrl-Z and fg: bar on $got"; FAILED=1; }
kill -TSTP "$(program_pid)"
wait_for "Stopped"
shell "fg"
wait_for " Main Menu "
keys Down
got=$(wait_for_bar 3) || { echo "after SIGTSTP and fg: bar on $got"; FAILED=1; }
keys Escape
wait_for "Note: Many application software programs"

# Signals that end the program give the terminal back.
for sig in QUIT USR1 USR2 ALRM TERM HUP; do
    shell "clear; ./printwarden"
    wait_for "ORV 5230 PrintWarden"
    kill -"$sig" "$(program_pid)"
    expect_sane "SIG$sig"
done

# The terminal's settings are the same after a run as before: when it is
# also the log or the port, and for a terminal line that is the port (a
# serial printer: raw while it is used), at the end and when a signal ends
# the program.
tmux -L "$SOCK" new-window -d "exec sleep 1000"
LINE="$(tmux -L "$SOCK" display -p -t :1 '#{pane_tty}')"
N=0
same_settings() {  # WHAT TTY COMMAND [KEYS]
    N=$((N + 1))
    shell "clear; stty -a -F $2 >before.txt; $3; stty -a -F $2 >after.txt; echo SETTINGS-\$((N + $N))"
    [ -n "${4:-}" ] && { wait_for "ORV 5230 PrintWarden"; eval "$4"; }
    wait_for "SETTINGS-$N" || return
    cmp -s "$WORK/before.txt" "$WORK/after.txt" || { echo "$1: settings changed"; diff "$WORK/before.txt" "$WORK/after.txt"; FAILED=1; }
}
same_settings "the log" /dev/tty "./printwarden --log /dev/tty -p file:o.prn send KELM 'Form Feed'"
same_settings "the log of the menus" /dev/tty "./printwarden --log /dev/tty -p file:o.prn" "keys Home Enter; keys f; keys Escape; keys Escape"
same_settings "the port" /dev/tty "./printwarden -p /dev/tty send KELM 'Form Feed'"
same_settings "a line as the port" "$LINE" "./printwarden -p $LINE send KELM 'Form Feed'"
same_settings "a line as the port, a signal" "$LINE" "./printwarden -p $LINE" 'keys Home Enter; keys f; kill -TERM "$(program_pid)"'
tmux -L "$SOCK" kill-window -t :1

# Standard input at its end: the program ends at once, prev.dat untouched.
rm -f "$WORK/prev.dat"
shell "clear; ./printwarden </dev/null; echo STATUS-\$?"
wait_for "STATUS-1" 3
[ -f "$WORK/prev.dat" ] && { echo "end of input wrote prev.dat"; FAILED=1; }
expect_sane "end of input"
stop_tmux

start
choose_output_file out.prn
# A paste goes into the field without its control characters and ends
# nothing; in a menu a paste does nothing.
keys End Enter End Enter
wait_for "File name?"
tmux -L "$SOCK" set-buffer $'pa\nst\ee.prn\r'
tmux -L "$SOCK" paste-buffer -p
expect_screen "File name? paste.prn__"
keys Enter
wait_for "Printer Port: paste.prn"
tmux -L "$SOCK" set-buffer $'\rbc\r'
tmux -L "$SOCK" paste-buffer -p
keys Down
got=$(wait_for_bar 1) || { echo "after a paste in the main menu: bar on $got"; FAILED=1; }
[ -s "$WORK/paste.prn" ] && { echo "a paste in the menu sent bytes"; FAILED=1; }
# A name typed in the locale's letters opens the file of that name.
printf 'hello' >"$WORK/café.txt"
keys Home Enter
wait_for "ORV KELM Commands"
keys "$(row_key KELM "Print a File")"
wait_for "Print a File"
keys -l "café.txt"
keys Enter
poll_until '[ "$(cat "$WORK/paste.prn")" = hello ]' 2 || { echo "café.txt not printed"; screen; FAILED=1; }
keys Escape Escape
wait_for "EXITED 0"
finish
