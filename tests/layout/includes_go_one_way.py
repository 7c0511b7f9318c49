#!/usr/bin/env python3
"""Every include of the program's own code runs one way: no circle of units
(a header with its source file), and none of folders (a layer, or a room of
components/). A target can include only the layers it links (CMake's
layer_headers), but nothing there stops two units of one folder, or two
folders that link each other's targets, from including each other round.
Prints each circle found, as the path it takes, and fails on any.
Usage: includes_go_one_way.py SOURCE_ROOT"""

import pathlib
import re
import sys

# The program's code; tests, benchmarks and fuzz targets include it from outside.
CODE = ["messages", "version", "number_text", "projection", "plot", "table_file",
        "table_command", "components", "main_window"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def unit_of(path):
    return path.with_suffix("").as_posix()


def include_graph(root):
    units = {}
    for folder in CODE:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in (".h", ".cpp"):
                units.setdefault(unit_of(path.relative_to(root)), set())
    for folder in CODE:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            unit = unit_of(path.relative_to(root))
            for included in INCLUDE.findall(path.read_text(encoding="utf-8")):
                target = unit_of(pathlib.PurePosixPath(included))
                if target in units and target != unit:
                    units[unit].add(target)
    return units


def folder_graph(units):
    folders = {}
    for unit, targets in units.items():
        here = unit.rsplit("/", 1)[0]
        folders.setdefault(here, set())
        for target in targets:
            there = target.rsplit("/", 1)[0]
            if there != here:
                folders[here].add(there)
    return folders


def circles(graph):
    """The strongly connected groups of more than one node (Tarjan), each as a path round it."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in sorted(graph.get(node, ())):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            group = set()
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.add(member)
                if member == node:
                    break
            if len(group) > 1:
                found.append(path_round(graph, group))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return found


def path_round(graph, group):
    """A path from the group's first node back to itself, inside the group (breadth first)."""
    start = min(group)
    came_from = {start: None}
    queue = [start]
    while queue:
        node = queue.pop(0)
        for nxt in sorted(graph[node] & group):
            if nxt == start:
                path = [node]
                while came_from[path[-1]] is not None:
                    path.append(came_from[path[-1]])
                return list(reversed(path)) + [start]
            if nxt not in came_from:
                came_from[nxt] = node
                queue.append(nxt)
    return sorted(group)


def main():
    root = pathlib.Path(sys.argv[1])
    units = include_graph(root)
    failed = False
    for kind, graph in (("units", units), ("folders", folder_graph(units))):
        found = circles(graph)
        for circle in found:
            print(f"FAILED: a circle of {kind}: " + " -> ".join(circle))
        failed |= bool(found)
        print(f"{len(graph)} {kind}, {sum(map(len, graph.values()))} includes between them, {len(found)} circles")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
