#!/usr/bin/env bash
# Set-up and build: the Windows plug-in with its host stand-ins and tests (build/mingw) and the
# portable core with sanitizers (build/native). Usage: scripts/build.sh [mingw|native|fuzz|bench]...
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
[ "${ZEDEVEZE_SKIP_SETUP:-}" = 1 ] || bash scripts/setup.sh
jobs=$(nproc)
targets=("$@"); [ ${#targets[@]} -gt 0 ] || targets=(mingw native)
for t in "${targets[@]}"; do
  case $t in
    mingw)  cmake -S . -B build/mingw -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null ;;
    native) cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null ;;
    fuzz)   cmake -S . -B build/fuzz -G Ninja -DZEDEVEZE_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null ;;
    bench)  cmake -S . -B build/bench -G Ninja -DZEDEVEZE_BENCH=ON -DZEDEVEZE_SANITIZE=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null ;;
    *) echo "unknown build: $t" >&2; exit 2 ;;
  esac
  cmake --build build/$t -j "$jobs"
done
