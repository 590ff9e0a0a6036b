#!/bin/sh
# Fails when a source file includes a header of a layer above its own.
# From the bottom: platform; ui, printer and explain (side by side);
# commands; settings and fonts; state; app. Checks the tree at $1 (default: this one).
cd "${1:-$(dirname "$0")/..}" || exit 2
allowed() {
    case $1 in
        platform) echo "platform" ;;
        ui) echo "platform ui" ;;
        printer) echo "platform printer" ;;
        explain) echo "platform explain" ;;
        commands) echo "platform ui printer explain commands" ;;
        settings | fonts) echo "platform ui printer explain commands settings fonts" ;;
        state) echo "platform ui printer explain commands settings fonts state" ;;
        app) echo "platform ui printer explain commands settings fonts state app" ;;
    esac
}
status=0
for layer in platform ui printer explain commands settings fonts state app; do
    ok=$(allowed $layer)
    for file in $layer/*.cpp $layer/*.h; do
        [ -f "$file" ] || continue
        # "layer/x.h", <layer/x.h> and "../layer/x.h" alike; system headers
        # in <> are left alone.
        for target in $(sed -n -e 's|^[[:space:]]*#[[:space:]]*include[[:space:]]*"\(\.\.*/\)*\([a-z_]*\)/.*|\2|p' \
                               -e 's,^[[:space:]]*#[[:space:]]*include[[:space:]]*<\(\.\.*/\)*\(platform\|ui\|printer\|commands\|settings\|fonts\|state\|app\|tests\)/.*,\2,p' "$file"); do
            case " $ok " in
                *" $target "*) ;;
                *) echo "$file includes $target/: $layer may not depend on $target"; status=1 ;;
            esac
        done
    done
done
# settings and fonts may use each other, but not both ways.
includes() {
    grep -Eq "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<](\.+/)*$2/" $1/*.cpp $1/*.h 2>/dev/null
}
if includes settings fonts && includes fonts settings; then
    echo "settings/ and fonts/ include each other"
    status=1
fi
exit $status
