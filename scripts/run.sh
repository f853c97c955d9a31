#!/usr/bin/env bash
# The main job: set-up, the cross build (build/mingw), then the plug-in inside the stand-in host
# under Wine (prefix build/wineprefix). Without arguments: the local spot service runs in the
# host's process, the spot feed runs for 30 seconds with a 5-second refresh interval, and after
# each refresh the spots the host received are printed as a table; the host's window, with the
# docked spot grid, is saved as build/screenshots/main-window.png after the first refresh. Arguments replace these and go
# to the host program, e.g. --serve --seconds 0 (until Ctrl-C), --seconds 60 --proxy HOST:PORT, or
# --serve --seconds 60 --hostile trickle-body (a hostile service, shown by hand).
#
# --dpi N first (e.g. --dpi 144, 150 %): the same at a screen of N dots per inch, in the prefix
# build/wineprefix-dpiN (made once); without further arguments the options dialog is opened and
# confirmed first, and the screenshots are build/screenshots/options-dialog-N.png and
# build/screenshots/main-window-N.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
dpi=""
if [ "${1:-}" = "--dpi" ]; then
  dpi=${2:?--dpi needs a number}
  shift 2
fi
bash scripts/setup.sh
ZEDEVEZE_SKIP_SETUP=1 bash scripts/build.sh mingw
export WINEPREFIX="$root/build/wineprefix"
mkdir -p build/screenshots
if [ -z "$dpi" ]; then
  [ $# -gt 0 ] || set -- --serve --seconds 30 --interval 5000 --screenshot build/screenshots/main-window.png
  exec bash scripts/wine-run.sh build/mingw/bin/standin-host.exe "$@"
fi
[ $# -gt 0 ] || set -- --serve --seconds 30 --interval 5000 --screenshot "build/screenshots/main-window-$dpi.png" \
  --options --answer ok --options-screenshot "build/screenshots/options-dialog-$dpi.png"
exec bash scripts/wine-run-dpi.sh "$dpi" build/mingw/bin/standin-host.exe "$@"
