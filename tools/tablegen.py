#!/usr/bin/env python3
"""Generates the typed units of the content tables from their definition file.

    tablegen.py [--out-dir DIR] [--include-prefix PREFIX] [--check | --list-outputs]
                DEFINITION.tabledef

For every table it writes <Table>Client_Intf.h/.cpp: the typed interface
I<Table> with four accessors per field in field order, the rules class
T<Table>DataTableRules that reaches each field by its position, the table's
schema and the unit's Register function. For every table with a `processor`
line it writes <Table>Server_Intf.h/.cpp: I<Table>Delta and
T<Table>BusinessProcessorRules, which read and write the change a business
processor applies. ContentTableSchemas.h/.cpp list every schema.
--list-outputs prints the names of the files it would write, one a line.
The format is described in docs/table-definitions.md. Standard library only.
"""

import argparse
import os
import re
import shlex
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cppgen import IDENT, cpp_string, write_if_changed  # noqa: E402

GUID = r"\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\}"


class Kind:
    def __init__(self, name, data_type, value, param, table_get, table_set, delta, alternative):
        self.name = name
        self.data_type = data_type      # TDADataType
        self.value = value              # C++ type a getter returns
        self.param = param              # C++ type a setter takes
        self.table_get = table_get      # TDAMemDataTable getter
        self.table_set = table_set      # TDAMemDataTable setter
        self.delta = delta              # conversion of a change's value
        self.alternative = alternative  # TDAValue alternative of the kind

    @property
    def is_blob(self):
        return self.name == "Blob"


STREAM = "std::shared_ptr<TRONotifyingStream>"

KINDS = {k.name: k for k in [
    Kind("AutoInc", "datAutoInc", "std::int32_t", "std::int32_t", "GetInteger", "SetInteger", "DeltaInteger",
         "std::int32_t"),
    Kind("Integer", "datInteger", "std::int32_t", "std::int32_t", "GetInteger", "SetInteger", "DeltaInteger",
         "std::int32_t"),
    Kind("LargeInt", "datLargeInt", "std::int64_t", "std::int64_t", "GetLargeInt", "SetLargeInt", "DeltaLargeInt",
         "std::int64_t"),
    Kind("Boolean", "datBoolean", "bool", "bool", "GetBoolean", "SetBoolean", "DeltaBoolean", "bool"),
    Kind("DateTime", "datDateTime", "TDateTime", "TDateTime", "GetDateTime", "SetDateTime", "DeltaDateTime",
         "double"),
    Kind("String", "datString", "std::string", "const std::string&", "GetString", "SetString", "DeltaString",
         "std::string"),
    Kind("Blob", "datBlob", STREAM, None, "GetBlob", None, "DeltaBytes", "std::string"),
]}

FLAGS = {"key", "required", "readonly", "unlogged", "hidden", "calculated", "refreshed"}
VALUED = {"label", "default", "width", "generator"}


class DefinitionError(Exception):
    pass


class Field:
    def __init__(self, name, kind, size, line):
        self.name = name
        self.kind = kind
        self.size = size
        self.line = line
        self.flags = set()
        self.label = ""
        self.default = ""
        self.width = 0
        self.generator = ""

    # The typed operations of the field in interface order; a blob has no
    # value setter.
    def typed_operations(self):
        ops = ["Get%sValue", "Set%sValue", "Get%sIsNull", "Set%sIsNull"]
        if self.kind.is_blob:
            ops.remove("Set%sValue")
        return [op % self.name for op in ops]

    # The business-processor class's own operations of the field, in slot order.
    def processor_operations(self):
        ops = ["Get%sValue", "Get%sIsNull", "GetOld%sValue", "GetOld%sIsNull", "Set%sValue", "Set%sIsNull"]
        if self.kind.is_blob:
            ops.remove("Set%sValue")
        return [op % self.name for op in ops]

    @property
    def member(self):
        return self.name[0].lower() + self.name[1:] + "Stream_"


