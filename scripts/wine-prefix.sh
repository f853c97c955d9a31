#!/usr/bin/env bash
# Makes the Wine prefix once (about 15 s); later calls return at once. Safe under parallel runs.
set -u
here=$(cd "$(dirname "$0")" && pwd)
export WINEPREFIX="${WINEPREFIX:-$here/../build/wineprefix}"
export WINEARCH=win32
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
[ -f "$WINEPREFIX/.zedeveze-ready" ] && exit 0
mkdir -p "$(dirname "$WINEPREFIX")"
exec 9>"$WINEPREFIX.lock"
flock 9
[ -f "$WINEPREFIX/.zedeveze-ready" ] && exit 0
wineboot -i >/dev/null 2>&1 && wineserver -w && touch "$WINEPREFIX/.zedeveze-ready"
