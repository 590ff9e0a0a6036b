#!/bin/sh
# The layer check on a small tree: each case is a file, one include line
# and whether the check must pass.
check="$1/tools/check_layers.sh"
root=$(mktemp -d) || exit 2
trap 'rm -rf "$root"' EXIT
fail=0
while IFS='|' read -r file line expect; do
    [ -n "$file" ] || continue
    rm -rf "$root"/*
    mkdir -p "$root/$(dirname "$file")"
    printf '%s\n' "$line" > "$root/$file"
    if sh "$check" "$root" >/dev/null; then got=pass; else got=fail; fi
    if [ "$got" != "$expect" ]; then
        echo "$file: $line: expected $expect, got $got"
        fail=1
    fi
done <<'CASES'
ui/draw.cpp|#include "platform/screen.h"|pass
ui/draw.cpp|#include <ncurses.h>|pass
ui/draw.cpp|#include <sys/stat.h>|pass
app/main.cpp|#include "fonts/font_list.h"|pass
fonts/font_list.cpp|#include "settings/forms.h"|pass
ui/draw.cpp|#include "app/dispatcher.h"|fail
ui/draw.cpp|#include <app/dispatcher.h>|fail
ui/draw.cpp|#include "../app/dispatcher.h"|fail
ui/draw.cpp|  #  include "fonts/font_list.h"|fail
printer/port.cpp|#include "ui/draw.h"|fail
ui/draw.h|#include "printer/port.h"|fail
platform/files.cpp|#include "ui/ids.h"|fail
commands/send_file.cpp|#include "settings/forms.h"|fail
CASES
exit $fail
