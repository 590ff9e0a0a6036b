#!/bin/sh
# Writes tools/start_order.ld: the code sections a start runs up to the
# painted main menu, which the link places together at the front of the
# program (CMakeLists.txt, PRINTWARDEN_START_ORDER).
#
#   tools/start_order.sh [FOLDER]
#
# Builds the program (Release) and the package's (PRINTWARDEN_PACKAGE) in
# FOLDER (default build-order), each without the order and with a link map,
# installs each there, starts it in an 80x25 tmux pane under callgrind, as
# the benchmarks start it (TERM=xterm, a "prev.dat" whose port is an output
# file; also with TERM=xterm-256color), and maps every instruction it ran
# before the menu was painted to the section that holds it. Needs valgrind
# and tmux (tools/setup.sh order). Run it after changing what the start
# does.
set -eu
export LC_ALL=C
SRC="$(cd "$(dirname "$0")/.." && pwd)"
DIR="$(mkdir -p "${1:-$SRC/build-order}" && cd "${1:-$SRC/build-order}" && pwd)"
JOBS="${JOBS:-5}"
MARKER="Printer Port: "
SOCK="$DIR/tmux-$$"
trap 'tmux -S "$SOCK" kill-server 2>/dev/null || true; rm -f "$SOCK"' EXIT

# hex: a hexadecimal number of the map or the profile, as a number.
AWK_HEX='function hex(s,  i, n, c) {
    sub(/^0x/, "", s); n = 0
    for (i = 1; i <= length(s); i++) { c = index("0123456789abcdef", tolower(substr(s, i, 1))); n = n * 16 + c - 1 }
    return n
}'

