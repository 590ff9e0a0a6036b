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

# package_owners FILE...: for each FILE (a path as installed, without
# DESTDIR) that a package owns, in the package database of the system that
# DESTDIR stands for, one line "FILE<TAB>PACKAGE"; nothing when none does or
# there is no database. A folder reached through a symbolic link (/bin ->
# usr/bin) counts by its real path. One query for all: each costs a tenth
# of a second.
package_owners() {
    admin="$DESTDIR/var/lib/dpkg"
    [ -f "$admin/status" ] && command -v dpkg-query >/dev/null 2>&1 || return 0
    [ $# -gt 0 ] || return 0
    root="$(cd "${DESTDIR:-/}" && pwd -P)"
    tab="$(printf '\t')"
    asked=""  # "FILE<TAB>PATH" for each path asked about FILE
    for f in "$@"; do
        real="$f"
        if folder="$(cd "$DESTDIR$(dirname -- "$f")" 2>/dev/null && pwd -P)"; then
            real="$folder/$(basename -- "$f")"
            [ "$root" = / ] || real="${real#"$root"}"
        fi
        asked="$asked$f$tab$f
$f$tab$real
"
    done
    answers="$(dpkg-query --admindir="$admin" -S $(printf '%s' "$asked" | cut -f2 | sort -u) 2>/dev/null |
        grep -v '^diversion')"
    # The first package named for either path of a file.
    printf '%s' "$asked" | awk -F "$tab" -v answers="$answers" '
        BEGIN { n = split(answers, line, "\n")
                for (i = 1; i <= n; i++) { at = index(line[i], ": "); if (at) owner[substr(line[i], at + 2)] = substr(line[i], 1, at - 1) } }
        !($1 in said) && ($2 in owner) { said[$1] = 1; print $1 FS owner[$2] }'
}

# owner_of FILE OWNERS: the package that OWNERS (package_owners' lines)
# names for FILE, or nothing.
owner_of() {
    printf '%s\n' "$2" | awk -F "$(printf '\t')" -v f="$1" '$1 == f { print $2; exit }'
}
