#!/usr/bin/env bash
# Fuzz runs of the core, with the targets built by `scripts/build.sh fuzz`, each from a copy of its
# seed corpus (fuzz/corpus/<name>):
#   spot_page        any bytes as a spots page through the whole refresh
#   settings_values  settings values and placement rules: text to value to text, read back
#   grid_layout      the grid layout file reader: read, written back, read again
# Usage: scripts/fuzz.sh [SECONDS | --runs N] [TARGET...]
#   SECONDS  how long each target runs (default ZEDEVEZE_FUZZ_SECONDS, else 40)
#   --runs N each target runs N inputs, however long that takes
#   TARGET   spot_page, settings_values, grid_layout (default: all three)
# Prints the inputs each target ran; fails only when a target finds a crash (the input is kept
# under <build>/fuzz-artifacts/). ZEDEVEZE_FUZZ_BUILD names the build directory (build/fuzz);
# ZEDEVEZE_FUZZ_MAX_LEN the longest input in bytes (65536; smaller inputs run many more times).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=${ZEDEVEZE_FUZZ_BUILD:-build/fuzz}
limit=(-max_total_time="${ZEDEVEZE_FUZZ_SECONDS:-40}")
what="${ZEDEVEZE_FUZZ_SECONDS:-40} s"
if [ "${1:-}" = "--runs" ]; then
  limit=(-runs="$2"); what="$2 runs"; shift 2
elif [[ "${1:-}" =~ ^[0-9]+$ ]]; then
  limit=(-max_total_time="$1"); what="$1 s"; shift
fi
targets=("$@"); [ ${#targets[@]} -gt 0 ] || targets=(spot_page settings_values grid_layout)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$build/fuzz-artifacts"
failed=0
for t in "${targets[@]}"; do
  bin=$(find "$build" -type f -name "${t}_fuzz" -perm -u+x 2>/dev/null | head -1)
  if [ -z "$bin" ]; then
    echo "fuzz: no ${t}_fuzz under $build (run: bash scripts/build.sh fuzz)" >&2
    exit 1
  fi
  mkdir -p "$work/$t"
  cp fuzz/corpus/"$t"/* "$work/$t/" 2>/dev/null
  started=$(date +%s)
  "$bin" "$work/$t" "${limit[@]}" -max_len="${ZEDEVEZE_FUZZ_MAX_LEN:-65536}" -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/${t}-" >"$work/$t.log" 2>&1
  rc=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$t.log" | tail -1)
  took=$(( $(date +%s) - started ))
  if [ "$rc" != 0 ]; then
    tail -40 "$work/$t.log"
    echo "fuzz: $t CRASH after ${runs:-?} runs (exit $rc); input saved under $build/fuzz-artifacts/"
    failed=1
  else
    echo "fuzz: $t ${runs:-?} runs in ${took} s ($what), no crash"
  fi
done
exit $failed
