"""Server tables for tools/servicegen.py: the stand-in server's side of each
`service` block, written as its own unit <Library>_Server.h/.cpp (with
--server) for the server's target, beside the library's <Library>_Intf unit.

For a service S it emits, in namespace torvane::server:

- the struct T<S>_Server: one TServerHandler member per operation, named as
  the operation, whose signature is the proxy method's with the call in
  front: `R(TServerCall& call, <written parameters>, <out-parameters>)`
  (types as in servicegen_proxy.py; the result is the return value); and a
  SessionCheck handler;
- T<S>_Server::Register(dispatcher[, serviceName]): registers every
  operation of the service table T<S>_Proxy::ServiceInfo() with the
  dispatcher, under serviceName when given (one table serving several
  services of the same operations). Each call
  reads the session id first when the operation sends one (its first
  parameter is `in SessionId: String`, name without case) and the table has
  a SessionCheck, and hands it to that check (a CallCheck, when set, sees
  every call before anything of it is read); an operation without a handler
  is then refused with EROOperationNotSupported; otherwise the other written
  parameters are read, the handler runs, and the result and the out- and
  in-out parameters are written, all in table order under their wire names
  (server/ServerHandlers.h).

Data-framework services (names ending in "DAServices") and services without
operations get no table. Standard library only.
"""

import os

import servicegen_proxy as proxy

# Names of the table's own members, and of the locals of each operation's
# function, which no operation or parameter may take.
TABLE_MEMBERS = {"SessionCheck", "CallCheck", "Register"}
LOCALS = {"call", "server", "service", "operation", "arguments", "result_"}


def served_services(lib):
    return [s for s in proxy.services(lib) if s.operations and not proxy.is_data_service(s)]


def table_name(svc):
    return "T%s_Server" % svc.name


class ServerOperation:
    """One operation as the table serves it: the handler member's name, the
    parameters' variable names and the handler's signature."""

    def __init__(self, svc, index, method):
        self.index = index
        self.method = method
        self.op = method.op
        self.member = method.name
        while self.member in TABLE_MEMBERS:
            self.member += "_"
        self.var = {}
        taken = set(LOCALS)
        for direction, fld in self.op.params:
            name = proxy.cpp_ident(fld.cpp or fld.name, taken)
            self.var[id(fld)] = name
            taken.add(name)
        self.stub = "Serve_%s_%s" % (svc.name, self.op.name)
        first = self.op.params[0] if self.op.params else None
        self.sends_session = (first is not None and first[0] == "in" and first[1].kind == "String"
                              and first[1].name.upper() == "SESSIONID")

    def signature(self):
        args = ["TServerCall& call"]
        for direction, fld in self.method.signature:
            t = proxy.in_type(fld) if direction == "in" else proxy.out_type(fld)
            args.append("%s %s" % (t, self.var[id(fld)]))
        return "%s(%s)" % (proxy.result_type(self.op.result), ", ".join(args))

    def call_arguments(self):
        out = ["call"]
        for direction, fld in self.method.signature:
            v = self.var[id(fld)]
            out.append("%s.get()" % v if direction == "in" and proxy.is_object(fld) else v)
        return ", ".join(out)


def local_declaration(fld, name):
    if proxy.is_object(fld):
        return "std::unique_ptr<%s> %s;" % (proxy.type_name(fld), name)
    return "%s %s{};" % (proxy.type_name(fld), name)


def operations_of(svc, err):
    return [ServerOperation(svc, i, m) for i, m in enumerate(proxy.methods_of(svc, err))]


