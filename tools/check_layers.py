#!/usr/bin/env python3
"""Checks the include layering of the source folders.

The top-level CMakeLists.txt lists the folders (one library target each) in
dependency order. Every quoted include of a source file names a header by its
folder ("app/core/dmApplication.h"); this check fails when a file includes a
header of a folder listed after its own (a higher layer) or when the folders'
includes form a cycle. Generated headers ("<folder>/<Name>_Intf.h") count as
their folder's.

Beside the order it keeps the feature rules:
- A feature is a top-level folder listed after the shell (app/shell), other
  than the stand-in server and the program. A feature's windows are its
  folders listed after the shell; its folders listed before the shell are
  its plain-C++ core ("<feature>/core", "content/tables"). A feature's
  windows never include another feature's windows; the cores, the shell,
  the kit, the application core, the remote clients, the utilities and the
  platform are open to all.
- The scheduling and sales desk (DESK_FEATURES, with their sub-folders)
  never includes the vehicle guide's, the catalogue's, the calculators' or
  the community's folders (DESK_FORBIDDEN), their cores included.
- A feature declares the features it builds on, one name a line, in
  "<feature>/feature-uses.txt" (USES_FILE; "#" starts a comment); its
  windows may include the windows of those. The declarations name features
  and form no cycle.

Exit 0 when clean; otherwise each offending include is named.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)

# The folder after which the features are listed, and the top-level folders
# listed after it that are no feature.
SHELL_FOLDER = "app/shell"
NOT_FEATURES = {"server", "program"}
# The scheduling and sales desk, and the features it never includes.
DESK_FEATURES = {"scheduling", "sales", "reports"}
DESK_FORBIDDEN = {"guide", "content", "solvers", "community"}
# The file of a feature's folder that names the features it builds on.
USES_FILE = "feature-uses.txt"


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


def features(folders):
    """The features: top-level folders listed after the shell."""
    if SHELL_FOLDER not in folders:
        return set()
    later = folders[folders.index(SHELL_FOLDER) + 1:]
    return {folder.split("/")[0] for folder in later} - NOT_FEATURES


def feature_of(folder, feature_names):
    top = folder.split("/")[0]
    return top if top in feature_names else None


def is_window_folder(folder, folders, feature_names):
    """A feature's folder listed after the shell."""
    return feature_of(folder, feature_names) is not None and folders.index(folder) > folders.index(SHELL_FOLDER)


def declared_uses(root, feature_names):
    """Each feature's declared features, and the problems of the declarations."""
    uses, problems = {}, []
    for feature in sorted(feature_names):
        path = os.path.join(root, feature, USES_FILE)
        names = set()
        if os.path.exists(path):
            for line in open(path, encoding="utf-8"):
                name = line.split("#", 1)[0].strip()
                if not name:
                    continue
                if name not in feature_names or name == feature:
                    problems.append(f"{feature}/{USES_FILE}: {name} is no other feature")
                else:
                    names.add(name)
        uses[feature] = names
    problems += cycles(uses, sorted(uses), "feature dependency cycle: ")
    return uses, problems


def cycles(edges, nodes, label):
    """One line per cycle met walking edges from nodes in their order."""
    found, state = [], {}

    def visit(node, trail):
        state[node] = 1
        for nxt in sorted(edges[node]):
            if state.get(nxt) == 1:
                found.append(label + " -> ".join(trail[trail.index(nxt):] + [nxt]))
            elif nxt not in state:
                visit(nxt, trail + [nxt])
        state[node] = 2

    for node in nodes:
        if node not in state:
            visit(node, [node])
    return found


def feature_problem(folder, target, folders, feature_names, uses):
    """Why folder may not include a header of target; None when it may."""
    mine = feature_of(folder, feature_names)
    theirs = feature_of(target, feature_names)
    if mine is None or theirs is None or mine == theirs:
        return None
    if mine in DESK_FEATURES and theirs in DESK_FORBIDDEN:
        return f"the {mine} desk never includes {theirs}"
    if theirs in uses.get(mine, set()):
        return None
    if is_window_folder(folder, folders, feature_names) and is_window_folder(target, folders, feature_names):
        return f"the windows of {mine} never include the windows of {theirs}"
    return None


def check(root):
    """Every problem of the tree at root, one line each."""
    folders = folder_list(root)
    feature_names = features(folders)
    rank = {folder: i for i, folder in enumerate(folders)}
    edges = {folder: set() for folder in folders}
    uses, problems = declared_uses(root, feature_names)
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
                reason = feature_problem(folder, target, folders, feature_names, uses)
                if reason:
                    problems.append(f"{source}: includes {header} of {target}: {reason}")
    # A cycle can only pass the order test if the list itself were wrong;
    # look for one anyway, so the message names it.
    problems += cycles(edges, folders, "include cycle: ")
    return folders, problems


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folders, problems = check(root)
    for problem in problems:
        print(problem)
    print(f"{len(folders)} folders checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
