#!/bin/bash
# The examples of the README, of the man page's EXAMPLES and of --help, run
# as written. A line of an example that begins with "$ " is a command; the
# lines under it, up to the next "$ " line or the end of the example, are
# what it prints (standard output and error together, "..." for one line or
# more). An example's commands run in one bash, from a first start (a fresh
# HOME, no records), and then again, as a script is run again: a command
# whose output shows a "printwarden: " line, or whose comment says it is
# refused, ends with status 1, any other with 0, and the first time it
# prints what the example shows.
#
# The names the examples use are made real in namespaces of the test's own:
# /dev/lp0 (PRN, the port of a first start) and /dev/usb/lp0 are files that
# collect what is sent, "office" is a network printer on port 9100, "hall"
# a host where nothing listens, and a private print service has the queues
# laser (its default) and laser2.
if [ -z "${PW_EXAMPLES_INSIDE:-}" ]; then
    if [ "$(id -u)" != 0 ] || ! command -v ip >/dev/null || ! unshare -mn true 2>/dev/null; then
        echo "skipped: the examples need root, ip and mount and network namespaces"
        exit 0
    fi
    PW_EXAMPLES_INSIDE=1 exec unshare -mn bash "$0" "$@"
fi
. "$(dirname "$0")/lib.sh"
BUILD="$(dirname "$PROGRAM")"

# The world. /dev is seen through an overlay, so that its new files are
# this test's only.
mount --make-rprivate /
ip link set lo up
printf '127.0.0.1 localhost office\n127.0.0.2 hall\n' >"$WORK/hosts"
printf 'hosts: files\n' >"$WORK/nsswitch.conf"
mount --bind "$WORK/hosts" /etc/hosts
mount --bind "$WORK/nsswitch.conf" /etc/nsswitch.conf
mkdir -p "$WORK/dev/upper" "$WORK/dev/work"
mount -t overlay overlay -o "lowerdir=/dev,upperdir=$WORK/dev/upper,workdir=$WORK/dev/work" /dev || exit 1
rm -f /dev/lp[0-9]* /dev/usb/lp[0-9]*
mkdir -p /dev/usb
: >/dev/lp0
: >/dev/usb/lp0

cd "$WORK" || exit 1
"$LOOPBACK_PRINTER" good 0 9100 >office.out &
OFFICE=$!
"$LOOPBACK_PRINTER" queue >queue.out &
QUEUE=$!
end_world() {
    kill "$OFFICE" "$QUEUE" 2>/dev/null
    wait "$OFFICE" "$QUEUE" 2>/dev/null
    cd / && umount /dev /etc/hosts /etc/nsswitch.conf
    cleanup
}
trap end_world EXIT
poll_until '[ -s office.out ] && [ -s queue.out ]' 20 || { echo "no printers"; exit 1; }
read -r server old_queue <queue.out
case "$server" in
    unavailable:*) echo "skipped: the print service: $(cat queue.out)"; exit 0 ;;
esac
export CUPS_SERVER="$server" CUPS_SERVERROOT="$WORK/cups-client"
unset LPDEST PRINTER
mkdir -p "$CUPS_SERVERROOT"
for q in laser laser2; do lpadmin -p "$q" -E -v socket://127.0.0.1:9100 || exit 1; done
lpadmin -d laser && lpadmin -x "$old_queue" || exit 1

# The program as installed, found by its name.
PREFIX="$WORK/prefix"
mkdir -p "$PREFIX/bin" "$PREFIX/share/printwarden"
cp "$PROGRAM" "$PREFIX/bin/"
cp "$BUILD"/demo/{default.cds,gto.prn,cards.dat} "$PREFIX/share/printwarden/"
export PATH="$PREFIX/bin:$PATH" HOME="$WORK/home"
unset XDG_STATE_HOME XDG_CONFIG_HOME PRINTWARDEN_PORT
"$MAKE_FONTS" "$WORK/fonts"
HERE="$WORK/here"

# What a first start lacks and an example takes as given, by what it runs.
remembered_fonts() {
    printwarden -p /dev/usb/lp0 modeswitch HP &&
        printwarden -p /dev/usb/lp0 download "$WORK/fonts/pcl/gothic.sfp" "$WORK/fonts/pcl/script.sfp" &&
        printwarden -p socket://office modeswitch PS &&
        printwarden -p socket://office download "$WORK/fonts/type1/test.pfb"
}
given() {
    case "$1" in
        *chart.ps*) printf '%%!PS\n/Helvetica findfont 24 scalefont setfont 72 720 moveto (Chart) show showpage\n' >chart.ps ;;
        *redownload* | "printwarden ports") remembered_fonts >/dev/null || echo "the fonts for $1 could not be had" ;;
    esac
}

first_start() {
    rm -rf "$HOME" "$HERE"
    mkdir -p "$HOME" "$HERE"
}

# like SHOWN: the lines of SHOWN as a pattern ("..." one line or more).
like() {
    local line pattern="" sep=""
    while IFS= read -r line; do
        if [ "$line" = "..." ]; then
            pattern+="$sep*"
        else
            line="${line//\\/\\\\}"
            line="${line//\*/\\*}"
            line="${line//\?/\\?}"
            line="${line//\[/\\[}"
            pattern+="$sep$line"
        fi
        sep=$'\n'
    done <<<"$1"
    printf '%s' "$pattern"
}

