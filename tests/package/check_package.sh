#!/usr/bin/env bash
# Checks that the package is reproducible (check_reproducible.sh: built again
# from its source package in a second folder, the same bytes); then checks the
# upload (the .changes beside it: source, binary packages and .buildinfo) with
# lintian (nothing to say, even pedantic), installs it as a user would (apt-get install
# ./mirtal_….deb), checks what it installed: both
# programs hardened as a distribution builds them (hardening-check),
# mirtal-table on the PATH, the menu entry, the icon, the metadata, and the
# window opened from the entry's Exec line in Xvfb; runs debian/tests with
# autopkgtest; then
# purges the package and what it pulled in, and checks that nothing of it is
# left. All but the first check need root (CI runs as root); otherwise it says
# so and skips them.
# Usage: check_package.sh path/to/mirtal_<version>_<arch>.deb
set -euo pipefail
deb="$(realpath "$1")"
id=io.github.mirtal.Mirtal

"$(dirname "$0")/check_reproducible.sh" "$deb"

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIPPED: the package test installs a package and needs root (CI runs it as root)."
  exit 0
fi
if dpkg-query -W -f='${Status}' mirtal 2>/dev/null | grep -q installed; then
  echo "SKIPPED: a mirtal package is installed already; the package test leaves it alone."
  exit 0
fi

work="$(mktemp -d)"
app=""
xvfb=""
installed=0
purge() {
  # The package, and whatever its installation brought in that was not there before.
  local pulled_in
  pulled_in="$(comm -13 "$work/before" <(installed_packages) | grep -vx mirtal || true)"
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq mirtal $pulled_in >/dev/null
  installed=0
}
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  [ "$installed" -eq 1 ] && purge
  rm -rf "$work"
}
trap cleanup EXIT
installed_packages() { dpkg-query -W -f='${db:Status-Status} ${Package}\n' | awk '$1 == "installed" { print $2 }' | sort; }

# shellcheck source=../support/check.sh
source "$(dirname "$0")/../support/check.sh"

echo "== lintian, $(lintian --version)"
# Every tag fails, the informational and pedantic ones too, but one: the
# package follows the policy of the newest release it is built on (Debian 13's
# 4.7.2), which Debian 12's lintian knows only as newer than its own.
lintian --display-info --pedantic --tag-display-limit 0 --suppress-tags newer-standards-version \
  "${deb%.deb}.changes" 2>/dev/null >"$work/lintian" || true
cat "$work/lintian"
check "lintian has nothing to say" "" "$(grep -E '^[EWIP]: ' "$work/lintian" || true)"

echo "== installing $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB)"
echo "Depends: $(dpkg-deb --field "$deb" Depends)"
installed_packages >"$work/before"
installed=1
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" >/dev/null
echo "pulled in besides mirtal: $(comm -13 "$work/before" <(installed_packages) | grep -vx mirtal | tr '\n' ' ')"
echo "installed size: $(dpkg-query -W -f='${Installed-Size}' mirtal) KiB"
dpkg -L mirtal >"$work/files"

echo "== mirtal-table on the PATH"
check "mirtal-table is found on the PATH" /usr/bin/mirtal-table "$(command -v mirtal-table)"
check "its version" "mirtal-table $(dpkg-query -W -f='${Version}' mirtal)" "$(mirtal-table --version)"
# Known answer: 10000 at 13 % less 8 % inflation is 10500 after a year.
check "its first rows" "$(printf 'Год\tСумма\n2011\t10000,00\n2012\t10500,00')" \
  "$(mirtal-table --rows 0:2 --decimal-separator ,)"
check "its manual page" /usr/share/man/man1/mirtal-table.1.gz "$(grep -x /usr/share/man/man1/mirtal-table.1.gz "$work/files")"
check "no library is missing" "" "$(ldd /usr/bin/mirtal /usr/bin/mirtal-table | grep 'not found' || true)"

