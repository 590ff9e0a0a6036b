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
QUICK_CLOCK="$5"
SOCK="pwtest-$$-$RANDOM"
WORK="$(mktemp -d)"
FAILED=0

CTL_DIR="$(mktemp -d)"
cleanup() { tmux -L "$SOCK" kill-server 2>/dev/null; ctl_close; rm -rf "$WORK" "$CTL_DIR"; }
trap cleanup EXIT

# nap SECONDS: a pause without a process of its own.
mkfifo "$CTL_DIR/nap"
exec {NAP}<>"$CTL_DIR/nap"
nap() { read -r -t "$1" -u "$NAP" _ 2>/dev/null; return 0; }

# The screen is read through one tmux client in control mode, opened with
# each session: a look is a line to it and an answer in a file, where a new
# tmux process for each look costs several milliseconds. The client gets
# none of the pane's output and does not size the window.
CTL_IN="" CTL_OUT="" CTL_PID="" CTL_PART="" CTL_SESSION=0
ctl_open() {
    ctl_close
    local n=$((++CTL_SESSION))
    mkfifo "$CTL_DIR/in$n"
    : > "$CTL_DIR/out$n"
    tmux -L "$SOCK" -C attach -f no-output,ignore-size <"$CTL_DIR/in$n" >"$CTL_DIR/out$n" 2>/dev/null &
    CTL_PID=$!
    exec {CTL_IN}>"$CTL_DIR/in$n" {CTL_OUT}<"$CTL_DIR/out$n"
    CTL_PART=""
    # Past the answer to the attach itself.
    ctl display -p "pw-ready-$n" || return 0
    until [ "${CTL_LINES[0]:-}" = "pw-ready-$n" ]; do ctl_read || return 0; done
}
ctl_close() {
    [ -n "$CTL_IN" ] || return 0
    exec {CTL_IN}>&- {CTL_OUT}<&-
    kill "$CTL_PID" 2>/dev/null
    wait "$CTL_PID" 2>/dev/null
    CTL_IN="" CTL_OUT="" CTL_PID=""
}
# ctl_line: the client's next whole line into CTL_LINE, waiting for it (a
# read at the end of the file takes what is there so far); false when the
# client has gone or says nothing for 5 seconds.
ctl_line() {
    local part deadline=$(( ${EPOCHREALTIME/./} + 5000000 ))
    while :; do
        if IFS= read -r part <&"$CTL_OUT"; then
            CTL_LINE="$CTL_PART$part"
            CTL_PART=""
            return 0
        fi
        CTL_PART+="$part"
        kill -0 "$CTL_PID" 2>/dev/null && (( ${EPOCHREALTIME/./} < deadline )) || return 1
        nap 0.0003
    done
}
# ctl_read: the next answer into CTL_LINES; false on an error.
ctl_read() {
    local number=""
    CTL_LINES=()
    while ctl_line; do
        if [ -z "$number" ]; then
            [[ $CTL_LINE == "%begin "* ]] || continue
            number="${CTL_LINE#%begin * }"
            number="${number%% *}"
        elif [[ $CTL_LINE == "%end "*" $number "* ]]; then
            return 0
        elif [[ $CTL_LINE == "%error "*" $number "* ]]; then
            return 1
        else
            CTL_LINES+=("$CTL_LINE")
        fi
    done
    ctl_close
    return 1
}
# ctl COMMAND...: runs a tmux command through the client; its output in
# CTL_LINES.
ctl() {
    [ -n "$CTL_IN" ] && kill -0 "$CTL_PID" 2>/dev/null || { ctl_close; return 1; }
    printf '%s\n' "$*" >&"$CTL_IN"
    ctl_read
}
# capture [-e]: the screen (with -e, with its colours) into SCREEN, and
# into SCREEN_LINES, one row each.
capture() {
    if ctl capture-pane -p "$@"; then
        SCREEN_LINES=("${CTL_LINES[@]}")
    else
        mapfile -t SCREEN_LINES < <(tmux -L "$SOCK" capture-pane -p "$@" 2>/dev/null)
    fi
    local IFS=$'\n'
    SCREEN="${SCREEN_LINES[*]}"
}
# on_screen TEXT: TEXT is on the screen now.
on_screen() { capture && [[ $SCREEN == *"$1"* ]]; }

