#!/usr/bin/env python3
"""Generates the C++ unit of a remote service library from its definition file.

    servicegen.py [--out-dir DIR] [--include-prefix PREFIX] [--source-root DIR]
                  [--import-dir DIR ...] [--check | --server] DEFINITION.svcdef

Writes <Library>_Intf.h and <Library>_Intf.cpp: one class per record, array
and fault, one enum per enumeration, the proxies, and the unit's
Register/Unregister functions. With --server it writes <Library>_Server.h and
<Library>_Server.cpp instead: the stand-in server's table of each service
(servicegen_server.py); --include-prefix then names the folder of that unit.
The format is described in docs/service-definitions.md.
Standard library only.
"""

import argparse
import os
import re
import sys

import servicegen_proxy
import servicegen_server
from cppgen import CPP_KEYWORDS, IDENT, cpp_string, write_if_changed

SCALAR_KINDS = {
    # definition name: (kind, C++ type, initial value)
    "Integer": ("Integer", "int32_t", "0"),
    "Int64": ("Int64", "int64_t", "0"),
    "Boolean": ("Boolean", "bool", "false"),
    "String": ("String", "std::string", None),
    "AnsiString": ("String", "std::string", None),
    "Guid": ("String", "std::string", None),  # a GUID in its text form
    "DateTime": ("DateTime", "TDateTime", "0"),
    "TDateTime": ("DateTime", "TDateTime", "0"),
    "Double": ("Double", "double", "0"),
    "Currency": ("Currency", "Currency", None),
    "Binary": ("Binary", None, None),
}

# Element kinds a simple array may hold, with the C++ element type.
SIMPLE_ARRAY_KINDS = {
    "Integer": "int32_t",
    "Int64": "int64_t",
    "String": "std::string",
    "DateTime": "double",
    "Double": "double",
    "Currency": "Currency",
}

# Members every generated class inherits or declares.
RESERVED_MEMBERS = {
    "ClassInfo", "GetClassInfo", "ClassName", "InheritsFrom", "Assign", "ReadFromSerializer",
    "WriteToSerializer", "Clone", "IsFieldAssigned", "Message", "SetMessage", "Raise", "what",
}

class DefinitionError(Exception):
    pass


_ASCII_UPPER = str.maketrans("abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ")


def sort_key(name):
    """The binary order compares names with ASCII letters as capitals (and
    every other character as it is), like CompareNames in ROTypes.cpp."""
    return name.translate(_ASCII_UPPER)


class Field:
    def __init__(self, name, type_name, options, line):
        self.name = name
        self.type_name = type_name
        self.sort = options.pop("sort", None)
        self.wire = options.pop("wire", None)
        self.cpp = options.pop("cpp", None)
        self.options = options
        self.line = line
        self.kind = None       # resolved value kind
        self.target = None     # Record/Enum/Array/Fault declaration for named types

    def key(self):
        return self.sort if self.sort is not None else self.name


class Decl:
    def __init__(self, what, name, line, lib):
        self.what = what       # record, array, enum, fault, service, eventsink
        self.name = name
        self.line = line
        self.lib = lib
        self.parent_name = None
        self.parent = None
        self.fields = []
        self.options = {}
        # arrays
        self.element = None
        # enums
        self.values = []       # (name, wire name)
        # services
        self.interface = None
        self.guid = None
        self.operations = []

    def chain(self):
        out = []
        d = self
        while d is not None:
            out.append(d)
            d = d.parent
        return list(reversed(out))

    def all_fields(self):
        out = []
        for d in self.chain():
            out.extend(d.fields)
        return out


class Operation:
    def __init__(self, name, options, line):
        self.name = name
        self.wire = options.pop("wire", None)
        self.options = options
        self.line = line
        self.params = []       # (direction, Field)
        self.result = None     # Field or None


class Library:
    def __init__(self, name, path):
        self.name = name
        self.path = path
        self.imports = []      # Library objects
        self.decls = []        # in file order
        self.include_prefix = ""


def parse_options(text, path, lineno):
    options = {}
    for token in text.split():
        if "=" in token:
            k, v = token.split("=", 1)
            if v.startswith('"') and v.endswith('"') and len(v) >= 2:
                v = v[1:-1]
            options[k] = v
        else:
            options[token] = True
    return options


