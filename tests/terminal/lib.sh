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
SOCK="pwtest-$$-$RANDOM"
WORK="$(mktemp -d)"
FAILED=0

cleanup() { tmux -L "$SOCK" kill-server 2>/dev/null; rm -rf "$WORK"; }
trap cleanup EXIT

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
    tmux -L "$SOCK" kill-server 2>/dev/null && sleep 0.5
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
    sleep 0.2
}

# Sends keys, then waits (in steps of 20 ms) for the screen to change and
# to settle, so that a slow machine has handled them before the next check.
# A key that changes nothing costs 0.3 seconds.
keys() {
    local before now last
    before="$(tmux -L "$SOCK" capture-pane -p -e)"
    tmux -L "$SOCK" send-keys "$@"
    for _ in $(seq 15); do
        sleep 0.02
        now="$(tmux -L "$SOCK" capture-pane -p -e)"
        [ "$now" != "$before" ] && break
    done
    last="$now"
    for _ in $(seq 100); do
        sleep 0.02
        now="$(tmux -L "$SOCK" capture-pane -p -e)"
        [ "$now" = "$last" ] && return 0
        last="$now"
    done
}

# The main menu item (1-6) that has the bar: the one row whose colours
# differ from the other items'.
bar_item() {
    local shot sigs=() i j n
    shot="$(screen_colours)"
    for i in 1 2 3 4 5 6; do
        sigs[i]="$(sed -n "$((4 + 2 * i))p" <<<"$shot" | grep -o $'\e\[[0-9;]*m' | tr -d '\n')"
    done
    for i in 1 2 3 4 5 6; do
        n=0
        for j in 1 2 3 4 5 6; do [ "${sigs[i]}" = "${sigs[j]}" ] && n=$((n + 1)); done
        [ "$n" = 1 ] && { echo "$i"; return; }
    done
    echo "none"
}

screen() { tmux -L "$SOCK" capture-pane -p; }
screen_colours() { tmux -L "$SOCK" capture-pane -p -e; }
row() { screen | sed -n "${1}p"; }

# wait_for TEXT [SECONDS]: waits (default 5 seconds) for TEXT to appear.
wait_for() {
    for _ in $(seq $((${2:-5} * 50))); do
        screen | grep -qF -- "$1" && return 0
        sleep 0.02
    done
    echo "timed out waiting for: $1"; screen; FAILED=1; return 1
}

# expect_row N TEXT: row N (1-based) starts with TEXT at column COL (default 1).
expect_at() {
    local r="$1" col="$2" text="$3"
    local line; line="$(row "$r")"
    local got="${line:$((col - 1))}"
    case "$got" in
        "$text"*) ;;
        *) echo "row $r col $col: expected [$text] got [$got]"; FAILED=1 ;;
    esac
}

expect_screen() {
    screen | grep -qF -- "$1" || { echo "not on screen: $1"; screen; FAILED=1; }
}

finish() {
    [ "$FAILED" = 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
    exit "$FAILED"
}
