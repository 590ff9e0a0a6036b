#!/bin/sh
# Fails when a source file includes a header of a layer above its own.
# Checks the tree at $1 (default: this one).
cd "${1:-$(dirname "$0")/..}" || exit 2

# Each layer and the layers it may include besides itself, from the bottom.
LAYERS='
platform:
ui: platform
printer: platform
explain: platform
commands: platform ui printer explain
settings: platform ui printer explain commands fonts
fonts: platform ui printer explain commands settings
state: platform ui printer explain commands settings fonts
app: platform ui printer explain commands settings fonts state
'
# Layers that may use each other, but not both ways.
ONE_WAY='settings:fonts'
# Folders of the project that no layer includes.
OTHERS='tests bench fuzz'

names=$(printf '%s\n' "$LAYERS" | sed -n 's/^\([a-z_]*\):.*/\1/p')
folders=$(printf '%s ' $names $OTHERS)
allowed() { printf '%s\n' "$LAYERS" | sed -n "s/^$1:\(.*\)/\1 $1/p"; }

# The folders FILE's includes name: "layer/x.h", <layer/x.h> and
# "../layer/x.h" alike. A name in <> is the project's only when its first
# folder is one of ours, so system headers are left alone.
targets() {
    sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*\(["<]\)\(\.\.*\/\)*\([a-z_]*\)\/.*/\1\3/p' "$1" |
        while IFS= read -r t; do
            name=${t#?}
            case $t in
                \"*) echo "$name" ;;
                *) case " $folders " in *" $name "*) echo "$name" ;; esac ;;
            esac
        done
}

status=0
for layer in $names; do
    ok=$(allowed "$layer")
    for file in "$layer"/*.cpp "$layer"/*.h; do
        [ -f "$file" ] || continue
        for target in $(targets "$file"); do
            case " $ok " in
                *" $target "*) ;;
                *) echo "$file includes $target/: $layer may not depend on $target"; status=1 ;;
            esac
        done
    done
done

# includes A B: a file of A includes a header of B.
includes() {
    for file in "$1"/*.cpp "$1"/*.h; do
        [ -f "$file" ] || continue
        targets "$file" | grep -qx "$2" && return 0
    done
    return 1
}
for pair in $ONE_WAY; do
    a=${pair%%:*} b=${pair#*:}
    if includes "$a" "$b" && includes "$b" "$a"; then
        echo "$a/ and $b/ include each other"
        status=1
    fi
done
exit $status
