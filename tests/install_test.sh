#!/usr/bin/env bash
# cmake --install --strip puts the four programs into bin/, their manual
# pages into share/man/man1 and the copyright file and changelog into
# share/doc/quorl, the programs stripped; a tree where only the programs were
# built (as scripts/demo builds them) installs as well. The Debian package
# from cpack passes lintian, and installs the same files with dpkg -i and
# takes every one of them away with dpkg -r. A package for another
# architecture (the ARM builds) is installed the same way; its programs run
# under qemu. Making the package leaves build/install_manifest.txt as the
# last cmake --install wrote it, and removing what it lists uninstalls that
# install whole.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT

fail() {
  echo "install test: $*" >&2
  exit 1
}

# expect_installed ROOT: the programs, pages and documents below ROOT, the
# programs stripped and working.
expect_installed() {
  local root=$1 program page doc=$1/share/doc/quorl version
  for program in quorl quorlset quorlview quorlstat quorldoor; do
    [[ -x $root/bin/$program ]] || fail "$root/bin/$program missing"
    if readelf -S "$root/bin/$program" | grep -q '\.symtab'; then
      fail "$root/bin/$program is not stripped"
    fi
    "$root/bin/$program" --version | grep -q "^$program " || fail "$program --version"
    page=$root/share/man/man1/$program.1.gz
    [[ -f $page ]] || fail "$page missing"
    man -l "$page" 2>/dev/null | grep -q "^NAME" || fail "$page does not render"
  done
  grep -q "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" \
    "$doc/copyright" || fail "$doc/copyright is missing or not machine-readable"
  # The newest changelog entry is the programs' version.
  version=$("$root/bin/quorl" --version | head -n 1 | cut -d ' ' -f 2)
  gzip -dc "$doc/changelog.gz" | head -n 1 | grep -q "^quorl ($version) " ||
    fail "$doc/changelog.gz does not start with version $version"
}

cmake --install "$build" --prefix "$work/prefix" --strip >/dev/null
expect_installed "$work/prefix"
echo "install test: cmake --install --strip: programs, manual pages and documents in place"

# The generated files that the install copies come with the programs: with
# them removed, building the five programs alone makes the tree installable
# again.
find "$build/man" "$build/packaging" -maxdepth 1 -name '*.gz' -delete
cmake --build "$build" --target quorl quorlset quorlview quorlstat quorldoor >"$work/build.log" 2>&1 ||
  { cat "$work/build.log" >&2; fail "building the programs failed"; }
cmake --install "$build" --prefix "$work/programs-only" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "cmake --install after building the programs alone failed"; }
echo "install test: a build of the five programs alone installs"

# Making the package leaves the list of the last cmake --install alone, and
# the README's uninstall (xargs rm from that list) takes that install's
# files away, all of them, and nothing else.
cp "$build/install_manifest.txt" "$work/manifest-before"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/package" >/dev/null
cmp -s "$work/manifest-before" "$build/install_manifest.txt" ||
  fail "cpack changed $build/install_manifest.txt, which the README's uninstall follows"
grep -qv "^$work/programs-only/" "$build/install_manifest.txt" &&
  fail "$build/install_manifest.txt lists files of another install"
xargs rm -f -- <"$build/install_manifest.txt"
left=$(find "$work/programs-only" -type f)
[[ -z $left ]] || fail "the README's uninstall left: $left"
echo "install test: cpack leaves install_manifest.txt as cmake --install wrote it; its uninstall leaves no file"
debs=("$work"/package/*.deb)
[[ -f ${debs[0]} ]] || fail "cpack made no .deb"
deb=${debs[0]}
dpkg-deb --field "$deb" Package | grep -qx quorl || fail "the package is not named quorl"
dpkg-deb --field "$deb" Depends | grep -q "libc6" || fail "the package does not depend on libc6"

if command -v lintian >/dev/null; then
  lintian --allow-root "$deb" >"$work/lintian.log" 2>&1 ||
    { cat "$work/lintian.log" >&2; fail "lintian finds errors in $(basename "$deb")"; }
  echo "install test: lintian finds no error in $(basename "$deb")"
  sed 's/^/  /' "$work/lintian.log"
else
  echo "install test: SKIPPED lintian: it is not installed (Debian: lintian)"
fi

if [[ $(id -u) != 0 ]]; then
  echo "install test: SKIPPED the package part: dpkg -i and dpkg -r need root"
  exit 77
fi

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
# A package for another architecture: the root takes that architecture, and
# the target's C library, which this machine's package list cannot have, is
# the one dependency not checked (the programs run with qemu's copy of it).
architecture=$(dpkg-deb --field "$deb" Architecture)
install_options=()
if [[ $architecture != "$(dpkg --print-architecture)" ]]; then
  dpkg_in_root --add-architecture "$architecture"
  install_options=(--force-depends)
fi
dpkg_in_root "${install_options[@]}" -i "$deb"
expect_installed "$root/usr"
dpkg_in_root -r quorl
left=$(find "$root" -mindepth 1 -not -path "$root/var" -not -path "$root/var/lib" \
  -not -path "$root/var/lib/dpkg" -not -path "$root/var/lib/dpkg/*")
[[ -z $left ]] || fail "dpkg -r left: $left"
status=$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${db:Status-Status}' quorl 2>/dev/null || true)
[[ $status == not-installed || -z $status ]] || fail "dpkg still lists quorl as $status"
echo "install test: $(basename "$deb"): dpkg -i puts the files in place, dpkg -r leaves nothing"
