#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""The layout rules the tree keeps:
- only window/, the SDL front end, includes SDL;
- only the platform files, which CMake picks for one system (their names end in _posix,
  _windows or _browser, or start with browser), test a platform macro: every other file is
  the same on every system;
- the modules of the libraries (a header and its source file) include one another without a
  cycle.

    python3 tests/layout/includes.py [project root]
"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parents[2])
folders = ("generator", "console", "frontend", "snapshot", "window")
include = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)
# A preprocessor test naming a system's macro, in any form (#ifdef, #if defined(...), #elif).
platform_macro = re.compile(
    r"^\s*#\s*(?:if|ifdef|ifndef|elif|elifdef|elifndef)\b[^\n]*?\b"
    r"(_WIN32|_WIN64|__WIN32__|__MINGW32__|__MINGW64__|_MSC_VER|__CYGWIN__|__EMSCRIPTEN__|"
    r"__linux__|__linux|__gnu_linux__|__APPLE__|__MACH__|__unix__|__unix|__FreeBSD__|"
    r"__NetBSD__|__OpenBSD__|__ANDROID__|__wasm__|__wasm32__)\b", re.M)
platform_file = re.compile(r"(_(posix|windows|browser)(_test)?|^browser(_\w+)?)$")


def is_platform_file(path):
    return bool(platform_file.search(path.stem))


def check(root):
    failures = []
    sources = [p for p in root.rglob("*") if p.suffix in (".cpp", ".h", ".c")
               and not any(part.startswith("build") or part.startswith(".")
                           or part == "node_modules" for part in p.relative_to(root).parts)]
    for path in sources:
        relative = path.relative_to(root)
        text = path.read_text(errors="replace")
        for name in include.findall(text):
            if re.match(r"SDL(_\w+)?\.h$|SDL/", name) and relative.parts[0] != "window":
                failures.append(f"{relative} includes {name}: only window/ may include SDL")
        if not is_platform_file(path):
            for macro in sorted(set(platform_macro.findall(text))):
                failures.append(f"{relative} tests {macro}: only the platform files may (one "
                                "file per system, picked by CMake)")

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
    return failures


if __name__ == "__main__":
    failures = check(root)
    for failure in failures:
        print("FAIL:", failure)
    sys.exit(1 if failures else 0)
