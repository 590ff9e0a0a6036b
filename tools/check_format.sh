#!/bin/sh
# Fails when a C++ file of the tree at $1 (default: this one) is not as
# .clang-format lays it out; names each such file.
cd "${1:-$(dirname "$0")/..}" || exit 2
command -v clang-format >/dev/null || { echo "clang-format is missing: tools/setup.sh test installs it"; exit 1; }
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    files=$(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
else
    files=$(find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
[ -n "$files" ] || exit 0
status=0
for f in $(clang-format --dry-run $files 2>&1 | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | uniq); do
    echo "$f: not as .clang-format lays it out (clang-format -i $f)"
    status=1
done
exit $status
