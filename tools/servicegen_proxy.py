"""Proxy generation for tools/servicegen.py: the C++ of each `service` block.

For a service S with interface I (default "I" + S) and GUID G it emits into
the library's <Library>_Intf unit:

- the interface class I: one pure virtual method per operation, in the
  definition's order, and the GUID as I::kGUID;
- the proxy class T<S>_Proxy (base TROProxy, see platform/remoting/transport/ROProxy.h)
  implementing I; every method is one call of TROProxy::Invoke with the
  operation's entry in the service table;
- the service table T<S>_Proxy::ServiceInfo() (library, service and interface
  names, GUID, operations with their parameters in wire order), which the
  stand-in server uses too;
- the factory class Co<S> with Create(message, channel);
- the proxy's registration under G, made by the unit's Register() where the
  service block stands among the enumerations of the file.

A service whose name ends in "DAServices" is a data-framework service: its
proxy derives from TDataAbstractService_Proxy (platform), its interface from
IDataAbstractService, and it gets no factory class.

Method signatures: the written parameters (in and inout) in definition order,
then the out-parameters in definition order; an inout parameter stands among
the written ones. In-parameters: Integer int32_t, Int64 int64_t, Boolean bool,
String const std::string&, DateTime TDateTime, Double double, Currency
Currency, enumeration by value, record or array T* (the caller keeps it),
Binary const TROBinaryMemoryStream*. Out and inout parameters: scalars by
reference, records, arrays and binaries as std::unique_ptr<T>& (the caller
owns what the reply brings). The result is the return value (records, arrays
and binaries as std::unique_ptr<T>); void when the operation has none.

Standard library only.
"""

import cppgen

KIND_ENUM = {
    "Integer": "Integer", "Int64": "Int64", "Boolean": "Boolean", "String": "String",
    "DateTime": "DateTime", "Double": "Double", "Currency": "Currency", "Binary": "Binary",
    "Record": "Record", "Array": "Array", "Enumeration": "Enumeration",
}

SCALAR_CPP = {
    "Integer": "int32_t", "Int64": "int64_t", "Boolean": "bool", "String": "std::string",
    "DateTime": "TDateTime", "Double": "double", "Currency": "Currency",
}

# The proxy writes its result into a local of this name.
CPP_KEYWORDS = cppgen.CPP_KEYWORDS | {"result_"}

# Names a proxy method or parameter must not take (members of the proxy base).
RESERVED = {"Invoke", "Message", "Channel", "GetInterfaceName", "ServiceInfo", "ProxyClassInfo", "kGUID"}


class ProxyError(Exception):
    pass


def services(lib):
    return [d for d in lib.decls if d.what == "service"]


def is_data_service(svc):
    return svc.name.endswith("DAServices")


def interface_name(svc):
    return svc.interface or "I" + svc.name


def proxy_name(svc):
    return "T%s_Proxy" % svc.name


def cpp_ident(name, taken=()):
    while name in CPP_KEYWORDS or name in RESERVED or name in taken:
        name += "_"
    return name


def wire_name(fld):
    return fld.wire or fld.name


def type_name(fld):
    if fld.kind == "Binary":
        return "TROBinaryMemoryStream"
    if fld.kind in ("Record", "Array", "Enumeration"):
        return fld.target.name
    return SCALAR_CPP[fld.kind]


def is_object(fld):
    return fld.kind in ("Record", "Array", "Binary")


def in_type(fld):
    if fld.kind == "String":
        return "const std::string&"
    if fld.kind == "Binary":
        return "const TROBinaryMemoryStream*"
    if fld.kind in ("Record", "Array"):
        return "%s*" % fld.target.name
    return type_name(fld)


def out_type(fld):
    if is_object(fld):
        return "std::unique_ptr<%s>&" % type_name(fld)
    return "%s&" % type_name(fld)


def result_type(fld):
    if fld is None:
        return "void"
    if is_object(fld):
        return "std::unique_ptr<%s>" % type_name(fld)
    return type_name(fld)


