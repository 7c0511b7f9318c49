# What the screen-reader scripts of tests/end_to_end/ share, sourced first
# thing: the script runs again on a private session bus (dbus-run-session),
# with program and table_program from its arguments, a scratch folder (work),
# Xvfb and the accessibility bus started, and a cleanup at exit that ends the
# script's own processes (its end_own_processes, if it defines one), then the
# program, the bus and Xvfb, and removes the folder once nothing writes there.
# The caller's arguments: path/to/mirtal path/to/mirtal-table
if [ -z "${MIRTAL_OWN_SESSION_BUS:-}" ]; then
  MIRTAL_OWN_SESSION_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
support="$(dirname "${BASH_SOURCE[0]}")"
# shellcheck source=work_folder.sh
source "$support/work_folder.sh"
program="$1"
table_program="$2"
work="$(mktemp -d)"
app=""
bus=""
xvfb=""
cleanup() {
  if declare -F end_own_processes >/dev/null; then end_own_processes; fi
  [ -n "$app" ] && end_processes "$app"
  [ -n "$bus" ] && end_processes "$bus"
  [ -n "$xvfb" ] && end_processes "$xvfb"
  remove_work_folder "$work"
}
trap cleanup EXIT

# shellcheck source=check.sh
source "$support/check.sh"
# shellcheck source=x_display.sh
source "$support/x_display.sh"
# shellcheck source=accessibility_bus.sh
source "$support/accessibility_bus.sh"
start_x_display "$work"
