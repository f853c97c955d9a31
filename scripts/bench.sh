#!/usr/bin/env bash
# Benchmark of the spot refresh pipeline against a plain memchr line split of the same page
# (generated pages of 50 and 1,000 spots). Set-up first, then the Release build in build/bench.
# Five repetitions by default, the ratios taken from their medians (a busy machine is noisy);
# arguments given are passed on after these and win.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
ZEDEVEZE_SKIP_SETUP=1 bash scripts/build.sh bench
bin=$(find build/bench -type f -name spot_refresh_bench -perm -u+x | head -1)
"$bin" --benchmark_min_time=0.5 --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