# run_example WHERE: the example in EXAMPLE_LINES, as one shell session,
# from a first start and again (its output is checked the first time: a
# file an example adds to grows).
run_example() {
    local where="$1" pass line i n=0 cmd=() shown=() expected out status
    # The program's own waits (9 seconds out of PostScript) pass quicker.
    local session="export $(quick_env 20)"$'\n'
    for line in "${EXAMPLE_LINES[@]}"; do
        if [[ $line == '$ '* ]]; then
            cmd[n]="${line#\$ }"
            shown[n]=""
            session+="{ ${cmd[n]}"$'\n'"} >$WORK/out.$n 2>&1 </dev/null; echo \$? >$WORK/status.$n"$'\n'
            n=$((n + 1))
        else
            shown[n - 1]+="${shown[n - 1]:+$'\n'}$line"
        fi
    done
    first_start
    cd "$HERE" || exit 1
    for line in "${cmd[@]}"; do given "$line"; done
    for pass in "a first start" "a second run"; do
        rm -f "$WORK"/out.* "$WORK"/status.*
        bash -c "$session"
        for ((i = 0; i < n; i++)); do
            expected=0
            [[ ${shown[i]} == "printwarden: "* || ${shown[i]} == *$'\nprintwarden: '* || ${cmd[i]} == *"# refused"* ]] &&
                expected=1
            out="$(cat "$WORK/out.$i" 2>/dev/null)"
            status="$(cat "$WORK/status.$i" 2>/dev/null)"
            if [ "$status" != "$expected" ]; then
                echo "$where, $pass: [${cmd[i]}] ended ${status:-never}, not $expected"
                printf '%s\n' "$out"
                FAILED=1
            elif [ "$pass" = "a first start" ] && [ -n "${shown[i]}" ] && [[ $out != $(like "${shown[i]}") ]]; then
                echo "$where: [${cmd[i]}] printed"
                printf '%s\n' "$out"
                echo "where the document shows"
                printf '%s\n' "${shown[i]}"
                FAILED=1
            fi
        done
    done
    cd "$WORK" || exit 1
    echo "ran $where"
    EXAMPLES=$((EXAMPLES + 1))
}

# Indented examples of a text (the README, --help): "$ " lines and the
# lines under them at the same indent; a blank line ends one.
run_indented() {
    local name="$1" n=0 line indent="" at=0
    EXAMPLE_LINES=()
    while IFS= read -r line || [ -n "$line" ]; do
        n=$((n + 1))
        if [ ${#EXAMPLE_LINES[@]} -gt 0 ] && [[ -n $line && $line == "$indent"* && ${line:${#indent}:1} != " " ]]; then
            EXAMPLE_LINES+=("${line#"$indent"}")
            continue
        fi
        [ ${#EXAMPLE_LINES[@]} -gt 0 ] && run_example "$name line $at"
        EXAMPLE_LINES=()
        if [[ $line =~ ^(\ +)\$\  ]]; then
            indent="${BASH_REMATCH[1]}"
            at=$n
            EXAMPLE_LINES=("${line#"$indent"}")
        fi
    done
    [ ${#EXAMPLE_LINES[@]} -gt 0 ] && run_example "$name line $at"
}

# A man page's line between .nf and .fi as it reads, into TEXT.
unescape_roff() {
    local rest="${1//\\[-e]/}"
    [[ $rest == *\\* ]] && { echo "an escape the test does not read: $1"; FAILED=1; }
    TEXT="${1//\\-/-}"
    TEXT="${TEXT//\\e/\\}"
}

# The man page's EXAMPLES: each .nf block with a "$ " line.
run_man_examples() {
    local in_examples=0 in_block=0 line n=0 at=0
    while IFS= read -r line; do
        n=$((n + 1))
        case "$line" in
            .SH\ EXAMPLES) in_examples=1; continue ;;
            .SH\ *) in_examples=0; continue ;;
        esac
        ((in_examples)) || continue
        case "$line" in
            .nf) in_block=1; at=$n; EXAMPLE_LINES=(); continue ;;
            .fi)
                in_block=0
                [[ ${EXAMPLE_LINES[0]:-} == '$ '* ]] && run_example "man/printwarden.1 line $at"
                continue ;;
            .RS | .RE) continue ;;
        esac
        ((in_block)) || continue
        unescape_roff "$line"
        EXAMPLE_LINES+=("$TEXT")
    done <"$SOURCE/man/printwarden.1"
}

EXAMPLES=0
run_indented README.md <"$SOURCE/README.md"
run_man_examples
run_indented "--help" < <(printwarden --help)
[ "$EXAMPLES" -gt 0 ] || { echo "no example found"; FAILED=1; }

# The unit that sends the fonts again when a printer is switched on, as
# the README and the man page give it, with the program put in its place as
# they say: the printer gets the switch from its power-on mode (KELM) to
# the fonts' mode, then the fonts.
units() {
    grep -h '^ *ExecStart=' "$SOURCE/README.md"
    grep '^ExecStart=' "$SOURCE/man/printwarden.1" | while IFS= read -r l; do unescape_roff "$l"; echo "$TEXT"; done
}
while IFS= read -r unit; do
    first_start
    remembered_fonts || { echo "no fonts for the unit"; FAILED=1; }
    cmd="${unit#*ExecStart=}"
    cmd="${cmd//\/usr\/bin\/printwarden/$PREFIX/bin/printwarden}"
    cmd="${cmd//%i/lp0}"
    before=$(stat -c %s /dev/usb/lp0)
    bash -c "$cmd" || { echo "[$unit] failed"; FAILED=1; }
    tail -c +$((before + 1)) /dev/usb/lp0 >unit.prn
    printwarden explain unit.prn >unit.txt
    first="$(head -n 1 unit.txt)"
    [[ $first == *"Switch to HP mode"* ]] || { echo "[$unit] began with: $first"; FAILED=1; }
    grep -q "Font ID 2 " unit.txt || { echo "[$unit] sent no second font"; cat unit.txt; FAILED=1; }
done < <(units)
finish
