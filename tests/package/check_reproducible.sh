#!/usr/bin/env bash
# Checks that the package is reproducible: builds it a second time from its
# source package (the .dsc beside it) unpacked in a second folder, at a later
# time, under another umask, time zone and locale, and compares the binary
# packages byte for byte. On a difference, shows which members and which
# files differ. DEB_BUILD_OPTIONS passes through to the second build.
# Usage: check_reproducible.sh path/to/mirtal_<version>_<arch>.deb
set -euo pipefail
deb="$(realpath "$1")"
packages="$(dirname "$deb")"
name="$(basename "$deb" .deb)"
version_arch="${name#mirtal_}"

# shellcheck source=../support/check.sh
source "$(dirname "$0")/../support/check.sh"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
copy="$work/another folder/mirtal"
mkdir -p "$(dirname "$copy")"
dpkg-source --no-check -x "$packages/mirtal_${version_arch%_*}.dsc" "$copy" >/dev/null

echo "== the package again, from $copy"
start=$SECONDS
(cd "$copy" && umask 0002 && TZ=Asia/Vladivostok LC_ALL=C.UTF-8 dpkg-buildpackage -us -uc -b --jobs=auto) \
  >"$work/build.log" 2>&1 || { tail -n 30 "$work/build.log"; exit 1; }
echo "built in $((SECONDS - start)) s"

for first in "$deb" "$packages/mirtal-dbgsym_$version_arch.deb"; do
  second="$work/another folder/$(basename "$first")"
  same=no
  cmp -s "$first" "$second" && same=yes
  check "$(basename "$first") from a second folder is the same, byte for byte" yes "$same"
  if [ "$same" = no ]; then
    for package in "$first" "$second"; do
      echo "$package:"
      ar tv "$package"
    done
    rm -rf "$work/first" "$work/second"
    mkdir "$work/first" "$work/second"
    dpkg-deb --raw-extract "$first" "$work/first"
    dpkg-deb --raw-extract "$second" "$work/second"
    diff -r "$work/first" "$work/second" || true
    diff <(dpkg-deb --contents "$first") <(dpkg-deb --contents "$second") || true
  fi
done
echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