def split_comment(line):
    out = []
    in_quote = False
    for ch in line:
        if ch == '"':
            in_quote = not in_quote
        if ch == "#" and not in_quote:
            break
        out.append(ch)
    return "".join(out).rstrip()


FIELD_RE = re.compile(r"^(%s)\s*:\s*(%s)\s*(.*)$" % (IDENT, IDENT))
PARAM_RE = re.compile(r"^(in|out|inout)\s+(%s)\s*:\s*(%s)\s*(.*)$" % (IDENT, IDENT))
RESULT_RE = re.compile(r"^result\s+(?:(%s)\s*:\s*)?(%s)\s*(.*)$" % (IDENT, IDENT))


def parse_file(path, lib_loader):
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    lib = None
    current = None        # the declaration whose members follow
    current_op = None
    where = lambda n: "%s:%d" % (path, n)

    def err(n, msg):
        raise DefinitionError("%s: %s" % (where(n), msg))

    for n, raw in enumerate(lines, 1):
        line = split_comment(raw)
        if not line.strip():
            continue
        indented = line[0] in " \t"
        text = line.strip()
        if not indented:
            current = None
            current_op = None
            head, _, rest = text.partition(" ")
            rest = rest.strip()
            if head == "library":
                if lib is not None:
                    err(n, "a second library line")
                if not re.fullmatch(IDENT, rest):
                    err(n, "library needs a name")
                lib = Library(rest, path)
                continue
            if lib is None:
                err(n, "the file must start with a library line")
            if head == "import":
                if not re.fullmatch(IDENT, rest):
                    err(n, "import needs a library name")
                lib.imports.append(lib_loader(rest, n))
                continue
            if head in ("record", "fault"):
                m = re.fullmatch(r"(%s)(?:\s*:\s*(%s))?\s*(.*)" % (IDENT, IDENT), rest)
                if not m:
                    err(n, "expected: %s Name [: Parent]" % head)
                d = Decl(head, m.group(1), n, lib)
                d.parent_name = m.group(2)
                d.options = parse_options(m.group(3), path, n)
                lib.decls.append(d)
                current = d
                continue
            if head == "array":
                m = re.fullmatch(r"(%s)\s*:\s*(%s)\s*(.*)" % (IDENT, IDENT), rest)
                if not m:
                    err(n, "expected: array Name: Element [addnew]")
                d = Decl("array", m.group(1), n, lib)
                d.element = m.group(2)
                d.options = parse_options(m.group(3), path, n)
                for k in d.options:
                    if k != "addnew":
                        err(n, "unknown array option %r" % k)
                lib.decls.append(d)
                continue
            if head == "enum":
                m = re.fullmatch(r"(%s)\s*:\s*(.+)" % IDENT, rest)
                if not m:
                    err(n, "expected: enum Name: Value, Value, ...")
                d = Decl("enum", m.group(1), n, lib)
                for item in m.group(2).split(","):
                    item = item.strip()
                    vm = re.fullmatch(r'(%s)(?:\s*=\s*"([^"]*)")?' % IDENT, item)
                    if not vm:
                        err(n, "bad enumeration value %r" % item)
                    d.values.append((vm.group(1), vm.group(2) if vm.group(2) is not None else vm.group(1)))
                lib.decls.append(d)
                continue
            if head in ("service", "eventsink"):
                if not re.fullmatch(IDENT, rest):
                    err(n, "%s needs a name" % head)
                d = Decl(head, rest, n, lib)
                lib.decls.append(d)
                current = d
                continue
            err(n, "unknown declaration %r" % head)

        # An indented member line.
        if current is None:
            err(n, "member line outside a record, fault or service")
        if current.what in ("record", "fault"):
            m = FIELD_RE.match(text)
            if not m:
                err(n, "expected: FieldName: Type [sort=Key] [cpp=Name]")
            opts = parse_options(m.group(3), path, n)
            fld = Field(m.group(1), m.group(2), opts, n)
            if fld.options or fld.wire:
                err(n, "unknown field option(s) %s" % ", ".join(sorted(list(fld.options) + (["wire"] if fld.wire else []))))
            current.fields.append(fld)
            continue
        # Service and event sink members.
        head, _, rest = text.partition(" ")
        rest = rest.strip()
        member = "event" if current.what == "eventsink" else "operation"
        if head == "interface":
            current.interface = rest
            continue
        if head == "guid":
            if not re.fullmatch(r"\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\}", rest):
                err(n, "guid must look like {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}")
            current.guid = rest
            continue
        if head == member:
            m = re.fullmatch(r"(%s)\s*(.*)" % IDENT, rest)
            if not m:
                err(n, "expected: %s Name [wire=WireName]" % member)
            current_op = Operation(m.group(1), parse_options(m.group(2), path, n), n)
            if current_op.options:
                err(n, "unknown operation option(s) %s" % ", ".join(sorted(current_op.options)))
            current.operations.append(current_op)
            continue
        if current_op is None:
            err(n, "parameter line outside an operation")
        m = PARAM_RE.match(text)
        if m:
            fld = Field(m.group(2), m.group(3), parse_options(m.group(4), path, n), n)
            if fld.options or fld.sort:
                err(n, "parameters take only wire= and cpp=")
            if current.what == "eventsink" and m.group(1) != "in":
                err(n, "an event carries in-parameters only")
            current_op.params.append((m.group(1), fld))
            continue
        m = RESULT_RE.match(text)
        if m and current.what != "eventsink":
            if current_op.result is not None:
                err(n, "a second result")
            fld = Field(m.group(1) or "Result", m.group(2), parse_options(m.group(3), path, n), n)
            if fld.options or fld.sort:
                err(n, "the result takes only wire= and cpp=")
            current_op.result = fld
            continue
        err(n, "expected: in|out|inout Name: Type, or result [Name:] Type")
    if lib is None:
        raise DefinitionError("%s: no library line" % path)
    return lib


