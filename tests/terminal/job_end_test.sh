#!/bin/bash
# A job on a network printer is done when the printer closes the connection
# after it, tried as a new user would with printers on 127.0.0.1: one that
# reads a byte and resets, one that resets after reading all, one that
# never closes, one that never reads, and a name server that never
# answers; on the command line and in the menus. The 30-second rule runs
# on the quicker clock.
. "$(dirname "$0")/lib.sh"
cd "$WORK" || exit 1
cp "$PROGRAM" printwarden
check() { [ "$1" = "$2" ] || { echo "$3: got [$1], expected [$2]"; cat err.txt 2>/dev/null; FAILED=1; }; }
# The mode recorded for the printer NAME, as `ports` lists it (a printer
# whose record is a first start's, KELM and no fonts, is not listed).
mode() { ./printwarden ports 2>/dev/null | awk -F'\t' -v n="$NAME" '$2 == n { m = $4 } END { print m ? m : "KELM" }'; }
QUICK="env $(quick_env 30)"

to_hp() {
    printer good
    ./printwarden -p "$NAME" modeswitch HP 2>err.txt
    check "$(mode)" HP "the mode before"
    printer_end
}

# The command line: a reset, before or after the drain, fails the switch
# with its reason and the mode stays; a printer that never closes its side
# has the switch after the rule.
for kind in "reset 1" reset-at-end; do
    to_hp
    printer $kind
    ./printwarden -p "$NAME" modeswitch KELM 2>err.txt
    check $? 1 "modeswitch to a printer that does $kind"
    grep -q "^printwarden: the mode switch could not be written to $NAME: The printer reset the connection after .* sent$" err.txt ||
        { echo "no reset named ($kind)"; cat err.txt; FAILED=1; }
    check "$(mode)" HP "the mode after a printer that does $kind"
    printer_end
done
printer open
$QUICK ./printwarden -p "$NAME" modeswitch KELM 2>err.txt
check $? 0 "modeswitch to a printer that never closes"
check "$(mode)" KELM "the mode after a printer that never closes"
printer_end

# TERM (as timeout sends it) while the printer takes nothing: status 124
# from timeout, and the printer gets no byte after the program is gone:
# what it reads then is what it held already, and then the reset.
head -c 20000000 /dev/zero >big.bin
printer never
timeout 2 ./printwarden -p "$NAME" print big.bin 2>err.txt
check $? 124 "timeout 2 print to a stalled printer"
kill -USR1 "$LP"
poll_until 'grep -q "^ended" "printer$N.out"' 10
held="$(sed -n 's/^unread //p' "printer$N.out")"
check "$(sed -n 's/^ended bytes //p' "printer$N.out")" "$held" "bytes the printer read after the program was gone"
printer_end

# TERM during the wait out of PostScript (timeout sends it twice: to the
# program and to its process group) records the mode the printer took.
./printwarden -p file:o.prn modeswitch PS 2>err.txt
timeout 2 ./printwarden -p file:o.prn modeswitch HP 2>err.txt
check $? 124 "timeout 2 in the wait out of PostScript"
./printwarden -p file:o.prn send PS "Form Feed" 2>err.txt
grep -q "the printer is in KELM mode" err.txt || { echo "the mode after TERM in the wait out of PostScript"; cat err.txt; FAILED=1; }

# Two printers in one command: TERM stops the transfer to each.
"$LOOPBACK_PRINTER" never >one.out &
ONE=$!
"$LOOPBACK_PRINTER" never >two.out &
TWO=$!
poll_until '[ -s one.out ] && [ -s two.out ]'
timeout 2 ./printwarden -p "socket://127.0.0.1:$(head -1 one.out)" -p "socket://127.0.0.1:$(head -1 two.out)" \
    print big.bin 2>err.txt
check $? 124 "timeout 2 print to two stalled printers"
check "$(grep -cE ': (Stopped|ended with status 143)$' err.txt)" 2 "printers of two stopped by the TERM"
for which in "one $ONE" "two $TWO"; do
    out="${which% *}.out"
    kill -USR1 "${which#* }"
    poll_until 'grep -q "^ended" "$out"' 10
    check "$(sed -n 's/^ended bytes //p' "$out")" "$(sed -n 's/^unread //p' "$out")" \
        "bytes printer ${which% *} of two read after the program was gone"
    kill "${which#* }"
    wait "${which#* }"
done

