#!/usr/bin/env bash
# Bounded fuzz run of the page-to-rows path: the target built by `scripts/build.sh fuzz`, about a
# minute, starting from a copy of the seed corpus. Fails only when the target finds a crash.
# ZEDEVEZE_FUZZ_BUILD (build directory, default build/fuzz) and ZEDEVEZE_FUZZ_SECONDS (default 60)
# may override.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=${ZEDEVEZE_FUZZ_BUILD:-build/fuzz}
seconds=${ZEDEVEZE_FUZZ_SECONDS:-60}
bin=$(find "$build" -type f -name spot_page_fuzz -perm -u+x 2>/dev/null | head -1)
if [ -z "$bin" ]; then
  echo "fuzz: no spot_page_fuzz under $build (run: bash scripts/build.sh fuzz)" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$build/fuzz-artifacts"
cp fuzz/corpus/* "$work/corpus/"
"$bin" "$work/corpus" -max_total_time="$seconds" -max_len=65536 -timeout=20 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/" >"$work/log" 2>&1
rc=$?
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -1)
if [ "$rc" != 0 ]; then
  tail -40 "$work/log"
  echo "fuzz: CRASH after ${runs:-?} runs (exit $rc); input saved under $build/fuzz-artifacts/"
  exit 1
fi
echo "fuzz: ${runs:-?} runs in ${seconds} s, no crash"
