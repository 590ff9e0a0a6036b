#!/bin/bash
# Downloading, selecting and deleting KELM fonts in a real terminal, and the
# " Downloaded Fonts " question of the next start.
. "$(dirname "$0")/lib.sh"
MAKE_FONTS="${MAKE_FONTS:-$(dirname "$PROGRAM")/tests/make_test_fonts}"
"$MAKE_FONTS" "$WORK/fonts" || { echo "cannot make fonts"; exit 1; }
OUT="$WORK/out.prn"
size() { stat -c %s "$OUT"; }
# new_bytes FROM: the bytes of the output file after the first FROM, in hex.
new_bytes() { tail -c +$(($1 + 1)) "$OUT" | od -An -tx1 | tr -s ' \n' ' ' | sed 's/^ //;s/ $//'; }
restart() {
    stop_tmux
    start
}

start
choose_output_file out.prn
# KELM menu, "Download Fonts": two fonts get IDs 1 and 7.
keys Home Enter "$(row_key KELM "Download Fonts")"
wait_for " Font Download "
keys -l "fonts/kelm"
keys Enter
wait_for "Courier"
case "$(row 6)" in
    *Courier*) first=courier second=roman; first_number="01 02" ;;
    *) first=roman second=courier; first_number="02 03" ;;
esac
keys Space Down 7 Enter
poll_until '[[ "$(row 7)" == *7* ]]' 2
keys Enter
wait_for "ORV KELM Commands"
{
    printf '\x1b=\x03\x001\x08\x01'
    cat "$WORK/fonts/kelm/$first.dlf"
    printf '\x1b=\x03\x001\x08\x07'
    cat "$WORK/fonts/kelm/$second.dlf"
} >"$WORK/expected"
cmp -s "$WORK/expected" "$OUT" || { echo "download bytes differ"; cmp "$WORK/expected" "$OUT"; FAILED=1; }
# " Select a Downloaded Font " lists both; Enter selects the first.
keys "$(row_key KELM "Select a Font")"
wait_for " Font Selection "
keys Down Down Enter
wait_for " Select a Downloaded Font "
expect_screen "     1 ${first^}"
expect_screen "     7 ${second^}"
expect_screen "10.0 Pitch"
before=$(size)
keys Enter
wait_for "ORV KELM Commands"
got=$(new_bytes "$before")
want="1b 5b 49 08 00 $first_number 00 90 01 00 01 b5 00"
[ "$got" = "$want" ] || { echo "select: expected [$want] got [$got]"; FAILED=1; }
# " Delete Downloaded Fonts ": Enter with nothing marked asks for a mark;
# Space marks the first, Enter deletes it.
keys "$(row_key KELM "Delete Downloaded Fonts")"
wait_for " Delete Downloaded Fonts "
expect_at 24 2 "F7 = Delete All"
keys Enter
wait_for "be deleted, then press Enter."
keys Enter
wait_gone "be deleted, then press Enter."
before=$(size)
keys Space
expect_screen "►    1 ${first^}"
keys Enter
wait_for "ORV KELM Commands"
got=$(new_bytes "$before")
[ "$got" = "1b 3d 03 00 31 06 01 00" ] || { echo "delete: got [$got]"; FAILED=1; }
keys Escape Escape
wait_for "EXITED 0"
[ "$(od -An -tx1 -N6 "$WORK/prev.dat" | tr -d ' \n')" = "01ff4e520c11" ] || { echo "prev.dat header"; FAILED=1; }

# The next start asks about the font still listed; the third choice keeps it.
restart
wait_for " Downloaded Fonts "
expect_screen "The Printer has not remained in KELM emulation mode."
expect_screen "The Printer has remained on, and in KELM emulation mode."
expect_screen "     7 ${second^}"
expect '! on_screen "     1 ${first^}"' "a deleted font is listed"
expect_at 25 3 "F3 = Quit"
keys Down Down Enter
wait_for " Main Menu "
# The file was saved by its whole path, whose end the status line shows.
expect_at 25 66 "...${OUT: -12}"
keys Home Enter "$(row_key KELM "Select a Font")"
wait_for " Font Selection "
keys Down Down Enter
wait_for " Select a Downloaded Font "
expect_screen "     7 ${second^}"
keys Escape Escape Escape Escape
wait_for "EXITED 0"

# F3 in the question ends the run and leaves "prev.dat" as it was.
cp "$WORK/prev.dat" "$WORK/prev.before"
restart
wait_for " Downloaded Fonts "
keys F3
wait_for "EXITED 0"
expect_screen "Note: Many application software programs"
cmp -s "$WORK/prev.dat" "$WORK/prev.before" || { echo "prev.dat rewritten after F3"; FAILED=1; }
finish
