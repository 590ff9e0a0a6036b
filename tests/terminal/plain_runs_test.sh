#!/bin/bash
# Runs that end with a line and a status and draw no screen: the usage, the
# version, a wrong command line, and a TERM the program cannot use.
. "$(dirname "$0")/lib.sh"
cp "$PROGRAM" "$WORK/printwarden"
cd "$WORK" || exit 1

# status, the TERM given ("-" for none), the first line of standard output,
# the first line on standard error, the words after the program's name
while IFS='|' read -r status term out err args; do
    [ -n "$status" ] || continue
    if [ "$term" = - ]; then
        env -u TERM ./printwarden $args </dev/null >out.txt 2>err.txt
    else
        TERM="$term" ./printwarden $args </dev/null >out.txt 2>err.txt
    fi
    got=$?
    what="printwarden $args (TERM=$term)"
    [ "$got" = "$status" ] || { echo "$what: status $got, expected $status"; FAILED=1; }
    # A terminal that cannot place the cursor may still get a carriage return.
    [ "$(head -n 1 out.txt | tr -d '\r')" = "$out" ] || { echo "$what: output [$(head -n 1 out.txt | cat -v)]"; FAILED=1; }
    [ "$(head -n 1 err.txt)" = "$err" ] || { echo "$what: error [$(cat -v err.txt)]"; FAILED=1; }
    # Without a terminal the program says what works without one.
    case "$err" in
        *TERM*) grep -q "printwarden modeswitch MODE, print FILE..., send MODE ROW" err.txt ||
                    { echo "$what: no word of the actions"; FAILED=1; } ;;
    esac
    grep -q $'\e' out.txt && { echo "$what: drew on the terminal"; FAILED=1; }
done <<EOF
0|xterm|Usage: printwarden                  the menus, with the command file default.cds||--help
0|-|Usage: printwarden                  the menus, with the command file default.cds||-h
0|xterm|PrintWarden 3.3ms||--version
2|xterm||printwarden: unknown mode bogus (KELM, ORV, HP, PCL, GL, plotter, PS, PostScript)|modeswitch bogus
2|-||printwarden: unknown option --versio|--versio
2|xterm||printwarden: unknown option -x|-x
2|-||printwarden: unknown action redownlaod (did you mean redownload?)|redownlaod
2|xterm||printwarden: modeswitch needs a mode|modeswitch
2|-||printwarden: no command file my.cds here or in $WORK/|my.cds
1|-||printwarden: TERM is not set; set it to the terminal's type, e.g. TERM=xterm|
1|||printwarden: TERM is not set; set it to the terminal's type, e.g. TERM=xterm|
1|bogus||printwarden: the terminal type 'bogus' (TERM) is unknown|
1|dumb||printwarden: the terminal type 'dumb' (TERM) cannot place the cursor|
EOF
[ -f prev.dat ] && { echo "a run that ended at once wrote prev.dat"; FAILED=1; }
grep -q "Keys: arrows move the bar" <(./printwarden --help) || { echo "no key table in the usage"; FAILED=1; }
finish
