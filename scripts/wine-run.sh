#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's own prefix and, when no display is given,
# on an Xvfb display of its own that ends with the program.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh"
trap stop_own_display EXIT
[ -n "${DISPLAY:-}" ] || start_own_display 140 199
"$here/wine-prefix.sh" || exit 1
wine "$@"
