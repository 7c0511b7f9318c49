#!/usr/bin/env bash
# mirtal-table cross-built for arm64 (run under qemu-user) against the x86
# build on whole runs: table and chart points, byte for byte, and the same exit
# status. The arm64 build computes with the software extended type, the x86
# one with the x87 unit.
#
#   tests/arm64/compare_table_runs.sh <x86 mirtal-table> <arm64 mirtal-table>
set -uo pipefail
x86="$1"
arm64="$2"
emulator=(qemu-aarch64 -L /usr/aarch64-linux-gnu)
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
  "--sum 10000 --years 100000 --rate 1 --inflation 50"                          # shrinks through denormals
  "--sum 10000 --years 100000 --rate 1 --inflation 50 --points"
  "--sum -7,5 --years 30000 --rate 0,125 --inflation 3 --decimal-separator ,"   # a negative shrinking sum, comma
  "--sum 0,01 --years 5000 --rate 0,5 --inflation-off --decimal-separator ,"    # halves of cents growing slowly
)

failures=0
for run in "${runs[@]}"; do
  # shellcheck disable=SC2086
  "$x86" $run >"$work/x86.out" 2>"$work/x86.err"
  x86_status=$?
  # shellcheck disable=SC2086
  "${emulator[@]}" "$arm64" $run >"$work/arm64.out" 2>"$work/arm64.err"
  arm64_status=$?
  lines=$(wc -l <"$work/x86.out")
  if [ "$x86_status" -eq "$arm64_status" ] && cmp -s "$work/x86.out" "$work/arm64.out" &&
    cmp -s "$work/x86.err" "$work/arm64.err"; then
    echo "same: mirtal-table ${run:-(defaults)} ($lines lines, exit $x86_status)"
  else
    echo "DIFFERENT: mirtal-table ${run:-(defaults)} (exit $x86_status on x86, $arm64_status on arm64)"
    cmp "$work/x86.out" "$work/arm64.out" | head -n 3
    failures=$((failures + 1))
  fi
done
exit $((failures > 0))
