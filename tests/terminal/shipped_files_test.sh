#!/bin/bash
# The shipped files as the printer and the terminal get them from an
# installed program, one row each: the guide as F10 sends it, the command
# file's rows as the menus show them and send them, the font cards as the
# card lists show them. Each is read from data/ as it stands.
. "$(dirname "$0")/lib.sh"
BUILD="$(dirname "$PROGRAM")"
P="$WORK/prefix"
chmod 755 "$WORK"
DESTDIR= sh "$SOURCE/tools/install.sh" "$BUILD" "$P" >/dev/null || { echo "install failed"; exit 1; }
PW="$P/bin/printwarden"
ROWS_PROGRAM="$PW"
RUN="$WORK/run"
export HOME="$WORK/home"
mkdir -p "$HOME" "$RUN"
fail() { echo "$1"; FAILED=1; }
MAIN_MENU="ESC or F3 = Quit"  # the main menu's help line

# The menus of the installed program from a folder of its own, the port an
# output file there; HOME keeps its state.
menus() {
    pane "cd '$RUN' && HOME='$HOME' '$PW'"
    choose_output_file out.prn
}
# From the main menu into the command menu of MODE.
open_menu() {
    local item
    item=$(for m in KELM HP GL PS; do echo "$m"; done | grep -nx "$1" | cut -d: -f1)
    local k=(Home) i
    for ((i = 1; i < item; i++)); do k+=(Down); done
    keys "${k[@]}" Enter
    wait_for "$2"
}

# gto.prn: F10 sends it as it stands, between two switches to the mode the
# printer is in (KELM), and every line ends with CR LF (a bare line feed
# prints a staircase).
check_guide() {
    local guide="$SOURCE/data/gto.prn" sent="$RUN/out.prn" switch="$RUN/switch.prn"
    "$PW" -p "file:$switch" modeswitch KELM || fail "gto.prn: modeswitch KELM failed"
    cat "$switch" "$guide" "$switch" >"$RUN/expected"
    menus
    keys F10
    poll_until 'cmp -s "$sent" "$RUN/expected"' 10 ||
        fail "gto.prn: F10 did not send the shipped guide unchanged ($(stat -c %s "$sent") bytes, not $(stat -c %s "$RUN/expected"))"
    local lines crlf
    lines=$(tr -cd '\n' <"$guide" | wc -c)
    crlf=$(grep -c $'\r$' "$guide")
    [ "$lines" -gt 0 ] && [ "$crlf" = "$lines" ] || fail "gto.prn: $crlf of its $lines lines end with CR LF"
    quit
}

# default.cds: every row is in its menu (ANY in all four) behind the
# built-in rows, as written, and sends its bytes.
check_command_file() {
    local -A labels payloads
    local line mode label m
    while IFS= read -r line; do
        [[ $line =~ ^(ANY|KELM|HP|ORVGL|POSTSCRIPT)\ ([^\;]+)\;(.*)$ ]] || continue
        label=${BASH_REMATCH[2]}
        case ${BASH_REMATCH[1]} in
            ANY) mode="KELM HP GL PS" ;; ORVGL) mode=GL ;; POSTSCRIPT) mode=PS ;; *) mode=${BASH_REMATCH[1]} ;;
        esac
        for m in $mode; do
            labels[$m]+="$label"$'\n'
            payloads[$m $label]=${BASH_REMATCH[3]}
        done
    done <"$SOURCE/data/default.cds"
    [ ${#payloads[@]} -gt 0 ] || { fail "default.cds: no rows read"; return; }
    menus
    # PostScript last: a switch out of it waits.
    for m in KELM HP GL PS; do
        open_menu "$m" "Commands" || continue
        while IFS= read -r label; do
            [ -n "$label" ] || continue
            [ -n "$(row_index "$m" "$label")" ] || { fail "default.cds: the $m menu lacks \"$label\""; continue; }
            to_row "$m" "$label"
            expect_screen ": $label " || echo "  (default.cds, the $m menu)"
        done <<<"${labels[$m]}"
        keys Escape
        wait_for "$MAIN_MENU"
    done
    quit
    local port="file:$RUN/rows.prn" want got
    for m in KELM HP GL PS; do
        "$PW" -p "$port" modeswitch "$m" || fail "default.cds: modeswitch $m failed"
        while IFS= read -r label; do
            [ -n "$label" ] || continue
            [[ ${payloads[$m $label]} == [0-9]* ]] || continue  # a file row: none shipped
            want=$(for v in ${payloads[$m $label]//,/ }; do printf '%02x' $((v & 255)); done)
            "$PW" -p "$port" send "$m" "$label" || { fail "default.cds: send $m \"$label\" failed"; continue; }
            got=$(tail -c $((${#want} / 2)) "$RUN/rows.prn" | od -An -tx1 -v | tr -d ' \n')
            [ "$got" = "$want" ] || fail "default.cds: $m \"$label\" sent $got, not $want"
        done <<<"${labels[$m]}"
    done
}

# cards.dat: the one the build made from cards.txt is installed, and the
# first and the last card of each mode show the fonts cards.txt gives them
# (the card's window lists its fonts).
check_cards() {
    cmp -s "$P/share/printwarden/cards.dat" "$BUILD/demo/cards.dat" ||
        fail "cards.dat: the installed file is not the one built from cards.txt"
    local section mode menu card
    menus
    for section in kelm hp; do
        case $section in kelm) mode=KELM menu="ORV KELM Commands" ;; hp) mode=HP menu="HP Commands" ;; esac
        for card in first last; do
            open_menu "$mode" "$menu" || continue
            keys "$(row_key "$mode" "Select a Font")"
            wait_for " Font Selection " || continue
            keys Home Down Enter
            wait_for " Select a Font Card " || continue
            if [ "$card" = first ]; then keys Home Enter; else keys End Enter; fi
            awk -v section="$section" -v which="$card" '
                $1 == "section" { in_section = $2 == section; next }
                !in_section { next }
                $1 == "card" { n++; lines[n] = ""; next }
                $1 == "font" && match($0, /"[^"]*"$/) {
                    lines[n] = lines[n] substr($0, RSTART + 1, RLENGTH - 2) "\n"
                }
                END { printf "%s", lines[which == "first" ? 1 : n] }' "$SOURCE/data/cards.txt" |
                while IFS= read -r font; do
                    expect_screen "$font" || echo "  (cards.txt, the $card $section card)"
                done
            keys Escape Escape Escape Escape
            wait_for "$MAIN_MENU"
        done
    done
    quit
}

# file | its check
while IFS='|' read -r file check; do
    [ -n "$file" ] || continue
    [ -f "$SOURCE/data/$file" ] || [ "$file" = cards.dat ] || { fail "no data/$file"; continue; }
    "$check"
    stop_tmux
done <<'FILES'
gto.prn|check_guide
default.cds|check_command_file
cards.dat|check_cards
FILES
finish
