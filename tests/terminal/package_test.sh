#!/bin/bash
# The Debian package as a packager tries it, in a throw-away root with a
# package database of its own: `make install` of the same files into the
# root and into a scratch folder, the package made from its own build
# (cpack) and checked by lintian, installed over the first install, run as
# root and as another user, the README's unit checked, both installs
# removed again and the package with them.
. "$(dirname "$0")/lib.sh"
BUILD="$(dirname "$PROGRAM")"
chmod 755 "$WORK"
R="$WORK/root"
D="$WORK/D"
mkdir -p "$R/var/lib/dpkg/info" "$R/var/lib/dpkg/updates" "$R/var/lib/dpkg/triggers" "$D"
touch "$R/var/lib/dpkg/status" "$R/var/lib/dpkg/available"
fail() { echo "$1"; FAILED=1; }
in_root() {
    if [ "$(id -u)" = 0 ]; then dpkg --root="$R" "$@"; else fakeroot dpkg --root="$R" "$@"; fi
}
install_into() { sh "$SOURCE/tools/install.sh" "$BUILD" "$1"; }
uninstall_from() { sh "$SOURCE/tools/uninstall.sh" "$BUILD" "$1"; }
. "$SOURCE/tools/manifest.sh"
# list_of DESTDIR PREFIX: the install's list.
list_of() { DESTDIR="$1" manifest_file "$BUILD" "$2"; }

# make install, into the root's /usr and into D.
DESTDIR="$R" install_into /usr >/dev/null || fail "install into the root failed"
DESTDIR= install_into "$D" >/dev/null || fail "install into D failed"
cp "$(list_of "$R" /usr)" "$WORK/list.root"
cp "$(list_of "" "$D")" "$WORK/list.D"

# make package, from the package's build: the install lists stay as they were.
(cd "$BUILD/package" && cpack -G DEB -B "$WORK/out") >"$WORK/cpack" 2>&1 || { cat "$WORK/cpack"; echo "cpack failed"; exit 1; }
DEB="$(ls "$WORK"/out/*.deb)"
cmp -s "$WORK/list.root" "$(list_of "$R" /usr)" && cmp -s "$WORK/list.D" "$(list_of "" "$D")" ||
    fail "making the package changed the install lists"

# lintian: no tag but the package's override. It takes seconds, and runs
# meanwhile.
lintian --fail-on error,warning,info,pedantic,experimental -EvIL +pedantic "$DEB" > "$WORK/lintian" 2>&1 &
LINTIAN=$!
dpkg-deb -c "$DEB" | grep -q ' ./usr/share/man/man1/printwarden.1.gz$' || fail "no gzipped manual page"
dpkg-deb -c "$DEB" | grep -q ' ./usr/share/bash-completion/completions/printwarden$' || fail "no bash completion"
dpkg-deb --fsys-tarfile "$DEB" | tar -xO ./usr/share/doc/printwarden/copyright | grep -q "^Copyright: 2026 The PrintWarden developers$" ||
    fail "the copyright file does not name the holder of LICENSE"

# The README names the package's dependencies as the package declares them.
names() { tr ',' '\n' | sed 's/(.*)//; s/ //g' | grep . | sort; }
readme="$(tr '\n' ' ' < "$SOURCE/README.md" | sed 's/  */ /g')"
said_depends="$(sed -n 's/.*The package depends on \([^(]*\) (read from the program.*/\1/p' <<<"$readme" | sed 's/ and /, /g' | names)"
said_recommends="$(sed -n 's/.*and recommends \([a-z0-9.+-]*\).*/\1/p' <<<"$readme")"
RECOMMENDS="$(dpkg-deb -f "$DEB" Recommends)"
[ "$(dpkg-deb -f "$DEB" Depends | names)" = "$said_depends" ] ||
    fail "README depends: [$said_depends], the package: [$(dpkg-deb -f "$DEB" Depends)]"
[ -n "$RECOMMENDS" ] && [ "$RECOMMENDS" = "$said_recommends" ] ||
    fail "README recommends [$said_recommends], the package [$RECOMMENDS]"
dpkg-deb -f "$DEB" Depends | grep -q libcups && fail "the print service's library is a hard dependency"

# The package over the first install; a new install there is refused and
# changes nothing.
in_root --force-depends -i "$DEB" >/dev/null 2>&1 || fail "the package does not install into the root"
DESTDIR="$R" install_into /usr >/dev/null 2>"$WORK/refused" && fail "an install over the package's files went ahead"
grep -q "^not installed: $R/usr/bin/printwarden belongs to the package printwarden" "$WORK/refused" ||
    fail "the refused install says: $(cat "$WORK/refused")"
in_root -V printwarden || fail "the package's files changed"