# The menus keep one connection and watch it while they wait for a key: a
# reset after the switch has a box name the printer and the switch, and
# the mode stays, the KELM menu back on the screen. One that resets when
# the connection is hung up at the end says so then; one that never closes
# has the switch after the rule.
for kind in "reset 1" reset-at-end open; do
    stop_tmux
    printer $kind
    [ "$kind" = open ] && quick_clock 30
    start -p "$NAME"
    PW_ENV=""
    keys Home Enter
    wait_for " ORV KELM Commands "
    keys b
    # The reset after one byte comes while the menus wait; the one at the
    # end of the job when they end.
    if [ "$kind" != "reset 1" ]; then
        wait_for " HP Commands "
        keys Escape Escape
    fi
    if [ "$kind" != open ]; then
        wait_for "Unable to access the printer at"
        expect_screen "$NAME"
        expect_screen "It cut: Switch to HP mode"
        expect_screen "The printer reset the connection after 93 bytes sent"
        keys Enter
    fi
    if [ "$kind" = "reset 1" ]; then
        wait_for " ORV KELM Commands "
        expect_at 25 18 " KELM"
        keys Escape Escape
    fi
    wait_for "EXITED 0"
    check "$(mode)" "$([ "$kind" = open ] && echo HP || echo KELM)" "the mode after the menus' switch to a printer that does $kind"
    printer_end
done

# TERM in the menus while a file is sent to a printer that takes nothing:
# status 143, the terminal given back, prev.dat kept, nothing more sent.
stop_tmux
printer never
start -p "$NAME"
keys Home Enter
wait_for " ORV KELM Commands "
keys "$(row_key KELM "Print a File")"
wait_for " Print a File "
keys -l big.bin
keys Enter
wait_for "Please wait."
pkill -TERM -P "$(tmux -L "$SOCK" display -p '#{pane_pid}')" -x printwarden
wait_for "EXITED 143"
expect '! on_screen "Please wait"' "screen not given back after TERM"
check "$(mode)" HP "the mode kept after TERM"
kill -USR1 "$LP"
poll_until 'grep -q "^ended" "printer$N.out"' 10
held="$(sed -n 's/^unread //p' "printer$N.out")"
check "$(sed -n 's/^ended bytes //p' "printer$N.out")" "$held" "bytes the printer read after TERM"
printer_end

# A name server that never answers, for this program only: a mount
# namespace of its own whose resolv.conf names a silent UDP socket.
stop_tmux
DNS="127.$((RANDOM % 200 + 20)).$((RANDOM % 250 + 1)).$((RANDOM % 250 + 1))"
"$LOOPBACK_PRINTER" silent-dns "$DNS" >dns.out &
DNS_PID=$!
if poll_until '[ -s dns.out ]' && unshare -m true 2>/dev/null; then
    printf 'nameserver %s\noptions timeout:30 attempts:5\n' "$DNS" >resolv.conf
    printf 'hosts: files dns\n' >nsswitch.conf
    mkdir -p real
    cp "$PROGRAM" real/printwarden
    printf 'KELM Guide;%s/gto.prn\n' "$WORK/real" >real/default.cds
    cp "$SOURCE/data/gto.prn" real/
    cat >ns-printwarden <<EOF
#!/bin/sh
exec unshare -m sh -c 'mount --make-rprivate / && mount --bind "\$0/resolv.conf" /etc/resolv.conf &&
    mount --bind "\$0/nsswitch.conf" /etc/nsswitch.conf && exec "\$0/real/printwarden" "\$@"' "$WORK" "\$@"
EOF
    chmod +x ns-printwarden
    $QUICK ./ns-printwarden -p socket://printer.invalid modeswitch KELM 2>err.txt
    check $? 1 "modeswitch to a name that never resolves"
    grep -q "No answer from the name server for printer.invalid" err.txt ||
        { echo "no word of the name server"; cat err.txt; FAILED=1; }
    # Esc during the lookup takes the send box away at once, well within
    # the resolver's own 30 seconds.
    PROGRAM="$WORK/ns-printwarden"
    start -p socket://printer.invalid
    keys Home Enter
    wait_for " ORV KELM Commands "
    keys "$(ROWS_PROGRAM="$WORK/real/printwarden" row_key KELM "Guide")"
    wait_for "Please wait."
    keys Escape
    wait_gone "Please wait." 1
    settle
    expect '! on_screen "Unable to access"' "a box after Esc in the lookup"
    keys Escape
    quit
else
    echo "no mount namespace or name server here: the resolver part is left out"
fi
kill "$DNS_PID"
wait "$DNS_PID" 2>/dev/null
finish