echo "== both programs hardened"
hardening-check /usr/bin/mirtal /usr/bin/mirtal-table | tee "$work/hardening" || true
# Stack clash probes are only made for a frame larger than a page, so none
# found is "unknown". Control-flow protection (x86's IBT and SHSTK) and
# branch protection (AArch64's BTI and PAC, which Debian 13's hardening-check
# looks for on every processor) are marked only when every object linked has
# them: where the C library's start files lack one, as Debian 12's and 13's
# on x86-64 lack both, no program linked here can have it, however it was
# compiled.
exempt='unknown, no -fstack-clash-protection instructions found'
start_files="$(readelf -n "$(gcc -print-file-name=Scrt1.o)")"
if ! grep -q 'x86 feature: IBT, SHSTK' <<<"$start_files"; then
  exempt+='|Control flow integrity: no, not found'
fi
if ! grep -q 'AArch64 feature: BTI, PAC' <<<"$start_files"; then
  exempt+='|Branch Protection: no, not found'
fi
check "hardening-check finds nothing missing" "" \
  "$(grep -E ': (no|unknown)' "$work/hardening" | grep -Ev "$exempt" || true)"

echo "== the menu entry, its icon and the metadata"
entry=/usr/share/applications/$id.desktop
check "the menu entry is valid" "" "$(desktop-file-validate "$entry" 2>&1)"
check "the metadata is valid" 0 "$(appstreamcli validate --no-net /usr/share/metainfo/$id.metainfo.xml >/dev/null 2>&1; echo $?)"
for icon in scalable/apps/$id.svg 16x16/apps/$id.png 256x256/apps/$id.png; do
  check "the icon $icon" yes "$([ -s "/usr/share/icons/hicolor/$icon" ] && echo yes || echo no)"
done

echo "== the window, started from the entry's Exec line in Xvfb"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
mkdir -m 700 "$work/runtime"
exec_line="$(sed -n 's/^Exec=//p' "$entry" | head -n1 | sed 's/ *%[fFuUik]//g')"
(
  cd /
  # shellcheck disable=SC2086
  DISPLAY=":$(cat "$work/display")" LC_ALL=ru_RU.UTF-8 QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=disabled: \
    XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY='' PATH=/usr/bin:/bin exec $exec_line
) &
app=$!
export DISPLAY=":$(cat "$work/display")"
window="$(timeout 120 xdotool search --sync --onlyvisible --name '^Сумма для Банка$' | head -n1 || true)"
check "the window opens" yes "$([ -n "$window" ] && echo yes || echo no)"
if [ -n "$window" ]; then
  # No window manager runs in Xvfb, so the window stands where the program put
  # it, from before it is mapped.
  check "the window's place and size" "192,107 608x453" \
    "$(xdotool getwindowgeometry --shell "$window" | awk -F= '{ v[$1] = $2 } END { print v["X"] "," v["Y"] " " v["WIDTH"] "x" v["HEIGHT"] }')"
  xdotool mousemove --window "$window" 565 432 click 1  # «Выход»
fi
status=0
timeout 120 tail --pid="$app" -f /dev/null || status=124
[ "$status" -eq 0 ] && { wait "$app" || status=$?; }
app=""
check "«Выход» ends the program with status 0" 0 "$status"

echo "== debian/tests, as autopkgtest runs them on the installed package"
# "null": on this machine, as it stands; the purge below removes what it brings in.
status=0
autopkgtest "$deb" "${deb%_*.deb}.dsc" -- null >"$work/autopkgtest" 2>&1 || status=$?
sed -n '/@@@@ summary/,$p' "$work/autopkgtest" | grep -E ' (PASS|FAIL|SKIP)' || tail -n 20 "$work/autopkgtest"
check "autopkgtest passes every test" 0 "$status"

echo "== purging the package"
purge
check "the package is gone" "" "$(dpkg-query -W -f='${db:Status-Status}' mirtal 2>/dev/null | grep -v not-installed || true)"
check "the packages are as before" "" "$(diff "$work/before" <(installed_packages) || true)"
left=""
while read -r path; do
  [ -d "$path" ] || [ ! -e "$path" ] || left+="$path "
done <"$work/files"
check "none of its files is left" "" "$left"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
