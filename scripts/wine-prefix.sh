#!/usr/bin/env bash
# Makes the Wine prefix once (about 15 s); later calls return at once. Safe under parallel runs.
# A program that crashes must end at once instead of waiting in Wine's crash dialog. Windows are
# not handed to a window manager: Xvfb runs none, and for a managed window Wine waits up to 2 s
# at every hide for a window manager's answer that never comes.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh"
ready="$WINEPREFIX/.zedeveze-ready-3"
[ -f "$ready" ] && exit 0
mkdir -p "$(dirname "$WINEPREFIX")"
exec 9>"$WINEPREFIX.lock"
flock 9
[ -f "$ready" ] && exit 0
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i >/dev/null 2>&1 || exit 1
fi
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 || exit 1
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 || exit 1
wineserver -w && touch "$ready"
