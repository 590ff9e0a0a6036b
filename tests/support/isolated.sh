#!/bin/sh
# Runs a test (the command in "$@") apart from the user's own files and
# settings: a fresh home with its XDG folders and an empty print-service
# folder, and none of the print service's, the port's or the terminal's
# choices from the environment. ctest starts every test through it.
home=$(mktemp -d "${TMPDIR:-/tmp}/pw-home-XXXXXX") || exit 2
mkdir -p "$home/.config" "$home/.local/state" "$home/.local/share" "$home/.cache" "$home/cups" || exit 2
# Print service: lpoptions, client.conf and the chosen queue or server.
unset LPDEST PRINTER CUPS_SERVER CUPS_USER CUPS_ENCRYPTION CUPS_GSSSERVICENAME IPP_PORT
# The program's own: a port for every run, colours, the Escape delay.
unset PRINTWARDEN_PORT NO_COLOR ESCDELAY
# A tmux of the user's, which the scenarios would otherwise talk to.
unset TMUX TMUX_TMPDIR
export HOME="$home" CUPS_SERVERROOT="$home/cups" \
    XDG_CONFIG_HOME="$home/.config" XDG_STATE_HOME="$home/.local/state" \
    XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache"
# The test takes this process's place, so that ctest's timeout ends the
# test itself; the home goes when it has ended. The remover holds none of
# the test's output open, which ctest waits for.
(tail --pid=$$ -f /dev/null; rm -rf "$home") </dev/null >/dev/null 2>&1 &
exec "$@"
