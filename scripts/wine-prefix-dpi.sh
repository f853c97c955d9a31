#!/usr/bin/env bash
# wine-prefix-dpi.sh DPI: makes once the companion of the current Wine prefix whose screen reports
# DPI dots per inch ("${WINEPREFIX}-dpi144" for 144, i.e. 150 %), a prefix of its own made like the
# first; later calls return at once. Safe under parallel runs. Prints the companion's path.
set -u
here=$(cd "$(dirname "$0")" && pwd)
dpi=${1:?usage: wine-prefix-dpi.sh DPI}
case "$dpi" in *[!0-9]*|'') echo "wine-prefix-dpi.sh: not a DPI: $dpi" >&2; exit 2 ;; esac
. "$here/wine-env.sh"
export WINEPREFIX="${WINEPREFIX%-dpi[0-9]*}-dpi$dpi"
ready="$WINEPREFIX/.zedeveze-dpi-$dpi"
if [ ! -f "$ready" ]; then
  "$here/wine-prefix.sh" || exit 1
  exec 9>"$WINEPREFIX.lock"
  flock 9
  if [ ! -f "$ready" ]; then
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 || exit 1
    wineserver -w && touch "$ready" || exit 1
  fi
fi
echo "$WINEPREFIX"
