#!/usr/bin/env python3
"""Prints the table of utils/CombiningMarks.cpp: the ranges of code points that
join the character before them into one grapheme cluster (or, prepended, the
one after): marks (general categories Mn, Mc, Me), the joiners, the
characters of grapheme extension outside those categories, emoji modifiers,
tag characters, conjoining Hangul jamo and the prepended signs. Uses the
Unicode data of the running Python.

    python3 tools/gen_combining_marks.py > /tmp/ranges.txt
"""
import sys
import unicodedata

EXTRA = {0x200C, 0x200D, 0x0E33, 0x0EB3, 0xFF9E, 0xFF9F}
EXTRA |= set(range(0x1F3FB, 0x1F400))  # emoji modifiers
EXTRA |= set(range(0xE0020, 0xE0080))  # tag characters
EXTRA |= set(range(0x1100, 0x1200)) | set(range(0xA960, 0xA980)) | set(range(0xD7B0, 0xD800))  # jamo
EXTRA |= set(range(0x0600, 0x0606)) | set(range(0x11A84, 0x11A8A))  # prepended
EXTRA |= {0x06DD, 0x070F, 0x0890, 0x0891, 0x08E2, 0x0D4E, 0x110BD, 0x110CD, 0x111C2, 0x111C3, 0x1193F,
          0x11941, 0x11A3A, 0x11D46}


def joins(code):
    if 0xD800 <= code < 0xE000:
        return False
    return code in EXTRA or unicodedata.category(chr(code)) in ("Mn", "Mc", "Me")


def main():
    ranges = []
    start = None
    for code in range(0x110001):
        inside = code <= 0x10FFFF and joins(code)
        if inside and start is None:
            start = code
        elif not inside and start is not None:
            ranges.append((start, code - 1))
            start = None
    pairs = ["{0x%X, 0x%X}" % pair for pair in ranges]
    for at in range(0, len(pairs), 5):
        print("    " + ", ".join(pairs[at:at + 5]) + ",")
    print("// Unicode %s, %d ranges" % (unicodedata.unidata_version, len(ranges)), file=sys.stderr)


if __name__ == "__main__":
    main()