class Index:
    def __init__(self, name, fields, primary, unique):
        self.name = name
        self.fields = fields
        self.primary = primary
        self.unique = unique


class Table:
    def __init__(self, name, line):
        self.name = name
        self.line = line
        self.component = ""
        self.interface = None
        self.interface_id = None
        self.rules_id = None
        self.processor_id = None
        self.fields = []
        self.indexes = []

    client_unit = property(lambda self: self.name + "Client_Intf")
    server_unit = property(lambda self: self.name + "Server_Intf")
    rules_class = property(lambda self: "T%sDataTableRules" % self.name)
    processor_class = property(lambda self: "T%sBusinessProcessorRules" % self.name)
    delta = property(lambda self: "I%sDelta" % self.name)
    blobs = property(lambda self: [f for f in self.fields if f.kind.is_blob])


# ---- Reading the definition

def parse(path):
    tables = []
    table = None

    def err(line, msg):
        raise DefinitionError("%s:%d: %s" % (path, line, msg))

    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for number, raw in enumerate(lines, 1):
        try:
            words = shlex.split(raw, comments=True)
        except ValueError as e:
            err(number, str(e))
        if not words:
            continue
        if not raw[0].isspace():
            if words[0] != "table" or len(words) != 2 or not re.fullmatch(IDENT, words[1]):
                err(number, "expected 'table <Name>'")
            table = Table(words[1], number)
            tables.append(table)
            continue
        if table is None:
            err(number, "an indented line outside a table")
        head = words[0]
        if head.endswith(":"):
            parse_field(table, words, number, err)
        elif head == "component" and len(words) == 2:
            table.component = words[1]
        elif head == "interface" and len(words) == 3:
            table.interface, table.interface_id = words[1], guid(words[2], number, err)
        elif head == "rules" and len(words) == 2:
            table.rules_id = guid(words[1], number, err)
        elif head == "processor" and len(words) == 2:
            table.processor_id = guid(words[1], number, err)
        elif head == "index" and len(words) >= 3:
            extra = set(words[3:])
            if not extra <= {"primary", "unique"}:
                err(number, "unknown index option %s" % sorted(extra - {"primary", "unique"})[0])
            table.indexes.append(Index(words[1], words[2], "primary" in extra, "unique" in extra))
        else:
            err(number, "cannot read '%s'" % raw.strip())
    for t in tables:
        check_table(t, err)
    check_unique_ids(tables, err)
    return tables


def guid(text, line, err):
    if not re.fullmatch(GUID, text):
        err(line, "'%s' is no GUID in upper case between braces" % text)
    return text


def parse_field(table, words, line, err):
    name = re.fullmatch(r"(%s):" % IDENT, words[0])
    kind = re.fullmatch(r"(%s)(?:\((\d+)\))?" % IDENT, words[1]) if len(words) > 1 else None
    if not name or not kind:
        err(line, "expected 'Name: Type options'")
    name, kind_name, size = name.group(1), kind.group(1), kind.group(2)
    if kind_name not in KINDS:
        err(line, "unknown type %s" % kind_name)
    kind = KINDS[kind_name]
    if (kind_name == "String") != (size is not None):
        err(line, "a String field needs its size, and only a String field has one")
    if any(f.name.lower() == name.lower() for f in table.fields):
        err(line, "field %s is defined twice" % name)
    field = Field(name, kind, int(size or 0), line)
    for option in words[2:]:
        key, equals, value = option.partition("=")
        if not equals:
            if option not in FLAGS:
                err(line, "unknown option %s" % option)
            field.flags.add(option)
        elif key == "width":
            if not value.isdigit():
                err(line, "width must be a number")
            field.width = int(value)
        elif key in VALUED:
            setattr(field, key, value)
        else:
            err(line, "unknown option %s" % key)
    if field.default and not default_fits(field.default, kind):
        err(line, "default \"%s\" is no %s value" % (field.default, kind_name))
    table.fields.append(field)


def default_fits(text, kind):
    if kind.name in ("Integer", "AutoInc", "LargeInt"):
        return re.fullmatch(r"-?\d+", text) is not None
    if kind.name == "Boolean":
        return text.lower() in ("true", "false")
    return kind.name == "String"


