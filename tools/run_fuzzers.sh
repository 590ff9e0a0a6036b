#!/bin/sh
# Runs each fuzz target for a bounded time; fails on the first crash.
dir="$1"
secs="${FUZZ_SECONDS:-20}"
status=0
for f in "$dir"/fuzz_*; do
  [ -x "$f" ] || continue
  corpus="$(mktemp -d)"
  echo "== $(basename "$f") for ${secs}s"
  "$f" -max_total_time="$secs" -rss_limit_mb=2048 "$corpus" >"$corpus.log" 2>&1 || { tail -40 "$corpus.log"; status=1; }
  rm -rf "$corpus" "$corpus.log"
done
exit $status
