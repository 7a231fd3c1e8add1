#!/usr/bin/env python3
"""Checks that no text from outside the program can be read as rich text.

Every label and tool tip of the program is plain unless the program's own
rich text opts in (utils/widgets/LiteralText.h): the application objects
install InstallPlainTextByDefault, and SetOwnRichText is the one way a label
is rich. This check keeps it so in the sources of the program (the test,
benchmark and fuzz harnesses, the tools and the build are not scanned):
- A label's format is named only by the helpers (LiteralText.cpp): any
  other setTextFormat gives Qt::PlainText, and no other source names
  Qt::RichText, Qt::AutoText or Qt::MarkdownText (a label left to, or put
  back in, Qt's automatic format reads a name such as <img src="/dev/zero">).
- SetOwnRichText is called only where OWN_RICH_TEXT allows it, for rich
  text the program writes from its own words and escaped values.
- The texts given to labels, tool tips and status tips hold no markup (it
  would show as written: the program's own rich text goes through
  SetOwnRichText).
- No message box or "What's This" help of Qt's own: they read their texts
  as rich text apart from the labels (messages go through the task dialog).
- The program's application object and the window tests' install the plain
  default (INSTALLERS).
- Texts given to items (of a tree, a list, a table or a combo box) are the
  program's own words (string literals) or go through the cell's door,
  CellText (CellTexts for a list): an outside text is cut to what a cell
  shows before Qt lays it out. (An item's one-argument setText reads as a
  label's and is not told apart.)
- Every item delegate is a TCellTextDelegate (utils/widgets/CellTextDelegate.h),
  which fits what a cell of a model shows the same way: no other class
  derives from Qt's delegates.

Exit 0 when clean; otherwise each offending line is named.
"""
import os
import re
import sys

SOURCE_SUFFIXES = (".cpp", ".h")
NOT_SCANNED = {"tests", "fuzz", "bench", "tools", "docs", "cmake", "scripts", ".git"}

# The helpers that name a label's format.
HELPERS = {"utils/widgets/LiteralText.cpp", "utils/widgets/LiteralText.h"}

# The one delegate derived from Qt's.
CELL_DELEGATE = "utils/widgets/CellTextDelegate.h"

# The program's own rich text, and what makes it its own.
OWN_RICH_TEXT = {
    "app/kit/TaskDialog.cpp": "the footer: the program's words, links it writes, every part escaped",
    "content/fProductInformation.cpp": "the product's web address as a link, escaped",
}

# Files that must install the plain default on their application object.
INSTALLERS = {
    "app/kit/ExceptionHandlers.cpp": "the program's application object",
    "tests/support/TestMainQt.cpp": "the window tests' application object",
}

RICH_FORMAT = re.compile(r"\bQt::(RichText|AutoText|MarkdownText)\b|static_cast<\s*Qt::TextFormat\s*>")
SET_FORMAT = re.compile(r"\bsetTextFormat\s*\(")
OWN_RICH = re.compile(r"\bSetOwnRichText\s*\(")
TEXT_CALL = re.compile(r"\b(setText|setToolTip|setStatusTip|QLabel|CreateInfoLabel)\s*\(")
MARKUP = re.compile(
    r"<\s*/?\s*(a|b|big|blockquote|br|center|code|div|em|font|h[1-6]|hr|html|i|img|li|link|nobr|ol|p|pre|qt|s|small"
    r"|span|strong|style|sub|sup|table|tt|u|ul)\b[^<>]*>",
    re.I,
)
# Calls that give an item its text: the call, the place of the text among
# its arguments (after an icon, when the call begins with one; None: each
# text of a list given), and the count of arguments it must have (None: any).
ITEM_TEXT_CALLS = [
    # item->setText(column, text): a tree's item (a label's, a button's and
    # an edit's setText take one argument).
    (re.compile(r"\bsetText\s*\("), 1, 2),
    (re.compile(r"\baddItem\s*\("), 0, None),
    (re.compile(r"\b(setItemText|insertItem)\s*\("), 1, None),
    (re.compile(r"\bnew\s+(QListWidgetItem|QTableWidgetItem|QStandardItem)\s*\("), 0, None),
    (re.compile(r"\bnew\s+QTreeWidgetItem\s*\("), None, None),
    (re.compile(r"\baddItems\s*\("), 0, 1),
]
# An argument of only the program's own words: string literals, as such or
# made a QString, and numbers.
OWN_WORDS = re.compile(
    r'^(\s|"(?:[^"\\\n]|\\.)*"|\bQStringLiteral\b|\bQString\b|::|\bfromUtf8\b|\bQLatin1String\b|\btr\b|[(){},+]|\d+)*$'
)
ICON = re.compile(r"^\s*(QIcon|QPixmap|[A-Za-z_]*(Icon|Image|Glyph|Picture|Swatch)[A-Za-z_]*)\b")
ITEM_OBJECT = re.compile(r"^\s*([A-Za-z_]\w*(\.|->))*[A-Za-z_]*([iI]tem|Page)\s*$")
DELEGATE_BASE = re.compile(r"\bpublic\s+(QStyledItemDelegate|QItemDelegate)\b")