def check_table(t, err):
    if t.interface is None or t.rules_id is None:
        err(t.line, "table %s needs an interface and a rules id" % t.name)
    if t.interface != "I" + t.name:
        err(t.line, "the interface of %s is named I%s" % (t.name, t.name))
    if not t.fields:
        err(t.line, "table %s has no fields" % t.name)
    names = {f.name.lower() for f in t.fields}
    for index in t.indexes:
        for name in index.fields.split(";"):
            if name.lower() not in names:
                err(t.line, "index %s names no field %s" % (index.name, name))


def check_unique_ids(tables, err):
    seen = {}
    names = {}
    for t in tables:
        if t.name.lower() in names:
            err(t.line, "table %s is defined twice" % t.name)
        names[t.name.lower()] = t
        for what, value in (("interface", t.interface_id), ("rules", t.rules_id), ("processor", t.processor_id)):
            if value is None:
                continue
            if value in seen:
                err(t.line, "%s id %s of %s is already used by %s" % (what, value, t.name, seen[value]))
            seen[value] = t.name


# ---- Writing C++

def field_def(f):
    parts = [".Name = %s" % cpp_string(f.name), ".DataType = %s" % f.kind.data_type]
    if f.size:
        parts.append(".Size = %d" % f.size)
    for flag, member, value in (("key", "InPrimaryKey", "true"), ("required", "Required", "true"),
                                ("readonly", "ReadOnly", "true"), ("unlogged", "LogChanges", "false"),
                                ("hidden", "Visible", "false"), ("calculated", "Calculated", "true"),
                                ("refreshed", "ServerAutoRefresh", "true")):
        if flag in f.flags:
            parts.append(".%s = %s" % (member, value))
    # The text members have no initializers of their own: always named.
    parts.append(".DisplayLabel = %s" % cpp_string(f.label))
    parts.append(".DefaultValue = %s" % cpp_string(f.default))
    if f.width:
        parts.append(".DisplayWidth = %d" % f.width)
    return "TDAFieldDef{%s}" % ", ".join(parts)


def string_list(names, indent):
    out, line = [], indent
    for n in names:
        item = cpp_string(n) + ","
        if len(line) + len(item) + 1 > 118:
            out.append(line.rstrip())
            line = indent
        line += item + " "
    out.append(line.rstrip())
    return out


def emit_name_list(member, names, w):
    """A schema's list member of C++ names, wrapped to the line width."""
    w("        s.%s = {" % member)
    for line in string_list(names, " " * 12):
        w(line)
    w("        };")


def emit_value_setter(f, cast, w):
    """The schema's setter of field f through cast(o); a blob has none."""
    if f.kind.is_blob:
        w("            nullptr,")
    else:
        w("            [](IDAUnknown& o, const TDAValue& v) { %s(o).Set%sValue(std::get<%s>(v)); },"
          % (cast, f.name, f.kind.alternative))


def header_start(w):
    w("// Generated from ContentTables.tabledef by tools/tablegen.py. Do not edit.")
    w("#pragma once")


def source_start(w, prefix, unit, includes):
    w("// Generated from ContentTables.tabledef by tools/tablegen.py. Do not edit.")
    w('#include "%s/%s.h"' % (prefix, unit))
    w("")
    for include in includes:
        w('#include "%s"' % include)
    w("")
    w("namespace torvane {")
    w("")


def emit_rules_declaration_start(cls, base, interface, owner, w):
    w("class %s : public %s, public virtual %s {" % (cls, base, interface))
    w("public:")
    w("    explicit %s(%s);" % (cls, owner))
    w("    IDAUnknown* QueryInterface(const TGUID& iid) override;")
    w("")


def emit_blob_members(t, w):
    if t.blobs:
        w("")
        w("private:")
        for f in t.blobs:
            w("    TBlobFieldStream %s;" % f.member)
    w("};")
    w("")