class Loader:
    def __init__(self, import_dirs, source_root):
        self.import_dirs = import_dirs
        self.source_root = source_root
        self.loaded = {}
        self.loading = set()

    def find(self, name, near):
        dirs = [os.path.dirname(os.path.abspath(near))] + self.import_dirs
        for d in dirs:
            p = os.path.join(d, name + ".svcdef")
            if os.path.exists(p):
                return p
        return None

    def load(self, path):
        path = os.path.abspath(path)
        if path in self.loaded:
            return self.loaded[path]
        if path in self.loading:
            raise DefinitionError("%s: imports itself (through a cycle)" % path)
        self.loading.add(path)

        def loader(name, lineno):
            p = self.find(name, path)
            if p is None:
                raise DefinitionError("%s:%d: cannot find %s.svcdef" % (path, lineno, name))
            return self.load(p)

        lib = parse_file(path, loader)
        lib.include_prefix = os.path.relpath(os.path.dirname(path), self.source_root).replace(os.sep, "/")
        self.loading.discard(path)
        self.loaded[path] = lib
        resolve(lib)
        return lib


def visible_decls(lib):
    """Declarations of the library and everything it imports, by name."""
    table = {}

    def add(l, seen):
        if id(l) in seen:
            return
        seen.add(id(l))
        for imp in l.imports:
            add(imp, seen)
        for d in l.decls:
            if d.what not in ("service", "eventsink"):
                table[d.name.upper()] = d

    add(lib, set())
    return table


