#!/usr/bin/env bash
# Drives the real calculator in a real X server (Xvfb) with real key presses
# and clicks sent from outside the process (xdotool), then checks what the
# program says its window held (MIRTAL_STATE_FILE). The program reads its
# input in the order sent, so nothing waits for it to keep up; the script
# waits only for what must be there before the next input goes to the right
# place: a window shown, given the keyboard, closed, the clipboard filled.
# Usage: drive_window.sh path/to/mirtal path/to/mirtal-table
set -euo pipefail
program="$1"
table_program="$2"
# shellcheck source=../support/work_folder.sh
source "$(dirname "$0")/../support/work_folder.sh"
work="$(mktemp -d)"
app=""
xvfb=""
cleanup() {
  [ -n "$app" ] && end_processes "$app"
  [ -n "$xvfb" ] && end_processes "$xvfb"
  remove_work_folder "$work"
}
trap cleanup EXIT

# shellcheck source=../support/check.sh
source "$(dirname "$0")/../support/check.sh"
# shellcheck source=../support/x_display.sh
source "$(dirname "$0")/../support/x_display.sh"
start_x_display "$work"
# The window needs no session bus; without one, nothing of D-Bus stays behind at exit.
# Nor the desktop portal, whose query at start-up Qt 6.8 never frees (a leak
# the sanitizers would stop the program for).
export DBUS_SESSION_BUS_ADDRESS=disabled: QT_NO_XDG_DESKTOP_PORTAL=1
state() { grep -m1 "^$1=" "$work/state" | cut -d= -f2- || true; }
# How long a wait may take before it is a failure, however slow the machine.
patience=120

# Waits until condition (a command) holds; a failure after $patience seconds.
wait_until() {
  local what="$1" deadline=$((SECONDS + patience))
  shift
  until "$@"; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "FAILED: $what, not after $patience s"
      return 1
    fi
    sleep 0.1
  done
}
# The program's visible window of that title, once it shows.
appears() {
  local shown
  shown="$(timeout "$patience" xdotool search --sync --onlyvisible --name "$1" | head -n1 || true)"
  [ -n "$shown" ] || { echo "FAILED: no window «$1» after $patience s" >&2; return 1; }
  echo "$shown"
}
# Gives a window the keyboard, as a window manager does, and waits until the
# X server has: keys sent after it reach that window, behind its focus.
focus() { xdotool windowfocus --sync "$1"; }
# Gives the keyboard to the dialog or box of that title once it shows.
focus_on() {
  local shown
  shown="$(appears "$1")" || return 1
  focus "$shown"
}
only_the_main_window() { [ "$(xdotool search --onlyvisible --pid "$app" 2>/dev/null)" = "$window" ]; }
# Once every menu, dialog and box has closed, the main window gets the
# keyboard back, as a window manager gives it; a click meant for it no longer
# lands on one of them.
back_to_the_main_window() {
  wait_until "only the main window is open" only_the_main_window
  focus "$window"
}
clipboard() { timeout "$patience" xclip -o -selection clipboard 2>/dev/null; }
clipboard_holds() { [ "$(clipboard)" = "$1" ]; }
clipboard_changed_from() { local now; now="$(clipboard)" && [ "$now" != "$1" ]; }
# A window's width and height as the X server has them.
size() { xdotool getwindowgeometry --shell "$1" | sed -n 's/^\(WIDTH\|HEIGHT\)=//p' | paste -sd x; }
size_changed_from() { [ "$(size "$1")" != "$2" ]; }

start() {
  rm -f "$work/state"
  MIRTAL_STATE_FILE="$work/state" "$program" &
  app=$!
  window="$(appears '^Сумма для Банка$')"
  focus "$window"
}
# Places within the window, from its description.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
edit1() { click 76 123; }
edit2() { click 204 123; }
edit3() { click 292 122; }
edit4() { click 384 123; }
calculate() { click 472 117; }
switch() { click 368 145; }
# The program's exit status once it ends; 124, and the program ended, when it
# still runs after $patience seconds.
# Named apart from work_folder.sh's ended, which the cleanup asks of each process it ends.
exit_status() {
  local status=0
  if timeout "$patience" tail --pid="$app" -f /dev/null; then
    wait "$app" || status=$?
  else
    kill "$app"
    wait "$app" || true
    status=124
  fi
  app=""
  return "$status"
}
quit() { click 565 432; exit_status; }  # presses «Выход»
replace_text() { xdotool key Home shift+End; xdotool type --delay 50 "$1"; }

