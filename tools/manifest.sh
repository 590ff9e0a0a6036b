# Shared by tools/install.sh and tools/uninstall.sh (sourced): where the
# list of what `make install` put in place is kept, and whether a package
# owns a file.

# manifest_file BUILD PREFIX: one list for each DESTDIR and PREFIX, named
# after both ('/' written as '%'), in BUILD/manifests/.
manifest_file() {
    printf '%s/manifests/%s@%s.txt' "$1" "$(printf '%s' "$DESTDIR" | tr / %)" "$(printf '%s' "$2" | tr / %)"
}

# manifest_place LIST: the "PREFIX=... DESTDIR=..." a list was made for.
manifest_place() {
    name="$(basename -- "$1" .txt)"
    d="$(printf '%s' "${name%%@*}" | tr % /)"
    printf 'PREFIX=%s%s' "$(printf '%s' "${name#*@}" | tr % /)" "${d:+ DESTDIR=$d}"
}

# absolute NAME: NAME joined to the current folder when relative, without
# trailing slashes.
absolute() {
    case "$1" in
        /*) set -- "$1" ;;
        "") return 0 ;;
        *) set -- "$(pwd)/$1" ;;
    esac
    p="$1"
    while [ "${p%/}" != "$p" ] && [ "$p" != / ]; do p="${p%/}"; done
    printf '%s' "$p"
}

# take_place BUILD PREFIX: sets build, and prefix and DESTDIR as absolute
# names; from then on a list is split at line ends only, its names taken as
# they stand.
take_place() {
    set -f
    IFS='
'
    build="$1"
    prefix="$(absolute "$2")"
    [ -n "$DESTDIR" ] && DESTDIR="$(absolute "$DESTDIR")"
}

# package_owning FILE: the package that owns FILE (a path as installed,
# without DESTDIR), in the package database of the system that DESTDIR
# stands for; nothing when none does or there is no database. A folder
# reached through a symbolic link (/bin -> usr/bin) counts by its real path.
package_owning() {
    admin="$DESTDIR/var/lib/dpkg"
    [ -f "$admin/status" ] && command -v dpkg-query >/dev/null 2>&1 || return 0
    root="$(cd "${DESTDIR:-/}" && pwd -P)"
    real="$1"
    if folder="$(cd "$DESTDIR$(dirname -- "$1")" 2>/dev/null && pwd -P)"; then
        real="$folder/$(basename -- "$1")"
        [ "$root" = / ] || real="${real#"$root"}"
    fi
    for f in "$1" "$real"; do
        dpkg-query --admindir="$admin" -S "$f" 2>/dev/null | grep -v '^diversion' | sed -n '1s/: .*//p' | grep . && return 0
    done
    return 0
}
