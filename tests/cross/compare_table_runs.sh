#!/usr/bin/env bash
# mirtal-table built for another processor (cross-built, run under qemu-user)
# against the reference build on whole runs: table and chart points, byte for
# byte, and the same exit status. The reference is the x86-64 build, which
# computes with the x87 unit; other processors but 32-bit x86 compute with the
# software extended type.
#
#   tests/cross/compare_table_runs.sh <reference mirtal-table> <arch> <arch's mirtal-table>
#
# <arch> is a Debian architecture (arm64, armel, armhf, i386, mips64el,
# ppc64el, s390x), or amd64 for a build that runs here as it is.
set -uo pipefail
reference="$1"
arch="$2"
binary="$3"
case "$arch" in
  amd64) emulator=() ;;
  arm64) emulator=(qemu-aarch64 -L /usr/aarch64-linux-gnu) ;;
  armel) emulator=(qemu-arm -L /usr/arm-linux-gnueabi) ;;
  armhf) emulator=(qemu-arm -L /usr/arm-linux-gnueabihf) ;;
  i386) emulator=(qemu-i386 -L /usr/i686-linux-gnu) ;;
  mips64el) emulator=(qemu-mips64el -L /usr/mips64el-linux-gnuabi64) ;;
  ppc64el) emulator=(qemu-ppc64le -L /usr/powerpc64le-linux-gnu) ;;
  s390x) emulator=(qemu-s390x -L /usr/s390x-linux-gnu) ;;
  *) echo "unknown architecture: $arch" >&2; exit 2 ;;
esac
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

long="--sum 1E300 --years 2147481636 --rate 1 --inflation 2"
runs=(
  ""                                                                            # the window's defaults
  "--points"
  "$long --rows 0:1204500"                                                      # the longest changing run, to settled
  "$long --points"
  "--sum 1E4000 --years 1000 --rate 99 --inflation 0 --inflation-off"           # overflows the extended range
  "--sum 1E300 --years 1000 --rate 13 --inflation 8"                            # a sum beyond the largest double
  "--sum 1E300 --years 1000 --rate 13 --inflation 8 --points"
  "--sum 10000000000000000000000000000000000000000E-24 --years 30 --rate 5 --inflation 2"  # 10^16, through 10^24 exactly
  "--sum 10000 --years 100000 --rate 1 --inflation 50"                          # shrinks through denormals
  "--sum 10000 --years 100000 --rate 1 --inflation 50 --points"
  "--sum -7,5 --years 30000 --rate 0,125 --inflation 3 --decimal-separator ,"   # a negative shrinking sum, comma
  "--sum 0,01 --years 5000 --rate 0,5 --inflation-off --decimal-separator ,"    # halves of cents growing slowly
)

failures=0
for run in "${runs[@]}"; do
  # shellcheck disable=SC2086
  "$reference" $run >"$work/reference.out" 2>"$work/reference.err"
  reference_status=$?
  # shellcheck disable=SC2086
  "${emulator[@]}" "$binary" $run >"$work/$arch.out" 2>"$work/$arch.err"
  status=$?
  lines=$(wc -l <"$work/reference.out")
  if [ "$reference_status" -eq "$status" ] && cmp -s "$work/reference.out" "$work/$arch.out" &&
    cmp -s "$work/reference.err" "$work/$arch.err"; then
    echo "same on $arch: mirtal-table ${run:-(defaults)} ($lines lines, exit $status)"
  else
    echo "DIFFERENT on $arch: mirtal-table ${run:-(defaults)} (exit $reference_status on the reference, $status on $arch)"
    cmp "$work/reference.out" "$work/$arch.out" | head -n 3
    failures=$((failures + 1))
  fi
done
exit $((failures > 0))