echo "== typing into the years field, pasting with Ctrl+V, recalculating"
start
edit2
replace_text "1a2b-,"
printf 999 | xclip -selection clipboard
# xclip takes the clipboard from its background half, after it returns.
wait_until "the clipboard holds 999" clipboard_holds 999
xdotool key End ctrl+v Escape Return
calculate
status=0; quit || status=$?
check "exit status" 0 "$status"
check "letters, signs and Ctrl+V are discarded in the years field" "12" "$(state Edit2)"
check "the table holds 12 years" "14" "$(state StringGrid1.RowCount)"
check "the last row is year 2023" "2023" "$(state StringGrid1.row13 | cut -f1)"
check "the base row" "$(printf '2011\t10000,00')" "$(state StringGrid1.row1)"
check "12 points" "12" "$(state Series1.Count)"

echo "== an overflow, its report, and a window that still works"
start
edit2; replace_text 2000
edit3; replace_text 100
edit4; replace_text 1
switch
calculate
focus_on '^Мирталь$'
xdotool key Return
back_to_the_main_window
edit1; replace_text "5,5"
status=0; quit || status=$?
check "exit status after the report" 0 "$status"
check "the report's caption" "Мирталь" "$(state report.caption)"
check "the report's text" "Floating point overflow." "$(state report.text)"
check "the fields keep their texts" "2000 100 1 5,5 0" \
  "$(state Edit2) $(state Edit3) $(state Edit4) $(state Edit1) $(state CheckBox1)"
check "the table was sized for 2000 years" "2002" "$(state StringGrid1.RowCount)"
check "rows after the overflow stay empty" "$(printf '\t')" "$(state StringGrid1.row2001)"

echo "== a decimal start sum under a full-stop locale, typed with either key"
for typed in "100,5" "100.5"; do
  LC_ALL=C.UTF-8 start
  edit1; replace_text "$typed"
  edit2; replace_text 3
  calculate
  status=0; quit || status=$?
  check "exit status after $typed" 0 "$status"
  check "$typed is typed as the locale's decimal" "100.5" "$(state Edit1)"
  check "$typed gives the base row" "$(printf '2011\t100.50')" "$(state StringGrid1.row1)"
done

echo "== the whole window by keyboard alone: Tab, digits, Space"
start
# Focus starts on the description above the fields; each Tab enters the next
# field with its text selected, so the digits replace it.
xdotool key Tab; xdotool type --delay 50 100
xdotool key Tab; xdotool type --delay 50 3
xdotool key Tab; xdotool type --delay 50 10
xdotool key Tab; xdotool type --delay 50 5
xdotool key Tab space
# Past «Расчет» the switch, then «Выход».
xdotool key Tab Tab space
status=0; exit_status || status=$?
check "exit status by keyboard" 0 "$status"
check "each field holds what was typed over it" "100 3 10 5 1" \
  "$(state Edit1) $(state Edit2) $(state Edit3) $(state Edit4) $(state CheckBox1)"
check "the table holds 3 years" "5" "$(state StringGrid1.RowCount)"
check "the base row" "$(printf '2011\t100,00')" "$(state StringGrid1.row1)"
check "the first year" "$(printf '2012\t105,00')" "$(state StringGrid1.row2)"
check "the last year" "$(printf '2014\t115,76')" "$(state StringGrid1.row4)"
check "3 points" "3" "$(state Series1.Count)"

echo "== selecting and copying the whole table"
start
before="$(clipboard || true)"
click 60 230
xdotool key ctrl+a ctrl+c
wait_until "the table is copied" clipboard_changed_from "$before"
clipboard >"$work/copied" || true
"$table_program" >"$work/printed"
check "the clipboard holds what mirtal-table prints" "$(sha256sum <"$work/printed")" "$(sha256sum <"$work/copied")"
check "the whole table was copied: header, base year, 1000 years" "1002" "$(wc -l <"$work/copied")"
status=0; quit || status=$?
check "exit status after copying" 0 "$status"

echo "== the chart page, its value axis switched to logarithmic from its context menu"
start
click 33 172
xdotool mousemove --window "$window" 300 300 click 3
xdotool key Down Return
# Off the chart, whose tooltip is a window of its own too.
xdotool mousemove --window "$window" 565 432
back_to_the_main_window
status=0; quit || status=$?
check "exit status" 0 "$status"
check "the default run's points" "1000" "$(state Series1.Count)"
check "the value axis is logarithmic" "1" "$(state Chart1.LogarithmicShown)"

echo "== a report saved as PDF from the table's context menu"
start
xdotool mousemove --window "$window" 60 230 click 3
# Копировать, Выделить всё, Сохранить таблицу…, then past the separator «Сохранить отчёт…».
xdotool key Down Down Down Down Return
focus_on '^Сохранить отчёт$'
xdotool key ctrl+a
xdotool type --delay 20 "$work/report.pdf"
xdotool key Return
# The report is renamed into place only once whole.
wait_until "the report is saved" test -s "$work/report.pdf"
back_to_the_main_window
status=0; quit || status=$?
check "exit status after saving the report" 0 "$status"
check "no error report" "" "$(state report.text)"
check "the report is a PDF of the inputs' and chart's page and the table's pages" "yes" \
  "$(pdfinfo "$work/report.pdf" 2>/dev/null | awk '/^Pages:/ { print ($2 >= 2 ? "yes" : "no") }')"
