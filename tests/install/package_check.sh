#!/usr/bin/env bash
# cpack -G DEB from the build folder: the package holds the three programs,
# their manual pages, the examples, the licence as copyright and the
# changelog under /usr, and names the project as its maintainer; its
# dependencies, found from the shared libraries the programs link, name the
# C library, and BuDDy and Boost program_options where those are shared;
# extracted, its programs run the README's tour.
#   package_check.sh SOURCE_DIR BUILD_DIR
set -u
source=$1 build=$2
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v $tool >/dev/null || { echo "$tool is needed (scripts/install-deps.sh installs it)"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/*.deb)
[ -f "$deb" ] || { echo "no package made"; cat "$work/cpack.log"; exit 1; }

dpkg-deb -c "$deb" | awk '{ print $NF }' >"$work/contents"
for path in ./usr/bin/korvel ./usr/bin/korvel-cnf ./usr/bin/korvel-aig ./usr/share/man/man1/korvel.1.gz \
            ./usr/share/man/man1/korvel-cnf.1.gz ./usr/share/man/man1/korvel-aig.1.gz \
            ./usr/share/doc/korvel/examples/queens6.txt ./usr/share/doc/korvel/copyright \
            ./usr/share/doc/korvel/changelog.gz; do
  grep -qx "$path" "$work/contents" || fail "the package lacks $path"
done
maintainer=$(dpkg-deb -f "$deb" Maintainer)
grep -q '^The korvel developers <[^@ ]*@[^@ ]*\.[a-z]*>$' <<<"$maintainer" || fail "Maintainer: $maintainer"
depends=$(dpkg-deb -f "$deb" Depends)
grep -q libc6 <<<"$depends" || fail "Depends names no libc6: $depends"
# BuDDy and Boost are linked into the programs unless the build was asked
# for shared ones; then the package must depend on them.
needed=$(objdump -p "$build/src/korvel" | awk '$1 == "NEEDED" { print $2 }')
for pair in libbdd.so:libbdd libboost_program_options.so:libboost-program-options; do
  if grep -q "^${pair%%:*}" <<<"$needed"; then
    grep -q "${pair#*:}" <<<"$depends" || fail "Depends names no ${pair#*:}: $depends"
  fi
done

# The package's programs, run from where they were extracted.
extracted=$work/root
dpkg-deb -x "$deb" "$extracted"
# The licence, word for word, in the package's copyright file.
copyright=$extracted/usr/share/doc/korvel/copyright
[[ "$(cat "$copyright" 2>/dev/null)" == *"$(cat "$source/LICENSE")"* ]] || fail "the copyright file lacks LICENSE"
. "$(dirname "$0")/tour.sh"
tour "$extracted/$(dpkg-deb -c "$deb" | awk '$NF ~ /\/bin\/korvel$/ { sub(/^\.\//, "", $NF); sub(/\/korvel$/, "", $NF); print $NF }')" "$source" "$work"

[ $failed = 0 ] && echo "$(basename "$deb"): Depends: $depends"
exit $failed
