#!/bin/sh
# What each kind of build needs, and the one step that provides it:
#
#   tools/setup.sh build|test|bench|fuzz|package|order ...
#
# Checks for every package the named kinds need. Run as root on a system
# with apt-get it installs the missing ones; otherwise it names them, prints
# the install line and fails.

needs() {
  case "$1" in
    build) echo "build-essential cmake libncurses-dev libcups2-dev" ;;
    test) echo "clang-format libgtest-dev tmux ghostscript fonts-urw-base35 t1utils pstoedit cups cups-client locales bash-completion iproute2" ;;
    bench) echo "dialog t1utils fonts-urw-base35 cups cups-client" ;;
    fuzz) echo "clang libclang-rt-dev" ;;
    package) echo "dpkg-dev lintian" ;;
    order) echo "valgrind tmux" ;;
    *) echo "tools/setup.sh: unknown kind '$1'" >&2; exit 2 ;;
  esac
}

have() { command -v "$1" >/dev/null 2>&1; }
any_file() { for f in "$@"; do [ -e "$f" ] && return 0; done; return 1; }

# The package's files are there (checked without dpkg where a file tells).
present() {
  case "$1" in
    build-essential) have g++ && have make ;;
    cmake) have cmake ;;
    libncurses-dev) any_file /usr/include/ncursesw/ncurses.h /usr/include/ncurses.h ;;
    libgtest-dev) any_file /usr/include/gtest/gtest.h ;;
    tmux) have tmux ;;
    clang-format) have clang-format ;;
    valgrind) have valgrind && have callgrind_control ;;
    dialog) have dialog ;;
    ghostscript) have gs ;;
    fonts-urw-base35) [ -n "$(find /usr/share/fonts -name NimbusSans-Regular.pfb 2>/dev/null | head -n 1)" ] ;;
    t1utils) have t1disasm ;;
    pstoedit) have pstoedit ;;
    cups) any_file /usr/sbin/cupsd ;;
    cups-client) have lpstat ;;
    libcups2-dev) any_file /usr/include/cups/cups.h ;;
    clang) have clang++ ;;
    dpkg-dev) have dpkg-shlibdeps ;;
    lintian) have lintian ;;
    locales) any_file /usr/share/i18n/locales/de_DE ;;
    bash-completion) any_file /usr/share/bash-completion/bash_completion ;;
    iproute2) have ip ;;
    *) dpkg -s "$1" >/dev/null 2>&1 ;;
  esac
}

[ $# -gt 0 ] || set -- build
missing=""
for kind in "$@"; do
  list="$(needs "$kind")" || exit 2
  for p in $list; do
    case " $missing " in *" $p "*) continue ;; esac
    present "$p" || missing="$missing $p"
  done
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" = 0 ] && have apt-get; then
  echo "Installing:$missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq && apt-get install -y -qq $missing || exit 1
  exit 0
fi
echo "Missing:$missing"
echo "Install them with:"
echo "  sudo apt-get install$missing"
exit 1