FORBIDDEN = [
    (re.compile(r"\bQMessageBox\b"), "a message box of Qt's own: the program's messages go through the task dialog"),
    (re.compile(r"\bQWhatsThis\b|\bsetWhatsThis\s*\("), "\"What's This\" help reads its text as rich text"),
]


def without_comments(text):
    """Text with its comments blanked (line ends kept), strings kept."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            out.append(" " * (end - i))
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append("".join(ch if ch == "\n" else " " for ch in text[i:end]))
            i = end
        elif c == '"' or c == "'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(text[i : j + 1])
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def arguments(code, open_paren):
    """The text between the parenthesis at open_paren and its match."""
    depth, i, n = 0, open_paren, len(code)
    while i < n:
        c = code[i]
        if c == '"' or c == "'":
            j = i + 1
            while j < n and code[j] != c and code[j] != "\n":
                j += 2 if code[j] == "\\" else 1
            i = j + 1
            continue
        if c == "(":
            depth += 1
        elif c == ")":
            depth -= 1
            if depth == 0:
                return code[open_paren + 1 : i]
        i += 1
    return code[open_paren + 1 :]


STRING = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def split_arguments(text):
    """The top-level comma-separated parts of an argument list."""
    parts, depth, start, i, n = [], 0, 0, 0, len(text)
    while i < n:
        c = text[i]
        if c == '"' or c == "'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
            continue
        if c in "([{<" and not (c == "<" and text[i + 1 : i + 2] in ("<", "=", " ")):
            depth += 1
        elif c in ")]}>" and depth > 0 and not (c == ">" and text[i - 1 : i] in ("-", "=")):
            depth -= 1
        elif c == "," and depth == 0:
            parts.append(text[start:i])
            start = i + 1
        i += 1
    parts.append(text[start:])
    return parts


def is_fitted_or_own(argument):
    """Whether an item's text is the program's own words or goes through
    CellText."""
    text = argument.strip()
    if re.match(r"^CellTexts?\s*\(", text) and text.endswith(")"):
        return True
    return bool(OWN_WORDS.match(text))


def item_text_arguments(arguments_text, index, only_with):
    """The arguments of a call that are an item's text: the one at Index
    (one further after an icon); with Index None, each text of a list (in
    braces or a QStringList). None when the call has not Only_with
    arguments."""
    parts = split_arguments(arguments_text)
    if not arguments_text.strip() or (only_with is not None and len(parts) != only_with):
        return []
    if index is not None:
        if ICON.match(parts[0]):
            index += 1
        return [parts[index]] if index < len(parts) else []
    texts = []
    for part in parts:
        stripped = part.strip()
        if stripped.startswith("{") and stripped.endswith("}"):
            texts.extend(split_arguments(stripped[1:-1]))
        elif stripped.startswith("QStringList") and "{" in stripped:
            texts.extend(split_arguments(stripped[stripped.index("{") + 1 : stripped.rindex("}")]))
    return texts


def line_of(code, pos):
    return code.count("\n", 0, pos) + 1


def check_file(relative, text):
    problems = []
    code = without_comments(text)
    helper = relative in HELPERS
    for match in RICH_FORMAT.finditer(code):
        if not helper:
            problems.append((line_of(code, match.start()), "names %s: labels are plain, the program's own rich "
                             "text goes through SetOwnRichText" % match.group(0)))
    for match in SET_FORMAT.finditer(code):
        if helper:
            continue
        given = arguments(code, match.end() - 1).strip()
        if given != "Qt::PlainText":
            problems.append((line_of(code, match.start()), "sets a label's format to %s: only Qt::PlainText, or "
                             "SetOwnRichText for the program's own rich text" % (given or "nothing")))
    for match in OWN_RICH.finditer(code):
        if not helper and relative not in OWN_RICH_TEXT:
            problems.append((line_of(code, match.start()), "SetOwnRichText outside the program's own rich text "
                             "(OWN_RICH_TEXT in tools/check_literal_text.py)"))
    for match in TEXT_CALL.finditer(code):
        given = arguments(code, match.end() - 1)
        literal = "".join(STRING.findall(given))
        tag = MARKUP.search(literal)
        if tag:
            problems.append((line_of(code, match.start()), "%s is given markup (%s), shown as written: the "
                             "program's own rich text goes through SetOwnRichText" % (match.group(1), tag.group(0))))
    for pattern, index, only_with in ITEM_TEXT_CALLS:
        for match in pattern.finditer(code):
            given = arguments(code, match.end() - 1)
            for argument in item_text_arguments(given, index, only_with):
                # An item made before (insertItem(row, item)) holds its text;
                # a tool box's page is a widget.
                if ITEM_OBJECT.match(argument):
                    continue
                if argument.strip() and not is_fitted_or_own(argument):
                    problems.append((line_of(code, match.start()), "an item is given %s: a text from outside goes "
                                     "through CellText, the cell's door (utils/widgets/LiteralText.h)"
                                     % " ".join(argument.split())))
                    break
    if relative != CELL_DELEGATE:
        for match in DELEGATE_BASE.finditer(code):
            problems.append((line_of(code, match.start()), "derives from %s: item delegates derive from "
                             "TCellTextDelegate, which fits what a cell shows" % match.group(1)))
    for pattern, why in FORBIDDEN:
        for match in pattern.finditer(code):
            problems.append((line_of(code, match.start()), "%s: %s" % (match.group(0), why)))
    # One reason a line.
    first = {}
    for line, why in problems:
        first.setdefault(line, why)
    return sorted(first.items())


def scanned_files(root):
    for folder, folders, files in os.walk(root):
        relative_folder = os.path.relpath(folder, root)
        if relative_folder == ".":
            folders[:] = [f for f in folders if f not in NOT_SCANNED and not f.startswith("build")]
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                path = os.path.join(folder, name)
                yield os.path.relpath(path, root).replace(os.sep, "/"), path


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    failures = []
    for relative, path in scanned_files(root):
        with open(path, encoding="utf-8", errors="replace") as source:
            text = source.read()
        for line, why in check_file(relative, text):
            failures.append("%s:%d: %s" % (relative, line, why))
    for relative, what in sorted(INSTALLERS.items()):
        path = os.path.join(root, relative)
        text = ""
        if os.path.exists(path):
            with open(path, encoding="utf-8", errors="replace") as source:
                text = without_comments(source.read())
        if not re.search(r"\bInstallPlainTextByDefault\s*\(", text):
            failures.append("%s: %s does not install InstallPlainTextByDefault" % (relative, what))
    for failure in failures:
        print(failure)
    if failures:
        print("%d place(s) where outside text could be read as rich text or reach a cell unfitted "
              "(see tools/check_literal_text.py)"
              % len(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
