#!/usr/bin/env bash
# wine-run-dpi.sh DPI PROGRAM [ARGS]: runs a Windows program like wine-run.sh, but in the
# companion of the current Wine prefix whose screen reports DPI dots per inch (made once by
# wine-prefix-dpi.sh), on the display already set (else one of its own).
set -u
here=$(cd "$(dirname "$0")" && pwd)
dpi=${1:?usage: wine-run-dpi.sh DPI PROGRAM [ARGS]}
shift
prefix=$("$here/wine-prefix-dpi.sh" "$dpi") || { echo "the $dpi-DPI Wine prefix could not be made" >&2; exit 1; }
export WINEPREFIX="$prefix"
exec "$here/wine-run.sh" "$@"
