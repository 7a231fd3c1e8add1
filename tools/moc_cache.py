#!/usr/bin/env python3
"""A cache for moc's output, keyed on its inputs, as ccache is for compiles.

moc reads every header a class header includes, the standard library's and
Qt's among them, so each run costs about a second and a half; a fresh clone
and each build tree ran all of them again. CMake's AUTOMOC calls this script
(through the wrapper the build generates) in place of moc:

    moc_cache.py <moc> <source root> <build root> <moc arguments...>

A run is looked up by moc's identity, its arguments with the two roots
replaced by tokens, where the build root lies from the source root, and the
header's contents. Each stored result lists the files moc read (its
dependency file): those inside the clone must have the same contents, the
others (system and Qt headers) the same size and modification time. On a
hit the output, the dependency file and what moc printed are written back;
on a miss moc runs and its result is stored. Anything unusual (no -o, no
dependency file, a failed run) runs moc uncached.

TORVANE_MOC_CACHE=0 turns the cache off; TORVANE_MOC_CACHE_DIR moves it from
$XDG_CACHE_HOME/torvane-moc (~/.cache/torvane-moc); TORVANE_MOC_CACHE_MAX_MB
bounds it (512), dropping the results least recently used.
"""

import hashlib
import json
import os
import sys

# subprocess, tempfile, shutil and random are imported where a miss needs
# them: on a hit, starting Python is most of the run.

SOURCE_TOKEN = b"<torvane-source>"
BUILD_TOKEN = b"<torvane-build>"
FORMAT = "1"


def cache_dir():
    explicit = os.environ.get("TORVANE_MOC_CACHE_DIR")
    if explicit:
        return explicit
    base = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    return os.path.join(base, "torvane-moc")


class Roots:
    """Swaps the clone's two roots for tokens and back, so a result stored by
    one clone or build tree serves another laid out alike."""

    def __init__(self, source, build):
        self.source = os.path.realpath(source).encode()
        self.build = os.path.realpath(build).encode()

    def normalize(self, data):
        # The build root usually lies inside the source root: replace it first.
        return data.replace(self.build, BUILD_TOKEN).replace(self.source, SOURCE_TOKEN)

    def restore(self, data):
        return data.replace(BUILD_TOKEN, self.build).replace(SOURCE_TOKEN, self.source)

    def inside(self, path):
        path = path.encode()
        return path.startswith(self.source + b"/") or path.startswith(self.build + b"/")


def file_digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def stat_stamp(path):
    st = os.stat(path)
    return "%d:%d" % (st.st_size, st.st_mtime_ns)


def moc_identity(moc):
    return stat_stamp(os.path.realpath(moc))


def parse_dep_file(text):
    """The prerequisites of a make-style dependency file with one target."""
    text = text.replace("\\\n", " ")
    _, _, prerequisites = text.partition(": ")
    paths = []
    current = ""
    for part in prerequisites.split(" "):
        if part.endswith("\\"):
            current += part[:-1] + " "
            continue
        current += part
        if current.strip():
            paths.append(current.strip())
        current = ""
    return paths


def parse_arguments(args):
    """The output and input of a moc run the cache understands, else None."""
    output = None
    inputs = []
    dep_file = False
    i = 0
    while i < len(args):
        arg = args[i]
        if arg == "-o" and i + 1 < len(args):
            output = args[i + 1]
            i += 2
            continue
        if arg == "--output-dep-file":
            dep_file = True
        elif arg in ("--include", "-I", "-D", "-U", "-M", "--dep-file-path", "--dep-file-rule-name"):
            # Options whose value is the next argument.
            i += 2
            continue
        elif arg.startswith("--output-json") or arg in ("-E", "--collect-json", "-h", "--help", "-v", "--version"):
            return None
        elif arg.startswith("@"):
            return None
        elif not arg.startswith("-"):
            inputs.append(arg)
        i += 1
    if not output or len(inputs) != 1 or not dep_file:
        return None
    return output, inputs[0]


def lookup_key(moc, roots, args, header):
    key = hashlib.sha256()
    for part in (FORMAT.encode(), moc_identity(moc).encode(), os.path.relpath(roots.source, roots.build)):
        key.update(part + b"\0")
    for arg in args:
        key.update(roots.normalize(arg.encode()) + b"\0")
    key.update(file_digest(header).encode())
    return key.hexdigest()


def inputs_match(roots, inputs):
    for path, kind, stamp in inputs:
        path = roots.restore(path.encode()).decode()
        try:
            now = file_digest(path) if kind == "content" else stat_stamp(path)
        except OSError:
            return False
        if now != stamp:
            return False
    return True


def write_file(path, data):
    with open(path, "wb") as f:
        f.write(data)


