"""What the C++ generators (servicegen.py, servicegen_proxy.py,
servicegen_server.py, tablegen.py) share: C++ keywords, string literals and
writing an output only when it changed. Standard library only.
"""

import os

IDENT = r"[A-Za-z_][A-Za-z0-9_]*"

CPP_KEYWORDS = frozenset("""
alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t char16_t
char32_t class compl concept const consteval constexpr constinit const_cast continue co_await
co_return co_yield decltype default delete do double dynamic_cast else enum explicit export
extern false float for friend goto if inline int long mutable namespace new noexcept not not_eq
nullptr operator or or_eq private protected public register reinterpret_cast requires return
short signed sizeof static static_assert static_cast struct switch template this thread_local
throw true try typedef typeid typename union unsigned using virtual void volatile wchar_t while
xor xor_eq final override
""".split())


def cpp_string(text):
    """A C++ string literal of text's UTF-8 bytes. Bytes outside printable
    ASCII become three-digit octal escapes, which never run into the next
    character as a hex escape would."""
    out = []
    for byte in text.encode("utf-8"):
        ch = chr(byte)
        if ch in '\\"':
            out.append("\\" + ch)
        elif 32 <= byte < 127:
            out.append(ch)
        else:
            out.append("\\%03o" % byte)
    return '"' + "".join(out) + '"'


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                # Touch so the build sees the output as newer than its inputs.
                os.utime(path, None)
                return
    except OSError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)
