#!/usr/bin/env bash
# Every test: set-up, both builds, the native sanitizer tests, the Windows tests under Wine in an
# English and a Russian locale, and a bounded fuzz run. Prints one closing summary line.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh || exit 1
ZEDEVEZE_SKIP_SETUP=1 bash scripts/build.sh native mingw fuzz || exit 1

# One display and one Wine prefix for the whole run, both ours to end.
export WINEPREFIX="$root/build/wineprefix"
. scripts/wine-env.sh
start_own_display 120 139 || { echo "no free X display"; exit 1; }
cleanup() { wineserver -k 2>/dev/null; stop_own_display; }
trap cleanup EXIT
bash scripts/wine-prefix.sh || { echo "Wine prefix could not be made"; exit 1; }
# One Wine session for all the tests: the server and the prefix's services start once, here.
wineserver -p && wine cmd /c exit >/dev/null 2>&1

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
# One at a time: the programs share one desktop, and window snapping, the active window and
# focus are desktop-wide, so two test programs side by side would steer each other's windows.
ctest --test-dir build/mingw --output-on-failure 2>&1 | tee "$log"; count
if [ -x scripts/fuzz.sh ]; then
  echo "== bounded fuzz run"
  if bash scripts/fuzz.sh 2>&1 | tee "$log"; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
fi
rm -f "$log"
echo "all: $passed passed, $failed failed"
[ "$failed" = 0 ]
