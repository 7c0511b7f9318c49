#!/usr/bin/env bash
# The calculator heard through the screen reader a blind user runs: Debian's
# Orca, started before the program as a desktop starts it, on a private
# session bus with the accessibility bus, against the real window in Xvfb.
# Orca's debug log holds every phrase it sends to speech ("SPEECH OUTPUT");
# after each key the new ones must hold what a person needs to hear: the
# program's own words (each caption with its value, the switch's state, the
# table's size and a cell, the chart's marked year and sum) and what kind of
# control it is, in whatever words Orca's release chooses. A reader that
# cannot start (missing, or ended at once because another Orca already runs
# for this user) fails the test at once, with its last words.
# Speech goes through speech-dispatcher to libao's null driver, so no sound
# device is needed (without one, speech-dispatcher stalls Orca on its first
# interruption).
# Usage: hear_window_spoken.sh path/to/mirtal path/to/mirtal-table
# With MIRTAL_SPEECH_LOG set, Orca's whole log is kept there.
set -euo pipefail
if ! command -v orca >/dev/null; then
  echo "FAILED: the reader could not start: orca is not installed"
  exit 1
fi
# shellcheck source=../support/reader_session.sh
source "$(dirname "$0")/../support/reader_session.sh"
reader=""
end_own_processes() {
  if [ -n "$reader" ]; then
    local under_reader
    mapfile -t under_reader < <(pgrep --parent "$reader" || true)
    end_processes "${under_reader[@]}" "$reader"
  fi
  [ -n "${MIRTAL_SPEECH_LOG:-}" ] && cp "$work/said.log" "$MIRTAL_SPEECH_LOG" 2>/dev/null || true
  # The speech daemon Orca started writes its log into the folder until
  # remove_work_folder ends it.
  return 0
}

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
# Fails the test at once, with what the reader said last, once it has ended:
# Orca ends at start when another Orca already runs for this user.
reader_still_runs() {
  kill -0 "$reader" 2>/dev/null && return
  echo "FAILED: the reader ended; its last words:"
  tail -n 5 "$said" 2>/dev/null | tr -d '\r' | sed 's/^/   /'
  exit 1
}
# The program's own words as a pattern for hear: a caption, a value, a row's cells.
literal() { sed -e 's/[][\.*^$+?(){}|/]/\\&/g' <<<"$1"; }
new=""
# hear NAME PATTERN KEY...: presses the keys and waits until what is spoken
# after them (new), its phrases joined by spaces, matches PATTERN (an
# extended regular expression): the program's words with the reader's own,
# which differ between its releases, left loose between them.
hear() {
  local name="$1" pattern="$2" before
  shift 2
  before="$(log_size)"
  for key in "$@"; do
    if [ "$key" == windowfocus ]; then xdotool windowfocus --sync "$window"; else xdotool key "$key"; fi
  done
  for _ in $(seq 300); do
    reader_still_runs
    new="$(spoken_after "$before" | tr '\n' ' ')"
    [[ "$new" =~ $pattern ]] && break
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
  check "$name" "$pattern" "$([[ "$new" =~ $pattern ]] && echo "$pattern" || echo "$new")"
}
# not_heard NAME PATTERN: what the last keys made the reader say does not match PATTERN.
not_heard() { check "$1" "" "$(grep -oE "$2" <<<"$new" | head -n1 || true)"; }

for _ in $(seq 300); do
  reader_still_runs
  [ -n "$(spoken_after 0)" ] && break
  sleep 0.1
done
if [ -z "$(spoken_after 0)" ]; then
  echo "FAILED: the reader runs but never spoke; its last words:"
  tail -n 5 "$said" | tr -d '\r' | sed 's/^/   /'
  exit 1
fi
check "the reader speaks" true true

"$program" &
app=$!
window="$(timeout 60 xdotool search --sync --onlyvisible --name '^Сумма для Банка$' | head -n1)"
sleep 1

# What the reader calls a button, a check box and a page tab, in whatever words:
# «нажимаемая кнопка» or «кнопка», never «кнопка-флажок».
button='[^.]*кнопка($|[^-])'
check_box='[^.]*флажок'
page_tab='[^.]*вклад'

