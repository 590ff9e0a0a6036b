#!/bin/bash
# In a locale that writes numbers with a decimal comma (de_DE.UTF-8, made
# here), the printer gets the same bytes and the forms show the same
# numbers: only the locale's characters are taken.
. "$(dirname "$0")/lib.sh"
mkdir -p "$WORK/locales"
localedef -i de_DE -f UTF-8 "$WORK/locales/de_DE.utf8" 2>"$WORK/localedef" ||
    { cat "$WORK/localedef"; echo "cannot make the de_DE.UTF-8 locale (package locales)"; exit 1; }
PW_ENV="LOCPATH=$WORK/locales LC_ALL=de_DE.UTF-8"
start
choose_output_file out.prn
keys Home Enter
wait_for "ORV KELM Commands"
keys "$(row_key KELM "Set Left and Top Margins")"
wait_for " Set Margins "
expect_screen " 0.00"
keys Escape
wait_gone " Set Margins "
keys b
wait_for "HP Commands"
mark
keys "$(row_key HP "Set Lines Per Inch")"
wait_for "How many lines per inch ?"
keys 6 . 5 Enter
expect_sent "$(hex_of $'\033&l7.3846C')" "HP spacing of 6.5 lines per inch"
keys Escape Escape
wait_for "EXITED 0"
finish
