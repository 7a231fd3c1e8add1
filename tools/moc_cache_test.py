#!/usr/bin/env python3
"""Tests of moc_cache.py with a stand-in moc on small clones built in a
temporary folder: a second run is served from the cache, also to another
clone laid out alike; a changed header the class header includes, a changed
system header or a failed run makes moc run."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "moc_cache.py")

# The stand-in moc: the output holds the header and what it includes, the
# dependency file names them, each run is counted, and a header holding
# "FAIL" fails it as moc fails on a bad class.
FAKE_MOC = r'''#!/usr/bin/env python3
import os, re, sys
args = sys.argv[1:]
output = args[args.index("-o") + 1]
header = args[-1]
with open(os.environ["FAKE_MOC_RUNS"], "a") as f:
    f.write(header + "\n")
text = open(header).read()
if "FAIL" in text:
    # Leaves its files behind, so only the exit code tells the failure.
    open(output, "w").write("partial\n")
    open(output + ".d", "w").write(output + ": " + header + "\n")
    sys.stderr.write(header + ":1: Error: planted\n")
    sys.exit(1)
read = [header]
for name in re.findall(r'#include "([^"]+)"', text):
    path = os.path.join(os.path.dirname(header), name)
    if not os.path.exists(path):
        path = name
    read.append(path)
    text += open(path).read()
with open(output, "w") as f:
    f.write("// moc of " + os.path.relpath(header, os.path.dirname(output)) + "\n" + text)
with open(output + ".d", "w") as f:
    f.write(output + ": " + " \\\n  ".join(read) + "\n")
sys.stdout.write("Note: " + header + "\n")
'''


class MocCacheTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        self.root = self.work.name
        self.moc = os.path.join(self.root, "moc")
        self.write(self.moc, FAKE_MOC)
        os.chmod(self.moc, 0o755)
        self.system_header = os.path.join(self.root, "system", "qobject.h")
        self.write(self.system_header, "class QObject {};\n")
        self.runs = os.path.join(self.root, "runs")
        self.environment = dict(os.environ, FAKE_MOC_RUNS=self.runs,
                                TORVANE_MOC_CACHE_DIR=os.path.join(self.root, "cache"))
        self.environment.pop("TORVANE_MOC_CACHE", None)

    def tearDown(self):
        self.work.cleanup()

    def write(self, path, text):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)

    def clone(self, name):
        """A clone with a class header that includes one of its own and a
        system header; returns its root."""
        clone = os.path.join(self.root, name)
        self.write(os.path.join(clone, "feature", "Page.h"),
                   '#include "Base.h"\n#include "%s"\nclass Page : public Base {};\n' % self.system_header)
        self.write(os.path.join(clone, "feature", "Base.h"), "class Base {};\n")
        return clone

    def moc_run(self, clone, header="Page.h"):
        build = os.path.join(clone, "build")
        output = os.path.join(build, "feature", "autogen", "moc_" + header.replace(".h", ".cpp"))
        os.makedirs(os.path.dirname(output), exist_ok=True)
        done = subprocess.run(
            [sys.executable, SCRIPT, self.moc, clone, build, "-DQT_CORE_LIB", "-I" + os.path.join(build, "include"),
             "--output-dep-file", "-o", output, os.path.join(clone, "feature", header)],
            env=self.environment, capture_output=True, text=True)
        return done, output

    def moc_runs(self):
        if not os.path.exists(self.runs):
            return 0
        with open(self.runs) as f:
            return len(f.read().splitlines())

    def read(self, path):
        with open(path) as f:
            return f.read()

    def test_a_second_run_and_another_clone_laid_out_alike_are_served_from_the_cache(self):
        first = self.clone("first")
        done, output = self.moc_run(first)
        self.assertEqual(done.returncode, 0, done.stderr)
        made, made_depends = self.read(output), self.read(output + ".d")
        os.remove(output)
        done, _ = self.moc_run(first)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(self.moc_runs(), 1)
        self.assertEqual(self.read(output), made)
        self.assertEqual(self.read(output + ".d"), made_depends)
        self.assertIn("Note: " + os.path.join(first, "feature", "Page.h"), done.stdout)

        second = self.clone("second")
        done, output = self.moc_run(second)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(self.moc_runs(), 1)
        depends = self.read(output + ".d")
        self.assertIn(os.path.join(second, "feature", "Base.h"), depends)
        self.assertNotIn(first, depends)
        self.assertEqual(self.read(output), made)

    def test_a_changed_input_runs_moc_again(self):
        cases = [
            ("an included header of the clone", lambda clone: self.write(
                os.path.join(clone, "feature", "Base.h"), "class Base { int changed; };\n")),
            ("the class header", lambda clone: self.write(
                os.path.join(clone, "feature", "Page.h"), "class Page {};\n")),
            ("a system header", lambda clone: self.write(self.system_header, "class QObject { int d; };\n")),
        ]
        for name, change in cases:
            with self.subTest(name):
                clone = self.clone("changed-" + str(cases.index((name, change))))
                self.moc_run(clone)
                before = self.moc_runs()
                change(clone)
                done, output = self.moc_run(clone)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertEqual(self.moc_runs(), before + 1)
                self.assertIn(self.read(os.path.join(clone, "feature", "Page.h")), self.read(output))

    def test_a_failed_run_is_reported_and_never_stored(self):
        clone = self.clone("failing")
        self.write(os.path.join(clone, "feature", "Bad.h"), "FAIL\n")
        for _ in range(2):
            done, _ = self.moc_run(clone, "Bad.h")
            self.assertEqual(done.returncode, 1)
            self.assertIn("Error: planted", done.stderr)
        self.assertEqual(self.moc_runs(), 2)


if __name__ == "__main__":
    unittest.main()
