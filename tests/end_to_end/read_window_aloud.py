"""Reads the running calculator's window as a screen reader does, over the
accessibility bus (pyatspi), while driving it with real keys and clicks
(xdotool): the table, the year Ctrl+F finds, and the chart's marked year; compares what it hears
with what mirtal-table prints.

Usage (from read_window_aloud.sh): read_window_aloud.py PID WINDOW MIRTAL_TABLE
"""

import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

pid, window, table_program = int(sys.argv[1]), sys.argv[2], sys.argv[3]
failures = 0


def check(what, expected, actual):
    global failures
    if expected == actual:
        print(f"ok: {what}")
    else:
        print(f"FAILED: {what}: expected {expected!r}, got {actual!r}")
        failures += 1


def printed_rows(*args):
    """mirtal-table's rows, each a list of its cells."""
    out = subprocess.run([table_program, *args], check=True, capture_output=True, text=True).stdout
    return [line.split("\t") for line in out.splitlines()]


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)
    time.sleep(0.2)


def click(x, y):
    xdotool("mousemove", "--window", window, str(x), str(y), "click", "1")


def replace_text(text):
    xdotool("key", "Home", "shift+End")
    xdotool("type", "--delay", "50", text)


def application():
    for _ in range(300):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.get_process_id() == pid:
                return app
        time.sleep(0.1)
    raise SystemExit("FAILED: the window never came onto the accessibility bus")


def find(root, matches):
    """The first object below root that matches, never looking into a table's cells."""
    for child in root:
        if child is None:
            continue
        if matches(child):
            return child
        if child.getRole() != pyatspi.ROLE_TABLE:
            found = find(child, matches)
            if found is not None:
                return found
    return None


def focused_cells_after(action, seconds=2.0):
    """What a reader hears while action runs: each cell announced as focused, as (name, index in the table)."""
    heard = []

    def on_focus(event):
        if event.detail1 == 1 and event.source.getRole() in (pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_COLUMN_HEADER,
                                                              pyatspi.ROLE_ROW_HEADER):
            heard.append((event.source.name, event.source.getIndexInParent()))

    def act():
        action()
        GLib.timeout_add(int(seconds * 1000), lambda: pyatspi.Registry.stop() and False)
        return False

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    GLib.timeout_add(200, act)
    pyatspi.Registry.start()
    pyatspi.Registry.deregisterEventListener(on_focus, "object:state-changed:focused")
    return heard


app = application()
table = find(app, lambda a: a.getRole() == pyatspi.ROLE_TABLE)
memo = find(app, lambda a: a.name == "Описание")

print("== the window as a screen reader finds it")
check("the table is a table", "table", table.getRoleName() if table else None)
check("the table's name", "Таблица: сумма на счету по годам", table.name)
check("the description is named, and stays a text", "text", memo.getRoleName() if memo else None)

print("== the default run's table")
rows = printed_rows()
cells = table.queryTable()
check("rows: the header, the base year and 1000 years", len(rows), cells.nRows)
check("columns", 2, cells.nColumns)
check("a child for every cell", len(rows) * 2, table.childCount)
for row, col in [(0, 0), (0, 1), (1, 0), (1, 1), (2, 1), (len(rows) - 1, 0), (len(rows) - 1, 1)]:
    check(f"cell {row}, {col} as printed", rows[row][col], cells.getAccessibleAt(row, col).name)
check("the sum column's header", "Сумма", cells.getColumnHeader(1).name)
check("the second row's header is its year", rows[2][0], cells.getRowHeader(2).name)
check("a cell knows its place", (2, 1), (cells.getRowAtIndex(5), cells.getColumnAtIndex(5)))

print("== the current cell, moved by the arrow keys")
clicked = focused_cells_after(lambda: click(60, 230))
check("a click on the table announces a cell", True, len(clicked) > 0)
name, index = clicked[-1] if clicked else ("", 2)
row, col = divmod(index, 2)
check("the clicked cell reads as printed", rows[row][col], name)
moved = focused_cells_after(lambda: xdotool("key", "Down", "Right"))
check("Down, then Right: each cell announced in turn as printed",
      [(rows[row + 1][0], (row + 1) * 2), (rows[row + 1][1], (row + 1) * 2 + 1)], moved)

print("== the first year a sum is reached, found with Ctrl+F")


def find_a_million():
    xdotool("key", "ctrl+f")
    time.sleep(0.5)
    xdotool("type", "--delay", "50", "1000000")
    xdotool("key", "Return")


found = focused_cells_after(find_a_million, seconds=3.0)
reached = printed_rows("--first-year-reaching", "1000000")[1]
reached_row = rows.index(reached)
check("the sum found is announced as the current cell, as printed", (reached[1], reached_row * 2 + 1),
      found[-1] if found else None)

print("== the chart, read from the keyboard")
click(30, 172)  # the chart's page
chart = find(app, lambda a: a.getRole() == pyatspi.ROLE_CHART)
check("the chart is a chart", "chart", chart.getRoleName() if chart else None)
check("the chart's description sums the run up",
      f"{rows[1][0]}–{rows[-1][0]}: сумма на счету от {rows[1][1]} до {rows[-1][1]}", chart.description)
# A click gives the chart the focus; the pointer then leaves, and the mark is the keys' own.
click(300, 300)
xdotool("mousemove", "--window", window, "300", "440")
value = chart.queryValue()
xdotool("key", "Home", "Right")
check("Home, then Right: the chart's value is the second year", float(rows[3][0]), value.currentValue)
xdotool("key", "Left")
check("Left: the first year", float(rows[2][0]), value.currentValue)
xdotool("key", "End")
check("End: the last year", float(rows[-1][0]), value.currentValue)
click(104, 172)  # back to the table's page

print("== a new run: the largest table")
click(204, 123)
replace_text("2147481636")
click(292, 122)
replace_text("7")
click(384, 123)
replace_text("7")
click(472, 117)
last = 2147481637
for _ in range(100):
    table.clearCache()
    if cells.nRows == last + 1:
        break
    time.sleep(0.1)
check("every row of the largest table", last + 1, cells.nRows)
check("child indices up to the largest an index can be", 2**31 - 1, table.childCount)
last_row = printed_rows("--years", "2147481636", "--rate", "7", "--inflation", "7",
                        "--rows", f"{last}:{last}")[0]
check("the last row as printed", last_row, [cells.getAccessibleAt(last, col).name for col in (0, 1)])
check("the last row's header is its year", last_row[0], cells.getRowHeader(last).name)
try:
    beyond = cells.getAccessibleAt(last + 1, 0)
except GLib.Error:  # the window refuses the question
    beyond = None
check("beyond the last row there is nothing", None, beyond)
click(60, 230)
ended = focused_cells_after(lambda: xdotool("key", "End", "Right"))
check("End, then Right: the last row's cells announced as printed", last_row, [name for name, _ in ended][-2:])
check("past the child indices a cell has none", [-1, -1], [index for _, index in ended][-2:])

sys.exit(1 if failures else 0)
