#!/bin/sh
# Installs the program built in BUILD into PREFIX (DESTDIR honoured) and
# keeps the list of what it put in place for tools/uninstall.sh:
#
#   tools/install.sh BUILD PREFIX
#
# The list holds the files as CMake names them (without DESTDIR), then the
# folders the install made, each with a trailing '/'. A file that a package
# owns (dpkg -S) is never overwritten: the install is refused before
# anything is copied.
. "$(dirname "$0")/manifest.sh"
take_place "$1" "$2"
export DESTDIR

# The files the install will write, from a trial into a scratch folder.
trial="$(mktemp -d)" || exit 1
DESTDIR="$trial" cmake --install "$build" --prefix "$prefix" >/dev/null || { rm -rf "$trial"; exit 1; }
rm -rf "$trial"
files="$(cat "$build/install_manifest.txt")"
refused=0
made=""
for f in $files; do
    owner="$(package_owning "$f")"
    if [ -n "$owner" ]; then
        echo "not installed: $DESTDIR$f belongs to the package $owner (choose another PREFIX, or remove the package)" >&2
        refused=1
    fi
    d="$(dirname -- "$f")"
    while [ "$d" != / ] && [ ! -e "$DESTDIR$d" ]; do
        made="$made$d/
"
        d="$(dirname -- "$d")"
    done
done
[ $refused = 0 ] || exit 1

cmake --install "$build" --prefix "$prefix" --strip || exit 1
list="$(manifest_file "$build" "$prefix")"
mkdir -p "$build/manifests" || exit 1
# The folders an earlier install into the same place made stay listed.
{
    printf '%s\n' $files
    { [ -f "$list" ] && grep '/$' "$list"; printf '%s' "$made"; } | sort -u
} > "$list.new" && mv -f "$list.new" "$list" || exit 1
echo "installed into $DESTDIR$prefix; make uninstall PREFIX=$prefix${DESTDIR:+ DESTDIR=$DESTDIR} removes it"