# The packaged program: its data from /usr/share/printwarden, its state in
# root's own state folder, nothing under /usr.
P="$R/usr/bin/printwarden"
mkdir -p "$WORK/roothome"
pane "cd '$WORK' && HOME='$WORK/roothome' '$P'"
choose_output_file out.prn
expect_own_rows
quit
ROOT_STATE="$WORK/roothome/.local/state/printwarden/prev.dat"
[ -f "$ROOT_STATE" ] || fail "root's prev.dat is not in ~/.local/state/printwarden/"
[ -z "$(find "$R/usr" -name 'prev.dat*')" ] || fail "prev.dat under /usr: $(find "$R/usr" -name 'prev.dat*')"

# Without a usable home the one box, and a prev.dat of root's beside the
# program is not read (by another user, nor by root himself).
cp "$ROOT_STATE" "$R/usr/bin/prev.dat"
[ "$(id -u)" = 0 ] && OTHER="setpriv --reuid=65534 --regid=65534 --clear-groups" || OTHER=""
for who in "$OTHER" ""; do
    pane "cd /tmp && HOME=/nonexistent $who '$P'"
    wait_for "cannot be kept"
    keys Enter
    wait_for " Main Menu "
    settle
    expect '! on_screen "out.prn"' "a prev.dat was read without a home ($who)"
    quit
done
rm -f "$R/usr/bin/prev.dat"

# Without the print service's library a print queue says what to install.
mkdir -p "$WORK/nocups"
gcc -shared -o "$WORK/nocups/libcups.so.2" -x c /dev/null || fail "cannot make a stand-in library"
pane "cd '$WORK' && HOME='$WORK/roothome' LD_LIBRARY_PATH='$WORK/nocups' '$P'"
keys End Enter End Up Enter
wait_for "Printer name?"
keys -l "cups:laser"
keys Enter
wait_for "Print service library missing: install $RECOMMENDS"
keys Enter
quit

# The README's unit, for the package (in the root) and for make install
# (PREFIX D); the manual page shows the same unit.
unit() { awk '/^    \[Unit\]/ { on = 1 } on && /^[^ ]/ { exit } on { sub(/^    /, ""); print }' "$SOURCE/README.md"; }
man_unit() {
    awk '/^\[Unit\]/ { on = 1 } on && /^\.RE/ { exit } on { print }' "$SOURCE/man/printwarden.1" | sed 's/\\-/-/g'
}
[ "$(unit | sed '/^$/d')" = "$(man_unit | sed '/^$/d')" ] || fail "the manual page's unit differs from the README's"
# It is a template: each printer the rule matches gets its own instance.
unit | grep -q "^ExecStart=/usr/bin/printwarden -p /dev/usb/%i redownload$" || fail "the README's unit does not start /usr/bin/printwarden for its device"
if command -v systemd-analyze >/dev/null; then
    mkdir -p "$R/usr/lib/systemd" "$R/etc/systemd/system" "$WORK/units"
    cp -a /lib/systemd/system "$R/usr/lib/systemd/"
    unit > "$R/etc/systemd/system/printwarden-fonts@.service"
    systemd-analyze verify --root="$R" printwarden-fonts@lp0.service || fail "the unit does not verify for the package"
    unit | sed "s#/usr/bin/printwarden#$D/bin/printwarden#" > "$WORK/units/printwarden-fonts@.service"
    systemd-analyze verify "$WORK/units/printwarden-fonts@.service" || fail "the unit does not verify for make install"
    rm -rf "$R/usr/lib/systemd" "$R/etc"
else
    echo "systemd-analyze is missing: the unit is not verified"
fi

# make uninstall: D (a scratch folder that was there) is left empty, the package's files stay; in the root
# the package's files are kept and named, the rest goes.
DESTDIR= uninstall_from "$D" >/dev/null || fail "uninstall from D failed"
[ -z "$(ls -A "$D")" ] || fail "left in D: $(find "$D")"
in_root -V printwarden || fail "uninstall from D touched the package"
DESTDIR="$R" uninstall_from /usr >/dev/null 2>"$WORK/kept" && fail "uninstall in the root did not keep the package's files"
grep -q "^kept $R/usr/bin/printwarden: it belongs to the package printwarden" "$WORK/kept" || fail "the kept files are not named"
[ -e "$R/usr/share/doc/printwarden/LICENSE" ] && fail "the install's own file stayed"
in_root -V printwarden || fail "uninstall in the root touched the package"

# Removing the package leaves nothing of it under /usr; the install's list
# then goes too.
in_root -r printwarden >/dev/null 2>&1 || fail "the package does not remove"
left="$(find "$R/usr" -path '*printwarden*')"
[ -z "$left" ] || fail "left under /usr after the package's removal: $left"
DESTDIR="$R" uninstall_from /usr >/dev/null || fail "the install's list stayed after the package went"
[ -e "$(list_of "$R" /usr)" ] && fail "the install's list is still there"
wait $LINTIAN || { fail "lintian:"; grep -E '^[EWIPX]: ' "$WORK/lintian" || cat "$WORK/lintian"; }
finish
