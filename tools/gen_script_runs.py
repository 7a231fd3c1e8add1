#!/usr/bin/env python3
"""Prints the tables of utils/ScriptRuns.cpp from the Unicode Character
Database as Debian's unicode-data package installs it (/usr/share/unicode):
the ranges of code points of each script (Common and Inherited left out: they
continue whatever run they stand in), merged across code points no script
has, the scripts written right to left (most of their letters of bidi class R
or AL), and the ranges of common characters that are numbers to the bidi
algorithm (classes EN and AN).

    python3 tools/gen_script_runs.py > /tmp/script-runs.txt
"""
import collections
import sys

UCD = "/usr/share/unicode/"


def read_ranges(path):
    for line in open(path, encoding="utf-8"):
        line = line.split("#")[0].strip()
        if not line:
            continue
        codes, value = [part.strip() for part in line.split(";")[:2]]
        first, _, last = codes.partition("..")
        yield int(first, 16), int(last or first, 16), value


def main():
    scripts = sorted(read_ranges(UCD + "Scripts.txt"))
    bidi = {}
    for first, last, value in read_ranges(UCD + "extracted/DerivedBidiClass.txt"):
        for code in range(first, last + 1):
            bidi[code] = value
    assigned = sorted((first, last) for first, last, _ in scripts)

    def assigned_between(low, high):
        return any(first <= high and last >= low for first, last in assigned)

    ranges = []
    for first, last, script in scripts:
        if script in ("Common", "Inherited"):
            continue
        if ranges and ranges[-1][2] == script and not assigned_between(ranges[-1][1] + 1, first - 1):
            ranges[-1] = (ranges[-1][0], last, script)
        else:
            ranges.append((first, last, script))
    names = sorted({script for _, _, script in ranges})
    letters = collections.Counter()
    right_to_left = collections.Counter()
    for first, last, script in scripts:
        for code in range(first, last + 1):
            letters[script] += 1
            right_to_left[script] += bidi.get(code) in ("R", "AL")
    numbers = []
    for first, last, script in scripts:
        if script != "Common":
            continue
        for code in range(first, last + 1):
            if bidi.get(code) in ("EN", "AN"):
                if numbers and numbers[-1][1] + 1 == code:
                    numbers[-1][1] = code
                else:
                    numbers.append([code, code])

    out = sys.stdout
    out.write("// %d scripts, in order: %s\n" % (len(names), ", ".join(names)))
    rtl = [index + 1 for index, name in enumerate(names) if right_to_left[name] * 2 > letters[name]]
    out.write("constexpr std::uint8_t kRightToLeftScripts[] = {%s};\n" % ", ".join(str(i) for i in rtl))
    out.write("constexpr TScriptRange kScripts[] = {\n")
    cells = ["{0x%X, 0x%X, %d}" % (first, last, names.index(script) + 1) for first, last, script in ranges]
    for at in range(0, len(cells), 4):
        out.write("    " + " ".join(cell + "," for cell in cells[at : at + 4]) + "\n")
    out.write("};\n")
    out.write("constexpr TCodeSpan kCommonNumbers[] = {\n")
    cells = ["{0x%X, 0x%X}" % (first, last) for first, last in numbers]
    for at in range(0, len(cells), 6):
        out.write("    " + " ".join(cell + "," for cell in cells[at : at + 6]) + "\n")
    out.write("};\n")


if __name__ == "__main__":
    main()
