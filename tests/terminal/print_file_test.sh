#!/bin/bash
# Printing files and the guide in a real terminal; the editors' overwrite rule.
. "$(dirname "$0")/lib.sh"
head -c 1025 /dev/urandom > "$WORK/data.bin"
start
choose_output_file out.prn
size() { stat -c %s "$WORK/out.prn"; }
# KELM menu, "Print a File": a file of 1025 bytes arrives unchanged.
keys Home Enter "$(row_key KELM "Print a File")"
wait_for " Print a File "
keys -l "data.bin"
keys Enter
poll_until 'cmp -s "$WORK/out.prn" "$WORK/data.bin"' 2 || { echo "file changed on the way"; FAILED=1; }
# A name that cannot be opened: error 106 names it in capitals.
keys "$(row_key KELM "Print a File")"
wait_for " Print a File "
keys -l "missing.prn"
keys Enter
wait_for "MISSING.PRN"
expect_screen "Unable to open the file:"
keys Enter
wait_gone "MISSING.PRN"
# Copies: a fourth digit overwrites the third, so 1234 is 124.
before=$(size)
keys "$(row_key KELM "Set Number of Copies")"
wait_for "How many copies ?"
keys 1 2 3 4
expect_screen "How many copies ? 124"
keys Enter
poll_until 'tail -c +$((before + 1)) "$WORK/out.prn" | od -An -tx1 | tr -s " \n" " " | grep -q "1b 5b 46 05 00 00 00 00 00 7c"' 2 ||
    { echo "copies 124 not sent"; FAILED=1; }
keys Escape
# F10 without gto.prn: the KELM sequence, error 106 with the full path, no restore.
before=$(size)
keys F10
wait_for "GTO.PRN"
keys Enter
wait_gone "GTO.PRN"
[ $(( $(size) - before )) = 93 ] || { echo "F10 without the guide sent $(( $(size) - before )) bytes"; FAILED=1; }
# F10 with the guide: sequence, guide, sequence.
cp "$SOURCE/data/gto.prn" "$WORK/gto.prn"
before=$(size)
keys F10
poll_until '[ $(( $(size) - before )) = $(( 186 + $(stat -c %s "$WORK/gto.prn") )) ]' 2 || { echo "F10 with the guide"; FAILED=1; }
keys Escape
wait_for "EXITED 0"
finish
