#!/bin/bash
# The printing actions of the command line, tried as a new user would with an
# output file as the port: statuses, messages, bytes, and no screen.
. "$(dirname "$0")/lib.sh"
"$MAKE_FONTS" "$WORK/fonts"
printf 'a page\f' > "$WORK/page.txt"
# The menus choose the port once; the actions use it from then on.
start
choose_output_file out.prn
keys Escape
wait_for "EXITED 0"
stop_tmux
cd "$WORK" || exit 1
pw() { ./printwarden "$@" 2>err.txt; }
check() { [ "$1" = "$2" ] || { echo "$3: got [$1], expected [$2]"; cat err.txt; FAILED=1; }; }
hex() { od -An -tx1 "$1" | tr -d ' \n'; }

: > out.prn
pw send HP "Form Feed"; check $? 1 "HP row in KELM mode"
grep -q "wrong emulation mode" err.txt || { echo "no reason given"; FAILED=1; }
check "$(hex out.prn)" "" "refused row wrote"
pw modeswitch HP
: > out.prn
pw send HP "Form Feed"; check $? 0 "HP row in HP mode"
check "$(hex out.prn)" "0c" "Form Feed"

: > out.prn
pw print page.txt; check $? 0 "print"
cmp -s out.prn page.txt || { echo "print changed the file"; FAILED=1; }
pw print missing.txt; check $? 1 "print a missing file"
grep -q "Unable to open the file: missing.txt" err.txt || { echo "no file named"; FAILED=1; }

pw modeswitch PS
: > out.prn
pw download fonts/type1/test.pfb; check $? 0 "Type 1 download"
mv out.prn first.prn
grep -q "BeginExitServer" first.prn || { echo "no exit-server job"; FAILED=1; }
check "$(pw downloaded)" "$(printf -- '-\tTest Sans Regular\t%s/fonts/type1/test.pfb\tPostScript' "$WORK")" "downloaded"
# After a power cycle the printer is in its power-on mode (KELM): the
# 93-byte switch to PostScript comes before the font.
pw redownload; check $? 0 "redownload"
check "$(stat -c %s out.prn)" "$(( $(stat -c %s first.prn) + 93 ))" "redownload's length"
tail -c +94 out.prn | cmp -s - first.prn || { echo "redownload sent other bytes"; FAILED=1; }
check "$(head -c 3 out.prn | od -An -tx1 | tr -d ' \n')" "1b5b4b" "the switch before the font"

# A Type 1 font in the raw binary form, as Debian ships them, defines the
# font in a PostScript interpreter.
: > out.prn
pw download /usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1; check $? 0 "raw Type 1 download"
{ printf '<< /StartJobPassword (0) >> setsystemparams\n\004'; cat out.prn
  echo '/NimbusSans-Regular FontDirectory exch known { (FONT KNOWN) } { (FONT UNKNOWN) } ifelse = flush'; } > jobs.ps
check "$(gs -q -dNOSAFER -dJOBSERVER -dBATCH -dNOPAUSE -sDEVICE=nullpage - < jobs.ps 2>&1)" "FONT KNOWN" "raw Type 1 font defined"

# Two printers in one command, each its own record: a result line each, in
# the order given; the saved printer's mode stays.
check "$(pw -p file:a.prn -p file:b.prn modeswitch HP)" "$(printf 'file:a.prn: done\nfile:b.prn: done')" "two printers"
check "$(stat -c %s a.prn) $(stat -c %s b.prn)" "93 93" "each printer's switch"
pw -p file:a.prn -p file:refused.prn -p file:b.prn send HP "Form Feed" >out.txt; check $? 1 "a printer refused"
check "$(cat out.txt)" "$(printf 'file:a.prn: done\nfile:b.prn: done')" "the printers that took it"
grep -q "^printwarden: file:refused.prn: .*this row is for HP; the printer is in KELM mode" err.txt ||
    { echo "the printer that refused is not named"; cat err.txt; FAILED=1; }
check "$(pw downloaded | cut -f2 | tr '\n' ,)" "Test Sans Regular,Nimbus Sans," "the saved printer's fonts"

pw send; check $? 2 "send without its words"
pw send PS "Set Defaults"; check $? 2 "a row that opens a window"
grep -q '"PostScript Defaults"' err.txt || { echo "window not named"; FAILED=1; }

# In a terminal an action draws nothing: only its own output shows.
tmux -L "$SOCK" -f /dev/null new-session -d -x 80 -y 25 -e TERM=xterm-256color \
    "cd '$WORK' && ./printwarden downloaded; echo EXITED \$?; sleep 30"
wait_for "EXITED 0"
expect_screen "Test Sans Regular"
expect '! on_screen "PrintWarden"' "a screen was drawn"
finish