def resolve(lib):
    table = visible_decls(lib)
    names = {}
    for d in lib.decls:
        key = d.name.upper()
        if key in names:
            raise DefinitionError("%s:%d: %s is declared twice (names compare without case)" % (lib.path, d.line, d.name))
        names[key] = d
        if d.what not in ("service", "eventsink") and table.get(key) is not d:
            raise DefinitionError("%s:%d: %s is also declared by %s" % (lib.path, d.line, d.name, table[key].lib.name))

    def err(line, msg):
        raise DefinitionError("%s:%d: %s" % (lib.path, line, msg))

    def resolve_type(fld, allow_binary=True):
        if fld.type_name in SCALAR_KINDS:
            fld.kind = SCALAR_KINDS[fld.type_name][0]
            if fld.kind == "Binary" and not allow_binary:
                err(fld.line, "Binary is not allowed here")
            return
        target = table.get(fld.type_name.upper())
        if target is None or target.what == "fault":
            err(fld.line, "unknown type %s" % fld.type_name)
        if target.name != fld.type_name:
            err(fld.line, "type %s is spelled %s" % (fld.type_name, target.name))
        fld.target = target
        fld.kind = {"record": "Record", "array": "Array", "enum": "Enumeration"}[target.what]

    for d in lib.decls:
        if d.what in ("record", "fault"):
            if d.parent_name:
                p = table.get(d.parent_name.upper())
                if p is None or p.what != d.what or p.name != d.parent_name:
                    err(d.line, "%s %s: unknown parent %s" % (d.what, d.name, d.parent_name))
                d.parent = p
        if d.what == "array":
            if d.element in SIMPLE_ARRAY_KINDS or d.element == "AnsiString":
                if d.element == "AnsiString":
                    d.element = "String"
                if d.options.get("addnew"):
                    err(d.line, "addnew needs a record element")
            else:
                t = table.get(d.element.upper())
                if t is None or t.what != "record" or t.name != d.element:
                    err(d.line, "array %s: element %s is neither a record nor one of %s"
                        % (d.name, d.element, ", ".join(sorted(SIMPLE_ARRAY_KINDS))))
                d.element_decl = t
    for d in lib.decls:
        if d.what in ("record", "fault"):
            # Cycles in the parent chain.
            seen = set()
            p = d
            while p is not None:
                if id(p) in seen:
                    err(d.line, "%s derives from itself" % d.name)
                seen.add(id(p))
                p = p.parent
            for fld in d.fields:
                resolve_type(fld)
            check_names(d, err)
        if d.what == "enum":
            if not d.values:
                err(d.line, "enumeration without values")
            if len(d.values) > 256:
                err(d.line, "an enumeration holds at most 256 values")
            seen = set()
            for v, _ in d.values:
                if v.upper() in seen:
                    err(d.line, "value %s appears twice" % v)
                seen.add(v.upper())
        if d.what in ("service", "eventsink"):
            for op in d.operations:
                seen = set()
                for direction, fld in op.params:
                    resolve_type(fld)
                    if fld.name.upper() in seen:
                        err(fld.line, "parameter %s appears twice" % fld.name)
                    seen.add(fld.name.upper())
                if op.result is not None:
                    resolve_type(op.result)


def cpp_name(fld, taken):
    name = fld.cpp or fld.name
    while name in CPP_KEYWORDS or name in RESERVED_MEMBERS or name in taken:
        name += "_"
    return name


def check_names(d, err):
    """Field names are unique in a class and its ancestors, without case."""
    seen = {}
    for fld in d.all_fields():
        key = fld.name.upper()
        if key in seen and seen[key] is not fld:
            err(fld.line, "field %s repeats %s (names compare without case)" % (fld.name, seen[key].name))
        seen[key] = fld


def assign_cpp_names(d):
    """C++ member names: the field name, with "_" appended while it collides
    with a keyword, a base-class member or an inherited member."""
    taken = set()
    for anc in d.chain():
        for fld in anc.fields:
            if not hasattr(fld, "cpp_member"):
                fld.cpp_member = cpp_name(fld, taken)
            taken.update(anc_member_names(fld))


def anc_member_names(fld):
    if fld.kind in ("Record", "Array", "Binary"):
        return {"Get" + fld.cpp_member, "Set" + fld.cpp_member, fld.cpp_member + "_"}
    return {fld.cpp_member}


# ---- code generation ---------------------------------------------------------

def nested_type(fld):
    if fld.kind == "Binary":
        return "TROBinaryMemoryStream"
    return fld.target.name


def order_records(decls):
    """Records and faults with each parent before its children."""
    out = []
    placed = set()

    def place(d):
        if id(d) in placed:
            return
        if d.parent is not None and d.parent.lib is d.lib:
            place(d.parent)
        placed.add(id(d))
        out.append(d)

    for d in decls:
        place(d)
    return out


