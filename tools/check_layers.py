#!/usr/bin/env python3
"""Checks the include layering of the source folders.

The top-level CMakeLists.txt lists the folders (one library target each) in
dependency order. Every quoted include of a source file names a header by its
folder ("app/core/dmApplication.h"); this check fails when a file includes a
header of a folder listed after its own (a higher layer) or when the folders'
includes form a cycle. Generated headers ("<folder>/<Name>_Intf.h") count as
their folder's. Exit 0 when clean; otherwise each offending include is named.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def folder_list(root):
    text = open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8").read()
    block = re.search(r"torvane_add_folders\((.*?)\)", text, re.S).group(1)
    return [line.strip() for line in block.split() if line.strip()]


def owner(path, folders):
    """The listed folder a file or header path belongs to (the deepest)."""
    best = None
    for folder in folders:
        if path.startswith(folder + "/") and "/" not in path[len(folder) + 1:]:
            best = folder
    return best


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folders = folder_list(root)
    rank = {folder: i for i, folder in enumerate(folders)}
    edges = {folder: set() for folder in folders}
    problems = []
    for folder in folders:
        directory = os.path.join(root, folder)
        for name in sorted(os.listdir(directory)):
            if not name.endswith((".h", ".cpp")):
                continue
            source = folder + "/" + name
            text = open(os.path.join(directory, name), encoding="utf-8", errors="replace").read()
            for header in INCLUDE.findall(text):
                target = owner(header, folders)
                if target is None or target == folder:
                    continue
                edges[folder].add(target)
                if rank[target] > rank[folder]:
                    problems.append(f"{source}: includes {header} of {target}, a layer above {folder}")
    # A cycle can only pass the order test if the list itself were wrong;
    # look for one anyway, so the message names it.
    state = {}

    def visit(node, trail):
        state[node] = 1
        for nxt in sorted(edges[node]):
            if state.get(nxt) == 1:
                problems.append("include cycle: " + " -> ".join(trail[trail.index(nxt):] + [nxt]))
            elif nxt not in state:
                visit(nxt, trail + [nxt])
        state[node] = 2

    for folder in folders:
        if folder not in state:
            visit(folder, [folder])
    for problem in problems:
        print(problem)
    print(f"{len(folders)} folders checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
