#!/usr/bin/env bash
# Installs the Debian packages that korvel's build, tests and tools need:
# picosat cross-checks korvel's verdicts on CNFs, dpkg-dev makes the Debian
# package (dpkg-shlibdeps), groff and man check the manual pages.
# Skips apt entirely when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake
  libbdd-dev libboost-dev libboost-program-options-dev
  libgtest-dev
  python3
  time valgrind
  clang libclang-rt-dev
  picosat
  dpkg-dev groff-base man-db
  berkeley-abc
)

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update
"${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