def generate(lib, out_dir, include_prefix):
    unit = lib.name + "_Intf"
    records = [d for d in lib.decls if d.what == "record"]
    arrays = [d for d in lib.decls if d.what == "array"]
    enums = [d for d in lib.decls if d.what == "enum"]
    faults = [d for d in lib.decls if d.what == "fault"]
    for d in order_records(records) + order_records(faults):
        assign_cpp_names(d)

    h = []
    w = h.append
    w("// Generated from %s.svcdef by tools/servicegen.py. Do not edit." % lib.name)
    w("#pragma once")
    w('#include "platform/remoting/ROArray.h"')
    w('#include "platform/remoting/ROBinaryMemoryStream.h"')
    w('#include "platform/remoting/ROComplexType.h"')
    w('#include "platform/remoting/ROException.h"')
    for imp in lib.imports:
        w('#include "%s/%s_Intf.h"' % (imp.include_prefix, imp.name))
    for line in servicegen_proxy.header_includes(lib):
        w(line)
    w("")
    w("#include <cstdint>")
    w("#include <memory>")
    w("#include <string>")
    w("")
    w("namespace torvane {")
    w("")
    for d in records + arrays:
        w("class %s;" % d.name)
    w("")
    for e in enums:
        w("enum %s : uint8_t { %s };" % (e.name, ", ".join(v for v, _ in e.values)))
        w("const TROEnumInfo& %s_TypeInfo();" % e.name)
    if enums:
        w("")
    for d in order_records(records) + order_records(faults):
        emit_class_decl(d, w)
    for a in arrays:
        emit_array_decl(a, w)
    servicegen_proxy.emit_declarations(lib, w, proxy_error(lib))
    servicegen_proxy.emit_sink_declarations(lib, w, proxy_error(lib))
    w("// Registers every class and enumeration of the unit with the remote-call")
    w("// layer (done at start) and removes them again (done at exit).")
    w("namespace %s {" % unit)
    w("void Register();")
    w("void Unregister();")
    w("} // namespace %s" % unit)
    w("")
    w("} // namespace torvane")

    c = []
    w = c.append
    w("// Generated from %s.svcdef by tools/servicegen.py. Do not edit." % lib.name)
    w('#include "%s/%s.h"' % (include_prefix, unit) if include_prefix else '#include "%s.h"' % unit)
    w("")
    w('#include "platform/remoting/ROBinaryReader.h"')
    w('#include "platform/remoting/ROBinaryWriter.h"')
    w('#include "platform/remoting/ROClassRegistry.h"')
    w("")
    w("namespace torvane {")
    w("")
    w("namespace {")
    w("using F = TROFieldInfo;")
    w("} // namespace")
    w("")
    for e in enums:
        w("const TROEnumInfo& %s_TypeInfo() {" % e.name)
        w("    static const TROEnumInfo info(%s, {%s});" % (cpp_string(e.name), ", ".join(cpp_string(v) for v, _ in e.values)))
        w("    return info;")
        w("}")
        w("")
    for d in order_records(records) + order_records(faults):
        emit_class_impl(d, w)
    for a in arrays:
        emit_array_impl(a, w)
    servicegen_proxy.emit_implementations(lib, w, proxy_error(lib))
    servicegen_proxy.emit_sink_implementations(lib, w, proxy_error(lib))
    w("namespace %s {" % unit)
    w("")
    emit_registration(lib, records, arrays, faults, "Register", w)
    emit_registration(lib, records, arrays, faults, "Unregister", w)
    w("} // namespace %s" % unit)
    w("")
    # Inside the unit's namespace, so units compiled together keep theirs apart.
    w("namespace %s {" % unit)
    w("namespace {")
    w("// The unit registers its classes when the program starts and removes them")
    w("// when it ends.")
    w("struct Registrar {")
    w("    Registrar() { Register(); }")
    w("    ~Registrar() { Unregister(); }")
    w("} registrar;")
    w("} // namespace")
    w("} // namespace %s" % unit)
    w("")
    w("} // namespace torvane")

    os.makedirs(out_dir, exist_ok=True)
    write_if_changed(os.path.join(out_dir, unit + ".h"), "\n".join(h) + "\n")
    write_if_changed(os.path.join(out_dir, unit + ".cpp"), "\n".join(c) + "\n")


