#!/usr/bin/env python3
"""Tests of check_layers.py on small trees built in a temporary folder: a
clean tree passes; an include against the folder order, a cycle, one
feature's windows including another's (one it does not declare it builds
on), the scheduling and sales desk including the vehicle guide, the
catalogue, the calculators or the community, and declarations that name no
feature or form a cycle each fail and are named."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers.py")

FOLDERS = [
    "platform",
    "utils",
    "guide/core",
    "community/core",
    "content/tables",
    "solvers/core",
    "app/core",
    "content/core",
    "scheduling/core",
    "app/shell",
    "content",
    "community",
    "solvers",
    "guide",
    "scheduling",
    "scheduling/calendar",
    "sales",
    "reports",
    "server",
    "program",
]

# Every folder's one source with the includes a sound tree has.
CLEAN = {
    "platform": [],
    "utils": ["platform/Base.h"],
    "guide/core": ["utils/Utils.h"],
    "community/core": ["guide/core/Core.h"],
    "content/tables": ["platform/Base.h"],
    "solvers/core": ["utils/Utils.h"],
    "app/core": ["community/core/Core.h", "guide/core/Core.h"],
    "content/core": ["app/core/Core.h", "content/tables/Tables.h"],
    "scheduling/core": ["app/core/Core.h"],
    "app/shell": ["app/core/Core.h"],
    "content": ["app/shell/Shell.h", "content/core/Core.h", "guide/core/Core.h"],
    "community": ["app/shell/Shell.h", "community/core/Core.h"],
    "solvers": ["app/shell/Shell.h"],
    "guide": ["app/shell/Shell.h", "content/core/Core.h", "community/core/Core.h", "content/tables/Tables.h"],
    "scheduling": ["app/shell/Shell.h", "app/core/Core.h"],
    "scheduling/calendar": ["scheduling/Scheduling.h"],
    "sales": ["app/shell/Shell.h", "app/core/Core.h", "scheduling/Scheduling.h"],
    "reports": ["app/shell/Shell.h", "scheduling/Scheduling.h", "scheduling/core/Core.h"],
    "server": ["content/tables/Tables.h"],
    "program": ["guide/Guide.h", "content/Content.h", "sales/Sales.h"],
}


# The features each feature declares it builds on in a sound tree.
USES = {"sales": ["scheduling"], "reports": ["scheduling"]}


def build_tree(root, extra=None, uses=None):
    """Writes the folder list, one Source.cpp per folder with the clean
    includes plus extra[folder], and each feature's declared features (USES
    unless uses is given)."""
    with open(os.path.join(root, "CMakeLists.txt"), "w", encoding="utf-8") as out:
        out.write("torvane_add_folders(\n" + "".join(f"  {f}\n" for f in FOLDERS) + ")\n")
    for folder in FOLDERS:
        os.makedirs(os.path.join(root, folder), exist_ok=True)
        includes = CLEAN[folder] + (extra or {}).get(folder, [])
        with open(os.path.join(root, folder, "Source.cpp"), "w", encoding="utf-8") as out:
            out.write("".join(f'#include "{header}"\n' for header in includes))
    for feature, names in (USES if uses is None else uses).items():
        with open(os.path.join(root, feature, "feature-uses.txt"), "w", encoding="utf-8") as out:
            out.write("# builds on\n" + "".join(f"{name}\n" for name in names))


def run_check(extra=None, uses=None):
    with tempfile.TemporaryDirectory() as root:
        build_tree(root, extra, uses)
        result = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
    return result.returncode, result.stdout


class CheckLayersTest(unittest.TestCase):
    def test_a_clean_tree_passes(self):
        code, output = run_check()
        self.assertEqual(code, 0, output)
        self.assertIn(f"{len(FOLDERS)} folders checked, 0 problems", output)

    def test_each_planted_include_fails_and_is_named(self):
        cases = [
            # (folder, planted include, words the report must hold)
            ("scheduling", "guide/fInfo.h", "the scheduling desk never includes guide"),
            ("scheduling", "guide/core/Core.h", "the scheduling desk never includes guide"),
            ("scheduling/calendar", "content/core/Core.h", "the scheduling desk never includes content"),
            ("sales", "solvers/Solvers.h", "the sales desk never includes solvers"),
            ("sales", "community/core/Core.h", "the sales desk never includes community"),
            ("reports", "sales/fSales.h", "the windows of reports never include the windows of sales"),
            ("reports", "community/core/Core.h", "the reports desk never includes community"),
            ("scheduling", "reports/fReport.h", "a layer above scheduling"),
            ("content", "community/fForums.h", "the windows of content never include the windows of community"),
            ("community", "content/fProducts.h", "the windows of community never include the windows of content"),
            ("guide", "solvers/fSolvers.h", "the windows of guide never include the windows of solvers"),
            ("app/core", "app/shell/fMain.h", "a layer above app/core"),
            ("guide/core", "community/core/Core.h", "a layer above guide/core"),
        ]
        for folder, header, expected in cases:
            with self.subTest(folder=folder, header=header):
                code, output = run_check({folder: [header]})
                self.assertEqual(code, 1, output)
                self.assertIn(f"{folder}/Source.cpp: includes {header}", output)
                self.assertIn(expected, output)

    def test_a_feature_may_use_its_own_folders_and_every_core(self):
        code, output = run_check({
            "guide": ["guide/Guide.h", "solvers/core/Core.h"],
            "scheduling/calendar": ["scheduling/core/Core.h"],
        })
        self.assertEqual(code, 0, output)

    def test_undeclared_or_cyclic_feature_uses_fail_and_are_named(self):
        cases = [
            # (declared uses, words the report must hold)
            ({"reports": ["scheduling"]},
             "sales/Source.cpp: includes scheduling/Scheduling.h of scheduling: "
             "the windows of sales never include the windows of scheduling"),
            ({"sales": ["scheduling"], "reports": ["scheduling"], "scheduling": ["sales"]},
             "feature dependency cycle: scheduling -> sales -> scheduling"),
            ({"sales": ["scheduling", "platform"], "reports": ["scheduling"]},
             "sales/feature-uses.txt: platform is no other feature"),
            ({"sales": ["scheduling", "sales"], "reports": ["scheduling"]},
             "sales/feature-uses.txt: sales is no other feature"),
        ]
        for uses, expected in cases:
            with self.subTest(uses=uses):
                code, output = run_check(uses=uses)
                self.assertEqual(code, 1, output)
                self.assertIn(expected, output)

    def test_a_cycle_is_named(self):
        # Against the order as well; the cycle is reported on its own line.
        code, output = run_check({"utils": ["guide/core/Core.h"]})
        self.assertEqual(code, 1, output)
        self.assertIn("include cycle: ", output)


if __name__ == "__main__":
    unittest.main()
