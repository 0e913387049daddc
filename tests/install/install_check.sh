#!/usr/bin/env bash
# cmake --install into a temporary prefix: the programs in bin, every manual
# page of man/ in share/man/man1 with a program of its name, the examples in
# share/doc/korvel/examples. Each page renders without a warning, from the
# source with groff and as installed with man; the installed programs run
# the README's tour.
#   install_check.sh SOURCE_DIR BUILD_DIR
set -u
source=$1 build=$2
for tool in groff man; do
  command -v $tool >/dev/null || { echo "$tool is needed (scripts/install-deps.sh installs it)"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
failed=0
fail() { echo "FAILED: $*"; failed=1; }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; exit 1; }

for program in korvel korvel-cnf korvel-aig; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is not installed"
done
pages=0
for page in "$source"/man/*.1; do
  name=$(basename "$page")
  pages=$((pages + 1))
  installed=$(ls "$prefix/share/man/man1/$name" "$prefix/share/man/man1/$name.gz" 2>/dev/null | head -n 1)
  [ -n "$installed" ] || { fail "share/man/man1/$name is not installed"; continue; }
  [ -x "$prefix/bin/${name%.1}" ] || fail "$name documents no installed program"
  warnings=$(groff -ww -man -z "$page" 2>&1)
  [ -z "$warnings" ] || fail "groff warns about $name: $warnings"
  MANWIDTH=80 man --warnings -l "$installed" >"$work/page.txt" 2>"$work/page.err" || fail "man -l $name"
  [ -s "$work/page.err" ] && fail "man warns about $name: $(cat "$work/page.err")"
  grep -q '^NAME' "$work/page.txt" || fail "man -l $name renders no NAME section"
done
[ "$pages" -ge 2 ] || fail "only $pages manual pages in man/"
for example in "$source"/examples/*.txt; do
  [ -f "$prefix/share/doc/korvel/examples/$(basename "$example")" ] || fail "example $(basename "$example") is not installed"
done

. "$(dirname "$0")/tour.sh"
tour "$prefix/bin" "$source" "$work"

[ $failed = 0 ] && echo "installed and documented: $(cd "$prefix" && find . -type f | wc -l) files"
exit $failed