def emit_registration(lib, records, arrays, faults, verb, w):
    """The unit's Register or Unregister function (verb): classes, faults,
    then enumerations and proxy classes in the order the file declares them;
    an enumeration's value names go after it and leave before it."""
    w("void %s() {" % verb)
    for d in records + arrays:
        w("    %sROClass(%s::ClassInfo());" % (verb, d.name))
    for d in faults:
        w("    %sExceptionClass(%s::ClassInfo());" % (verb, d.name))
    for d in enums_and_services(lib):
        if d.what == "enum" and verb == "Register":
            w("    RegisterEnumeration(%s_TypeInfo());" % d.name)
            for v, wire in d.values:
                w("    RegisterEnumerationValueName(%s, %s, %s);" % (cpp_string(d.name), cpp_string(v), cpp_string(wire)))
        elif d.what == "enum":
            w("    UnregisterEnumerationValueNames(%s);" % cpp_string(d.name))
            w("    UnregisterEnumeration(%s_TypeInfo());" % d.name)
        elif d.what == "eventsink":
            servicegen_proxy.emit_sink_registration(d, verb, w)
        else:
            servicegen_proxy.emit_registration(d, verb, w)
    w("}")
    w("")


def enums_and_services(lib):
    """The enumerations, services and event sinks of the library in file
    order: the order their registrations run in, after the classes and
    faults."""
    return [d for d in lib.decls if d.what in ("enum", "service", "eventsink")]


def proxy_error(lib):
    def err(line, msg):
        raise DefinitionError("%s:%d: %s" % (lib.path, line, msg))
    return err


def base_of(d):
    if d.parent is not None:
        return d.parent.name
    return "TROComplexType" if d.what == "record" else "EROException"


def emit_class_decl(d, w):
    w("class %s : public %s {" % (d.name, base_of(d)))
    w("public:")
    if d.what == "fault":
        w("    using %s::%s;" % (base_of(d), base_of(d)))
        if d.all_fields():
            w("    %s(const %s& other);" % (d.name, d.name))
            w("    %s(%s&&) = default;" % (d.name, d.name))
    nested = []
    for fld in d.fields:
        if fld.kind in ("Record", "Array", "Binary"):
            nested.append(fld)
            continue
        if fld.kind == "Enumeration":
            w("    %s %s = %s;" % (fld.target.name, fld.cpp_member, fld.target.values[0][0]))
        else:
            _, cpp_type, init = SCALAR_KINDS[fld.type_name]
            w("    %s %s%s;" % (cpp_type, fld.cpp_member, " = " + init if init else ""))
    for fld in nested:
        t = nested_type(fld)
        w("    %s* Get%s();" % (t, fld.cpp_member))
        w("    void Set%s(std::unique_ptr<%s> value);" % (fld.cpp_member, t))
    w("")
    w("    static const TROClassInfo& ClassInfo();")
    w("    const TROClassInfo& GetClassInfo() const override;")
    if d.what == "fault":
        w("    [[noreturn]] void Raise() override;")
    if nested:
        w("")
        w("private:")
        for fld in nested:
            slot = {"Record": "std::unique_ptr<TROComplexType>", "Array": "std::unique_ptr<TROArray>",
                    "Binary": "std::unique_ptr<TROBinaryMemoryStream>"}[fld.kind]
            w("    %s %s_;" % (slot, fld.cpp_member))
    w("};")
    w("")


def field_entry(d, fld):
    name = cpp_string(fld.name)
    key = ", " + cpp_string(fld.sort) if fld.sort is not None else ""
    member = "&%s::%s" % (d.name, fld.cpp_member)
    if fld.kind == "Enumeration":
        return "F::Enumeration<%s, %s, %s>(%s, &%s_TypeInfo%s)" % (
            d.name, fld.target.name, member, name, fld.target.name, key)
    if fld.kind in ("Record", "Array"):
        return "F::%s(%s, %s_, &%s::ClassInfo%s)" % (fld.kind, name, member, fld.target.name, key)
    if fld.kind == "Binary":
        return "F::Binary(%s, %s_%s)" % (name, member, key)
    maker = "Money" if fld.kind == "Currency" else fld.kind
    return "F::%s(%s, %s%s)" % (maker, name, member, key)


# The statement writing one field of r in the binary format, by kind.
BINARY_WRITES = {
    "Integer": "w.Int32(r.{m})",
    "Int64": "w.Int64(r.{m})",
    "Boolean": "w.Boolean(r.{m})",
    "Enumeration": "w.Enumeration(static_cast<int>(r.{m}))",
    "String": "w.Text(r.{m})",
    "DateTime": "w.Double(r.{m})",
    "Double": "w.Double(r.{m})",
    "Currency": "w.Money(r.{m})",
    # A nested field goes out through its getter: never as none.
    "Binary": "w.Binary(r.{owner}::Get{member}())",
    "Record": "w.Record(r.{owner}::Get{member}())",
    "Array": "w.Array(r.{owner}::Get{member}())",
}


