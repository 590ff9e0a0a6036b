#!/bin/bash
# The bash completion that is installed with the program: the forms, the
# mode words, the rows of send and the port names of -p and forget, from
# the program itself, with bash-completion's word splitting; its words are
# the ones --help names; and a Tab in a real bash.
. "$(dirname "$0")/lib.sh"
BASH_COMPLETION=/usr/share/bash-completion/bash_completion
[ -f "$BASH_COMPLETION" ] || { echo "bash-completion is not installed (tools/setup.sh test)"; exit 1; }
mkdir -p "$WORK/bin" "$WORK/empty"
cp "$PROGRAM" "$WORK/bin/printwarden"
cp "$SOURCE/data/default.cds" "$WORK/bin/"
cd "$WORK" || exit 1
touch chart.ps cards.txt
export PATH="$WORK/bin:$PATH" XDG_CONFIG_HOME="$WORK/config" XDG_STATE_HOME="$WORK/state"
. "$BASH_COMPLETION"
. "$SOURCE/completion/printwarden"

# complete LINE: what a Tab at the end of LINE offers, in COMPREPLY. The
# line is split into COMP_WORDS as bash splits it: at blanks outside quotes,
# with ':' and '=' words of their own.
complete_line() {
    local line=$1 word="" quote="" c i
    COMP_WORDS=()
    for ((i = 0; i < ${#line}; i++)); do
        c=${line:i:1}
        if [ -n "$quote" ]; then
            word+=$c
            [ "$c" = "$quote" ] && quote=""
        elif [ "$c" = \\ ]; then
            word+=$c${line:i+1:1}
            ((i++))
        elif [[ $c == [\"\'] ]]; then
            word+=$c
            quote=$c
        elif [ "$c" = " " ]; then
            [ -n "$word" ] && COMP_WORDS+=("$word")
            word=""
        elif [[ $c == [:=] ]]; then
            [ -n "$word" ] && COMP_WORDS+=("$word")
            COMP_WORDS+=("$c")
            word=""
        else
            word+=$c
        fi
    done
    COMP_WORDS+=("$word")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$line COMP_POINT=${#line}
    COMPREPLY=()
    _printwarden printwarden "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
}

# The line typed so far | the words offered, separated by blanks
while IFS='|' read -r typed want; do
    [ -n "$typed" ] || continue
    complete_line "$typed"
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
printwarden send PS "End|End of Job (Ctrl-D)
printwarden send PS 'end of|End of Job (Ctrl-D)
printwarden send ps set|
printwarden send HP two|Two\ Copies
printwarden send 'hp' "two|Two Copies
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
printwarden send HP --|--port --dry-run --log
printwarden send -p LPT1: HP two|Two\ Copies
printwarden print -- ch|chart.ps
EOF_CASES

# The words it offers are those --help names: the forms, the options
# before them, explain's options and the mode words.
help=$(printwarden --help)
offered() { complete_line "$1"; printf '%s\n' "${COMPREPLY[@]}" | sort; }
# The options of the lines after the heading $1, up to the next heading.
options_under() {
    awk -v heading="$1" '/^[^ ]/ { inside = $0 == heading; next } inside && /^  -/' <<<"$help" |
        grep -oE '(^| )--?[a-z][a-z-]*' | tr -d ' '
}
named_forms=$(sed -n 's/^\(Usage:\| *\) printwarden \([a-z][a-z]*\).*/\2/p' <<<"$help" | sort)
named_options=$( (options_under "Options, before the form or after an action's words:"
    sed -n 's/^ *printwarden \(--[a-z]*\)\( | \(-[a-z]\)\)\{0,1\} .*/\1\n\3/p' <<<"$help") | grep . | sort -u)
named_explain=$(options_under "Options of explain, after its word:" | sort -u)
named_modes=$(sed -n 's/^MODE: \(.*\) (any case)\.$/\1/p' <<<"$help" | sed 's/, /\n/g' | sort)
cd "$WORK/empty" || exit 1
while IFS='|' read -r what line named; do
    [ -n "${!named}" ] && [ "$(offered "$line")" = "${!named}" ] ||
        { echo "$what: offered [$(offered "$line" | tr '\n' ' ')], --help [$(tr '\n' ' ' <<<"${!named}")]"; FAILED=1; }
done <<'EOF_WORDS'
forms|printwarden |named_forms
options|printwarden -|named_options
explain's options|printwarden explain -|named_explain
modes|printwarden send |named_modes
EOF_WORDS
cd "$WORK" || exit 1

# A Tab in bash puts the whole label in, escaped, or inside the quotes the
# user opened.
stop_tmux
tmux -L "$SOCK" -f /dev/null new-session -d -x 100 -y 10 \
    "cd '$WORK' && PATH='$PATH' XDG_STATE_HOME='$WORK/state' PS1='ready> ' bash --norc --noprofile -i"
wait_for 'ready>'
tmux -L "$SOCK" send-keys ". '$BASH_COMPLETION'; . '$SOURCE/completion/printwarden'; clear" Enter
wait_gone 'completion/printwarden'
tmux -L "$SOCK" send-keys "printwarden send PS end" Tab
wait_for 'printwarden send PS End\ of\ Job\ \(Ctrl-D\)'
tmux -L "$SOCK" send-keys C-u
wait_gone 'printwarden send PS End'
tmux -L "$SOCK" send-keys 'printwarden send PS "End' Tab
wait_for 'printwarden send PS "End of Job (Ctrl-D)"'
tmux -L "$SOCK" send-keys C-u
wait_gone 'printwarden send PS "End'
tmux -L "$SOCK" send-keys 'printwarden print "ch' Tab
wait_for 'printwarden print "chart.ps"'
finish
