#pragma once
// Server-side operations of a generated service, by the service's own table
// (the generated T<Service>_Proxy::ServiceInfo()): the in-parameters of a
// request are read by the table, in its order and under its names, and a
// handler takes them by name; it sets the result and the out-parameters by
// name, and they are written to the reply in the table's order, whatever
// order the handler set them in (an out-parameter it leaves unset goes out
// empty: 0, False, an empty text, a nil record or array).
//
//   RegisterServiceOperation(dispatcher, ThvUserServices_Proxy::ServiceInfo(),
//   "Logoff",
//       [](TServerParams& p) {
//           const std::string& id = p.String("SessionID");
//           ...
//           p.SetBoolean("Result", true);
//       });
//   RegisterUnsupportedOperations(dispatcher,
//   ThvUserServices_Proxy::ServiceInfo());
//
// Names are exact, case included, as the table spells them; asking for a name
// the operation does not have, or with another kind, raises EServerParamError
// (a fault of the handler, answered as "EROServerError").
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/remoting/transport/ROProxy.h"
#include "server/ServerDispatcher.h"

namespace torvane::server {

class EServerParamError : public Exception {
public:
  using Exception::Exception;
};

// The fault of an operation that the service defines but this server does not
// carry out ("... is not supported by this server.").
class EROOperationNotSupported : public EROException {
public:
  using EROException::EROException;
  static const TROClassInfo &ClassInfo();
  const TROClassInfo &GetClassInfo() const override { return ClassInfo(); }
  [[noreturn]] void Raise() override { throw std::move(*this); }
};

class TServerParams {
public:
  // Reads every in- and in-out parameter of operation from call.Request.
  TServerParams(TServerCall &call, const TROOperationInfo &operation);
  ~TServerParams();
  TServerParams(const TServerParams &) = delete;
  TServerParams &operator=(const TServerParams &) = delete;

  TServerCall &Call() { return call_; }
  const TROOperationInfo &Operation() const { return operation_; }

  // --- in-parameters (and in-out ones) as the request carried them
  int32_t Integer(std::string_view name) const;
  int64_t Int64(std::string_view name) const;
  bool Boolean(std::string_view name) const;
  int Enumeration(std::string_view name) const;
  const std::string &String(std::string_view name) const;
  // DateTime and Double.
  double Double(std::string_view name) const;
  Currency Money(std::string_view name) const;
  // Records and arrays (nullptr when the request carried none); they stay
  // the params' unless taken.
  TROComplexType *Object(std::string_view name) const;
  std::unique_ptr<TROComplexType> TakeObject(std::string_view name);
  template <class T> T *Record(std::string_view name) const {
    return ROCast<T>(Object(name));
  }
  const TROBinaryMemoryStream *Binary(std::string_view name) const;

  // --- the result (by its name, "Result" unless the service names it
  // otherwise) and the out-parameters (and in-out ones)
  void SetInteger(std::string_view name, int32_t value);
  void SetInt64(std::string_view name, int64_t value);
  void SetBoolean(std::string_view name, bool value);
  void SetEnumeration(std::string_view name, int ordinal);
  void SetString(std::string_view name, std::string value);
  void SetDouble(std::string_view name, double value); // DateTime and Double
  void SetMoney(std::string_view name, Currency value);
  // A record or array of the declared class or a descendant (or nullptr).
  void SetObject(std::string_view name, std::unique_ptr<TROComplexType> value);
  void SetBinary(std::string_view name,
                 std::unique_ptr<TROBinaryMemoryStream> value);

  // Writes the result and then the out-parameters to call.Response, in
  // table order (RegisterServiceOperation does it after the handler).
  void WriteReply();

private:
  struct Value;
  Value &InValue(std::string_view name, TROValueKind kind,
                 bool dateOrDouble = false) const;
  Value &OutValue(std::string_view name, TROValueKind kind,
                  bool dateOrDouble = false);

  TServerCall &call_;
  const TROOperationInfo &operation_;
  std::vector<std::unique_ptr<Value>> values_; // one per table row
};

using TServiceHandler = std::function<void(TServerParams &params)>;

// Registers handler for the operation of the service (found without case;
// raises EServerParamError when the service has no such operation). The
// dispatcher calls it under the service's name; the reply is written after
// it returns.
void RegisterServiceOperation(TServerDispatcher &dispatcher,
                              const TROServiceInfo &service,
                              std::string_view operation,
                              TServiceHandler handler);

// Answers every operation of the service that has no handler yet with the
// fault EROOperationNotSupported.
void RegisterUnsupportedOperations(TServerDispatcher &dispatcher,
                                   const TROServiceInfo &service);

} // namespace torvane::server
