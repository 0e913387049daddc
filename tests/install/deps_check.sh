#!/usr/bin/env bash
# scripts/install-deps.sh against a stand-in dpkg and apt-get: on a machine
# with nothing installed, --build asks apt for exactly the build packages the
# README lists and announces how many; the full set asks for those and the
# rest; with everything installed apt is not called at all. What apt prints
# goes to stderr, never to stdout.
#   deps_check.sh SOURCE_DIR
set -u
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }

mkdir "$work/bin"
cat >"$work/bin/dpkg" <<'FAKE'
#!/bin/sh
[ -n "${FAKE_ALL_INSTALLED:-}" ]
FAKE
cat >"$work/bin/apt-get" <<'FAKE'
#!/bin/sh
echo "$*" >>"$FAKE_APT_LOG"
echo "Reading package lists... Done"
FAKE
# Not root: the script would call sudo, which passes the call on.
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
chmod +x "$work/bin/"*

# Runs install-deps.sh with ARGS; leaves the packages apt was asked to
# install in $work/asked (one a line, sorted) and its stderr in $work/said.
run() {
  : >"$work/apt.log"
  PATH="$work/bin:$PATH" FAKE_APT_LOG="$work/apt.log" \
    bash "$source/scripts/install-deps.sh" "$@" 2>"$work/said" >"$work/stdout" ||
    fail "install-deps.sh $* failed: $(cat "$work/said")"
  [ -s "$work/stdout" ] && fail "install-deps.sh $* wrote to stdout: $(cat "$work/stdout")"
  grep '^install ' "$work/apt.log" | tr ' ' '\n' | grep -v -e '^install$' -e '^-' | sort >"$work/asked"
}

# The README's list of build packages: the backquoted names of the bullets
# after "installs only the build packages", outside the remarks in
# parentheses (which may name programs, and run over line ends).
sed -n '/installs only the build packages/,/^The test command adds/p' "$source/README.md" |
  grep '^- \|^  ' | tr '\n' ' ' | sed 's/([^)]*)//g' | grep -o '`[a-z0-9.+-]*`' | tr -d '`' |
  sort -u >"$work/readme"
[ -s "$work/readme" ] || fail "the README lists no build packages"

run --build
cmp -s "$work/asked" "$work/readme" ||
  fail "--build installs $(echo $(cat "$work/asked")), the README lists $(echo $(cat "$work/readme"))"
grep -qx "==> installing $(wc -l <"$work/asked") packages: .*" "$work/said" ||
  fail "--build does not announce its packages: $(cat "$work/said")"

run
[ -z "$(comm -23 "$work/readme" "$work/asked")" ] || fail "the full set lacks build packages"
grep -qx libgtest-dev "$work/asked" || fail "the full set lacks GoogleTest"

FAKE_ALL_INSTALLED=1 run --build
[ -s "$work/apt.log" ] && fail "apt was called with everything installed: $(cat "$work/apt.log")"
[ -s "$work/said" ] && fail "it said something with nothing to do: $(cat "$work/said")"

exit $failed