def emit_unit_declarations(unit, schema_type, registered, w):
    w("namespace %s {" % unit)
    w("const %s& Schema();" % schema_type)
    w("// Registers %s." % registered)
    w("void Register();")
    w("} // namespace %s" % unit)
    w("")
    w("} // namespace torvane")


def emit_schema_start(unit, cast, cls, schema_type, members, w):
    """Opens the unit's namespace with its helper cast(o), which casts a
    table's object to cls, and its Schema() function with the members set in
    order from (name, C++ value) pairs; emit_unit_end closes both."""
    w("")
    w("namespace %s {" % unit)
    w("")
    w("namespace {")
    w("%s& %s(IDAUnknown& object) { return dynamic_cast<%s&>(object); }" % (cls, cast, cls))
    w("} // namespace")
    w("")
    w("const %s& Schema() {" % schema_type)
    w("    static const %s schema = [] {" % schema_type)
    w("        %s s;" % schema_type)
    for member, value in members:
        w("        s.%s = %s;" % (member, value))


def emit_unit_end(unit, registration, w):
    """Closes the Schema() function and the unit's namespaces."""
    w("        return s;")
    w("    }();")
    w("    return schema;")
    w("}")
    w("")
    w("void Register() { %s; }" % registration)
    w("")
    w("} // namespace %s" % unit)
    w("")
    w("} // namespace torvane")


def emit_rules_start(cls, base, owner, blob_store, interfaces, w):
    """The rules class's constructor (each blob stream stores its bytes with
    blob_store(field)) and its QueryInterface."""
    inits = ["%s(%s)" % (base, owner.split()[-1])]
    for f in blob_store:
        inits.append("%s([this](const std::string& bytes) { %s; })" % (f.member, blob_store[f]))
    w("%s::%s(%s)" % (cls, cls, owner))
    w("    : %s {}" % ",\n      ".join(inits))
    w("")
    w("IDAUnknown* %s::QueryInterface(const TGUID& iid) {" % cls)
    w("    if (IDAUnknown* answer = AnswerInterface<%s>(this, iid))" % ", ".join(interfaces))
    w("        return answer;")
    w("    return %s::QueryInterface(iid);" % base)
    w("}")
    w("")


