#!/usr/bin/env bash
# The calculator heard through the screen reader a blind user runs: Debian's
# Orca, started before the program as a desktop starts it, on a private
# session bus with the accessibility bus, against the real window in Xvfb.
# Orca's debug log holds every phrase it sends to speech ("SPEECH OUTPUT");
# after each key the phrase it must say is looked for among the new ones.
# Speech goes through speech-dispatcher to libao's null driver, so no sound
# device is needed (without one, speech-dispatcher stalls Orca on its first
# interruption).
# Usage: hear_window_spoken.sh path/to/mirtal path/to/mirtal-table
# With MIRTAL_SPEECH_LOG set, Orca's whole log is kept there.
set -euo pipefail
if [ -z "${MIRTAL_OWN_SESSION_BUS:-}" ]; then
  MIRTAL_OWN_SESSION_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
program="$1"
table_program="$2"
work="$(mktemp -d)"
app=""
reader=""
bus=""
xvfb=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  if [ -n "$reader" ]; then
    pkill --parent "$reader" 2>/dev/null || true
    kill "$reader" 2>/dev/null || true
  fi
  # The speech-dispatcher Orca started, by the pid it wrote in our runtime directory.
  local speech_pid="${XDG_RUNTIME_DIR:-$work}/speech-dispatcher/pid/speech-dispatcher.pid"
  [ -s "$speech_pid" ] && kill "$(cat "$speech_pid")" 2>/dev/null || true
  [ -n "$bus" ] && kill "$bus" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  [ -n "${MIRTAL_SPEECH_LOG:-}" ] && cp "$work/said.log" "$MIRTAL_SPEECH_LOG" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=../support/check.sh
source "$(dirname "$0")/../support/check.sh"
# shellcheck source=../support/x_display.sh
source "$(dirname "$0")/../support/x_display.sh"
# shellcheck source=../support/accessibility_bus.sh
source "$(dirname "$0")/../support/accessibility_bus.sh"
start_x_display "$work"

# A private home: the reader's settings, and speech to the null sink.
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
export GSETTINGS_BACKEND=memory
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
echo "default_driver=null" >"$HOME/.libao"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'EOF'
AudioOutputMethod "libao"
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
EOF

start_accessibility_bus

# Orca writes its log through a buffer, flushed only when full; written to a
# terminal it is flushed line by line, so the log is kept through one (script).
said="$work/said.log"
script --quiet --flush --command "exec orca --debug-file=/dev/tty" "$said" >/dev/null </dev/null &
reader=$!

# The phrases spoken after byte offset $1 of the log, one a line, without the log's time and quotes.
spoken_after() {
  tail -c +$(($1 + 1)) "$said" 2>/dev/null | grep -a "SPEECH OUTPUT: '" | sed -e "s/^.*SPEECH OUTPUT: '//" -e "s/' *{.*$//" || true
}
log_size() { stat -c %s "$said" 2>/dev/null || echo 0; }
new=""
# hear NAME PHRASE KEY...: presses the keys and waits until what is spoken
# after them (new), its phrases joined by spaces, holds PHRASE.
hear() {
  local name="$1" phrase="$2" before
  shift 2
  before="$(log_size)"
  for key in "$@"; do
    if [ "$key" == windowfocus ]; then xdotool windowfocus --sync "$window"; else xdotool key "$key"; fi
  done
  for _ in $(seq 300); do
    new="$(spoken_after "$before" | tr '\n' ' ')"
    [[ "$new" == *"$phrase"* ]] && break
    sleep 0.1
  done
  # Until the reader has said all it will of these keys, so that none of it is taken for the next keys'.
  local count quiet=0
  count="$(spoken_after "$before" | wc -l)"
  while [ "$quiet" -lt 10 ]; do
    sleep 0.1
    if [ "$(spoken_after "$before" | wc -l)" == "$count" ]; then
      quiet=$((quiet + 1))
    else
      count="$(spoken_after "$before" | wc -l)" quiet=0
    fi
  done
  new="$(spoken_after "$before" | tr '\n' ' ')"
  echo "   heard: $new"
  check "$name" "$phrase" "$([[ "$new" == *"$phrase"* ]] && echo "$phrase" || echo "$new")"
}

for _ in $(seq 300); do [ -n "$(spoken_after 0)" ] && break; sleep 0.1; done
check "the reader speaks" true "$([ -n "$(spoken_after 0)" ] && echo true || echo false)"

"$program" &
app=$!
window="$(timeout 60 xdotool search --sync --onlyvisible --name '^Сумма для Банка$' | head -n1)"
sleep 1

echo "== the window, given the focus as a window manager gives it"
hear "the window, a frame named by its caption, then the description in it" \
  "Сумма для Банка рамка. Описание только для чтения текст." windowfocus

echo "== the fields, the buttons and the switch, by Tab"
hear "«Начальная сумма» and its text" "Начальная сумма текст. 10000 выделен." Tab
check "a panel is not taken for a window" false "$([[ "$new" == *"рамка"* ]] && echo true || echo false)"
hear "«Сколько лет» and its text" "Сколько лет текст. 1000 выделен." Tab
hear "«Процент в год» and its text" "Процент в год текст. 13 выделен." Tab
hear "«Инфляция» and its text" "Инфляция текст. 8 выделен." Tab
hear "«Расчет»" "Расчет нажимаемая кнопка." Tab
hear "the switch, on" "С учетом инфляции кнопка-флажок отмечено." Tab
hear "«Выход»" "Выход нажимаемая кнопка." Tab

echo "== and back by Shift+Tab"
hear "the switch again" "С учетом инфляции кнопка-флажок отмечено." shift+Tab
hear "«Расчет» again" "Расчет нажимаемая кнопка." shift+Tab
hear "«Инфляция» again" "Инфляция текст. 8 выделен." shift+Tab
hear "«Процент в год» again" "Процент в год текст. 13 выделен." shift+Tab
hear "«Сколько лет» again" "Сколько лет текст. 1000 выделен." shift+Tab
hear "«Начальная сумма» again" "Начальная сумма текст. 10000 выделен." shift+Tab

mapfile -t rows < <("$table_program")
IFS=$'\t' read -r first_year first_sum <<<"${rows[2]}"
IFS=$'\t' read -r second_year second_sum <<<"${rows[3]}"
IFS=$'\t' read -r last_year last_sum <<<"${rows[-1]}"

echo "== the table: its page tab, then the table and its current cell"
hear "the table's page tab" "Таблица список вкладок страницы." Tab Tab Tab Tab Tab Tab Tab
hear "the table, its size" "таблица с ${#rows[@]} строками 2 столбца" Tab
hear "a cell, by its year and as printed" "$first_year. $first_sum." Down

echo "== the chart: the year and the sum the keys mark"
hear "the chart's page tab" "График" shift+Tab Left
hear "the chart, named and described" "График: сумма на счету по годам диаграмма." Tab
hear "Right: the first year's mark" "Год: $first_year, Сумма: $first_sum." Right
hear "Right: the next year" "Год: $second_year, Сумма: $second_sum." Right
hear "End: the last year" "Год: $last_year, Сумма: $last_sum." End

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
