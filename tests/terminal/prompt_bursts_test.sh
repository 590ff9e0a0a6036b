#!/bin/bash
# Keys that come faster than the program reads them (typed fast, batched by
# a slow link) and bracketed pastes, into every text prompt, with every kind
# of port: each prompt gets the whole text and the port the bytes that typing
# the text key by key gives. One table of port kinds, one of prompts.
. "$(dirname "$0")/lib.sh"
"$MAKE_FONTS" "$WORK/fonts" || { echo "cannot make fonts"; exit 1; }
cd "$WORK" || exit 1
mkdir -p "$WORK/a-folder-with-a-rather-long-name"
DOC="$WORK/a-folder-with-a-rather-long-name/the-page-to-print.prn"
printf 'a page to print\r\n\f' >"$DOC"

# ---- port kinds: port_KIND sets PORT (for -p and the Other Printer prompt)
# and GOT (the file that collects what the port received); KIND_ENV is
# what the program needs in its environment.
HELPERS=()
trap 'kill "${HELPERS[@]}" 2>/dev/null; wait "${HELPERS[@]}" 2>/dev/null; cleanup' EXIT
port_file() { PORT="$WORK/out.prn"; GOT="$PORT"; : >"$GOT"; }
port_fifo() {
    mkfifo "$WORK/fifo"
    GOT="$WORK/fifo.bytes"
    : >"$GOT"
    # Open for reading and writing: the reader never sees an end.
    cat <>"$WORK/fifo" >>"$GOT" &
    HELPERS+=($!)
    PORT="$WORK/fifo"
}
# printer MODE: the loopback printer in MODE, collecting into GOT; its
# first line in LINE.
printer() {
    local said="$WORK/$1.out"
    GOT="$WORK/$1.bytes"
    : >"$GOT"
    "$LOOPBACK_PRINTER" "$1" 0 0 "$GOT" >"$said" &
    HELPERS+=($!)
    poll_until '[ -s "$said" ]' 20
    LINE="$(head -1 "$said")"
}
port_socket() {
    printer good
    PORT="socket://127.0.0.1:$LINE"
}
port_queue() {
    printer queue
    case "$LINE" in
        unavailable:*) echo "skipped: the print queue: ${LINE#unavailable: }"; PORT=""; return ;;
    esac
    PORT="cups:${LINE#* }"
    KIND_ENV="CUPS_SERVER=${LINE%% *}"
}
KINDS=(file fifo socket queue)

