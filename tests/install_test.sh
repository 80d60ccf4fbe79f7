#!/usr/bin/env bash
# cmake --install --strip puts the three programs into bin/ and their manual
# pages into share/man/man1, stripped; the Debian package from cpack installs
# the same files with dpkg -i and takes every one of them away with dpkg -r.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT

fail() {
  echo "install test: $*" >&2
  exit 1
}

# expect_installed ROOT: the programs and pages below ROOT, the programs
# stripped and working.
expect_installed() {
  local root=$1 program page
  for program in quorl quorlset quorlview; do
    [[ -x $root/bin/$program ]] || fail "$root/bin/$program missing"
    if readelf -S "$root/bin/$program" | grep -q '\.symtab'; then
      fail "$root/bin/$program is not stripped"
    fi
    "$root/bin/$program" --version | grep -q "^$program " || fail "$program --version"
    page=$root/share/man/man1/$program.1.gz
    [[ -f $page ]] || fail "$page missing"
    man -l "$page" 2>/dev/null | grep -q "^NAME" || fail "$page does not render"
  done
}

cmake --install "$build" --prefix "$work/prefix" --strip >/dev/null
expect_installed "$work/prefix"
echo "install test: cmake --install --strip: programs and manual pages in place"

if [[ $(id -u) != 0 ]]; then
  echo "install test: SKIPPED the package part: dpkg -i and dpkg -r need root"
  exit 77
fi

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/package" >/dev/null
debs=("$work"/package/*.deb)
[[ -f ${debs[0]} ]] || fail "cpack made no .deb"
deb=${debs[0]}
dpkg-deb --field "$deb" Package | grep -qx quorl || fail "the package is not named quorl"

# The package goes into a root of its own, with a copy of this machine's
# package list so that its dependencies count as met, and this machine's
# /usr is left alone.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
cp /var/lib/dpkg/status "$root/var/lib/dpkg/status"
touch "$root/var/lib/dpkg/available"
# dpkg warns about every package of the copied list whose files it has no
# list of; its output is shown only when it fails.
dpkg_in_root() {
  dpkg --root="$root" "$@" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg $*"; }
}
dpkg_in_root -i "$deb"
expect_installed "$root/usr"
dpkg_in_root -r quorl
left=$(find "$root" -mindepth 1 -not -path "$root/var" -not -path "$root/var/lib" \
  -not -path "$root/var/lib/dpkg" -not -path "$root/var/lib/dpkg/*")
[[ -z $left ]] || fail "dpkg -r left: $left"
status=$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${db:Status-Status}' quorl 2>/dev/null || true)
[[ $status == not-installed || -z $status ]] || fail "dpkg still lists quorl as $status"
echo "install test: $(basename "$deb"): dpkg -i puts the files in place, dpkg -r leaves nothing"