check "it holds the inputs" "1" "$(pdftotext "$work/report.pdf" - 2>/dev/null | grep -c '^Сколько лет: 1000$' || true)"

echo "== the comparison by Ctrl+I: the table copied with the twin's column, the report saved"
start
before="$(clipboard || true)"
click 60 230
xdotool key ctrl+i ctrl+a ctrl+c
wait_until "the compared table is copied" clipboard_changed_from "$before"
clipboard >"$work/compared" || true
"$table_program" --both >"$work/printed_both"
check "the copy's header names the three columns" "$(printf 'Год\tСумма\tБез учета инфляции')" \
  "$(head -n1 "$work/compared")"
check "the year 2012 with both sums, as mirtal-table --both prints it" "$(sed -n 3p "$work/printed_both")" \
  "$(sed -n 3p "$work/compared")"
check "the clipboard holds what mirtal-table --both prints" "$(sha256sum <"$work/printed_both")" \
  "$(sha256sum <"$work/compared")"
xdotool mousemove --window "$window" 60 230 click 3
xdotool key Down Down Down Down Return
focus_on '^Сохранить отчёт$'
xdotool key ctrl+a
xdotool type --delay 20 "$work/compared.pdf"
xdotool key Return
wait_until "the compared report is saved" test -s "$work/compared.pdf"
back_to_the_main_window
status=0; quit || status=$?
check "exit status after comparing" 0 "$status"
check "no error report" "" "$(state report.text)"
pdftotext -layout "$work/compared.pdf" "$work/compared.txt" 2>/dev/null || true
check "the report says it compares the two runs" "yes" \
  "$(grep -q 'Сравнение' "$work/compared.txt" && echo yes || echo no)"
check "its table heads the run's sums and the twin's" "yes" \
  "$(grep -qE 'Год +Сумма +Без учета инфляции' "$work/compared.txt" && echo yes || echo no)"

echo "== the first year a sum is reached: Ctrl+F on the table, the sum typed, Enter"
start
click 60 230
xdotool key ctrl+f
focus_on '^Найти сумму$'
xdotool type --delay 50 "1000000"
xdotool key Return
back_to_the_main_window
status=0; quit || status=$?
check "exit status after finding" 0 "$status"
check "the year 2106's sum, the first at or above a million, is the current cell" \
  "$(printf '96\t1\t1030346,76')" "$(state StringGrid1.current)"

echo "== a paste into the start sum (Shift+Insert), taken whole and read as it shows"
paste_sum() {  # the text pasted, then the start sum the table must show
  start
  printf %s "$1" | xclip -selection clipboard
  wait_until "the clipboard holds the ${#1} characters" clipboard_holds "$1"
  edit1
  # The program reads the clipboard before it takes the next key or click.
  xdotool key Home shift+End shift+Insert
  edit2; replace_text 1
  calculate
  status=0; quit || status=$?
  check "exit status after pasting ${#1} characters" 0 "$status"
  check "the field holds the ${#1} characters pasted" "${#1}" "$(state Edit1 | tr -d '\n' | wc -m)"
  check "the ${#1}-character paste reads as $2" "$(printf '2011\t%s' "$2")" "$(state StringGrid1.row1)"
}
# 250 between the direction marks a web page's copy brings along.
paste_sum "$(printf '\u200f250\u200e')" "250,00"
# A megabyte, past the toolkit's default limit of 32,767 characters.
paste_sum "$(head -c 1048575 /dev/zero | tr '\0' 0)5" "5,00"

echo "== a megabyte pasted into the finder (Ctrl+V): the dialog answers within the screen"
start
megabyte="$(head -c 1048576 /dev/zero | tr '\0' 1)"
printf %s "$megabyte" | xclip -selection clipboard
wait_until "the clipboard holds the megabyte" clipboard_holds "$megabyte"
click 60 230
xdotool key ctrl+g
finder="$(appears '^Перейти к году$')"
focus "$finder"
asked="$(size "$finder")"
xdotool key ctrl+v Return
# The dialog grows to its answer.
wait_until "the finder's answer shows" size_changed_from "$finder" "$asked"
width="$(size "$finder" | cut -dx -f1)"
check "the dialog stays within the screen's 1024 pixels" "yes" "$([ "${width:-99999}" -le 1024 ] && echo yes || echo "no: $width")"
xdotool key Escape
back_to_the_main_window
status=0; quit || status=$?
check "exit status after the finder's answer" 0 "$status"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