def emit_client(t, prefix):
    h = []
    w = h.append
    header_start(w)
    w("// Typed access to the rows of %s, field by field in schema order." % t.name)
    w("#include <cstdint>")
    w("#include <memory>")
    w("#include <string>")
    w("")
    if t.blobs:
        w('#include "content/tables/BlobFieldStream.h"')
    w('#include "content/tables/ContentTableSchema.h"')
    w('#include "platform/data/DADataTableRules.h"')
    w("")
    w("namespace torvane {")
    w("")
    w("class %s : public virtual IDAStronglyTypedDataTable {" % t.interface)
    w("public:")
    w("    inline static const TGUID IID = StringToGUID(%s);" % cpp_string(t.interface_id))
    w("")
    for f in t.fields:
        w("    virtual %s Get%sValue() = 0;" % (f.kind.value, f.name))
        if not f.kind.is_blob:
            w("    virtual void Set%sValue(%s value) = 0;" % (f.name, f.kind.param))
        w("    virtual bool Get%sIsNull() = 0;" % f.name)
        w("    virtual void Set%sIsNull(bool isNull) = 0;" % f.name)
    w("};")
    w("")
    w("// Each accessor reaches its field by its position in the table's field list;")
    w("// Set<Field>IsNull(false) leaves the field as it is.")
    emit_rules_declaration_start(t.rules_class, "TDADataTableRules", t.interface, "TDAMemDataTable& table", w)
    for f in t.fields:
        w("    %s Get%sValue() override;" % (f.kind.value, f.name))
        if not f.kind.is_blob:
            w("    void Set%sValue(%s value) override;" % (f.name, f.kind.param))
        w("    bool Get%sIsNull() override;" % f.name)
        w("    void Set%sIsNull(bool isNull) override;" % f.name)
    emit_blob_members(t, w)
    emit_unit_declarations(t.client_unit, "TContentTableSchema", "%s under its typed rules id" % t.rules_class, w)

    c = []
    w = c.append
    source_start(w, prefix, t.client_unit, ["platform/data/DAMemDataTable.h", "platform/data/DARulesRegistry.h"])
    emit_rules_start(t.rules_class, "TDADataTableRules", "TDAMemDataTable& table",
                     {f: "StoreBlobInEditedRow(Table(), %d, bytes)" % t.fields.index(f) for f in t.blobs},
                     [t.interface], w)
    for i, f in enumerate(t.fields):
        k, n, r = f.kind, f.name, t.rules_class
        if k.is_blob:
            w("%s %s::Get%sValue() {" % (k.value, r, n))
            w("    return %s.Refill([this] { return Table().GetBlob(%d); });" % (f.member, i))
            w("}")
        else:
            w("%s %s::Get%sValue() { return Table().%s(%d); }" % (k.value, r, n, k.table_get, i))
            w("void %s::Set%sValue(%s value) { Table().%s(%d, value); }" % (r, n, k.param, k.table_set, i))
        w("bool %s::Get%sIsNull() { return Table().GetIsNull(%d); }" % (r, n, i))
        w("void %s::Set%sIsNull(bool isNull) { Table().SetIsNull(%d, isNull); }" % (r, n, i))
    emit_schema_start(t.client_unit, "Typed", t.interface, "TContentTableSchema", [
        ("LogicalName", cpp_string(t.name)),
        ("ComponentName", cpp_string(t.component)),
        ("UnitName", cpp_string(t.client_unit)),
        ("InterfaceName", cpp_string(t.interface)),
        ("InterfaceId", "%s::IID" % t.interface),
        ("RulesClassName", cpp_string(t.rules_class)),
        ("RulesId", cpp_string(t.rules_id)),
    ], w)
    for f in t.fields:
        w("        s.Fields.push_back({%s, %s, {" % (field_def(f), cpp_string(f.generator)))
        w("            [](IDAUnknown& o) -> TDAValue { return %s; }," % (
            "Typed(o).Get%sValue()->Bytes()" % f.name if f.kind.is_blob else "Typed(o).Get%sValue()" % f.name))
        emit_value_setter(f, "Typed", w)
        w("            [](IDAUnknown& o) { return Typed(o).Get%sIsNull(); }," % f.name)
        w("            [](IDAUnknown& o, bool isNull) { Typed(o).Set%sIsNull(isNull); }}});" % f.name)
    for index in t.indexes:
        w("        s.Indexes.Add(TDAIndexDef{%s, %s, %s, %s});" % (
            cpp_string(index.name), cpp_string(index.fields), str(index.primary).lower(),
            str(index.unique).lower()))
    emit_name_list("FieldOperations", [op for f in t.fields for op in f.typed_operations()], w)
    emit_unit_end(t.client_unit, "RegisterDataTableRules<%s>(%s)" % (t.rules_class, cpp_string(t.rules_id)), w)
    return h, c


