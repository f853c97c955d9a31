#!/usr/bin/env bash
# The soak run (not part of the tests): the plug-in in the stand-in host against the local spot
# service for 3,600 refreshes back to back (pages of 50 and 1,000 spots, faults mixed in, a spot
# posted every tenth refresh), printing private bytes, handles, threads, live host-string
# blocks, refreshes, overlaps and host calls off the user-interface thread at the start, every
# 600 refreshes and at the end. Arguments go to standin-soak (--refreshes N, --every N).
# Exit code 0 when memory and handles stay flat and the rules hold.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
ZEDEVEZE_SKIP_SETUP=1 bash scripts/build.sh mingw
export WINEPREFIX="$root/build/wineprefix"
exec bash scripts/wine-run.sh build/mingw/bin/standin-soak.exe "$@"
