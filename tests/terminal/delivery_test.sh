#!/bin/bash
# Delivered, or said so, tried as a new user would: a network printer on
# 127.0.0.1 that ends the connection part way or takes everything, the menus
# and an action at once, saves killed at random, names that hold terminal
# codes, and command files that never end.
. "$(dirname "$0")/lib.sh"
"$MAKE_FONTS" "$WORK/fonts"
cd "$WORK" || exit 1
check() { [ "$1" = "$2" ] || { echo "$3: got [$1], expected [$2]"; cat err.txt 2>/dev/null; FAILED=1; }; }

# The port is the network printer, chosen in the menus.
printer good
start
keys End Enter End Up Enter
wait_for "Printer name?"
keys -l "socket://127.0.0.1:$PORT"
keys Enter
quit
stop_tmux
printer_end

head -c 20000000 /dev/urandom >big.bin
# Reset or closed 200 KB into 20 MB: status 1, how far it got, and no
# second connection takes the rest.
for mode in reset close; do
    printer "$mode" 204800
    ./printwarden print big.bin 2>err.txt
    check $? 1 "print to a printer that does $mode"
    grep -q "^printwarden: Unable to access the printer at socket://127.0.0.1:$PORT: The printer .* connection after .* KB sent of big.bin$" err.txt ||
        { echo "no message of how far it got ($mode)"; cat err.txt; FAILED=1; }
    printer_end
    check "$GOT" "connections 1 bytes 204800" "what the printer that does $mode got"
done
# A good printer gets every byte.
printer good
./printwarden print big.bin 2>err.txt
check $? 0 "print to a good printer"
printer_end
check "$GOT" "connections 1 bytes 20000000" "what the good printer got"

# The menus open while an action downloads a font: when the menus end, the
# font is still remembered.
printer good
start
./printwarden download fonts/kelm/courier.dlf 2>err.txt
check $? 0 "download while the menus run"
quit
stop_tmux
./printwarden downloaded >list.txt 2>err.txt
grep -q "Courier" list.txt || { echo "the menus undid the download"; cat list.txt; FAILED=1; }

# Mode switches killed at random leave no temporary file once one runs whole.
for i in $(seq 150); do
    ./printwarden modeswitch HP 2>/dev/null &
    sleep "0.00$((RANDOM % 10))"  # so that the kill lands anywhere in the run
    kill -9 $! 2>/dev/null
    wait $! 2>/dev/null
done
./printwarden modeswitch HP 2>err.txt
check $? 0 "the whole mode switch"
left="$(ls -d .prev.dat.pw-save-* 2>/dev/null)"
[ -z "$left" ] || { echo "left by killed saves: $left"; FAILED=1; }
./printwarden downloaded 2>err.txt >/dev/null
check $? 0 "prev.dat after the killed saves"

# A name that holds terminal codes is shown escaped.
./printwarden print $'\e]0;X\a' 2>err.txt
check $? 1 "print a file that is not there"
printer_end
grep -q $'\e' err.txt && { echo "an escape character reached the terminal"; FAILED=1; }
grep -qF 'Unable to open the file: \033]0;X\007' err.txt || { echo "the name is not shown escaped"; cat err.txt; FAILED=1; }

# A command file that never ends gives the menus; one that keeps the
# start-up waiting ends at Ctrl-C.
start /dev/zero
wait_for " Main Menu "
quit
stop_tmux
mkfifo silent.cds
exec 3<>silent.cds  # a writer that writes nothing
launch "$WORK/silent.cds"
poll_until '[ -n "$(program_pid)" ]'
tmux -L "$SOCK" send-keys C-c
wait_for "EXITED 130"
exec 3>&-
finish
