#!/usr/bin/env bash
# Checks that the package is reproducible: builds it a second time with
# scripts/package from a second folder (a clone sharing this repository's
# objects, at the same commit, with the working tree's own changes laid over
# it), at a later time, under another umask, time zone and locale, and compares
# the two packages byte for byte. On a difference, shows which members and
# which files differ.
# Usage: check_reproducible.sh path/to/mirtal_<version>_<arch>.deb
set -euo pipefail
deb="$(realpath "$1")"
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"

# shellcheck source=../support/check.sh
source "$(dirname "$0")/../support/check.sh"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
copy="$work/another folder/mirtal"
mkdir -p "$(dirname "$copy")"
git clone --quiet --shared --no-checkout "$source_dir" "$copy"
git -C "$copy" checkout --quiet --detach "$(git -C "$source_dir" rev-parse HEAD)"
# The tracked and new files as they stand here, so that uncommitted work is compared as it is built.
(cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
  tar --null --files-from=- --ignore-failed-read -cf - 2>/dev/null) | tar -xf - -C "$copy"

echo "== the package again, from $copy"
start=$SECONDS
second="$(umask 0002 && TZ=Asia/Vladivostok LC_ALL=C.UTF-8 "$copy/scripts/package" 2>"$work/build.log" | tail -n1)" ||
  { tail -n 30 "$work/build.log"; exit 1; }
echo "built in $((SECONDS - start)) s"

same=no
cmp -s "$deb" "$second" && same=yes
check "the package from a second folder is the same, byte for byte" yes "$same"
if [ "$same" = no ]; then
  for package in "$deb" "$second"; do
    echo "$package:"
    ar tv "$package"
  done
  mkdir "$work/first" "$work/second"
  dpkg-deb --raw-extract "$deb" "$work/first"
  dpkg-deb --raw-extract "$second" "$work/second"
  diff -r "$work/first" "$work/second" || true
  diff <(dpkg-deb --contents "$deb") <(dpkg-deb --contents "$second") || true
fi
echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
