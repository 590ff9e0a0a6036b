#!/bin/sh
# Exits non-zero, naming what is missing, when a build dependency is absent.
missing=""
command -v cmake >/dev/null 2>&1 || missing="$missing cmake"
command -v g++ >/dev/null 2>&1 || missing="$missing g++"
command -v make >/dev/null 2>&1 || missing="$missing make"
command -v tmux >/dev/null 2>&1 || missing="$missing tmux"
[ -f /usr/include/ncursesw/ncurses.h ] || [ -f /usr/include/ncurses.h ] || missing="$missing libncurses-dev"
[ -f /usr/include/gtest/gtest.h ] || missing="$missing libgtest-dev"
[ -f /usr/include/benchmark/benchmark.h ] || missing="$missing libbenchmark-dev"
[ -f /usr/include/cups/cups.h ] || missing="$missing libcups2-dev"
if [ -n "$missing" ]; then
  echo "not found:$missing"
  exit 1
fi
exit 0
