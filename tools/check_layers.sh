#!/bin/sh
# Fails when a source file includes a header of a layer above its own.
# From the bottom: platform; ui and printer (side by side); commands;
# settings and fonts; app.
cd "$(dirname "$0")/.." || exit 2
allowed() {
    case $1 in
        platform) echo "platform" ;;
        ui) echo "platform ui" ;;
        printer) echo "platform printer" ;;
        commands) echo "platform ui printer commands" ;;
        settings | fonts) echo "platform ui printer commands settings fonts" ;;
        app) echo "platform ui printer commands settings fonts app" ;;
    esac
}
status=0
for layer in platform ui printer commands settings fonts app; do
    ok=$(allowed $layer)
    for file in $layer/*.cpp $layer/*.h; do
        [ -f "$file" ] || continue
        for target in $(sed -n 's|^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z_]*\)/.*|\1|p' "$file"); do
            case " $ok " in
                *" $target "*) ;;
                *) echo "$file includes $target/: $layer may not depend on $target"; status=1 ;;
            esac
        done
    done
done
# settings and fonts may use each other, but not both ways.
if grep -lq '#include "fonts/' settings/*.cpp settings/*.h 2>/dev/null &&
   grep -lq '#include "settings/' fonts/*.cpp fonts/*.h 2>/dev/null; then
    echo "settings/ and fonts/ include each other"
    status=1
fi
exit $status