class Method:
    """One operation as a C++ method: name, arguments in signature order and
    in table order, and the table's parameter rows."""

    def __init__(self, svc, op, err):
        self.op = op
        self.name = cpp_ident(op.name)
        self.wire = op.wire or op.name
        self.result = op.result
        taken = set()
        self.cpp = {}
        seen_wire = set()
        for direction, fld in op.params:
            self.cpp[id(fld)] = cpp_ident(fld.cpp or fld.name, taken)
            taken.add(self.cpp[id(fld)])
            seen_wire.add(wire_name(fld).upper())
        if op.result is not None and wire_name(op.result).upper() in seen_wire:
            err(op.result.line, "the result of %s takes the name of a parameter" % op.name)
        # Signature: written parameters first, then the out-parameters.
        self.signature = [(d, f) for d, f in op.params if d in ("in", "inout")] + \
                         [(d, f) for d, f in op.params if d == "out"]
        # Table order: the definition's order, the result among the rows.
        self.rows = list(op.params)

    def declaration(self, qualifier=""):
        args = []
        for direction, fld in self.signature:
            t = in_type(fld) if direction == "in" else out_type(fld)
            args.append("%s %s" % (t, self.cpp[id(fld)]))
        return "%s %s%s(%s)" % (result_type(self.result), qualifier, self.name, ", ".join(args))


def param_row(direction, fld):
    flag = {"in": "In", "out": "Out", "inout": "InOut", "result": "Result"}[direction]
    cls = "&%s::ClassInfo" % fld.target.name if fld.kind in ("Record", "Array") else "nullptr"
    enum = "&%s_TypeInfo" % fld.target.name if fld.kind == "Enumeration" else "nullptr"
    return '{"%s", TROParamFlag::%s, TROValueKind::%s, %s, %s}' % (
        wire_name(fld), flag, KIND_ENUM[fld.kind], cls, enum)


def methods_of(svc, err):
    out = []
    names = set()
    for op in svc.operations:
        m = Method(svc, op, err)
        if m.name.upper() in names:
            err(op.line, "operation %s appears twice" % op.name)
        names.add(m.name.upper())
        out.append(m)
    return out


def check(lib, err):
    for svc in services(lib):
        if not svc.guid:
            err(svc.line, "service %s needs a guid line" % svc.name)
        methods_of(svc, err)


def header_includes(lib):
    svcs = services(lib)
    out = []
    if svcs:
        out.append('#include "platform/remoting/transport/ROProxy.h"')
    if any(is_data_service(s) for s in svcs):
        out.append('#include "platform/remoting/transport/DataAbstractService_Proxy.h"')
    if sinks(lib):
        out.append('#include "platform/remoting/transport/ROEvents.h"')
    return out


def emit_declarations(lib, w, err):
    for svc in services(lib):
        methods = methods_of(svc, err)
        iface = interface_name(svc)
        proxy = proxy_name(svc)
        data = is_data_service(svc)
        w("// ---- service %s (library %s)" % (svc.name, lib.name))
        w("")
        w("class %s%s {" % (iface, " : public virtual IDataAbstractService" if data else ""))
        w("public:")
        w('    static constexpr const char* kGUID = "%s";' % svc.guid)
        w("    virtual ~%s() = default;" % iface)
        for m in methods:
            w("    virtual %s = 0;" % m.declaration())
        w("};")
        w("")
        base = "TDataAbstractService_Proxy" if data else "TROProxy"
        w("class %s : public %s, public %s {" % (proxy, base, iface))
        w("public:")
        w("    using %s::%s;" % (base, base))
        w("    std::string GetInterfaceName() const override;")
        w("    // Library, names, GUID and the operations with their parameters in wire order.")
        w("    static const TROServiceInfo& ServiceInfo();")
        w("    static const TROProxyClassInfo& ProxyClassInfo();")
        for m in methods:
            w("    %s override;" % m.declaration())
        w("};")
        w("")
        if not data:
            w("class Co%s {" % svc.name)
            w("public:")
            w("    Co%s() = delete;" % svc.name)
            w("    // A new proxy over the message and channel of a service location.")
            w("    static std::shared_ptr<%s> Create(IROMessage message, IROTransportChannel channel);" % iface)
            w("};")
            w("")


