#!/usr/bin/env bash
# The optimised suite, then the Debian package built from the same tree,
# checked and installed (tests/package/check_package.sh), on the release this
# machine runs. scripts/test runs it here and in a root of the other release.
# The package's own run of the suite is left out (nocheck): it is the suite
# just passed, on the same sources.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/build default
ctest --preset default -j "$(nproc)"
deb="$(DEB_BUILD_OPTIONS="nocheck ${DEB_BUILD_OPTIONS:-}" DEB_BUILD_PROFILES=nocheck scripts/package | tail -n1)"
tests/package/check_package.sh "$deb"
