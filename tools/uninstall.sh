#!/bin/sh
# Removes exactly what tools/install.sh put into PREFIX (with the same
# DESTDIR): its files, then the folders it made, when they are empty:
#
#   tools/uninstall.sh BUILD PREFIX
#
# A file that a package owns now (dpkg -S) is kept and named; it stays in
# the list, so that a later run finds it gone with the package.
. "$(dirname "$0")/manifest.sh"
take_place "$1" "$2"
list="$(manifest_file "$build" "$prefix")"
if [ ! -f "$list" ]; then
    echo "nothing to uninstall: make install put nothing into $DESTDIR$prefix from $build"
    for other in "$build"/manifests/*.txt; do
        [ -f "$other" ] && echo "  installed: make uninstall $(manifest_place "$other")"
    done
    exit 1
fi
kept=""
status=0
# Files first, then the folders, the deepest first.
for f in $(grep -v '/$' "$list") $(grep '/$' "$list" | sort -r); do
    case "$f" in
        */)
            [ -n "$(package_owning "${f%/}")" ] || rmdir -- "$DESTDIR$f" 2>/dev/null
            [ -d "$DESTDIR$f" ] && kept="$kept$f
"
            continue ;;
    esac
    owner="$(package_owning "$f")"
    if [ -n "$owner" ]; then
        echo "kept $DESTDIR$f: it belongs to the package $owner (apt-get remove $owner removes it)" >&2
        kept="$kept$f
"
        status=1
    elif [ -e "$DESTDIR$f" ] || [ -L "$DESTDIR$f" ]; then
        if rm -f -- "$DESTDIR$f"; then
            echo "removed $DESTDIR$f"
        else
            kept="$kept$f
"
            status=1
        fi
    fi
done
if [ $status = 0 ]; then
    rm -f -- "$list"
else
    printf '%s' "$kept" > "$list"
fi
exit $status