def emit_header(lib, w, err):
    w("// Generated from %s.svcdef by tools/servicegen.py --server. Do not edit." % lib.name)
    w("#pragma once")
    w('#include "%s/%s_Intf.h"' % (lib.include_prefix, lib.name))
    w('#include "server/ServerHandlers.h"')
    w("")
    w("#include <cstdint>")
    w("#include <iterator>")
    w("#include <memory>")
    w("#include <string>")
    w("")
    w("namespace torvane::server {")
    w("")
    for svc in served_services(lib):
        table = table_name(svc)
        w("// ---- service %s (library %s)" % (svc.name, lib.name))
        w("")
        w("// The server table of %s: one handler per operation; an operation" % svc.name)
        w("// without one answers with EROOperationNotSupported.")
        w("struct %s {" % table)
        w("    // Called with the session id of each call that sends one first, before")
        w("    // anything else is read (a fault refuses the call); none: no check.")
        w("    TServerHandler<void(TServerCall& call, const std::string& sessionId)> SessionCheck;")
        w("    // Called first on every call, before anything of it is read (a fault")
        w("    // refuses the call); none: no check.")
        w("    TServerHandler<void(TServerCall& call)> CallCheck;")
        w("")
        for s in operations_of(svc, err):
            w("    TServerHandler<%s> %s;" % (s.signature(), s.member))
        w("")
        w("    // Registers every operation of the service with the dispatcher (with a")
        w("    // copy of the handlers), replacing what was registered under its names;")
        w("    // under serviceName in place of the service's own name when not empty.")
        w("    void Register(TServerDispatcher& dispatcher, const std::string& serviceName = {}) const;")
        w("};")
        w("")
    w("} // namespace torvane::server")


def emit_source(lib, include_prefix, w, err):
    unit = lib.name + "_Server"
    w("// Generated from %s.svcdef by tools/servicegen.py --server. Do not edit." % lib.name)
    w('#include "%s/%s.h"' % (include_prefix, unit) if include_prefix else '#include "%s.h"' % unit)
    w("")
    w("namespace torvane::server {")
    w("")
    for svc in served_services(lib):
        table = table_name(svc)
        info = "%s::ServiceInfo()" % proxy.proxy_name(svc)
        ops = operations_of(svc, err)
        w("// ---- service %s" % svc.name)
        w("")
        w("namespace {")
        w("")
        for s in ops:
            w("void %s(const %s& server, TServerCall& call) {" % (s.stub, table))
            w("    const TROServiceInfo& service = %s;" % info)
            w("    const TROOperationInfo& operation = service.Operations[%d];" % s.index)
            for direction, fld in s.op.params:
                w("    %s" % local_declaration(fld, s.var[id(fld)]))
            if s.op.result is not None:
                w("    %s" % local_declaration(s.op.result, "result_"))
            args = ", ".join(s.var[id(fld)] for _, fld in s.op.params)
            result = ", result_" if s.op.result is not None else ""
            w("    if (server.CallCheck)")
            w("        server.CallCheck(call);")
            w("    TServerArguments arguments(call, operation, {%s}%s);" % (args, result))
            if s.sends_session:
                session = s.var[id(s.op.params[0][1])]
                w("    if (server.SessionCheck) {")
                w("        arguments.ReadSessionId();")
                w("        server.SessionCheck(call, %s);" % session)
                w("    }")
            w("    if (!server.%s)" % s.member)
            w("        RefuseOperation(service, operation);")
            w("    arguments.ReadRemaining();")
            call = "server.%s(%s);" % (s.member, s.call_arguments())
            w("    %s%s" % ("result_ = " if s.op.result is not None else "", call))
            w("    arguments.WriteReply();")
            w("}")
            w("")
        w("} // namespace")
        w("")
        w("void %s::Register(TServerDispatcher& dispatcher, const std::string& serviceName) const {" % table)
        w("    using Stub = void (*)(const %s&, TServerCall&);" % table)
        w("    static constexpr Stub kStubs[] = {")
        for s in ops:
            w("        &%s," % s.stub)
        w("    };")
        w("    const TROServiceInfo& service = %s;" % info)
        w("    const auto server = std::make_shared<const %s>(*this);" % table)
        w("    for (std::size_t i = 0; i < std::size(kStubs); ++i)")
        w("        dispatcher.RegisterOperation(serviceName.empty() ? std::string(service.ServiceName) : serviceName,")
        w("                                     service.Operations.at(i).Name,")
        w("                                     [server, stub = kStubs[i]](TServerCall& call) { stub(*server, call); });")
        w("}")
        w("")
    w("} // namespace torvane::server")


def generate(lib, out_dir, include_prefix, err, write):
    h = []
    emit_header(lib, h.append, err)
    c = []
    emit_source(lib, include_prefix, c.append, err)
    unit = lib.name + "_Server"
    os.makedirs(out_dir, exist_ok=True)
    write(os.path.join(out_dir, unit + ".h"), "\n".join(h) + "\n")
    write(os.path.join(out_dir, unit + ".cpp"), "\n".join(c) + "\n")
