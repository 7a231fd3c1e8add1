/*
 * Gives handlers access to an operation's parameters by name, with the kinds checked at run time
 * against the service's table. Constructing the parameters reads the whole set of in-values from
 * the request into one slot per table entry; the handler then gets and sets slots, and the reply
 * is written from them. Getters and setters share a slot, so an in-out parameter that is set reads
 * back as its new value. Registration wraps a handler in this read, run, write sequence, and
 * operations without one can be given a refusal instead.
 */
#include "server/ServerParams.h"

namespace torvane::server {

const TROClassInfo &EROOperationNotSupported::ClassInfo() {
  static const TROClassInfo info = TROClassInfo::MakeException(
      "EROOperationNotSupported", &EROException::ClassInfo(),
      &TROCreateException<EROOperationNotSupported>);
  return info;
}

// One parameter's slot. The parameter's kind decides which member holds the value; the others keep
// their defaults.
struct TServerParams::Value {
  bool Set = false;
  int64_t Number = 0; // Integer, Int64, Boolean, Enumeration
  double Real = 0;    // DateTime, Double
  Currency Money;
  std::string Text;
  std::unique_ptr<TROComplexType> Object; // Record, Array
  std::unique_ptr<TROBinaryMemoryStream> Bytes;
};

namespace {

// A request for Record also accepts Array, since both live in Object, and dateOrDouble accepts
// either kind kept in Real, whatever kind says. Other kinds must match exactly: asking for an
// Integer where the table has an Int64 fails.
bool KindFits(const TROParamInfo &p, TROValueKind kind, bool dateOrDouble) {
  if (dateOrDouble)
    return p.Kind == TROValueKind::DateTime || p.Kind == TROValueKind::Double;
  if (kind == TROValueKind::Record)
    return p.Kind == TROValueKind::Record || p.Kind == TROValueKind::Array;
  return p.Kind == kind;
}

} // namespace

// Reads in table order, because the message is read sequentially. The call and the operation are
// kept by reference and must outlive this object.
TServerParams::TServerParams(TServerCall &call,
                             const TROOperationInfo &operation)
    : call_(call), operation_(operation) {
  // Result and out-parameters get a slot too, so index i means the same parameter in Params and in
  // values_.
  for (std::size_t i = 0; i < operation_.Params.size(); ++i)
    values_.push_back(std::make_unique<Value>());
  TROMessage &m = call_.Request;
  for (std::size_t i = 0; i < operation_.Params.size(); ++i) {
    const TROParamInfo &p = operation_.Params[i];
    if (!p.IsWritten())
      continue;
    Value &v = *values_[i];
    v.Set = true;
    switch (p.Kind) {
    case TROValueKind::Integer: {
      // Number is 64 bits wide while ReadInteger fills an int32_t, so the value goes through a
      // local and is widened.
      int32_t x = 0;
      m.ReadInteger(p.Name, x);
      v.Number = x;
      break;
    }
    case TROValueKind::Int64:
      m.ReadInt64(p.Name, v.Number);
      break;
    case TROValueKind::Boolean: {
      bool x = false;
      m.ReadBoolean(p.Name, x);
      v.Number = x ? 1 : 0;
      break;
    }
    case TROValueKind::Enumeration: {
      int x = 0;
      m.ReadEnumeration(p.Name, p.Enum(), x);
      v.Number = x;
      break;
    }
    case TROValueKind::String:
      m.ReadString(p.Name, v.Text);
      break;
    case TROValueKind::DateTime:
      m.ReadDateTime(p.Name, v.Real);
      break;
    case TROValueKind::Double:
      m.ReadDouble(p.Name, v.Real);
      break;
    case TROValueKind::Currency:
      m.ReadCurrency(p.Name, v.Money);
      break;
    case TROValueKind::Binary:
      m.ReadBinary(p.Name, v.Bytes);
      break;
    case TROValueKind::Record:
      m.ReadRecord(p.Name, p.Class(), v.Object);
      break;
    case TROValueKind::Array: {
      // ReadArray fills a TROArray pointer, which is then moved into the slot's base-class
      // pointer. WriteReply casts it back.
      std::unique_ptr<TROArray> array;
      m.ReadArray(p.Name, p.Class(), array);
      v.Object = std::move(array);
      break;
    }
    }
    // An in-out parameter goes back as it came unless the handler sets it.
    if (p.Flag == TROParamFlag::InOut)
      v.Set = true;
  }
}

TServerParams::~TServerParams() = default;

// Finds the slot of an in- or in-out parameter; names match with case. An out-parameter or the
// result is reported as missing here even though it has a slot. The reference is mutable despite
// the const method, which is what lets TakeObject move the object out.
TServerParams::Value &TServerParams::InValue(std::string_view name,
                                             TROValueKind kind,
                                             bool dateOrDouble) const {
  for (std::size_t i = 0; i < operation_.Params.size(); ++i) {
    const TROParamInfo &p = operation_.Params[i];
    if (p.IsWritten() && name == p.Name) {
      if (!KindFits(p, kind, dateOrDouble))
        throw EServerParamError(Format("Parameter %s of %s is a %s.", p.Name,
                                       operation_.Name, p.TypeName().c_str()));
      return *values_[i];
    }
  }
  throw EServerParamError(Format("%s has no in-parameter \"%.*s\".",
                                 operation_.Name, static_cast<int>(name.size()),
                                 name.data()));
}

// The counterpart for the result, out- and in-out parameters. A pure in-parameter cannot be set
// through it and raises instead.
TServerParams::Value &TServerParams::OutValue(std::string_view name,
                                              TROValueKind kind,
                                              bool dateOrDouble) {
  for (std::size_t i = 0; i < operation_.Params.size(); ++i) {
    const TROParamInfo &p = operation_.Params[i];
    if (p.IsRead() && name == p.Name) {
      if (!KindFits(p, kind, dateOrDouble))
        throw EServerParamError(Format("Parameter %s of %s is a %s.", p.Name,
                                       operation_.Name, p.TypeName().c_str()));
      values_[i]->Set = true;
      return *values_[i];
    }
  }
  throw EServerParamError(Format("%s has no result or out-parameter \"%.*s\".",
                                 operation_.Name, static_cast<int>(name.size()),
                                 name.data()));
}

int32_t TServerParams::Integer(std::string_view name) const {
  // The narrowing loses nothing: an Integer slot is filled only from an int32_t, by the
  // constructor or by SetInteger.
  return static_cast<int32_t>(InValue(name, TROValueKind::Integer).Number);
}
int64_t TServerParams::Int64(std::string_view name) const {
  return InValue(name, TROValueKind::Int64).Number;
}
bool TServerParams::Boolean(std::string_view name) const {
  return InValue(name, TROValueKind::Boolean).Number != 0;
}
int TServerParams::Enumeration(std::string_view name) const {
  return static_cast<int>(InValue(name, TROValueKind::Enumeration).Number);
}
// Refers to the slot itself, so SetString on the same in-out parameter changes the text behind a
// reference obtained earlier.
const std::string &TServerParams::String(std::string_view name) const {
  return InValue(name, TROValueKind::String).Text;
}
// Serves DateTime parameters as well, as the plain double in the slot.
double TServerParams::Double(std::string_view name) const {
  return InValue(name, TROValueKind::Double, true).Real;
}
Currency TServerParams::Money(std::string_view name) const {
  return InValue(name, TROValueKind::Currency).Money;
}
// The slot keeps ownership; the pointer is good until TakeObject or SetObject touches the same
// parameter or this object is destroyed.
TROComplexType *TServerParams::Object(std::string_view name) const {
  return InValue(name, TROValueKind::Record).Object.get();
}
// Leaves the slot null. For an in-out parameter the reply then carries a null object unless
// SetObject puts one back.
std::unique_ptr<TROComplexType>
TServerParams::TakeObject(std::string_view name) {
  return std::move(InValue(name, TROValueKind::Record).Object);
}
const TROBinaryMemoryStream *
TServerParams::Binary(std::string_view name) const {
  return InValue(name, TROValueKind::Binary).Bytes.get();
}

void TServerParams::SetInteger(std::string_view name, int32_t value) {
  OutValue(name, TROValueKind::Integer).Number = value;
}
void TServerParams::SetInt64(std::string_view name, int64_t value) {
  OutValue(name, TROValueKind::Int64).Number = value;
}
void TServerParams::SetBoolean(std::string_view name, bool value) {
  OutValue(name, TROValueKind::Boolean).Number = value ? 1 : 0;
}
void TServerParams::SetEnumeration(std::string_view name, int ordinal) {
  OutValue(name, TROValueKind::Enumeration).Number = ordinal;
}
void TServerParams::SetString(std::string_view name, std::string value) {
  OutValue(name, TROValueKind::String).Text = std::move(value);
}
// Also sets DateTime parameters; WriteReply picks the wire form from the table's kind, not from
// the setter used.
void TServerParams::SetDouble(std::string_view name, double value) {
  OutValue(name, TROValueKind::Double, true).Real = value;
}
void TServerParams::SetMoney(std::string_view name, Currency value) {
  OutValue(name, TROValueKind::Currency).Money = value;
}
void TServerParams::SetObject(std::string_view name,
                              std::unique_ptr<TROComplexType> value) {
  Value &v = OutValue(name, TROValueKind::Record);
  // The kind check lets a record through for an array, so the class is compared as well, which the
  // cast to TROArray in WriteReply relies on. Null passes unchecked. A refused value leaves the
  // slot's earlier object in place, because the move comes last.
  for (const auto &p : operation_.Params)
    if (p.IsRead() && name == p.Name && value &&
        !value->InheritsFrom(p.Class()))
      throw EServerParamError(Format(
          "Parameter %s of %s takes a %s, not a %s.", p.Name, operation_.Name,
          p.Class().Name.c_str(), value->ClassName().c_str()));
  v.Object = std::move(value);
}
void TServerParams::SetBinary(std::string_view name,
                              std::unique_ptr<TROBinaryMemoryStream> value) {
  OutValue(name, TROValueKind::Binary).Bytes = std::move(value);
}

// Slots the handler never set are written too: 0, empty text or a null object for the result and
// out-parameters, the incoming value for in-out ones.
void TServerParams::WriteReply() {
  TROMessage &m = call_.Response;
  auto write = [&](std::size_t i) {
    const TROParamInfo &p = operation_.Params[i];
    Value &v = *values_[i];
    switch (p.Kind) {
    case TROValueKind::Integer:
      m.WriteInteger(p.Name, static_cast<int32_t>(v.Number));
      break;
    case TROValueKind::Int64:
      m.WriteInt64(p.Name, v.Number);
      break;
    case TROValueKind::Boolean:
      m.WriteBoolean(p.Name, v.Number != 0);
      break;
    case TROValueKind::Enumeration:
      m.WriteEnumeration(p.Name, p.Enum(), static_cast<int>(v.Number));
      break;
    case TROValueKind::String:
      m.WriteString(p.Name, v.Text);
      break;
    case TROValueKind::DateTime:
      m.WriteDateTime(p.Name, v.Real);
      break;
    case TROValueKind::Double:
      m.WriteDouble(p.Name, v.Real);
      break;
    case TROValueKind::Currency:
      m.WriteCurrency(p.Name, v.Money);
      break;
    case TROValueKind::Binary:
      m.WriteBinary(p.Name, v.Bytes.get());
      break;
    case TROValueKind::Record:
      m.WriteRecord(p.Name, p.Class(), v.Object.get());
      break;
    case TROValueKind::Array:
      m.WriteArray(p.Name, p.Class(), static_cast<TROArray *>(v.Object.get()));
      break;
    }
  };
  // The result goes first wherever the table lists it: a table of Out A, InOut B and Result R is
  // written as R, A, B.
  for (std::size_t i = 0; i < operation_.Params.size(); ++i)
    if (operation_.Params[i].Flag == TROParamFlag::Result)
      write(i);
  for (std::size_t i = 0; i < operation_.Params.size(); ++i) {
    const TROParamInfo &p = operation_.Params[i];
    if (p.Flag == TROParamFlag::Out || p.Flag == TROParamFlag::InOut)
      write(i);
  }
}

// The name is looked up at registration, so an unknown one raises here and not on the first call.
// The registered function keeps a pointer to the table's entry, so service must outlive the
// dispatcher's use of it.
void RegisterServiceOperation(TServerDispatcher &dispatcher,
                              const TROServiceInfo &service,
                              std::string_view operation,
                              TServiceHandler handler) {
  const TROOperationInfo *op = service.Find(operation);
  if (!op)
    throw EServerParamError(
        Format("%s has no operation \"%.*s\".", service.ServiceName,
               static_cast<int>(operation.size()), operation.data()));
  dispatcher.RegisterOperation(
      service.ServiceName, op->Name,
      [op, handler = std::move(handler)](TServerCall &call) {
        // Each call has its own parameters, but one handler object serves calls that may run side
        // by side, so state it shares needs its own locking. If reading or the handler raises,
        // WriteReply is skipped and the exception goes on to the dispatcher.
        TServerParams params(call, *op);
        handler(params);
        params.WriteReply();
      });
}

// Fills in only the operations not registered yet. Calling it early does no harm either, since
// registering a name again replaces the refusal.
void RegisterUnsupportedOperations(TServerDispatcher &dispatcher,
                                   const TROServiceInfo &service) {
  for (const auto &op : service.Operations) {
    if (dispatcher.HasOperation(service.ServiceName, op.Name))
      continue;
    // The text is built once and captured by value, so the refusal needs nothing from the service
    // table when it is called.
    const std::string text = Format(
        "The operation \"%s\" of \"%s\" is not supported by this server.",
        op.Name, service.ServiceName);
    dispatcher.RegisterOperation(
        service.ServiceName, op.Name,
        [text](TServerCall &) { EROOperationNotSupported(text).Raise(); });
  }
}

} // namespace torvane::server
