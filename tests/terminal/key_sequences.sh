# The key sequences of many terminals, sent as raw bytes under each TERM of
# $TERMS (set by the scenario that sources this): each variant works
# whatever TERM says, and unknown, modified, Alt and mouse sequences do
# nothing (never Esc).
. "$(dirname "$0")/lib.sh"

hex() { tmux -L "$SOCK" send-keys -H $(sed 's/../& /g' <<<"$1"); }

HOME_BYTES=1b5b48   # ESC [ H
END_BYTES=1b5b46    # ESC [ F
DOWN_BYTES=1b5b42   # ESC [ B
UP_BYTES=1b5b41     # ESC [ A

# bytes, the item the bar starts on, the item it is on afterwards, what
CASES="
1b5b41 1 6 ESC[A up
1b4f41 1 6 ESCOA up
1b5b42 1 2 ESC[B down
1b4f42 1 2 ESCOB down
1b5b43 1 2 ESC[C right
1b4f43 1 2 ESCOC right
1b5b44 1 6 ESC[D left
1b4f44 1 6 ESCOD left
1b5b317e 6 1 ESC[1~ home
1b5b377e 6 1 ESC[7~ home
1b5b48 6 1 ESC[H home
1b4f48 6 1 ESCOH home
1b5b347e 1 6 ESC[4~ end
1b5b387e 1 6 ESC[8~ end
1b5b46 1 6 ESC[F end
1b4f46 1 6 ESCOF end
1b5b39397e 1 1 ESC[99~ unknown
1b5b313b3541 1 1 ESC[1;5A ctrl-up
1b5b313b3346 1 1 ESC[1;3F alt-end
1b61 1 1 ESC-a alt-a
1b5b3c303b31303b354d 1 1 ESC[<0;10;5M mouse
1b5b4d202121 1 1 ESC[M mouse
1b5b357e 1 1 ESC[5~ pgup
1b5b367e 1 1 ESC[6~ pgdn
1b5b337e 1 1 ESC[3~ delete
1b5b327e 1 1 ESC[2~ insert
1b4f50 1 1 ESCOP f1
1b5b31357e 1 1 ESC[15~ f5
1b5b31377e 1 1 ESC[17~ f6
1b5b31387e 1 1 ESC[18~ f7
1b5b32347e 1 1 ESC[24~ f12
1b5b5b41 1 1 ESC[[A linux-f1
1b5b5b45 1 1 ESC[[E linux-f5
"

# Mouse reports (SGR and the older three bytes), Alt+a, Ctrl+Up, unknown.
NOISE=1b5b3c303b31303b354d1b5b4d2021211b611b5b313b35411b5b39397e

# bytes that leave the port menu for the main menu (F3), what
F3_CASES="
1b4f52 ESCOR
1b5b31337e ESC[13~
1b5b5b43 ESC[[C
"

# F5 variants in a font list: each opens the font path question.
F5_CASES="
1b5b31357e ESC[15~
1b5b5b45 ESC[[E
"
"$MAKE_FONTS" "$WORK/fonts" || { echo "cannot make fonts"; exit 1; }

for term in $TERMS; do
    rm -f "$WORK/prev.dat"
    PW_TERM=$term start
    last=1
    while read -r bytes from to what; do
        [ -n "$bytes" ] || continue
        # From a known item, the bytes, then Down: the bar ends one below
        # where the bytes put it. Where that is where the last case ended,
        # which would pass before the keys were read, Up instead: one above.
        start_bytes="$HOME_BYTES"
        [ "$from" = 6 ] && start_bytes="$END_BYTES"
        arrow=Down want=$((to % 6 + 1)) arrow_bytes="$DOWN_BYTES"
        [ "$want" = "$last" ] && arrow=Up want=$(((to + 4) % 6 + 1)) arrow_bytes="$UP_BYTES"
        hex "$start_bytes$bytes$arrow_bytes"
        got="$(wait_for_bar "$want")" ||
            { echo "$term $what: bar on $got after $arrow, expected $want"; FAILED=1; }
        last="$want"
        expect '! on_screen "EXITED"' "$term $what ended the program" || break
    done <<<"$CASES"
    # Keypad Enter opens the port menu; each F3 variant closes it.
    hex "$END_BYTES"
    wait_for_bar 6 >/dev/null
    while read -r bytes what; do
        [ -n "$bytes" ] || continue
        hex 1b4f4d
        wait_for "LPT1:" 2 || { echo "$term: keypad Enter opened nothing"; continue; }
        hex "$bytes"
        poll_until '! screen | grep -q "LPT1:"' 2 || { echo "$term $what: the port menu stayed"; FAILED=1; }
        expect 'on_screen " Main Menu "' "$term $what: no main menu"
    done <<<"$F3_CASES"
    # In a name field the same sequences type nothing.
    hex "${END_BYTES}0d${END_BYTES}0d"
    wait_for "File name?" 2 || echo "$term: no file name question"
    hex "6162${NOISE}6364"
    poll_until 'screen | grep -q "File name? abcd_"' 2 || { echo "$term: in the name field: $(screen | grep -o 'File name? [^ ]*')"; FAILED=1; }
    # Esc leaves the question for the main menu.
    hex 1b
    poll_until '! screen | grep -q "File name?"' 2 || { echo "$term: Esc left the name field open"; FAILED=1; }
    expect 'on_screen " Main Menu "' "$term: no main menu after the name field"
    # The KELM font list, where F5 asks for a new path and Esc returns.
    download="$(row_letter KELM "Download Fonts"): Download Fonts"
    hex "${HOME_BYTES}0d$(printf '%s' "$(row_key KELM "Download Fonts")" | od -An -tx1 | tr -d ' \n')"
    wait_for " Font Download " 2 || echo "$term: no font download"
    hex "$(printf 'fonts/kelm' | od -An -tx1 | tr -d ' \n')0d"
    wait_for "Courier" 2 || echo "$term: no font list"
    while read -r bytes what; do
        [ -n "$bytes" ] || continue
        hex "$bytes"
        wait_for " Specify New Font Path " 2 || { echo "$term $what: no path question"; continue; }
        hex 1b
        poll_until '! screen | grep -q " Specify New Font Path "' 2
        expect 'on_screen "Courier"' "$term $what: Esc left the font list"
    done <<<"$F5_CASES"
    hex 1b
    wait_for "$download" 2 || echo "$term: the font list stayed"
    hex 1b
    poll_until '! on_screen "$download"' 2
    # A lone Esc still quits.
    hex 1b
    wait_for "EXITED 0" || echo "$term: Esc did not quit"
    stop_tmux
done
finish
