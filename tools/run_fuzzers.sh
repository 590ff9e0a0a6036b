#!/bin/sh
# Runs each fuzz target for FUZZ_SECONDS (20 unless set), then prints its
# runs and the coverage of its seeds and at its end; fails when a target
# finds something. Each starts from the seeds checked in beside it
# (fuzz/corpus/TARGET: real files of each kind) and from its corpus in
# DIR/corpus, which stays, so that a later run goes on from it; findings go
# to DIR.
dir="$1"
secs="${FUZZ_SECONDS:-20}"
demo="$dir/../demo"
seeds="$(dirname "$0")/../fuzz/corpus"
status=0

# A few real inputs to start from, where the machine has them.
seed() {
  [ -z "$(ls -A "$1")" ] || return 0
  case "$(basename "$1")" in
    fuzz_cards_reader)
      [ -f "$demo/cards.dat" ] || return 0
      { printf '\000\000'; cat "$demo/cards.dat"; } >"$1/kelm-card-0"
      { printf '\001\003'; cat "$demo/cards.dat"; } >"$1/hp-card-3" ;;
    fuzz_command_file)
      [ -f "$demo/default.cds" ] && cp "$demo/default.cds" "$1/default.cds" ;;
    fuzz_type1_download|fuzz_type1_header)
      # The PFB and the raw binary form of one font.
      for font in /usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb \
                  /usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1; do
        [ -f "$font" ] && cp "$font" "$1/"
      done ;;
  esac
  return 0
}

printf '%-22s %6s %12s %10s %8s %8s\n' target secs runs seeds-cov cov ft
for f in "$dir"/fuzz_*; do
  [ -x "$f" ] || continue
  name="$(basename "$f")"
  corpus="$dir/corpus/$name"
  mkdir -p "$corpus"
  seed "$corpus"
  scratch="$(mktemp -d)"
  log="$scratch/log"
  if ! TMPDIR="$scratch" "$f" -max_total_time="$secs" -rss_limit_mb=2048 -artifact_prefix="$dir/" \
       "$corpus" "$seeds/$name" >"$log" 2>&1; then
    tail -40 "$log"
    status=1
  fi
  runs="$(grep -o 'Done [0-9]* runs' "$log" | awk '{print $2}')"
  start="$(grep 'INITED' "$log" | grep -o 'cov: [0-9]*' | head -1 | awk '{print $2}')"
  cov="$(grep -o 'cov: [0-9]*' "$log" | tail -1 | awk '{print $2}')"
  ft="$(grep -o 'ft: [0-9]*' "$log" | tail -1 | awk '{print $2}')"
  printf '%-22s %6s %12s %10s %8s %8s\n' "$name" "$secs" "${runs:-?}" "${start:-?}" "${cov:-?}" "${ft:-?}"
  rm -rf "$scratch"
done
exit $status
