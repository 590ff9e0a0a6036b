#!/bin/bash
# printwarden explain as a script runs it: from standard input or a file,
# without TERM, over any bytes.
. "$(dirname "$0")/lib.sh"
cp "$PROGRAM" "$WORK/printwarden"
cd "$WORK" || exit 1

# Random bytes end with status 0, and the output holds no control byte.
head -c 1000 /dev/urandom >random.bin
env -u TERM ./printwarden explain <random.bin >out.txt 2>err.txt
status=$?
[ "$status" = 0 ] || { echo "random bytes: status $status"; FAILED=1; }
[ -s out.txt ] || { echo "random bytes: no output"; FAILED=1; }
[ -s err.txt ] && { echo "random bytes: [$(cat err.txt)]"; FAILED=1; }
LC_ALL=C grep -q '[[:cntrl:]]' <(tr -d '\n' <out.txt) && { echo "random bytes: a control byte in the output"; FAILED=1; }

# "-" and a pipe are standard input; a file is read by its name.
printf '\033&l3X\f' >job.prn
for how in pipe dash file; do
    case $how in
        pipe) printf '\033&l3X\f' | env -u TERM ./printwarden explain >out.txt 2>&1 ;;
        dash) env -u TERM ./printwarden explain - <job.prn >out.txt 2>&1 ;;
        file) env -u TERM ./printwarden explain job.prn </dev/null >out.txt 2>&1 ;;
    esac
    status=$?
    [ "$status" = 0 ] || { echo "$how: status $status"; FAILED=1; }
    grep -q "Number of copies: 3" out.txt || { echo "$how: [$(cat out.txt)]"; FAILED=1; }
    grep -q "Form Feed" out.txt || { echo "$how: no form feed in [$(cat out.txt)]"; FAILED=1; }
done

# --json: one object a line, the summary the last.
./printwarden explain --json job.prn >out.txt
[ "$(grep -c '^{"offset":' out.txt)" = 2 ] || { echo "json: [$(cat out.txt)]"; FAILED=1; }
tail -n 1 out.txt | grep -q '^{"summary":{"bytes":6,' || { echo "json: no summary last in [$(cat out.txt)]"; FAILED=1; }
grep -vq '^{.*}$' out.txt && { echo "json: a line is no object"; FAILED=1; }

# A PostScript string never closed: the exit to PJL still ends the job, and
# what follows is read as the printer reads it.
printf '%%!PS\n(unclosed\n\033%%-12345X@PJL ENTER LANGUAGE=PCL\r\n\033E\033&l2X' | ./printwarden explain >out.txt
for words in "PJL: @PJL ENTER LANGUAGE=PCL" "ESC E         Reset" "ESC&l2X       Number of copies: 2"; do
    grep -qF "$words" out.txt || { echo "unclosed string: no [$words] in [$(cat out.txt)]"; FAILED=1; }
done
grep -q "truncated" out.txt && { echo "unclosed string: [$(cat out.txt)]"; FAILED=1; }

# A live capture in a terminal: each piece's lines show as it comes, before
# the input ends.
mkfifo capture.fifo
launch "explain <capture.fifo"
exec {CAPTURE}>capture.fifo
printf '\033&l3X\f' >&"$CAPTURE"
wait_for "Number of copies: 3"
exec {CAPTURE}>&-
wait_for "Summary: 6 bytes"
wait_for "EXITED 0"

./printwarden explain missing.prn >out.txt 2>err.txt
status=$?
[ "$status" = 1 ] || { echo "missing file: status $status"; FAILED=1; }
grep -q "Unable to open the file: missing.prn" err.txt || { echo "missing file: [$(cat err.txt)]"; FAILED=1; }
[ -f prev.dat ] && { echo "explain wrote prev.dat"; FAILED=1; }
finish
