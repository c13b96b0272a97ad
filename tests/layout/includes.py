#!/usr/bin/env python3
"""The layout rules the tree keeps: only window/ includes SDL, and the modules of generator/,
console/ and window/ (a header and its source file) include one another without a cycle.

    python3 tests/layout/includes.py [project root]
"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parents[2])
folders = ("generator", "console", "window")
include = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)

failures = []
sources = [p for p in root.rglob("*") if p.suffix in (".cpp", ".h", ".c")
           and not any(part.startswith("build") or part.startswith(".") for part in
                       p.relative_to(root).parts)]
for path in sources:
    relative = path.relative_to(root)
    for name in include.findall(path.read_text(errors="replace")):
        if re.match(r"SDL(_\w+)?\.h$|SDL/", name) and relative.parts[0] != "window":
            failures.append(f"{relative} includes {name}: only window/ may include SDL")

# Module graph: "folder/name" -> the modules it includes.
graph = {}
for folder in folders:
    for path in (root / folder).glob("*"):
        if path.suffix not in (".cpp", ".h"):
            continue
        module = f"{folder}/{path.stem}"
        edges = graph.setdefault(module, set())
        for name in include.findall(path.read_text(errors="replace")):
            target = name if "/" in name else f"{folder}/{name}"
            target = str(pathlib.PurePosixPath(target).with_suffix(""))
            if target != module and target.split("/")[0] in folders:
                edges.add(target)

# Depth-first search for a cycle, reported as the path around it.
state = {}
def visit(module, path):
    state[module] = "open"
    for target in sorted(graph.get(module, ())):
        if state.get(target) == "open":
            cycle = path[path.index(target):] + [target]
            failures.append("include cycle: " + " -> ".join(cycle))
        elif target not in state:
            visit(target, path + [target])
    state[module] = "done"

for module in sorted(graph):
    if module not in state:
        visit(module, [module])

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
