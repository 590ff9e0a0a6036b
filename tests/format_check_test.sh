#!/bin/sh
# The format check on a small tree: a file laid out as .clang-format says
# passes, one that is not fails; then the tree itself.
check="$1/tools/check_format.sh"
root=$(mktemp -d) || exit 2
trap 'rm -rf "$root"' EXIT
cp "$1/.clang-format" "$root/"
fail=0
printf 'int f(int a) { return a + 1; }\n' > "$root/good.cpp"
sh "$check" "$root" >/dev/null || { echo "a formatted file failed the check"; fail=1; }
printf 'int   f(int a){return a+1;}\n' > "$root/bad.cpp"
sh "$check" "$root" | grep -q 'bad.cpp' || { echo "an unformatted file passed the check"; fail=1; }
sh "$check" "$1" || fail=1
exit $fail
