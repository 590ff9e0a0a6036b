# Helpers for the real-terminal scenarios: the built program in tmux at
# 80x25 on a private socket, driven with send-keys, read with capture-pane.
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
    cp "$PROGRAM" "$WORK/printwarden"
    tmux -L "$SOCK" -f /dev/null new-session -d -x 80 -y 25 -e TERM=xterm-256color \
        "cd '$WORK' && ./printwarden $*; echo EXITED \$?; sleep 30"
    wait_for "ORV 5230 PrintWarden"
}

# From the main menu: "Select Printer Port", "Output to a File", NAME.
choose_output_file() {
    keys End Enter End Enter
    wait_for "File name?"
    keys -l "$1"
    keys Enter
    sleep 0.2
}

# Sends keys, then waits until the screen has stopped changing, so that a
# slow machine has handled them before the next check.
keys() {
    tmux -L "$SOCK" send-keys "$@"
    sleep 0.1
    local last="" now
    for _ in $(seq 40); do
        now="$(tmux -L "$SOCK" capture-pane -p -e)"
        [ "$now" = "$last" ] && return 0
        last="$now"
        sleep 0.1
    done
}
screen() { tmux -L "$SOCK" capture-pane -p; }
screen_colours() { tmux -L "$SOCK" capture-pane -p -e; }
row() { screen | sed -n "${1}p"; }

# wait_for TEXT: waits up to 5 seconds for TEXT to appear on the screen.
wait_for() {
    for _ in $(seq 50); do
        screen | grep -qF -- "$1" && return 0
        sleep 0.1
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
