# Helpers for the real-terminal scenarios: the built program in tmux on a
# private socket, driven with send-keys, read with capture-pane. PW_TERM
# (default xterm-256color) is set inside the pane's command, because tmux
# gives its pane a TERM of its own whatever the environment says; PW_SIZE
# (default 80x25) is the pane's size and PW_ENV more variables for the
# program, e.g. PW_ENV="LC_ALL=C".
export LC_ALL=C.UTF-8
PROGRAM="$1"
SOURCE="$2"
MAKE_FONTS="$3"
LOOPBACK_PRINTER="$4"
SOCK="pwtest-$$-$RANDOM"
WORK="$(mktemp -d)"
FAILED=0

cleanup() { tmux -L "$SOCK" kill-server 2>/dev/null; rm -rf "$WORK"; }
trap cleanup EXIT

# Ends the tmux server and waits until its process has gone (or is a
# zombie), so that the next session starts a server of its own rather than
# joining the one that is going.
stop_tmux() {
    local pid
    pid="$(tmux -L "$SOCK" display -p '#{pid}' 2>/dev/null)"
    tmux -L "$SOCK" kill-server 2>/dev/null
    [ -n "$pid" ] || return 0
    poll_until '[ ! -e /proc/$pid ] || [ "$(sed "s/.*) //; s/ .*//" /proc/$pid/stat 2>/dev/null)" = Z ]' 5
    return 0
}

# start [args...]: copies the program into a fresh folder and starts it.
start() {
    launch "$@"
    wait_for "ORV 5230 PrintWarden"
}

# launch [args...]: starts the program without waiting for its title.
launch() {
    rm -f "$WORK/printwarden"
    cp "$PROGRAM" "$WORK/printwarden"
    local size="${PW_SIZE:-80x25}"
    tmux -L "$SOCK" -f /dev/null new-session -d -x "${size%x*}" -y "${size#*x}" \
        "cd '$WORK' && export TERM='${PW_TERM:-xterm-256color}' && env ${PW_ENV:-} ./printwarden $*; echo EXITED \$?; sleep 30"
}

# The installed program in a real terminal (install and package scenarios):
# pane COMMAND: a fresh 80x25 pane, as start() makes, running COMMAND
# without the user's XDG folders.
pane() {
    stop_tmux
    tmux -L "$SOCK" -f /dev/null new-session -d -x 80 -y 25 -e TERM=xterm-256color \
        "unset XDG_STATE_HOME XDG_CONFIG_HOME; $1; echo EXITED \$?; sleep 30"
    wait_for "ORV 5230 PrintWarden"
}
# The KELM menu shows the shipped command file's row.
expect_own_rows() {
    keys Home Enter
    wait_for " ORV KELM Commands "
    expect_screen "Two Copies"
    keys Escape
}
# The status line shows the end of a saved output file's whole path.
expect_port() { expect_at 25 66 "...${1: -12}"; }
quit() { keys Escape; wait_for "EXITED 0"; }
# The program's process id.
program_pid() { pgrep -P "$(tmux -L "$SOCK" display -p '#{pane_pid}')" -x printwarden; }

# From the main menu: "Select Printer Port", "Output to a File", NAME.
choose_output_file() {
    keys End Enter End Enter
    wait_for "File name?"
    keys -l "$1"
    keys Enter
    wait_gone "File name?"
}

# poll_until CONDITION [SECONDS]: evaluates CONDITION every 5 ms until it
# holds (at most SECONDS, default 5, on the wall clock in microseconds);
# false when it never did.
poll_until() {
    local _deadline=$(( ${EPOCHREALTIME/./} + ${2:-5} * 1000000 ))
    until eval "$1"; do
        (( ${EPOCHREALTIME/./} < _deadline )) || return 1
        sleep 0.005
    done
}

# Sends keys, then waits for the screen to change (at most 0.3 seconds) and
# then to stay the same for 20 ms, so that a slow machine has handled them
# before the next check. The screen is read every 5 ms.
keys() {
    local before now last changed_at deadline
    before="$(screen_colours)"
    tmux -L "$SOCK" send-keys "$@"
    deadline=$(( ${EPOCHREALTIME/./} + 300000 ))
    while :; do
        sleep 0.005
        now="$(screen_colours)"
        [ "$now" != "$before" ] && break
        (( ${EPOCHREALTIME/./} < deadline )) || break
    done
    last="$now"
    changed_at=${EPOCHREALTIME/./}
    deadline=$(( changed_at + 2000000 ))
    while (( ${EPOCHREALTIME/./} < deadline )); do
        sleep 0.005
        now="$(screen_colours)"
        if [ "$now" != "$last" ]; then
            last="$now"
            changed_at=${EPOCHREALTIME/./}
        elif (( ${EPOCHREALTIME/./} - changed_at >= 20000 )); then
            return 0
        fi
    done
}

# The main menu item (1-6) that has the bar: the one row whose colours
# differ from the other items'.
bar_item() {
    screen_colours | awk '
        NR >= 6 && NR <= 16 && NR % 2 == 0 {
            sig = ""; line = $0
            while (match(line, /\033\[[0-9;]*m/)) {
                sig = sig substr(line, RSTART, RLENGTH)
                line = substr(line, RSTART + RLENGTH)
            }
            item[(NR - 4) / 2] = sig
        }
        END {
            for (i = 1; i <= 6; i++) {
                n = 0
                for (j = 1; j <= 6; j++) if (item[i] == item[j]) n++
                if (n == 1) { print i; exit }
            }
            print "none"
        }'
}

screen() { tmux -L "$SOCK" capture-pane -p; }
screen_colours() { tmux -L "$SOCK" capture-pane -p -e; }
row() { screen | sed -n "${1}p"; }

# wait_for TEXT [SECONDS]: waits (default 5 seconds) for TEXT to appear.
wait_for() {
    local text="$1"
    poll_until 'screen | grep -qF -- "$text"' "${2:-5}" && return 0
    echo "timed out waiting for: $1"; screen; FAILED=1; return 1
}

# wait_gone TEXT [SECONDS]: waits (default 5 seconds) for TEXT to leave the
# screen.
wait_gone() {
    local text="$1"
    poll_until '! screen | grep -qF -- "$text"' "${2:-5}" && return 0
    echo "still on screen: $1"; screen; FAILED=1; return 1
}

# wait_bytes FILE N [SECONDS]: waits for FILE to hold at least N bytes.
wait_bytes() {
    local file="$1" n="$2"
    poll_until '[ "$(stat -c %s "$file" 2>/dev/null || echo 0)" -ge "$n" ]' "${3:-5}"
}

# row_from ROW COL: row ROW (1-based) from column COL on.
row_from() {
    local line; line="$(row "$1")"
    echo "${line:$(($2 - 1))}"
}

# expect_at ROW COL TEXT: row ROW shows TEXT from column COL on (within 2
# seconds).
expect_at() {
    local r="$1" col="$2" text="$3"
    poll_until '[[ "$(row_from "$r" "$col")" == "$text"* ]]' 2 && return 0
    echo "row $r col $col: expected [$text] got [$(row_from "$r" "$col")]"; FAILED=1
}

# expect_screen TEXT: TEXT is on the screen (within 2 seconds).
expect_screen() {
    local text="$1"
    poll_until 'screen | grep -qF -- "$text"' 2 && return 0
    echo "not on screen: $1"; screen; FAILED=1
}

finish() {
    [ "$FAILED" = 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
    exit "$FAILED"
}
