#!/usr/bin/env bash
# The first command as a fresh machine runs it: scripts/run-example.sh with
# stand-ins for the package tools (dpkg finds nothing installed; apt-get
# and sudo chatter on stdout, as the real ones do) and for cmake (which
# chatters too; its build yields the korvel program under test). `run-example.sh examples/queens6.txt > out.txt` must leave
# exactly korvel's report in out.txt, on a fresh tree and on a built one;
# the chatter must reach stderr.
#   first_command_check.sh SOURCE_DIR KORVEL
set -u
source=$1 korvel=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }

# A tree of its own, so that the stand-in build touches no real build/.
mkdir -p "$work/tree/examples" "$work/bin"
cp -r "$source/scripts" "$work/tree/"
cp "$source/examples/queens6.txt" "$work/tree/examples/"

cat >"$work/bin/dpkg" <<'FAKE'
#!/bin/sh
[ -n "${FAKE_ALL_INSTALLED:-}" ]
FAKE
cat >"$work/bin/apt-get" <<'FAKE'
#!/bin/sh
echo "apt-get chatter: Reading package lists... Done"
echo "apt-get chatter on stderr" >&2
FAKE
# Not root, so the script calls sudo.
cat >"$work/bin/id" <<'FAKE'
#!/bin/sh
echo 1000
FAKE
cat >"$work/bin/sudo" <<'FAKE'
#!/bin/sh
echo "sudo chatter: lecture"
exec "$@"
FAKE
cat >"$work/bin/cmake" <<'FAKE'
#!/bin/sh
echo "$1" >>"$FAKE_CMAKE_LOG"
echo "cmake chatter: $*"
case $1 in
  -S) build=$4; mkdir -p "$build" && : >"$build/CMakeCache.txt" ;;
  --build) mkdir -p "$2/src" && ln -sf "$FAKE_KORVEL" "$2/src/korvel" ;;
esac
FAKE
chmod +x "$work/bin/"*

cd "$work/tree" || exit 2
"$korvel" examples/queens6.txt >"$work/report.txt" || fail "korvel on queens6"
mask() { sed -E 's/^[-+.0-9eE]+( seconds elapsed)/<seconds>\1/' "$1"; }

# Runs the first command; its stdout must be korvel's report alone.
first_command() {
  : >"$work/cmake.log"
  PATH="$work/bin:$PATH" FAKE_KORVEL="$korvel" FAKE_CMAKE_LOG="$work/cmake.log" \
    bash scripts/run-example.sh examples/queens6.txt >"$work/out.txt" 2>"$work/err.txt" ||
    fail "$1: run-example.sh failed: $(cat "$work/err.txt")"
  if ! cmp -s <(mask "$work/report.txt") <(mask "$work/out.txt"); then
    fail "$1: out.txt is not korvel's report alone:"
    diff <(mask "$work/report.txt") <(mask "$work/out.txt") | head -n 20
  fi
}

first_command "a fresh machine"
[ "$(echo $(cat "$work/cmake.log"))" = "-S --build" ] || fail "a fresh machine: cmake ran $(cat "$work/cmake.log")"
for chatter in "apt-get chatter: Reading" "apt-get chatter on stderr" "sudo chatter" "cmake chatter: --build"; do
  grep -q "^$chatter" "$work/err.txt" || fail "a fresh machine: '$chatter' did not reach stderr"
done
FAKE_ALL_INSTALLED=1 first_command "a built tree"
[ "$(echo $(cat "$work/cmake.log"))" = "--build" ] || fail "a built tree: cmake ran $(cat "$work/cmake.log")"

[ $failed = 0 ] && echo "the first command's stdout is korvel's report alone"
exit $failed