# ---- how a text reaches the program
type_slowly() {
    local i
    for ((i = 0; i < ${#1}; i++)); do keys -l "${1:i:1}"; done
}
type_burst() { keys -l "$1"; }
type_paste() { paste "$1"; }
METHODS=(burst paste)

# ---- prompts: each starts and ends in the main menu; ENTER_TEXT types.
hp_menu() { keys Home Down Enter; wait_for "─  HP Commands  ─"; }
prompt_print_file() {
    hp_menu || return
    keys "$(row_key HP "Print a File")"
    wait_for " Print a File " || return
    $ENTER_TEXT "$DOC"
    keys Enter
    wait_for "─  HP Commands  ─" || return
    keys Escape
}
prompt_copies() {
    hp_menu || return
    keys "$(row_key HP "Set Number of Copies")"
    wait_for "How many copies ?" || return
    $ENTER_TEXT "123"
    keys Enter
    wait_gone "How many copies ?" || return
    keys Escape
}
prompt_line_spacing() {
    hp_menu || return
    keys "$(row_key HP "Set Lines Per Inch")"
    wait_for "How many lines per inch ?" || return
    $ENTER_TEXT "12"
    keys Enter
    wait_gone "How many lines per inch ?" || return
    keys Escape
}
# font_folder MENU_KEYS ROW_KEY FOLDER A_FONT [THEN]: the folder prompt of
# a font list; THEN are keys in the list (a download).
font_folder() {
    keys $1
    keys "$2"
    wait_for " Font Download " || return
    $ENTER_TEXT "$3"
    keys Enter
    wait_for "$4" || return
    if [ -n "${5:-}" ]; then keys $5; else keys Escape; fi
    keys Escape
}
prompt_kelm_fonts() { font_folder "Home Enter" "$(row_key KELM "Download Fonts")" "$WORK/fonts/kelm" "Courier"; }
prompt_pcl_fonts() {
    font_folder "Home Down Enter" "$(row_key HP "Download Fonts")" "$WORK/fonts/pcl" "Gothic" "Space Enter"
}
prompt_type1_fonts() {
    font_folder "Home Down Down Down Enter" "$(row_key PS "Download Adobe Type 1 Fonts")" "$WORK/fonts/type1" "Test Sans"
}
prompt_other_printer() {
    keys End Enter
    wait_for " Select Printer Port " || return
    keys End Up Enter
    wait_for "Printer name?" || return
    $ENTER_TEXT "$PORT"
    keys Enter
    wait_gone "Printer name?" || return
    # The port chosen takes the next row.
    hp_menu || return
    keys "$(row_key HP "Form Feed")"
    keys Escape
}
PROMPTS=(print_file copies line_spacing kelm_fonts pcl_fonts type1_fonts other_printer)
# Those that send nothing: the list of fonts they show is their check.
QUIET=" kelm_fonts type1_fonts "

size() { stat -c %s "$GOT" 2>/dev/null || echo 0; }
since() { tail -c +$(($1 + 1)) "$GOT"; }
hex_of() { od -An -tx1 | tr -s ' \n' ' ' | cut -c1-120; }

# One run of the menus on the port of KIND, every prompt typed with METHOD;
# the slow run records what each prompt sends, the others compare with it.
round() {
    local kind="$1" method="$2" p before
    cp "$WORK/hp.dat" "$WORK/prev.dat"
    rm -rf "$WORK/printers"
    cp -r "$WORK/printers.hp" "$WORK/printers"
    stop_tmux
    PW_ENV="$KIND_ENV" start -p "$PORT"
    ENTER_TEXT="type_$method"
    for p in "${PROMPTS[@]}"; do
        before=$(size)
        "prompt_$p" || { echo "$kind port, $method into $p: the prompt went wrong"; FAILED=1; return; }
        if [ "$method" = slowly ]; then
            since "$before" >"$WORK/want.$p"
        elif ! poll_until 'since "$before" | cmp -s - "$WORK/want.$p"' 10; then
            echo "$kind port, $method into $p: sent [$(since "$before" | hex_of)]," \
                "typed key by key [$(hex_of <"$WORK/want.$p")]"
            FAILED=1
        fi
    done
    quit
}

cp "$PROGRAM" "$WORK/printwarden"

for kind in "${KINDS[@]}"; do
    KIND_ENV=""
    "port_$kind"
    [ -n "$PORT" ] || continue
    # The printer is in HP mode at every start (its record says so), with no
    # font folder known yet; the switch has reached it before a round starts.
    rm -rf "$WORK/printers" "$WORK/prev.dat"
    env $KIND_ENV ./printwarden -p "$PORT" modeswitch HP || { echo "$kind port: no HP mode"; FAILED=1; continue; }
    poll_until '[ "$(size)" -ge 93 ]' 20 || { echo "$kind port: the switch did not arrive"; FAILED=1; continue; }
    cp "$WORK/prev.dat" "$WORK/hp.dat"
    rm -rf "$WORK/printers.hp"
    cp -r "$WORK/printers" "$WORK/printers.hp"
    if [ "$kind" = file ]; then
        round file slowly
        cmp -s "$WORK/want.print_file" "$DOC" || { echo "Print a File typed key by key did not send the file"; FAILED=1; }
        for p in "${PROMPTS[@]}"; do
            [[ $QUIET == *" $p "* ]] || [ -s "$WORK/want.$p" ] || { echo "$p typed key by key sent nothing"; FAILED=1; }
        done
    fi
    for method in "${METHODS[@]}"; do round "$kind" "$method"; done
done
finish
