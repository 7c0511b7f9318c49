# The accessibility bus for tests/end_to_end/, sourced by a script already on
# a private session bus (dbus-run-session): start_accessibility_bus starts
# it, as a desktop session does, waits until it answers, and sets bus to its
# launcher's pid for the caller's cleanup.
start_accessibility_bus() {
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  bus=$!
  for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q "boolean true" && break
    sleep 0.1
  done
}