def binary_fields(d):
    """Every field of d with the class that declares it, in binary order:
    sorted by key, fields with equal keys in declared order, inherited
    first (the order TROClassInfo::BinaryOrder computes)."""
    fields = [(c, fld) for c in d.chain() for fld in c.fields]
    return sorted(fields, key=lambda cf: sort_key(cf[1].key()))


def binary_writer_name(d):
    return "%s_WriteBinaryFields" % d.name


def emit_binary_writer(d, w):
    """A record class's fields written one statement each, straight into the
    writer (TROClassInfo::WriteBinaryFields)."""
    fields = binary_fields(d)
    w("static void %s(TROFieldOwner& owner, TROBinaryWriter& w) {" % binary_writer_name(d))
    if not fields:
        w("    (void)owner;")
        w("    (void)w;")
    else:
        w("    auto& r = static_cast<%s&>(owner);" % d.name)
    # The texts lie elsewhere on the heap: asking for all of them first lets
    # those loads overlap.
    for c, fld in fields:
        if fld.kind == "String":
            w("    __builtin_prefetch(r.%s::%s.data());" % (c.name, fld.cpp_member))
    for c, fld in fields:
        m = "%s::%s" % (c.name, fld.cpp_member)
        w("    %s;" % BINARY_WRITES[fld.kind].format(m=m, owner=c.name, member=fld.cpp_member))
    w("}")


# The statement reading one field of r in the binary format, by kind.
BINARY_READS = {
    "Integer": "r.{m} = rd.Int32()",
    "Int64": "r.{m} = rd.Int64()",
    "Boolean": "r.{m} = rd.Boolean()",
    "Enumeration": "r.{m} = static_cast<{type}>(rd.Enumeration())",
    "String": "rd.Text(r.{m})",
    "DateTime": "r.{m} = rd.Double()",
    "Double": "r.{m} = rd.Double()",
    "Currency": "r.{m} = rd.Money()",
    # A nested field may come as none.
    "Binary": "r.{owner}::Set{member}(rd.Binary())",
    "Record": "r.{owner}::Set{member}(rd.Record<{type}>())",
    "Array": "r.{owner}::Set{member}(rd.Array<{type}>())",
}


def binary_reader_name(d):
    return "%s_ReadBinaryFields" % d.name


def emit_binary_reader(d, w):
    """A record class's fields read one statement each, straight from the
    reader (TROClassInfo::ReadBinaryFields), in the writer's order."""
    fields = binary_fields(d)
    w("static void %s(TROFieldOwner& owner, TROBinaryReader& rd) {" % binary_reader_name(d))
    if not fields:
        w("    (void)owner;")
        w("    (void)rd;")
    else:
        w("    auto& r = static_cast<%s&>(owner);" % d.name)
    for c, fld in fields:
        m = "%s::%s" % (c.name, fld.cpp_member)
        w("    %s;" % BINARY_READS[fld.kind].format(m=m, owner=c.name, member=fld.cpp_member,
                                                   type=fld.target.name if fld.target else ""))
    w("}")


