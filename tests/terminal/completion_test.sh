#!/bin/bash
# The bash completion that is installed with the program: the forms, the
# mode words, the rows of send and the port names of -p and forget, from the program
# itself; and a Tab in a real bash.
. "$(dirname "$0")/lib.sh"
mkdir -p "$WORK/bin"
cp "$PROGRAM" "$WORK/bin/printwarden"
cp "$SOURCE/data/default.cds" "$WORK/bin/"
cd "$WORK" || exit 1
touch chart.ps cards.txt
export PATH="$WORK/bin:$PATH" XDG_CONFIG_HOME="$WORK/config" XDG_STATE_HOME="$WORK/state"
. "$SOURCE/completion/printwarden"

# The line typed so far | the words offered, separated by blanks
while IFS='|' read -r typed want; do
    [ -n "$typed" ] || continue
    COMP_LINE="$typed" COMP_POINT=${#typed}
    _printwarden
    got="${COMPREPLY[*]}"
    [ "$got" = "$want" ] || { echo "[$typed]: got [$got], expected [$want]"; FAILED=1; }
done <<'EOF_CASES'
printwarden redo|redownload
printwarden -p cups:x mode|modeswitch
printwarden --v|--version
printwarden ch|chart.ps
printwarden send p|PCL plotter PS PostScript
printwarden ROWS hp|HP
printwarden send PS end|End\ of\ Job\ \(Ctrl-D\)
printwarden send PS End\ of\ j|End\ of\ Job\ \(Ctrl-D\)
printwarden send ps set|
printwarden send HP two|Two\ Copies
printwarden print ch|chart.ps
printwarden -p LP|LPT1: LPT2:
printwarden -p fi|file:
printwarden -p file:ch|chart.ps
printwarden --port=COM|COM1: COM2:
printwarden -p P|PRN
printwarden downloaded |
printwarden forg|forget
printwarden forget LP|LPT1: LPT2:
printwarden forget LPT1: CO|COM1: COM2:
printwarden --dr|--dry-run
printwarden -n --log ch|chart.ps
printwarden -n --log x.log mode|modeswitch
printwarden expl|explain
printwarden explain --|--json --mode
printwarden explain --mode pl|plotter
printwarden explain --json ch|chart.ps
EOF_CASES

# A Tab in bash puts the whole label in, escaped.
stop_tmux
tmux -L "$SOCK" -f /dev/null new-session -d -x 100 -y 10 \
    "cd '$WORK' && PATH='$PATH' XDG_STATE_HOME='$WORK/state' PS1='ready> ' bash --norc --noprofile -i"
wait_for 'ready>'
tmux -L "$SOCK" send-keys ". '$SOURCE/completion/printwarden'" Enter
tmux -L "$SOCK" send-keys "printwarden send PS end" Tab
wait_for 'printwarden send PS End\ of\ Job\ \(Ctrl-D\)'
finish