def emit_server(t, prefix):
    h = []
    w = h.append
    header_start(w)
    w("// Typed access to the new and old values of the change a business")
    w("// processor applies to %s." % t.name)
    w('#include "%s/%s.h"' % (prefix, t.client_unit))
    w('#include "platform/data/DABusinessProcessor.h"')
    w("")
    w("namespace torvane {")
    w("")
    w("class %s : public virtual %s {" % (t.delta, t.interface))
    w("public:")
    w("    inline static const TGUID IID = StringToGUID(%s);" % cpp_string(t.processor_id))
    w("")
    for f in t.fields:
        w("    virtual %s GetOld%sValue() = 0;" % (f.kind.value, f.name))
    w("};")
    w("")
    w("// Every operation addresses its field by name in the processor's current")
    w("// change; Set<Field>IsNull(false) leaves the new value as it is.")
    emit_rules_declaration_start(t.processor_class, "TDABusinessProcessorRules", t.delta,
                                 "TDABusinessProcessor& processor", w)
    for f in t.fields:
        k, n = f.kind, f.name
        w("    %s Get%sValue() override;" % (k.value, n))
        w("    bool Get%sIsNull() override;" % n)
        w("    %s GetOld%sValue() override;" % (k.value, n))
        w("    virtual bool GetOld%sIsNull();" % n)
        if not k.is_blob:
            w("    void Set%sValue(%s value) override;" % (n, k.param))
        w("    void Set%sIsNull(bool isNull) override;" % n)
    emit_blob_members(t, w)
    emit_unit_declarations(t.server_unit, "TBusinessProcessorSchema",
                           "%s under the delta interface's GUID" % t.processor_class, w)

    c = []
    w = c.append
    source_start(w, prefix, t.server_unit, ["content/tables/DeltaValues.h", "platform/data/DARulesRegistry.h"])
    p = t.processor_class
    emit_rules_start(p, "TDABusinessProcessorRules", "TDABusinessProcessor& processor",
                     {f: "CurrentChange().SetNewValue(%s, bytes)" % cpp_string(f.name) for f in t.blobs},
                     [t.delta, t.interface], w)
    for f in t.fields:
        k, n, q = f.kind, f.name, cpp_string(f.name)
        if k.is_blob:
            w("%s %s::Get%sValue() {" % (k.value, p, n))
            w("    return %s.Refill([this] { return DeltaBytes(CurrentChange().NewValue(%s)); });" % (f.member, q))
            w("}")
        else:
            w("%s %s::Get%sValue() { return %s(CurrentChange().NewValue(%s)); }" % (k.value, p, n, k.delta, q))
        w("bool %s::Get%sIsNull() { return IsNull(CurrentChange().NewValue(%s)); }" % (p, n, q))
        if k.is_blob:
            w("%s %s::GetOld%sValue() { return StreamHolding(DeltaBytes(CurrentChange().OldValue(%s))); }"
              % (k.value, p, n, q))
        else:
            w("%s %s::GetOld%sValue() { return %s(CurrentChange().OldValue(%s)); }" % (k.value, p, n, k.delta, q))
        w("bool %s::GetOld%sIsNull() { return IsNull(CurrentChange().OldValue(%s)); }" % (p, n, q))
        if not k.is_blob:
            w("void %s::Set%sValue(%s value) { CurrentChange().SetNewValue(%s, TDAValue(value)); }"
              % (p, n, k.param, q))
        w("void %s::Set%sIsNull(bool isNull) {" % (p, n))
        w("    if (isNull)")
        w("        CurrentChange().SetNewValue(%s, TDAValue());" % q)
        w("}")
    emit_schema_start(t.server_unit, "Rules", p, "TBusinessProcessorSchema", [
        ("TableName", cpp_string(t.name)),
        ("UnitName", cpp_string(t.server_unit)),
        ("ClassName", cpp_string(p)),
        ("DeltaInterfaceName", cpp_string(t.delta)),
        ("DeltaInterfaceId", "%s::IID" % t.delta),
        ("RegistrationId", cpp_string(t.processor_id)),
    ], w)
    for f in t.fields:
        n = f.name
        bytes_of = "->Bytes()" if f.kind.is_blob else ""
        w("        s.Access.push_back({")
        w("            [](IDAUnknown& o) -> TDAValue { return Rules(o).Get%sValue()%s; }," % (n, bytes_of))
        w("            [](IDAUnknown& o) { return Rules(o).Get%sIsNull(); }," % n)
        w("            [](IDAUnknown& o) -> TDAValue { return Rules(o).GetOld%sValue()%s; }," % (n, bytes_of))
        w("            [](IDAUnknown& o) { return Rules(o).GetOld%sIsNull(); }," % n)
        emit_value_setter(f, "Rules", w)
        w("            [](IDAUnknown& o, bool isNull) { Rules(o).Set%sIsNull(isNull); }});" % n)
    emit_name_list("Operations", [op for f in t.fields for op in f.processor_operations()], w)
    emit_name_list("DeltaOperations", ["GetOld%sValue" % f.name for f in t.fields], w)
    emit_unit_end(t.server_unit, "RegisterBusinessProcessorRules<%s>(%s)" % (p, cpp_string(t.processor_id)), w)
    return h, c


