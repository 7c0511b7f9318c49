"""Reads the running calculator's window as a screen reader does, over the
accessibility bus (pyatspi), while driving it with real keys and clicks
(xdotool): the table, the year Ctrl+F finds, and the chart's marked year; compares what it hears
with what mirtal-table prints.

Nothing here waits a fixed time for the program to keep up: each step waits
for what the next one needs, however long that takes (a window shown, a cell
heard, a value or a text read back), and fails after PATIENCE seconds without
it.

Usage (from read_window_aloud.sh): read_window_aloud.py PID WINDOW MIRTAL_TABLE
"""

import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

pid, window, table_program = int(sys.argv[1]), sys.argv[2], sys.argv[3]
failures = 0
PATIENCE = 120  # seconds a wait may take before it is a failure, however slow the machine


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


def wait_for(what, found):
    """found()'s first true answer; exits failing when it has none after PATIENCE seconds."""
    deadline = time.monotonic() + PATIENCE
    while True:
        answer = found()
        if answer:
            return answer
        if time.monotonic() > deadline:
            raise SystemExit(f"FAILED: {what}, not after {PATIENCE} s")
        time.sleep(0.1)


def once(read, expected):
    """read()'s answer once it is expected, or as it stands after PATIENCE seconds, for a check to tell."""
    deadline = time.monotonic() + PATIENCE
    answer = read()
    while answer != expected and time.monotonic() < deadline:
        time.sleep(0.1)
        answer = read()
    return answer


def focus_dialog(title):
    """Gives the dialog of that title the keyboard once it shows, as a window manager does."""
    shown = subprocess.run(["timeout", str(PATIENCE), "xdotool", "search", "--sync", "--onlyvisible", "--name", title],
                           capture_output=True, text=True).stdout.split()
    if not shown:
        raise SystemExit(f"FAILED: no window {title} after {PATIENCE} s")
    xdotool("windowfocus", "--sync", shown[0])


def click(x, y):
    xdotool("mousemove", "--window", window, str(x), str(y), "click", "1")


def type_over(field, x, y, text):
    """Clicks the field named so and types text over its own; returns once it holds the text. With a reader
    listening, the program takes each key only after asking the reader's registry whether a reader wants it
    first, and a click at once: a click sent before the keys are through would overtake them."""
    click(x, y)
    xdotool("key", "Home", "shift+End")
    xdotool("type", "--delay", "50", text)
    entry = wait_for(f"the field «{field}»", lambda: find(
        app, lambda a: a.name == field and a.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)))
    wait_for(f"«{field}» holding {text}", lambda: entry.queryText().getText(0, -1) == text)


def application():
    def on_the_bus():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == pid:
                return app
        return None
    return wait_for("the window on the accessibility bus", on_the_bus)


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


# Each cell announced as focused: its object, its name, its index in the table.
announced = []


def on_focus(event):
    try:
        if event.detail1 == 1 and event.source.getRole() in (pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_COLUMN_HEADER,
                                                              pyatspi.ROLE_ROW_HEADER):
            announced.append((event.source, event.source.name, event.source.getIndexInParent()))
    except GLib.Error:  # gone before it was asked about, as the find dialog's field is
        pass


def is_current(cell):
    """Whether the table holds cell as its current one now, as the program answers."""
    cell.clearCache()
    return cell.getState().contains(pyatspi.STATE_FOCUSED)


def focused_cells_after(action, cells=1):
    """What a reader hears from action: each cell announced as focused, as (name, index in the table), once
    at least that many cells are heard and the last is the table's current cell. The program tells of a cell
    before it answers a question asked after, so what it told is all heard then."""
    announced.clear()
    action()
    context = GLib.MainContext.default()
    waking = GLib.timeout_add(100, lambda: True)  # a look every 100 ms when nothing arrives
    deadline = time.monotonic() + PATIENCE
    while not (len(announced) >= cells and is_current(announced[-1][0])) and time.monotonic() < deadline:
        context.iteration(True)
    while context.pending():
        context.iteration(False)
    GLib.source_remove(waking)
    return [(name, index) for _, name, index in announced]


app = application()
table = find(app, lambda a: a.getRole() == pyatspi.ROLE_TABLE)
# Listened to from here on: the program hears of the listener before it answers the next question.
pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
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
moved = focused_cells_after(lambda: xdotool("key", "Down", "Right"), cells=2)
check("Down, then Right: each cell announced in turn as printed",
      [(rows[row + 1][0], (row + 1) * 2), (rows[row + 1][1], (row + 1) * 2 + 1)], moved)

print("== the first year a sum is reached, found with Ctrl+F")


def find_a_million():
    xdotool("key", "ctrl+f")
    focus_dialog("^Найти сумму$")
    xdotool("type", "--delay", "50", "1000000")
    xdotool("key", "Return")


found = focused_cells_after(find_a_million)
xdotool("windowfocus", "--sync", window)  # back from the dialog, as a window manager gives it
reached = printed_rows("--first-year-reaching", "1000000")[1]
reached_row = rows.index(reached)
check("the sum found is announced as the current cell, as printed", (reached[1], reached_row * 2 + 1),
      found[-1] if found else None)

print("== the chart, read from the keyboard")
click(30, 172)  # the chart's page
chart = wait_for("the chart", lambda: find(app, lambda a: a.getRole() == pyatspi.ROLE_CHART))
check("the chart is a chart", "chart", chart.getRoleName() if chart else None)
check("the chart's description sums the run up",
      f"{rows[1][0]}–{rows[-1][0]}: сумма на счету от {rows[1][1]} до {rows[-1][1]}", chart.description)
# A click gives the chart the focus; the pointer then leaves, and the mark is the keys' own.
click(300, 300)
xdotool("mousemove", "--window", window, "300", "440")
value = chart.queryValue()
for keys, said, year in [(["Home", "Right"], "Home, then Right: the chart's value is the second year", rows[3][0]),
                         (["Left"], "Left: the first year", rows[2][0]),
                         (["End"], "End: the last year", rows[-1][0])]:
    xdotool("key", *keys)
    check(said, float(year), once(lambda: value.currentValue, float(year)))
click(104, 172)  # back to the table's page

print("== a new run: the largest table")
type_over("Сколько лет", 204, 123, "2147481636")
type_over("Процент в год", 292, 122, "7")
type_over("Инфляция", 384, 123, "7")
click(472, 117)
last = 2147481637


def rows_now():
    table.clearCache()
    return cells.nRows


check("every row of the largest table", last + 1, once(rows_now, last + 1))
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
ended = focused_cells_after(lambda: xdotool("key", "End", "Right"), cells=2)
check("End, then Right: the last row's cells announced as printed", last_row, [name for name, _ in ended][-2:])
check("past the child indices a cell has none", [-1, -1], [index for _, index in ended][-2:])

sys.exit(1 if failures else 0)
