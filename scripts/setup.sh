#!/usr/bin/env bash
# Installs everything the build and the tests need on a Debian 12 machine. Safe to run again:
# it only installs what is missing.
set -euo pipefail

need=()
have() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

pkgs=(cmake ninja-build g++ g++-mingw-w64-i686 binutils-mingw-w64-i686 googletest libbenchmark-dev
      clang libclang-rt-14-dev wine wine32:i386 xvfb xauth locales python3 file unzip)
for p in "${pkgs[@]}"; do have "$p" || need+=("$p"); done

SUDO=""; [ "$(id -u)" = 0 ] || SUDO=sudo
if [ ${#need[@]} -gt 0 ]; then
  if ! dpkg --print-foreign-architectures | grep -qx i386; then $SUDO dpkg --add-architecture i386; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

# Test locales: an English and a Russian one (code page 1251 under Wine, ',' decimal separator).
gen=0
for l in en_US.UTF-8 ru_RU.UTF-8 ru_RU.CP1251; do
  n=$(echo "$l" | sed 's/UTF-8/utf8/; s/CP1251/cp1251/')
  locale -a 2>/dev/null | grep -qix "$n" && continue
  grep -q "^$l " /etc/locale.gen 2>/dev/null || echo "$l ${l#*.}" | $SUDO tee -a /etc/locale.gen >/dev/null
  sed -i "s/^# *\($l .*\)/\1/" /etc/locale.gen 2>/dev/null || true
  gen=1
done
[ $gen = 0 ] || $SUDO locale-gen >/dev/null