def emit_class_impl(d, w):
    if d.what == "record":
        emit_binary_writer(d, w)
        emit_binary_reader(d, w)
    parent = "&%s::ClassInfo()" % d.parent.name if d.parent is not None else (
        "nullptr" if d.what == "record" else "&EROException::ClassInfo()")
    w("const TROClassInfo& %s::ClassInfo() {" % d.name)
    if d.what == "record":
        w("    static const TROClassInfo info = TROClassInfo::MakeRecord(%s, %s, &TROCreate<%s>, {"
          % (cpp_string(d.name), parent, d.name))
    else:
        w("    static const TROClassInfo info = TROClassInfo::MakeException(%s, %s, &TROCreateException<%s>, {"
          % (cpp_string(d.name), parent, d.name))
    for fld in d.fields:
        w("        %s," % field_entry(d, fld))
    w("    }%s);" % (", sizeof(%s), &%s, &%s" % (d.name, binary_writer_name(d), binary_reader_name(d))
                   if d.what == "record" else ""))
    w("    return info;")
    w("}")
    w("const TROClassInfo& %s::GetClassInfo() const { return ClassInfo(); }" % d.name)
    if d.what == "fault":
        w("void %s::Raise() { throw std::move(*this); }" % d.name)
        if d.all_fields():
            w("%s::%s(const %s& other) : %s(other.Message()) { Assign(&other); }"
              % (d.name, d.name, d.name, base_of(d)))
    for fld in d.fields:
        if fld.kind not in ("Record", "Array", "Binary"):
            continue
        t = nested_type(fld)
        m = fld.cpp_member
        if fld.kind == "Binary":
            w("%s* %s::Get%s() { return ro_fields::NestedBinary(%s_); }" % (t, d.name, m, m))
        elif fld.kind == "Record":
            w("%s* %s::Get%s() { return static_cast<%s*>(ro_fields::NestedRecord(%s_, %s::ClassInfo())); }"
              % (t, d.name, m, t, m, t))
        else:
            w("%s* %s::Get%s() { return static_cast<%s*>(ro_fields::NestedArray(%s_, %s::ClassInfo())); }"
              % (t, d.name, m, t, m, t))
        w("void %s::Set%s(std::unique_ptr<%s> value) { %s_ = std::move(value); }" % (d.name, m, t, m))
    w("")


def emit_array_decl(a, w):
    if a.element in SIMPLE_ARRAY_KINDS:
        base = "TROSimpleArray<%s>" % SIMPLE_ARRAY_KINDS[a.element]
    else:
        base = "TROTypedArray<%s>" % a.element
    w("class %s : public %s {" % (a.name, base))
    w("public:")
    w("    static const TROClassInfo& ClassInfo();")
    w("    const TROClassInfo& GetClassInfo() const override;")
    if a.options.get("addnew"):
        w("    // Appends a new empty element and returns it (the array owns it).")
        w("    %s* AddNew();" % a.element)
    w("};")
    w("")


def emit_array_impl(a, w):
    if a.element in SIMPLE_ARRAY_KINDS:
        item = "TROTypeInfo::Of(TROValueKind::%s)" % SCALAR_KINDS[a.element][0]
    else:
        item = "%s::ClassInfo()" % a.element
    w("const TROClassInfo& %s::ClassInfo() {" % a.name)
    w("    static const TROClassInfo info = TROClassInfo::MakeArray(%s, &TROCreate<%s>,"
      % (cpp_string(a.name), a.name))
    w("        []() -> const TROTypeInfo& { return %s; });" % item)
    w("    return info;")
    w("}")
    w("const TROClassInfo& %s::GetClassInfo() const { return ClassInfo(); }" % a.name)
    if a.options.get("addnew"):
        w("%s* %s::AddNew() {" % (a.element, a.name))
        w("    auto element = std::make_unique<%s>();" % a.element)
        w("    %s* result = element.get();" % a.element)
        w("    Add(std::move(element));")
        w("    return result;")
        w("}")
    w("")


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("definition")
    ap.add_argument("--out-dir", default=".")
    ap.add_argument("--include-prefix", default=None,
                    help="folder of the definition relative to the source root (default: computed)")
    ap.add_argument("--source-root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    ap.add_argument("--import-dir", action="append", default=[])
    ap.add_argument("--check", action="store_true", help="parse and check only")
    ap.add_argument("--server", action="store_true", help="write the server tables of the services")
    args = ap.parse_args(argv)
    try:
        loader = Loader([os.path.abspath(d) for d in args.import_dir], os.path.abspath(args.source_root))
        lib = loader.load(args.definition)
        expected = os.path.splitext(os.path.basename(args.definition))[0]
        if lib.name != expected:
            raise DefinitionError("%s: library %s must live in %s.svcdef" % (args.definition, lib.name, lib.name))
        servicegen_proxy.check(lib, proxy_error(lib))
        if args.check:
            return 0
        prefix = args.include_prefix if args.include_prefix is not None else lib.include_prefix
        if args.server:
            servicegen_server.generate(lib, args.out_dir, prefix, proxy_error(lib), write_if_changed)
        else:
            generate(lib, args.out_dir, prefix)
    except DefinitionError as e:
        print("servicegen: error: %s" % e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