def replay(roots, entry, output):
    """Writes a stored result back; False when it cannot be read."""
    try:
        with open(os.path.join(entry, "output"), "rb") as f:
            text = f.read()
        with open(os.path.join(entry, "depends"), "rb") as f:
            depends = f.read()
        with open(os.path.join(entry, "printed"), "rb") as f:
            printed = json.loads(f.read())
    except (OSError, ValueError):
        return False
    write_file(output, roots.restore(text))
    write_file(output + ".d", roots.restore(depends))
    for stream, name in ((sys.stdout, "stdout"), (sys.stderr, "stderr")):
        stream.write(roots.restore(printed.get(name, "").encode()).decode(errors="replace"))
    os.utime(entry)
    return True


def find_stored(roots, slot, output):
    try:
        variants = sorted(os.listdir(slot))
    except OSError:
        return False
    for variant in variants:
        entry = os.path.join(slot, variant)
        try:
            with open(os.path.join(entry, "inputs.json"), "rb") as f:
                inputs = json.loads(f.read())
        except (OSError, ValueError):
            continue
        if inputs_match(roots, inputs) and replay(roots, entry, output):
            return True
    return False


def store(roots, slot, output, printed):
    import shutil
    import tempfile

    with open(output, "rb") as f:
        text = f.read()
    with open(output + ".d", "rb") as f:
        depends = f.read()
    inputs = []
    for path in parse_dep_file(depends.decode()):
        real = os.path.realpath(path)
        if roots.inside(real) or roots.inside(path):
            inputs.append([roots.normalize(path.encode()).decode(), "content", file_digest(path)])
        else:
            inputs.append([path, "stamp", stat_stamp(path)])
    listing = json.dumps(inputs, sort_keys=True).encode()
    variant = hashlib.sha256(listing).hexdigest()[:32]
    os.makedirs(slot, exist_ok=True)
    staging = tempfile.mkdtemp(prefix=".new-", dir=slot)
    write_file(os.path.join(staging, "output"), roots.normalize(text))
    write_file(os.path.join(staging, "depends"), roots.normalize(depends))
    printed = {name: roots.normalize(text.encode()).decode(errors="replace") for name, text in printed.items()}
    write_file(os.path.join(staging, "printed"), json.dumps(printed).encode())
    write_file(os.path.join(staging, "inputs.json"), listing)
    try:
        # Renaming a folder is atomic: a reader sees a whole result or none,
        # and of two builds storing the same result one wins.
        os.rename(staging, os.path.join(slot, variant))
    except OSError:
        shutil.rmtree(staging, ignore_errors=True)


def prune(root, max_bytes):
    import shutil

    entries = []
    total = 0
    for first in os.listdir(root):
        level = os.path.join(root, first)
        if not os.path.isdir(level):
            continue
        for key in os.listdir(level):
            slot = os.path.join(level, key)
            for variant in os.listdir(slot):
                entry = os.path.join(slot, variant)
                try:
                    size = sum(os.path.getsize(os.path.join(entry, name)) for name in os.listdir(entry))
                    entries.append((os.path.getmtime(entry), size, entry))
                except OSError:
                    continue  # another build removed or is storing it
                total += size
    entries.sort()
    for _, size, entry in entries:
        if total <= max_bytes:
            break
        shutil.rmtree(entry, ignore_errors=True)
        total -= size


def run_moc(moc, args):
    import subprocess

    done = subprocess.run([moc] + args, capture_output=True)
    sys.stdout.write(done.stdout.decode(errors="replace"))
    sys.stderr.write(done.stderr.decode(errors="replace"))
    return done


def main(argv):
    if len(argv) < 4:
        sys.stderr.write("usage: moc_cache.py <moc> <source root> <build root> <moc arguments...>\n")
        return 2
    moc, source, build, args = argv[0], argv[1], argv[2], argv[3:]
    parsed = parse_arguments(args)
    if os.environ.get("TORVANE_MOC_CACHE", "1") == "0" or parsed is None:
        os.execv(moc, [moc] + args)
    output, header = parsed
    roots = Roots(source, build)
    root = cache_dir()
    key = lookup_key(moc, roots, args, header)
    slot = os.path.join(root, key[:2], key)
    if find_stored(roots, slot, output):
        return 0
    done = run_moc(moc, args)
    if done.returncode != 0 or not os.path.exists(output + ".d"):
        return done.returncode
    printed = {"stdout": done.stdout.decode(errors="replace"), "stderr": done.stderr.decode(errors="replace")}
    try:
        store(roots, slot, output, printed)
        import random

        if random.random() < 1 / 32:
            prune(root, int(os.environ.get("TORVANE_MOC_CACHE_MAX_MB", "512")) * 1024 * 1024)
    except OSError as error:
        # A cache that cannot be written never fails the build.
        sys.stderr.write("moc cache: %s not stored: %s\n" % (output, error))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