def emit_schema_list(schema_type, function, units, w):
    """The function listing the Schema() of every unit, in order."""
    w("const std::vector<const %s*>& %s() {" % (schema_type, function))
    w("    static const std::vector<const %s*> schemas = {" % schema_type)
    for unit in units:
        w("        &%s::Schema()," % unit)
    w("    };")
    w("    return schemas;")
    w("}")
    w("")


def emit_catalogue(tables, prefix):
    h = []
    w = h.append
    header_start(w)
    w("// Every content table's schema and every business processor's rules, in")
    w("// the order of the definition file.")
    w("#include <string>")
    w("#include <vector>")
    w("")
    w('#include "content/tables/ContentTableSchema.h"')
    w("")
    w("namespace torvane {")
    w("")
    w("const std::vector<const TContentTableSchema*>& ContentTableSchemas();")
    w("// The schema of the table of that logical name (without case); null when none.")
    w("const TContentTableSchema* FindContentTableSchema(const std::string& logicalName);")
    w("const std::vector<const TBusinessProcessorSchema*>& BusinessProcessorSchemas();")
    w("")
    w("} // namespace torvane")

    c = []
    w = c.append
    w("// Generated from ContentTables.tabledef by tools/tablegen.py. Do not edit.")
    w('#include "%s/ContentTableSchemas.h"' % prefix)
    w("")
    for t in tables:
        w('#include "%s/%s.h"' % (prefix, t.client_unit))
    for t in tables:
        if t.processor_id:
            w('#include "%s/%s.h"' % (prefix, t.server_unit))
    w("")
    w("namespace torvane {")
    w("")
    emit_schema_list("TContentTableSchema", "ContentTableSchemas", [t.client_unit for t in tables], w)
    w("const TContentTableSchema* FindContentTableSchema(const std::string& logicalName) {")
    w("    for (const TContentTableSchema* schema : ContentTableSchemas())")
    w("        if (SameTextAscii(schema->LogicalName, logicalName))")
    w("            return schema;")
    w("    return nullptr;")
    w("}")
    w("")
    emit_schema_list("TBusinessProcessorSchema", "BusinessProcessorSchemas",
                     [t.server_unit for t in tables if t.processor_id], w)
    w("} // namespace torvane")
    return h, c


def units(tables):
    """(unit name, emitter) of every file pair the definition gives."""
    out = []
    for t in tables:
        out.append((t.client_unit, lambda prefix, t=t: emit_client(t, prefix)))
    for t in tables:
        if t.processor_id:
            out.append((t.server_unit, lambda prefix, t=t: emit_server(t, prefix)))
    out.append(("ContentTableSchemas", lambda prefix: emit_catalogue(tables, prefix)))
    return out


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("definition")
    ap.add_argument("--out-dir", default=".")
    ap.add_argument("--include-prefix", default="content/tables",
                    help="folder the generated headers are included from")
    ap.add_argument("--check", action="store_true", help="parse and check only")
    ap.add_argument("--list-outputs", action="store_true", help="print the names of the files written")
    args = ap.parse_args(argv)
    try:
        tables = parse(args.definition)
        if args.check:
            return 0
        if args.list_outputs:
            for unit, _ in units(tables):
                print(unit + ".h")
                print(unit + ".cpp")
            return 0
        os.makedirs(args.out_dir, exist_ok=True)
        for unit, emit in units(tables):
            header, source = emit(args.include_prefix)
            write_if_changed(os.path.join(args.out_dir, unit + ".h"), "\n".join(header) + "\n")
            write_if_changed(os.path.join(args.out_dir, unit + ".cpp"), "\n".join(source) + "\n")
    except (DefinitionError, OSError) as e:
        print("tablegen: error: %s" % e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
