# The real window's X server for tests/end_to_end/, sourced: start_x_display
# WORK starts Xvfb on a free display (it writes the number to descriptor 3),
# sets DISPLAY, and xvfb to its pid for the caller's cleanup, and gives the
# program a private runtime directory under WORK, on xcb and never Wayland,
# in the window's Russian locale.
start_x_display() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$1/display" 2>/dev/null &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$1/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$1/display")"
  export LC_ALL=ru_RU.UTF-8 QT_QPA_PLATFORM=xcb
  unset WAYLAND_DISPLAY
  mkdir -m 700 "$1/runtime"
  export XDG_RUNTIME_DIR="$1/runtime"
}
