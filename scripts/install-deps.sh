#!/usr/bin/env bash
# Installs the Debian packages that korvel needs, and says so in one line.
#   scripts/install-deps.sh           what the build, the tests and the tools need
#   scripts/install-deps.sh --build   only what building the programs needs
# The tests add GoogleTest; picosat and berkeley-abc cross-check korvel's
# answers; clang and its runtime build the fuzzers; valgrind and time run
# the memory and benchmark checks; dpkg-dev makes the Debian package
# (dpkg-shlibdeps), groff and man check the manual pages.
# Skips apt entirely when everything is already there.
# Everything it and apt print goes to stderr: scripts/run-example.sh leaves
# stdout to korvel's report alone.
set -euo pipefail
exec >&2

build_packages=(
  build-essential cmake
  libbdd-dev libboost-dev libboost-program-options-dev
  libcadical-dev
)
test_packages=(
  libgtest-dev
  python3
  time valgrind
  clang libclang-rt-dev
  picosat
  dpkg-dev groff-base man-db
  berkeley-abc
)

case ${1:-} in
  --build) packages=("${build_packages[@]}") ;;
  '') packages=("${build_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: scripts/install-deps.sh [--build]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "==> installing ${#missing[@]} packages: ${missing[*]}" >&2
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update
"${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