# Ends the tmux server and waits until its process has gone (or is a
# zombie), so that the next session starts a server of its own rather than
# joining the one that is going.
stop_tmux() {
    local pid
    pid="$(tmux -L "$SOCK" display -p '#{pid}' 2>/dev/null)"
    ctl_close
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
    ctl_open
    PW_PID=""
}

# quick_clock SPEED: the program started next waits its whole seconds
# SPEED times as fast (9 seconds pass in 9 / SPEED), on a clock loaded into
# it (tests/support/quick_clock.cpp); the scenario still sees the whole wait.
quick_clock() { PW_ENV="${PW_ENV:-} $(quick_env "$1")"; }
# quick_env SPEED: the variables that load that clock into a program
# started with them. A build with AddressSanitizer wants its runtime loaded
# first, and is told to let the clock go before it.
quick_env() {
    printf '%s' "LD_PRELOAD=$QUICK_CLOCK PW_CLOCK_SPEED=$1"
    printf ' %s' "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
}

# The installed program in a real terminal (install and package scenarios):
# pane COMMAND: a fresh 80x25 pane, as start() makes, running COMMAND
# without the user's XDG folders.
pane() {
    stop_tmux
    tmux -L "$SOCK" -f /dev/null new-session -d -x 80 -y 25 -e TERM=xterm-256color \
        "unset XDG_STATE_HOME XDG_CONFIG_HOME; $1; echo EXITED \$?; sleep 30"
    ctl_open
    PW_PID=""
    wait_for "ORV 5230 PrintWarden"
}
# The rows of MODE's command menu as `printwarden rows` lists them (letter,
# label, what it does), for the scenario's program and command file
# (ROWS_PROGRAM: another program's, as an installed one).
menu_rows() {
    local exe="${ROWS_PROGRAM:-$WORK/printwarden}"
    [ -x "$exe" ] || exe="$PROGRAM"
    "$exe" rows "$1" 2>/dev/null
}
# row_letter MODE LABEL: the letter the screen shows for the row LABEL;
# row_key MODE LABEL: the key that picks it; row_index MODE LABEL: its
# place from 0. A scenario names its rows, so that a new one moves nothing.
row_letter() { menu_rows "$1" | awk -F'\t' -v label="$2" '$2 == label { print $1; exit }'; }
row_key() { local l; l=$(row_letter "$@"); echo "${l,,}"; }
row_index() { menu_rows "$1" | awk -F'\t' -v label="$2" '$2 == label { print NR - 1; exit }'; }
# to_row MODE LABEL: in MODE's command menu, the bar onto the row LABEL.
to_row() {
    local n i k=(Home)
    n=$(row_index "$1" "$2")
    for ((i = 0; i < n; i++)); do k+=(Down); done
    keys "${k[@]}"
}

# printer MODE [BYTES]: a network printer on 127.0.0.1
# (tests/support/loopback_printer.cpp), in the current folder, on the port of
# the first one, so that they are one printer: LP is its process, PORT its
# port and NAME its name. printer_end ends it and leaves in GOT what it got
# ("connections N bytes M").
PORT=0
N=0
printer() {
    N=$((N + 1))
    "$LOOPBACK_PRINTER" "$1" "${2:-0}" "$PORT" >"printer$N.out" &
    LP=$!
    poll_until '[ -s "printer$N.out" ]'
    PORT="$(head -1 "printer$N.out")"
    NAME="socket://127.0.0.1:$PORT"
}
printer_end() {
    kill "$LP"
    wait "$LP"
    GOT="$(tail -1 "printer$N.out")"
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
        nap 0.005
    done
}

