#!/usr/bin/env bash
# The operator's package: a Release cross build (build/release), then
# build/release/zedeveze-<version>-win32.zip through CPack. Time stamps in the archive come from
# the commit (SOURCE_DATE_EPOCH), so two builds of one commit give the same bytes.
#   scripts/package.sh            make the package
#   scripts/package.sh --twice    make it twice from scratch and compare the DLL and the zip
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 1)}

make_package() {  # build dir
  cmake -S . -B "$1" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$1" -j "$(nproc)" --target zedeveze_package_files >&2
  (cd "$1" && cpack -G ZIP -B "$root/$1" >/dev/null)
  ls "$1"/zedeveze-*-win32.zip
}

zip=$(make_package build/release)
echo "package: $zip"
unzip -lv "$zip" | sed -n '4,$p' | awk 'NF >= 8 && $8 != "" {print "  " $1 " bytes  " $8}'
if [ "${1:-}" = --twice ]; then
  rm -rf build/release-again
  again=$(make_package build/release-again)
  if cmp build/release/package/zedeveze.dll build/release-again/package/zedeveze.dll && cmp "$zip" "$again"; then
    echo "two builds: zedeveze.dll and the zip are identical"
  else
    echo "two builds differ"; exit 1
  fi
fi
