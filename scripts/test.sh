#!/usr/bin/env bash
# Every test: set-up, the builds, then three lanes side by side:
#   en    the Windows tests under Wine in the English locale (prefix build/wineprefix)
#   ru    the same tests in the Russian locale (prefix build/wineprefix-ru)
#   core  the native sanitizer tests, then the bounded fuzz run
# Each Wine lane has its own Xvfb display and its own prefix (so its own wineserver and desktop):
# window snapping, the active window and focus are desktop-wide, so two test programs on one
# desktop would steer each other's windows. Prints each lane's log, its elapsed time, the whole
# run's time and one closing summary line.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
run_started=$(date +%s)
bash scripts/setup.sh || exit 1
ZEDEVEZE_SKIP_SETUP=1 bash scripts/build.sh native mingw fuzz || exit 1
built=$(date +%s)

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# wine_lane TAG PREFIX FIRST_DISPLAY LAST_DISPLAY: the Windows tests of one locale (ctest names
# end in .TAG) in a prefix and on a display of their own, both ended by the lane.
wine_lane() {
  local tag=$1
  export WINEPREFIX="$root/$2"
  . scripts/wine-env.sh
  start_own_display "$3" "$4" || { echo "no free X display"; return 1; }
  # The lane's servers: its prefix's and that of its high-DPI twin (tests that run at 144 DPI).
  trap 'for p in "$WINEPREFIX" "$WINEPREFIX-dpi144"; do [ -d "$p" ] && WINEPREFIX=$p wineserver -k 2>/dev/null; done; stop_own_display' EXIT
  bash scripts/wine-prefix.sh || { echo "Wine prefix $WINEPREFIX could not be made"; return 1; }
  # One Wine session for all the lane's tests: the server and the prefix's services start once.
  wineserver -p && wine cmd /c exit >/dev/null 2>&1
  # The tests of the other locale are left out: the lane of each locale runs its own, and those
  # without a locale (run once) go with the English lane.
  if [ "$tag" = en ]; then ctest --test-dir build/mingw -E "\\.ru\$" --output-on-failure
  else ctest --test-dir build/mingw -R "\\.$tag\$" --output-on-failure; fi
}

core_lane() {
  echo "== native core tests (AddressSanitizer, UndefinedBehaviorSanitizer)"
  ctest --test-dir build/native --output-on-failure -j "$(nproc)"
  local rc=$?
  if [ -x scripts/fuzz.sh ]; then
    echo "== bounded fuzz run"
    bash scripts/fuzz.sh
    local frc=$?
    # The fuzz run counts as one test.
    if [ $frc = 0 ]; then echo "fuzz: 1 passed"; else echo "fuzz: 1 failed"; fi
  fi
  return $rc
}

lane() {  # lane NAME COMMAND...: runs in the background, log and times under $logs
  local name=$1; shift
  (
    s=$(date +%s)
    "$@" >"$logs/$name.log" 2>&1
    echo "$? $(( $(date +%s) - s ))" >"$logs/$name.end"
  ) &
}
lane en   wine_lane en build/wineprefix 120 129
lane ru   wine_lane ru build/wineprefix-ru 130 139
lane core core_lane
wait

passed=0; failed=0
count() {  # adds up the ctest summary lines and the fuzz line of a lane's log
  local log=$1 line f t
  while read -r line; do
    f=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
    t=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
    passed=$((passed + t - f)); failed=$((failed + f))
  done < <(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log")
  grep -q '^fuzz: 1 passed' "$log" && passed=$((passed + 1))
  grep -q '^fuzz: 1 failed' "$log" && failed=$((failed + 1))
}
times=""
for name in en ru core; do
  echo "== lane $name"
  cat "$logs/$name.log"
  read -r rc took <"$logs/$name.end" 2>/dev/null || { rc=1; took=?; }
  before=$((passed + failed))
  count "$logs/$name.log"
  # A lane that failed without a summary (no display, no prefix, a crashed ctest) counts as a failure.
  [ "$rc" != 0 ] && [ $((passed + failed)) = "$before" ] && failed=$((failed + 1))
  times="$times $name ${took} s,"
done
echo "time: build and set-up $((built - run_started)) s; lanes:${times%,}; whole run $(( $(date +%s) - run_started )) s"
echo "all: $passed passed, $failed failed"
[ "$failed" = 0 ]