# waiting_for_key: the program of the session is asleep in its read of the
# terminal, so it has handled every key typed so far (status 0); 3 while
# it waits a moment for the rest of an escape sequence (a poll of one file
# of at most the 25 ms the program gives it); 1 while it is otherwise busy;
# 2 when that cannot be told (no such process, /proc not readable).
PW_PID=""
waiting_for_key() {
    local stat call
    [ -n "$PW_PID" ] && [ -r "/proc/$PW_PID/stat" ] || PW_PID="$(program_pid)"
    [ -n "$PW_PID" ] || return 2
    read -r stat 2>/dev/null < "/proc/$PW_PID/stat" || return 2
    read -r call 2>/dev/null < "/proc/$PW_PID/syscall" || return 2
    # read(0, ...), or poll() of the terminal (and a printer's connection)
    # without a timeout, and sleeping: state S after the name in parentheses.
    [[ ${stat##*) } == S* && ( $call == "0 0x0 "* || $call =~ ^7\ 0x[0-9a-f]+\ 0x[12]\ 0xffffffff\  ) ]] && return 0
    local -a args=($call)
    [[ ${args[0]} == 7 && ${args[2]} == 0x[12] ]] && (( ${args[3]} <= 25 )) && return 3
    return 1
}

# Sends keys, then waits for the screen to change (at most 0.3 seconds) and
# then to settle.
keys() { settled tmux -L "$SOCK" send-keys "$@"; }
# paste TEXT: TEXT as a terminal pastes it (bracketed, all at once), then
# waits as keys does.
paste() {
    tmux -L "$SOCK" set-buffer -- "$1"
    settled tmux -L "$SOCK" paste-buffer -p
}
# settled COMMAND...: runs COMMAND, which gives the program input, then
# waits for the screen to change (at most 0.3 seconds, 2 for an Escape,
# which a slow machine reads late and which changes what is shown) and to
# settle.
settled() {
    local before now deadline wait=300000
    [[ " $* " == *" Escape "* ]] && wait=2000000
    capture -e
    before="$SCREEN"
    "$@"
    deadline=$(( ${EPOCHREALTIME/./} + wait ))
    while :; do
        nap 0.003
        capture -e
        now="$SCREEN"
        [ "$now" != "$before" ] && break
        (( ${EPOCHREALTIME/./} < deadline )) || break
    done
    settle
}

# settle: waits (at most 2 seconds) until the program is seen waiting for
# the next key and the screen is the same a moment later, or else the
# screen stays the same for 20 ms while the program is not reading the
# rest of an escape sequence, so that a slow machine has handled what it
# was given before the next check (a key sent while an Escape is still
# being read would join it, as Alt and the key).
settle() {
    local now last changed_at deadline idle="" state
    capture -e
    last="$SCREEN"
    changed_at=${EPOCHREALTIME/./}
    deadline=$(( changed_at + 2000000 ))
    while (( ${EPOCHREALTIME/./} < deadline )); do
        nap 0.003
        capture -e
        now="$SCREEN"
        if [ "$now" != "$last" ]; then
            last="$now"
            changed_at=${EPOCHREALTIME/./}
            idle=""
        elif [ -n "$idle" ]; then
            return 0
        else
            waiting_for_key
            state=$?
            if [ "$state" = 0 ]; then
                idle=1
            elif [ "$state" != 3 ] && (( ${EPOCHREALTIME/./} - changed_at >= 20000 )); then
                return 0
            fi
        fi
    done
}

# expect CONDITION WHAT: CONDITION (evaluated as poll_until does) holds
# within 2 seconds; else WHAT is said and the scenario fails.
expect() {
    poll_until "$1" 2 && return 0
    echo "$2"; FAILED=1; return 1
}

# colours_have ROW TEXT: row ROW (0: any row), with the terminal's escape
# sequences for its colours, holds TEXT now.
colours_have() {
    capture -e
    if [ "$1" = 0 ]; then [[ $SCREEN == *"$2"* ]]; else [[ ${SCREEN_LINES[$1 - 1]:-} == *"$2"* ]]; fi
}
# expect_colours ROW TEXT WHAT: colours_have ROW TEXT within 2 seconds.
expect_colours() {
    local r="$1" text="$2"
    poll_until 'colours_have "$r" "$text"' 2 && return 0
    echo "$3:"
    if [ "$r" = 0 ]; then screen_colours; else screen_colours | sed -n "${r}p"; fi | cat -v
    FAILED=1; return 1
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

# wait_for_bar ITEM: waits (up to 2 seconds) for the bar to reach main
# menu item ITEM; says where it is when it does not.
wait_for_bar() {
    local want="$1"
    poll_until '[ "$(bar_item)" = "$want" ]' 2 && return 0
    bar_item
    return 1
}

screen() { capture && printf '%s\n' "$SCREEN"; }
screen_colours() { capture -e && printf '%s\n' "$SCREEN"; }
row() { capture && printf '%s\n' "${SCREEN_LINES[$1 - 1]:-}"; }

# wait_for TEXT [SECONDS]: waits (default 5 seconds) for TEXT to appear.
wait_for() {
    local text="$1"
    poll_until 'on_screen "$text"' "${2:-5}" && return 0
    echo "timed out waiting for: $1"; screen; FAILED=1; return 1
}

# wait_gone TEXT [SECONDS]: waits (default 5 seconds) for TEXT to leave the
# screen.
wait_gone() {
    local text="$1"
    poll_until '! on_screen "$text"' "${2:-5}" && return 0
    echo "still on screen: $1"; screen; FAILED=1; return 1
}

# wait_bytes FILE N [SECONDS]: waits for FILE to hold at least N bytes.
wait_bytes() {
    local file="$1" n="$2"
    poll_until '[ "$(stat -c %s "$file" 2>/dev/null || echo 0)" -ge "$n" ]' "${3:-5}"
}

# The bytes out.prn got since the last `mark`, as hex: `sent`;
# expect_sent HEX WHAT: they are HEX (within 2 seconds); hex_of TEXT:
# TEXT's bytes as `sent` shows them.
MARK=0
mark() { MARK=$(stat -c %s "$WORK/out.prn"); }
hex_of() { printf '%s' "$1" | od -An -tx1 -v | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }
sent() { tail -c +$((MARK + 1)) "$WORK/out.prn" | od -An -tx1 -v | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }
expect_sent() {
    local want="$1"
    poll_until '[ "$(sent)" = "$want" ]' 2 || { echo "$2: $(sent)"; FAILED=1; }
}

# row_from ROW COL: row ROW (1-based) from column COL on.
row_from() {
    capture
    local line="${SCREEN_LINES[$1 - 1]:-}"
    echo "${line:$(($2 - 1))}"
}
# at ROW COL TEXT: row ROW shows TEXT from column COL on, now.
at() {
    capture
    local line="${SCREEN_LINES[$1 - 1]:-}"
    [[ "${line:$(($2 - 1))}" == "$3"* ]]
}

# expect_at ROW COL TEXT: row ROW shows TEXT from column COL on (within 2
# seconds).
expect_at() {
    local r="$1" col="$2" text="$3"
    poll_until 'at "$r" "$col" "$text"' 2 && return 0
    echo "row $r col $col: expected [$text] got [$(row_from "$r" "$col")]"; FAILED=1
}

# expect_screen TEXT: TEXT is on the screen (within 2 seconds).
expect_screen() {
    local text="$1"
    poll_until 'on_screen "$text"' 2 && return 0
    echo "not on screen: $1"; screen; FAILED=1
}

finish() {
    [ "$FAILED" = 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
    exit "$FAILED"
}
