#!/usr/bin/env bash
# Every test: set-up, both builds, the native sanitizer tests, the Windows tests under Wine in an
# English and a Russian locale, and a bounded fuzz run. Prints one closing summary line.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh || exit 1
ZEDEVEZE_SKIP_SETUP=1 bash scripts/build.sh native mingw fuzz || exit 1

# One display and one Wine prefix for the whole run, both ours to end.
export WINEPREFIX="$root/build/wineprefix" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
xvfb_pid=""
for n in $(seq 120 139); do
  [ -e /tmp/.X$n-lock ] && continue
  Xvfb :$n -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.1; done
  if kill -0 "$xvfb_pid" 2>/dev/null; then export DISPLAY=:$n; break; fi
  xvfb_pid=""
done
cleanup() { wineserver -k 2>/dev/null; [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; }
trap cleanup EXIT
bash scripts/wine-prefix.sh || { echo "Wine prefix could not be made"; exit 1; }

passed=0; failed=0; log=$(mktemp)
count() {  # adds up a ctest summary line
  grep -q 'No tests were found' "$log" && return
  local line; line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1)
  if [ -z "$line" ]; then failed=$((failed + 1)); return; fi
  local f t; f=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
  t=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
  passed=$((passed + t - f)); failed=$((failed + f))
}
echo "== native core tests (AddressSanitizer, UndefinedBehaviorSanitizer)"
ctest --test-dir build/native --output-on-failure -j "$(nproc)" 2>&1 | tee "$log"; count
echo "== Windows tests under Wine"
ctest --test-dir build/mingw --output-on-failure -j "$(nproc)" 2>&1 | tee "$log"; count
if [ -x scripts/fuzz.sh ]; then
  echo "== bounded fuzz run"
  if bash scripts/fuzz.sh 2>&1 | tee "$log"; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
fi
rm -f "$log"
echo "all: $passed passed, $failed failed"
[ "$failed" = 0 ]
