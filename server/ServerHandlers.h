#pragma once
// What the generated server tables (<Library>_Server.h, written by
// tools/servicegen.py from a service definition) stand on: typed handlers,
// the reading and writing of an operation's parameters by the service table,
// and the answer to an operation the server does not carry out.
//
// A table is a struct with one handler per operation, named as the operation:
//
//   ThvUserServices_Server server;
//   server.Logoff = [sessions](TServerCall&, const std::string& SessionID) -> bool {
//       sessions->Check(SessionID);
//       return sessions->Close(SessionID);
//   };
//   server.Register(dispatcher);
//
// A handler's parameters and result are exactly the operation's (see
// TServerHandler), so renaming or retyping an operation in its definition
// breaks the build where its handler is set. An operation left without a
// handler answers with EROOperationNotSupported.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/remoting/transport/ROProxy.h"
#include "server/ServerDispatcher.h"

namespace torvane::server {

// The fault of an operation that the service defines but this server does not
// carry out ("... is not supported by this server.").
class EROOperationNotSupported : public EROException {
public:
    using EROException::EROException;
    static const TROClassInfo& ClassInfo();
    const TROClassInfo& GetClassInfo() const override { return ClassInfo(); }
    [[noreturn]] void Raise() override { throw std::move(*this); }
};

// Raises EROOperationNotSupported for the operation of the service.
[[noreturn]] void RefuseOperation(const TROServiceInfo& service, const TROOperationInfo& operation);

namespace handler_detail {

template <class Member> struct CallOperator { static constexpr bool Known = false; };
template <class R, class C, class... A> struct CallOperator<R (C::*)(A...)> {
    static constexpr bool Known = true;
    using Signature = R(A...);
};
template <class R, class C, class... A> struct CallOperator<R (C::*)(A...) const> {
    static constexpr bool Known = true;
    using Signature = R(A...);
};

// Whether F is a plain function or a lambda (or other object with one call
// operator) whose parameters and result are exactly Signature.
template <class F, class Signature> consteval bool HasExactSignature() {
    if constexpr (std::is_pointer_v<F> && std::is_function_v<std::remove_pointer_t<F>>)
        return std::is_same_v<std::remove_pointer_t<F>, Signature>;
    else if constexpr (requires { &F::operator(); }) {
        using Operator = CallOperator<decltype(&F::operator())>;
        if constexpr (Operator::Known)
            return std::is_same_v<typename Operator::Signature, Signature>;
        else
            return false;
    } else
        return false;
}

} // namespace handler_detail

// One operation's handler: empty, or a plain function or lambda whose
// parameter and result types are exactly Signature, spelt out. A std::function
// alone would take a handler whose types merely convert (an Int64 parameter
// read as an Integer, an Integer result given a Boolean), so anything inexact
// fails to build here instead.
template <class Signature> class TServerHandler;

template <class R, class... Args> class TServerHandler<R(Args...)> {
public:
    TServerHandler() = default;
    template <class F>
    requires(!std::is_same_v<F, TServerHandler>) TServerHandler(F handler) : function_(std::move(handler)) {
        static_assert(handler_detail::HasExactSignature<F, R(Args...)>(),
                      "a handler takes exactly the operation's parameter types, in order, and "
                      "returns exactly its result type: see the operation's generated table");
    }

    explicit operator bool() const { return static_cast<bool>(function_); }
    R operator()(Args... args) const { return function_(std::forward<Args>(args)...); }

private:
    std::function<R(Args...)> function_;
};

// The parameters of one call as a generated table serves it: the handler's
// variables (one per parameter that is not the result, in table order, and
// the result's), read from the request and written to the reply in table
// order under the table's names, through the same TROArg reading and writing
// the proxies use.
class TServerArguments {
public:
    // Raises when the variables do not fit the table (a generator fault).
    TServerArguments(TServerCall& call, const TROOperationInfo& operation, std::initializer_list<TROArg> arguments,
                     const TROArg& result = TROArg());

    // Reads the first parameter alone: the session id, which is checked
    // before anything else of the request is read.
    void ReadSessionId();
    // Reads every in- and in-out parameter not read yet; raises
    // EROMessageError when bytes follow the last one.
    void ReadRemaining();
    // Writes the result and then the out- and in-out parameters.
    void WriteReply();

private:
    struct Row {
        const TROParamInfo* Param;
        TROArg Argument;
    };
    TServerCall& call_;
    std::vector<Row> rows_; // every parameter but the result, in table order
    const TROParamInfo* resultParam_;
    TROArg result_;
    std::size_t read_ = 0; // rows looked at by the reading so far
};

} // namespace torvane::server
