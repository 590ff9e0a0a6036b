#!/bin/bash
# The installed layout in a real terminal: installed into a folder, started
# by its name through PATH and through a symlink from other folders (its
# state in the user's folder, never beside the program, even for root), then
# by another user, then with no usable home; and removed again.
. "$(dirname "$0")/lib.sh"
BUILD="$(dirname "$PROGRAM")"
P="$WORK/prefix"
chmod 755 "$WORK"
DESTDIR= sh "$SOURCE/tools/install.sh" "$BUILD" "$P" >/dev/null || { echo "install failed"; exit 1; }
for f in bin/printwarden share/printwarden/default.cds share/printwarden/gto.prn \
         share/printwarden/cards.dat share/man/man1/printwarden.1 share/doc/printwarden/LICENSE \
         share/bash-completion/completions/printwarden; do
    [ -f "$P/$f" ] || { echo "not installed: $f"; FAILED=1; }
done
# F10 sends the guide between two mode-switch sequences of 93 bytes.
GUIDE_BYTES=$(( $(stat -c %s "$P/share/printwarden/gto.prn") + 186 ))
MAN="$P/share/man/man1/printwarden.1"
groff -man -ww -z "$MAN" 2>&1 | grep . && { echo "man page warnings"; FAILED=1; }
MANWIDTH=80 man -l "$MAN" 2>/dev/null | grep -q "^EXIT STATUS" || { echo "man page does not render"; FAILED=1; }


# By name through PATH, from another folder: the data comes from
# share/printwarden, F10 finds the guide, prev.dat goes to the user's state
# folder although the one of the program can be written.
mkdir -p "$WORK/elsewhere" "$WORK/elsewhere2" "$WORK/links" "$WORK/me"
ME="HOME='$WORK/me'"
pane "cd '$WORK/elsewhere' && $ME PATH='$P/bin':\$PATH printwarden"
choose_output_file out.prn
expect_own_rows
keys F10
wait_bytes "$WORK/elsewhere/out.prn" "$GUIDE_BYTES"
grep -q "ORV 5230 PrintWarden" "$WORK/elsewhere/out.prn" || { echo "F10 sent no guide"; FAILED=1; }
quit
# The guide reaches the printer as shipped, between the two switches, every
# line ended by CR LF (a bare LF prints a staircase); the dry run shows the
# same bytes.
GUIDE="$P/share/printwarden/gto.prn"
SENT="$WORK/elsewhere/out.prn"
SWITCH=$(( ($(stat -c %s "$SENT") - $(stat -c %s "$GUIDE")) / 2 ))
tail -c +$((SWITCH + 1)) "$SENT" | head -c "$(stat -c %s "$GUIDE")" >"$WORK/guide-sent"
cmp -s "$WORK/guide-sent" "$GUIDE" || { echo "F10 did not send the installed guide unchanged"; FAILED=1; }
lines=$(tr -cd '\n' <"$WORK/guide-sent" | wc -c)
crlf=$(grep -c $'\r$' "$WORK/guide-sent")
[ "$lines" -gt 0 ] && [ "$crlf" = "$lines" ] || { echo "F10 sent $lines lines, $crlf of them ended CR LF"; FAILED=1; }
"$P/bin/printwarden" -n print "$GUIDE" | head -1 | grep -q " 0d 0a " ||
    { echo "the dry run of the guide does not begin with CR LF"; FAILED=1; }
MINE="$WORK/me/.local/state/printwarden/prev.dat"
[ -f "$MINE" ] || { echo "no prev.dat in the state folder"; FAILED=1; }
[ -e "$P/bin/prev.dat" ] && { echo "prev.dat beside the program"; FAILED=1; }
[ -e "$WORK/elsewhere/prev.dat" ] && { echo "prev.dat in the current folder"; FAILED=1; }

# Through a symlink from a third folder: the same files, the same state.
ln -s "$P/bin/printwarden" "$WORK/links/pw"
pane "cd '$WORK/elsewhere2' && $ME '$WORK/links/pw'"
wait_for " Main Menu "
expect_port "$WORK/elsewhere/out.prn"
expect_own_rows
quit
ls "$WORK/links" "$WORK/elsewhere2" | grep -q prev.dat && { echo "prev.dat beside the link"; FAILED=1; }

# A prev.dat an earlier version left beside the program is taken over
# once, and the line that says so stays on the terminal.
mv "$MINE" "$P/bin/prev.dat"
pane "cd '$WORK/elsewhere2' && $ME '$P/bin/printwarden'"
wait_for " Main Menu "
expect_port "$WORK/elsewhere/out.prn"
quit
screen | tr -d '\n' | grep -qF "printwarden: moved $P/bin/prev.dat to $MINE" || { echo "the move was not said"; screen; FAILED=1; }
[ -f "$MINE" ] && [ ! -e "$P/bin/prev.dat" ] || { echo "the earlier prev.dat was not moved"; FAILED=1; }

# Another user, who may not write the install folder, keeps a chosen output
# file of his own; a prev.dat that is not his beside the program is neither
# read nor moved.
if [ "$(id -u)" = 0 ]; then
    AS_USER="setpriv --reuid=65534 --regid=65534 --clear-groups"
else
    AS_USER=""
    chmod -R a-w "$P/bin"
fi
H="$WORK/home"
mkdir -p "$H/other"
[ -n "$AS_USER" ] && chown -R 65534:65534 "$H"
[ -n "$AS_USER" ] && cp "$MINE" "$P/bin/prev.dat"
pane "cd '$H' && HOME='$H' PATH='$P/bin':\$PATH $AS_USER printwarden"
wait_for " Main Menu "
expect '! on_screen "cannot be kept"' "a box for a writable state folder"
settle
expect '! on_screen "out.prn"' "another user's prev.dat was read"
choose_output_file mine.prn
quit
[ -f "$H/.local/state/printwarden/prev.dat" ] || { echo "no prev.dat in the state folder"; FAILED=1; }
pane "cd '$H/other' && HOME='$H' PATH='$P/bin':\$PATH $AS_USER printwarden"
wait_for " Main Menu "
expect_port "$H/mine.prn"
keys F10
wait_bytes "$H/mine.prn" "$GUIDE_BYTES"
grep -q "ORV 5230 PrintWarden" "$H/mine.prn" || { echo "the saved output file is not the port"; FAILED=1; }
quit

# No usable home: said once, then the program runs on; nothing of another
# user's is read, and the home folder is not made (not even by root).
for who in "$AS_USER" ""; do
    pane "cd '$H' && HOME='$WORK/nonexistent' PATH='$P/bin':\$PATH $who printwarden"
    wait_for "cannot be kept"
    expect_screen " ** Warning ** "
    keys Enter
    wait_for " Main Menu "
    expect '! on_screen "cannot be kept"' "the box stayed"
    settle
    expect '! on_screen "mine.prn" && ! on_screen "out.prn"' "a prev.dat was read without a home"
    quit
done
[ -e "$WORK/nonexistent" ] && { echo "a missing home was made"; FAILED=1; }
rm -f "$P/bin/prev.dat"

# Uninstalled: nothing of the install is left, not even its folders.
chmod -R u+w "$P"
DESTDIR= sh "$SOURCE/tools/uninstall.sh" "$BUILD" "$P" >/dev/null || { echo "uninstall failed"; FAILED=1; }
[ -e "$P" ] && { echo "left after uninstall: $(find "$P")"; FAILED=1; }
finish