# sections MAP: "start size pattern" of each code section in the map,
# pattern as the linker script names it.
sections() {
    awk "$AWK_HEX"'
    /^Linker script and memory map/ { on = 1; next }
    !on { next }
    /^[^ ]/ { out = $1; pending = ""; next }
    out !~ /^\.text/ { next }
    /^ \.text[^ ]*$/ { pending = $1; next }
    /^ \.text/ || (pending != "" && /^  +0x/) {
        if (/^ \.text/) { name = $1; a = $2; s = $3; f = $4 } else { name = pending; a = $1; s = $2; f = $3 }
        pending = ""
        if (hex(s) == 0) next
        # A section of the name alone is named by its file: an archive
        # member as ARCHIVE:MEMBER, else the object.
        if (name == ".text") {
            m = f; sub(/.*\//, "", m)
            if (m ~ /\(.*\)$/) { o = m; sub(/^.*\(/, "", o); sub(/\)$/, "", o); sub(/\(.*/, "", m); p = "*" m ":" o "(" name ")" }
            else p = "*" m "(" name ")"
        } else p = "*(" name ")"
        printf "%.0f %.0f %s\n", hex(a), hex(s), p
    }' "$1" | sort -n
}

# main_address MAP
main_address() {
    awk "$AWK_HEX"'/^Linker script and memory map/ { on = 1 } on && NF == 2 && $2 == "main" && $1 ~ /^0x/ { printf "%.0f\n", hex($1); exit }' "$1"
}

# ran PROFILE PROGRAM MAIN: the addresses of PROGRAM that ran, as the map
# counts them (the profile's less the load offset, found from main).
ran() {
    awk "$AWK_HEX"'
    /^ob=/ { ours = substr($0, 4) == prog; next }
    /^fn=/ { fn = substr($0, 4); next }
    ours && /^0x/ { a = hex($1); n++; at[n] = a; if (fn == "main" && (low == "" || a < low)) low = a }
    END { if (low == "") exit 1; for (i = 1; i <= n; i++) printf "%.0f\n", at[i] - (low - main) }
    ' prog="$2" main="$3" "$1" | sort -n -u
}

# hit SECTIONS ADDRESSES: the pattern of each section an address falls in.
hit() {
    awk 'FNR == NR { n++; lo[n] = $1; hi[n] = $1 + $2; pat[n] = $3; next }
         { while (i < n && hi[i + 1] <= $1) i++
           if (i < n && lo[i + 1] <= $1 && !seen[i + 1]++) print pat[i + 1] }' "$1" "$2"
}

# start_once KIND BUILD PROGRAM RUN TERM: PROGRAM started to its painted
# menu under callgrind, its profile BUILD/callgrind.RUN.1.
start_once() {
    rm -f "$2/callgrind.$4"*
    tmux -S "$SOCK" -f /dev/null new-session -d -x 80 -y 25 \
        "cd '$2/demo' && exec env TERM=$5 XDG_STATE_HOME='$2/state' XDG_CONFIG_HOME='$2/config' \
         valgrind --tool=callgrind --dump-instr=yes --compress-pos=no --compress-strings=no \
         --callgrind-out-file='$2/callgrind.$4' '$3'"
    pid="$(tmux -S "$SOCK" display -p '#{pane_pid}')"
    tries=0
    until tmux -S "$SOCK" capture-pane -p | grep -q "$MARKER"; do
        tries=$((tries + 1))
        [ "$tries" -lt 600 ] || { echo "start_order: the $1 program painted no menu" >&2; exit 1; }
        sleep 0.1
    done
    callgrind_control -d "$pid" >/dev/null 2>&1
    tries=0
    until [ -s "$2/callgrind.$4.1" ] && grep -q "^totals:" "$2/callgrind.$4.1"; do
        tries=$((tries + 1))
        [ "$tries" -lt 300 ] || { echo "start_order: no profile of the $1 program" >&2; exit 1; }
        sleep 0.1
    done
    tmux -S "$SOCK" kill-server 2>/dev/null || true
}

profile() {
    kind="$1"
    shift
    build="$DIR/$kind"
    cmake -S "$SRC" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPRINTWARDEN_START_ORDER=OFF \
        "-DCMAKE_EXE_LINKER_FLAGS=-Wl,-Map=%" "$@" >/dev/null
    cmake --build "$build" -j "$JOBS" >/dev/null
    rm -rf "$build/root" "$build/state"
    cmake --install "$build" --prefix "$build/root" >/dev/null
    mkdir -p "$build/state/printwarden"
    cp "$build/demo/prev.dat" "$build/state/printwarden/"
    program="$build/root/bin/printwarden"
    # With the output file still to be made and with it there, in the
    # benchmarks' terminal and in the usual one of a desktop.
    rm -f "$build/demo/out.prn"
    start_once "$kind" "$build" "$program" 1 xterm
    start_once "$kind" "$build" "$program" 2 xterm
    start_once "$kind" "$build" "$program" 3 xterm-256color
    map="$build/printwarden.map"
    sections "$map" >"$build/sections"
    for run in 1 2 3; do
        ran "$build/callgrind.$run.1" "$program" "$(main_address "$map")" >"$build/ran"
        hit "$build/sections" "$build/ran"
    done | sort -u >"$build/hit"
    echo "start_order: $kind: $(wc -l <"$build/hit") sections" >&2
}

sh "$SRC/tools/setup.sh" order
profile static
profile package -DPRINTWARDEN_PACKAGE=ON

out="$SRC/tools/start_order.ld"
{
    echo "/* The code a start runs up to the painted main menu, placed together"
    echo "   before the rest, so that a start brings in few of the program's pages."
    echo "   Made by tools/start_order.sh; a name no longer in the program is"
    echo "   passed over. */"
    echo "SECTIONS"
    echo "{"
    echo "  .text.start_up :"
    echo "  {"
    echo "    *(.text.startup .text.startup.*)"
    sort -u "$DIR/static/hit" "$DIR/package/hit" | grep -v '^\*(\.text\.startup' | sed 's/^/    /'
    echo "  }"
    echo "}"
    echo "INSERT BEFORE .text;"
} >"$out"
echo "start_order: wrote $out" >&2
