#!/usr/bin/env bash
# Builds the source package on the other supported Debian release than this
# machine's (Debian 13 on 12, 12 on 13): in a root that mmdebstrap makes from
# Debian's archive, the source package beside the given .dsc is unpacked, what
# its suite and package need is installed, and tests/release/suite_and_package.sh
# runs there: the optimised suite, end-to-end tests included, then the package
# built, linted, installed and purged. mmdebstrap unmounts what it mounted and
# removes the root afterwards, when a step fails too. Needs root (CI runs as
# root); otherwise it says so and skips.
# Usage: check_other_release.sh path/to/mirtal_<version>.dsc
set -euo pipefail
dsc="$(realpath "$1")"

case "$(. /etc/os-release && echo "${VERSION_CODENAME:-}")" in
  bookworm) other=trixie ;;
  trixie) other=bookworm ;;
  *) echo "SKIPPED: this machine runs neither Debian 12 nor 13, so there is no other release to try."; exit 0 ;;
esac
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIPPED: making a root of Debian $other needs root (CI runs it as root)."
  exit 0
fi

version="$(sed -n 's/^Version: //p' "$dsc")"
export MIRTAL_SOURCE="$(dirname "$dsc")/mirtal_$version.tar.xz"
# Inside, a clean environment, as a new machine's root shell has (CI passes
# through), and processes of its own: a screen reader of this machine's is not
# seen there as one already running, and every daemon a step leaves ends with it.
inside='unshare --pid --fork --mount-proc="$1/proc" chroot "$1" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 TERM=dumb CI="${CI:-}"'
echo "== Debian $other, in a root of its own"
start=$SECONDS
mmdebstrap --variant=apt --format=null --include=ca-certificates \
  --customize-hook='mkdir -p "$1/work" && tar -xf "$MIRTAL_SOURCE" -C "$1/work"' \
  --customize-hook="$inside /work/mirtal-$version/scripts/install-dependencies suite" \
  --customize-hook="$inside /work/mirtal-$version/tests/release/suite_and_package.sh" \
  "$other" /dev/null
echo "Debian $other: passed in $((SECONDS - start)) s"
