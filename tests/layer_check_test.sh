#!/bin/sh
# The layer check on a small tree: each case is one or more files with one
# include line each (file:line;file:line) and whether the check must pass.
check="$1/tools/check_layers.sh"
root=$(mktemp -d) || exit 2
trap 'rm -rf "$root"' EXIT
fail=0
while IFS='|' read -r files expect; do
    [ -n "$files" ] || continue
    rm -rf "${root:?}"/*
    rest="$files"
    while [ -n "$rest" ]; do
        one="${rest%%;*}"
        case $rest in *\;*) rest="${rest#*;}" ;; *) rest="" ;; esac
        file="${one%%:*}"
        mkdir -p "$root/$(dirname "$file")"
        printf '%s\n' "${one#*:}" > "$root/$file"
    done
    if sh "$check" "$root" >/dev/null; then got=pass; else got=fail; fi
    if [ "$got" != "$expect" ]; then
        echo "$files: expected $expect, got $got"
        fail=1
    fi
done <<'CASES'
ui/draw.cpp:#include "platform/screen.h"|pass
ui/draw.cpp:#include <ncurses.h>|pass
ui/draw.cpp:#include <sys/stat.h>|pass
app/main.cpp:#include "fonts/font_list.h"|pass
fonts/font_list.cpp:#include "settings/forms.h"|pass
ui/draw.cpp:#include "app/dispatcher.h"|fail
ui/draw.cpp:#include <app/dispatcher.h>|fail
ui/draw.cpp:#include "../app/dispatcher.h"|fail
ui/draw.cpp:  #  include "fonts/font_list.h"|fail
printer/port.cpp:#include "ui/draw.h"|fail
ui/draw.h:#include "printer/port.h"|fail
platform/files.cpp:#include "ui/ids.h"|fail
commands/send_file.cpp:#include "settings/forms.h"|fail
settings/forms.cpp:#include "fonts/font_list.h";fonts/font_list.cpp:#include "settings/forms.h"|fail
settings/forms.cpp:#include "../fonts/font_list.h";fonts/font_list.cpp:#include <settings/forms.h>|fail
explain/pcl_commands.cpp:#include "platform/byte_order.h"|pass
app/explain_action.cpp:#include "explain/explain_decoder.h"|pass
commands/send_file.cpp:#include <explain/explain_decoder.h>|pass
explain/pcl_commands.cpp:#include "printer/port.h"|fail
explain/pcl_commands.cpp:#include <ui/draw.h>|fail
printer/port.cpp:#include "explain/explain_decoder.h"|fail
ui/draw.cpp:#include "explain/explain_record.h"|fail
ui/draw.h:#include <explain/explain_record.h>|fail
platform/files.cpp:#include <tests/support/harness.h>|fail
state/state_file.cpp:#include "fonts/downloaded_fonts.h"|pass
app/cli_actions.cpp:#include "state/state_file.h"|pass
state/state_file.cpp:#include "app/run_port.h"|fail
state/state_file.cpp:#include <app/run_port.h>|fail
fonts/font_list.cpp:#include "state/state_file.h"|fail
settings/power_on.cpp:#include <state/printer_records.h>|fail
CASES
exit $fail
