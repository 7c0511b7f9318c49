#!/usr/bin/env bash
# The calculator read by a screen reader: the real program in a real X server
# (Xvfb), on a private session bus with the accessibility bus started on it,
# read over that bus by read_window_aloud.py (pyatspi) while it presses keys and
# clicks; then closed with the reader still attached, which must not crash it.
# Usage: read_window_aloud.sh path/to/mirtal path/to/mirtal-table
set -euo pipefail
# shellcheck source=../support/reader_session.sh
source "$(dirname "$0")/../support/reader_session.sh"

start_accessibility_bus
# How long a wait may take before it is a failure, however slow the machine.
patience=120

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" &
app=$!
window="$(timeout "$patience" xdotool search --sync --onlyvisible --name '^Сумма для Банка$' | head -n1 || true)"
[ -n "$window" ] || { echo "FAILED: no window after $patience s"; exit 1; }
# The keyboard, as a window manager gives it to a new window.
xdotool windowfocus --sync "$window"

read_status=0
/usr/bin/python3 "$(dirname "$0")/read_window_aloud.py" "$app" "$window" "$table_program" || read_status=$?
check "everything heard as printed" 0 "$read_status"

echo "== closing the window with the reader attached"
xdotool mousemove --window "$window" 565 432 click 1
status=0
if timeout "$patience" tail --pid="$app" -f /dev/null; then
  wait "$app" || status=$?
  app=""
else
  status=124  # the cleanup ends it
fi
check "exit status" 0 "$status"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
