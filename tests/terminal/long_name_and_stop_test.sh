#!/bin/bash
# A long output path kept whole across runs; a send to a stalled printer
# shows its box at once and Esc stops it.
. "$(dirname "$0")/lib.sh"
NAME="output-of-the-laser-printer-in-room-4711-during-december.prn"
[ ${#NAME} = 60 ] || { echo "name is ${#NAME} characters"; exit 1; }
head -c 300 /dev/urandom > "$WORK/small.bin"
head -c 4000000 /dev/zero > "$WORK/big.bin"
start
choose_output_file "$NAME"
# The file has its whole name; the status line shows the name's end.
[ -f "$WORK/$NAME" ] || { echo "not created whole:"; ls "$WORK"; FAILED=1; }
expect_at 25 66 "...december.prn"
keys Escape
wait_for "EXITED 0"
# The next start takes the whole name back from prev.dat: what is sent
# lands in the same file.
start
expect_at 25 66 "...december.prn"
keys Home Enter "$(row_key KELM "Print a File")"
wait_for " Print a File "
keys -l "small.bin"
keys Enter
poll_until 'cmp -s "$WORK/$NAME" "$WORK/small.bin"' 2 || { echo "the file of the long name did not get the bytes"; FAILED=1; }
# A printer that takes no more: a pipe whose reader never reads.
mkfifo "$WORK/stalled"
exec 3<>"$WORK/stalled"
keys Escape
keys End Enter End Up Enter
wait_for "Printer name?"
keys -l "stalled"
keys Enter
expect_at 25 66 "stalled"
keys Home Enter "$(row_key KELM "Print a File")"
wait_for " Print a File "
keys -l "big.bin"
keys Enter
wait_for "Sending" 1
expect_screen "Please wait."
keys Escape
poll_until '! screen | grep -qF "Sending"' 1 || { echo "Esc did not stop the send"; screen; FAILED=1; }
settle
expect '! on_screen "Unable to access"' "a stop is not an error"
expect_screen " KELM Commands "
exec 3<&-
keys Escape Escape
wait_for "EXITED 0"
finish
