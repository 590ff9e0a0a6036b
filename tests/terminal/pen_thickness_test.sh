#!/bin/bash
# The Plotter menu's pen thickness in a real terminal: refused in KELM mode,
# sent in Plotter mode.
. "$(dirname "$0")/lib.sh"
start
choose_output_file out.prn
size() { stat -c %s "$WORK/out.prn"; }
keys Home Down Down Enter
wait_for "Plotter Commands"
keys "$(row_key PLOTTER "Set Pen Thickness")"
wait_for "─ Set Pen Thickness ─"
keys Down Enter
wait_for "The printer is in the wrong"
keys Enter
wait_gone "The printer is in the wrong"
keys c
expect_at 25 18 " Plotter  "
before=$(size)
keys "$(row_key PLOTTER "Set Pen Thickness")"
wait_for "─ Set Pen Thickness ─"
keys Down Enter
wait_gone "─ Set Pen Thickness ─"
poll_until 'tail -c +$((before + 1)) "$WORK/out.prn" | grep -q "PT"' 2 || { echo "no pen command"; FAILED=1; }
keys Escape Escape
wait_for "EXITED 0"
finish
