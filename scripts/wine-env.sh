# Sourced by the scripts that run Wine: the project's prefix and settings, and an Xvfb display of
# our own (start_own_display FIRST LAST picks the first free display number in that range).
wine_env_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX="${WINEPREFIX:-$wine_env_root/build/wineprefix}"
export WINEARCH=win32
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

own_xvfb_pid=""
start_own_display() {
  local n
  for n in $(seq "$1" "$2"); do
    [ -e /tmp/.X$n-lock ] && continue
    Xvfb :$n -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    own_xvfb_pid=$!
    for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.1; done
    if kill -0 "$own_xvfb_pid" 2>/dev/null; then export DISPLAY=:$n; return 0; fi
    own_xvfb_pid=""
  done
  return 1
}
stop_own_display() { [ -n "$own_xvfb_pid" ] && kill "$own_xvfb_pid" 2>/dev/null; own_xvfb_pid=""; }
