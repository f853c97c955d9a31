#!/usr/bin/env bash
# The main job: set-up, the cross build (build/mingw), then the plug-in inside the stand-in host
# under Wine (prefix build/wineprefix), printing every call that crossed between them, in order.
# Arguments go to the host program, e.g. --seconds 60 --service http://127.0.0.1:8080
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
ZEDEVEZE_SKIP_SETUP=1 bash scripts/build.sh mingw
export WINEPREFIX="$root/build/wineprefix"
exec bash scripts/wine-run.sh build/mingw/bin/standin-host.exe "$@"
