#!/bin/sh
# Removes exactly the files `make install` listed in its manifest, then the
# program's own data folder when it is left empty. The manifest names the
# files without DESTDIR; give the same DESTDIR as to the install.
manifest="$1"
if [ ! -f "$manifest" ]; then
  echo "nothing to uninstall: $manifest not found (run make install first)"
  exit 1
fi
status=0
while IFS= read -r f || [ -n "$f" ]; do
  [ -n "$f" ] || continue
  f="$DESTDIR$f"
  if [ -e "$f" ] || [ -L "$f" ]; then
    rm -f -- "$f" && echo "removed $f" || status=1
  fi
  case "$f" in
    */share/printwarden/*) rmdir -- "$(dirname -- "$f")" 2>/dev/null ;;
  esac
done < "$manifest"
[ $status = 0 ] && rm -f -- "$manifest"
exit $status