echo "== the window, given the focus as a window manager gives it"
description="Нужно посчитать какая будет сумма на счету в банке через 1000 лет с учетом инфляции и без."
hear "the window by its caption, then the description in it, named and read" \
  "Сумма для Банка.*Описание.*$(literal "$description")" windowfocus

echo "== the fields, the buttons and the switch, by Tab: each caption, then its value or state"
hear "«Начальная сумма» and its text" "Начальная сумма.*\<10000\>" Tab
check "a panel is not taken for a window" false "$([[ "$new" == *"рамка"* ]] && echo true || echo false)"
hear "«Сколько лет» and its text" "Сколько лет.*\<1000\>" Tab
hear "«Процент в год» and its text" "Процент в год.*\<13\>" Tab
hear "«Инфляция» and its text" "Инфляция.*\<8\>" Tab
hear "«Расчет», a button" "Расчет$button" Tab
hear "the switch, a check box, on" "С учетом инфляции${check_box}[^.]*отмечен" Tab
not_heard "the switch is not said to be off" "не отмечен"
hear "Space: the switch off" "\<не отмечен" space
hear "Space: the switch on again" "отмечен" space
not_heard "the switch is on again, not off" "не отмечен"
hear "«Выход», a button" "Выход$button" Tab

echo "== and back by Shift+Tab"
hear "the switch again, on" "С учетом инфляции${check_box}[^.]*отмечен" shift+Tab
not_heard "the switch is not said to be off" "не отмечен"
hear "«Расчет» again" "Расчет$button" shift+Tab
hear "«Инфляция» again" "Инфляция.*\<8\>" shift+Tab
hear "«Процент в год» again" "Процент в год.*\<13\>" shift+Tab
hear "«Сколько лет» again" "Сколько лет.*\<1000\>" shift+Tab
hear "«Начальная сумма» again" "Начальная сумма.*\<10000\>" shift+Tab

mapfile -t rows < <("$table_program")
IFS=$'\t' read -r base_year base_sum <<<"${rows[1]}"
IFS=$'\t' read -r first_year first_sum <<<"${rows[2]}"
IFS=$'\t' read -r second_year second_sum <<<"${rows[3]}"
IFS=$'\t' read -r last_year last_sum <<<"${rows[-1]}"

echo "== the table: its page tab, then the table, its size and its current cell"
hear "the table's page tab" "Таблица$page_tab" Tab Tab Tab Tab Tab Tab Tab
hear "the table, named, its rows and columns counted, and its current row" \
  "Таблица: сумма на счету по годам.*\<${#rows[@]} строк[^.]*\<2 столбц.*\<$base_year\>.*$(literal "$base_sum")" Tab
not_heard "nothing but the table is named on the way into it" "панел"
hear "Down: the next row, its year and its sum as printed" "\<$first_year\>.*$(literal "$first_sum")" Down
not_heard "a cell is not said to be unselected where nothing is selected" "не выделен"

echo "== the chart: named, summed up, then the year and the sum the keys mark"
hear "the chart's page tab" "График$page_tab" shift+Tab Left
hear "the chart, named and described" \
  "График: сумма на счету по годам.*$(literal "$base_year–$last_year: сумма на счету от $base_sum до $last_sum")" Tab
not_heard "nothing but the chart is named on the way into it" "панел"
hear "Right: the first year's mark" "$(literal "Год: $first_year, Сумма: $first_sum")" Right
hear "Right: the next year" "$(literal "Год: $second_year, Сумма: $second_sum")" Right
not_heard "the mark's move is not heard as a way down from the window" "Сумма для Банка|панел"
hear "End: the last year" "$(literal "Год: $last_year, Сумма: $last_sum")" End
not_heard "the mark's move is not heard as a way down from the window" "Сумма для Банка|панел"

echo "== the comparison, by its key: both sums at the mark, each by its run's name"
mapfile -t both_rows < <("$table_program" --both)
IFS=$'\t' read -r _ first_with first_without <<<"${both_rows[2]}"
IFS=$'\t' read -r _ last_with last_without <<<"${both_rows[-1]}"
hear "Ctrl+I, then Home: the first year, with inflation and without" \
  "$(literal "Год: $first_year, С учетом инфляции: $first_with, Без учета инфляции: $first_without")" ctrl+i Home
hear "End: the last year, with inflation and without" \
  "$(literal "Год: $last_year, С учетом инфляции: $last_with, Без учета инфляции: $last_without")" End

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