def emit_implementations(lib, w, err):
    for svc in services(lib):
        methods = methods_of(svc, err)
        iface = interface_name(svc)
        proxy = proxy_name(svc)
        w("// ---- service %s" % svc.name)
        w("")
        w('std::string %s::GetInterfaceName() const { return "%s"; }' % (proxy, svc.name))
        w("")
        w("const TROServiceInfo& %s::ServiceInfo() {" % proxy)
        w("    static const TROServiceInfo info{")
        w('        "%s", "%s", "%s", %s::kGUID, {' % (lib.name, svc.name, iface, iface))
        for m in methods:
            rows = [param_row(d, f) for d, f in m.rows]
            if m.result is not None:
                rows.append(param_row("result", m.result))
            w('            {"%s", {%s}},' % (m.wire, ", ".join(rows)))
        w("        }};")
        w("    return info;")
        w("}")
        w("")
        w("const TROProxyClassInfo& %s::ProxyClassInfo() {" % proxy)
        w('    static const TROProxyClassInfo info{"%s", %s::kGUID,' % (proxy, iface))
        w("        [](IROMessage message, IROTransportChannel channel) -> std::shared_ptr<TROProxy> {")
        w("            return std::make_shared<%s>(std::move(message), std::move(channel));" % proxy)
        w("        }};")
        w("    return info;")
        w("}")
        w("")
        if not is_data_service(svc):
            w("std::shared_ptr<%s> Co%s::Create(IROMessage message, IROTransportChannel channel) {" % (iface, svc.name))
            w("    return std::make_shared<%s>(std::move(message), std::move(channel));" % proxy)
            w("}")
            w("")
        for index, m in enumerate(methods):
            args = []
            for direction, fld in m.rows:
                args.append(m.cpp[id(fld)])
            call = "Invoke(ServiceInfo(), %d, {%s}" % (index, ", ".join(args))
            w("%s {" % m.declaration(proxy + "::"))
            if m.result is None:
                w("    %s);" % call)
            else:
                init = "" if is_object(m.result) else "{}"
                w("    %s result_%s;" % (result_type(m.result), init))
                w("    %s, result_);" % call)
                w("    return result_;")
            w("}")
        w("")


def emit_registration(svc, verb, w):
    w("    %sProxyClass(%s::ProxyClassInfo());" % (verb, proxy_name(svc)))


# ---- event sinks -------------------------------------------------------------
#
# For an `eventsink K` block with interface I and GUID G (each `event` line
# one event, its parameters `in` only) the unit holds:
# - the handler interface I: one pure virtual method per event; scalars come
#   as values, records, arrays and binaries as std::unique_ptr<T>& (a handler
#   that moves one out keeps it; what it leaves is freed after the call);
# - the writer T<K>_Writer (base TROEventWriter, platform/remoting/transport/
#   ROEvents.h): one method per event, the sending session first, then the
#   values (records and arrays as T*, the caller keeps them);
# - the invoker T<K>_Invoker (base TROEventInvoker): Invoke_<Event>(message,
#   target) reads the event's values in order and calls the handler;
# - the registrations of both, made by Register() where the block stands.

def sinks(lib):
    return [d for d in lib.decls if d.what == "eventsink"]


def sink_interface(sink):
    return sink.interface or "I" + sink.name


MESSAGE_CALL = {
    "Integer": "Integer", "Int64": "Int64", "Boolean": "Boolean", "String": "String",
    "DateTime": "DateTime", "Double": "Double", "Currency": "Currency",
}


def sink_handler_type(fld):
    if is_object(fld):
        return "std::unique_ptr<%s>&" % type_name(fld)
    return in_type(fld)


def sink_writer_type(fld):
    return in_type(fld)


def write_call(fld, name):
    wire = '"%s"' % wire_name(fld)
    if fld.kind in MESSAGE_CALL:
        return "m.Write%s(%s, %s);" % (MESSAGE_CALL[fld.kind], wire, name)
    if fld.kind == "Enumeration":
        return "m.WriteEnumeration(%s, %s_TypeInfo(), static_cast<int>(%s));" % (wire, fld.target.name, name)
    if fld.kind == "Binary":
        return "m.WriteBinary(%s, %s);" % (wire, name)
    return "m.Write%s(%s, %s);" % (fld.kind, wire, name)


def read_call(fld, name):
    wire = '"%s"' % wire_name(fld)
    if fld.kind in MESSAGE_CALL:
        return "message.Read%s(%s, %s);" % (MESSAGE_CALL[fld.kind], wire, name)
    if fld.kind == "Enumeration":
        return ("{ int ordinal = static_cast<int>(%s); message.ReadEnumeration(%s, %s_TypeInfo(), ordinal); "
                "%s = static_cast<%s>(ordinal); }" % (name, wire, fld.target.name, name, fld.target.name))
    if fld.kind == "Binary":
        return "message.ReadBinary(%s, %s);" % (wire, name)
    return "message.Read%s(%s, %s);" % (fld.kind, wire, name)


def sink_events(sink):
    out = []
    for ev in sink.operations:
        names = {}
        taken = set()
        for _, fld in ev.params:
            names[id(fld)] = cpp_ident(fld.cpp or fld.name, taken | {"message", "target", "Sender", "m"})
            taken.add(names[id(fld)])
        out.append((ev, names))
    return out


def emit_sink_declarations(lib, w, err):
    for sink in sinks(lib):
        iface = sink_interface(sink)
        if not sink.guid:
            err(sink.line, "event sink %s needs a guid line" % sink.name)
        w("// ---- event sink %s (library %s)" % (sink.name, lib.name))
        w("")
        w("class %s {" % iface)
        w("public:")
        w('    static constexpr const char* kGUID = "%s";' % sink.guid)
        w("    virtual ~%s() = default;" % iface)
        for ev, names in sink_events(sink):
            args = ", ".join("%s %s" % (sink_handler_type(f), names[id(f)]) for _, f in ev.params)
            w("    virtual void %s(%s) = 0;" % (cpp_ident(ev.name), args))
        w("};")
        w("")
        w("class T%s_Writer : public TROEventWriter {" % sink.name)
        w("public:")
        w("    using TROEventWriter::TROEventWriter;")
        w("    static const TROEventWriterClassInfo& ClassInfo();")
        for ev, names in sink_events(sink):
            args = ["const TGUID& Sender"] + ["%s %s" % (sink_writer_type(f), names[id(f)]) for _, f in ev.params]
            w("    void %s(%s);" % (cpp_ident(ev.name), ", ".join(args)))
        w("};")
        w("")
        w("class T%s_Invoker : public TROEventInvoker {" % sink.name)
        w("public:")
        w("    static const TROEventInvokerClassInfo& ClassInfo();")
        for ev, _ in sink_events(sink):
            w("    void Invoke_%s(TROMessage& message, %s& target);" % (ev.name, iface))
        w("};")
        w("")


def emit_sink_implementations(lib, w, err):
    for sink in sinks(lib):
        iface = sink_interface(sink)
        writer = "T%s_Writer" % sink.name
        invoker = "T%s_Invoker" % sink.name
        w("// ---- event sink %s" % sink.name)
        w("")
        w("const TROEventWriterClassInfo& %s::ClassInfo() {" % writer)
        w('    static const TROEventWriterClassInfo info{"%s", %s::kGUID};' % (writer, iface))
        w("    return info;")
        w("}")
        w("")
        w("const TROEventInvokerClassInfo& %s::ClassInfo() {" % invoker)
        w('    static const TROEventInvokerClassInfo info{"%s", "%s"};' % (invoker, sink.name))
        w("    return info;")
        w("}")
        w("")
        for ev, names in sink_events(sink):
            args = ["const TGUID& Sender"] + ["%s %s" % (sink_writer_type(f), names[id(f)]) for _, f in ev.params]
            w("void %s::%s(%s) {" % (writer, cpp_ident(ev.name), ", ".join(args)))
            w('    WriteEvent(Sender, "%s", "%s", "%s", [&](TROMessage& m) {' % (lib.name, sink.name, ev.wire or ev.name))
            for _, f in ev.params:
                w("        %s" % write_call(f, names[id(f)]))
            w("    });")
            w("}")
            w("")
            w("void %s::Invoke_%s(TROMessage& message, %s& target) {" % (invoker, ev.name, iface))
            for _, f in ev.params:
                n = names[id(f)]
                if is_object(f):
                    w("    std::unique_ptr<%s> %s;" % (type_name(f), n))
                elif f.kind == "Enumeration":
                    w("    %s %s = static_cast<%s>(0);" % (type_name(f), n, type_name(f)))
                else:
                    w("    %s %s{};" % (type_name(f), n))
            for _, f in ev.params:
                w("    %s" % read_call(f, names[id(f)]))
            w("    target.%s(%s);" % (cpp_ident(ev.name), ", ".join(names[id(f)] for _, f in ev.params)))
            w("}")
            w("")


def emit_sink_registration(sink, verb, w):
    """verb: Register or Unregister."""
    w("    %sEventWriterClass(T%s_Writer::ClassInfo());" % (verb, sink.name))
    w("    %sEventInvokerClass(T%s_Invoker::ClassInfo());" % (verb, sink.name))
