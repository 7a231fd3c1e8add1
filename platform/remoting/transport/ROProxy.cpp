/*
 * Runs remote calls from operation tables: a proxy hands Invoke an operation's index and its
 * arguments, and the table says how each one is checked, written and read. TROArg refers to the
 * caller's variable through an untyped pointer, so Fits must have accepted the pairing before
 * Write or Read casts it. Invoke does this for all arguments first, then clears the out
 * parameters, writes the request, dispatches it and reads the reply back into the same variables.
 * A registry keyed by interface id supplies the factories with which CreateProxy builds proxies.
 */
#include "platform/remoting/transport/ROProxy.h"

#include "platform/remoting/transport/ROGuidRegistry.h"

namespace torvane {

// ---- tables

std::string TROParamInfo::TypeName() const {
    // There is no default branch, so a compiler that warns about unhandled enumerators can point
    // out a new kind here. A value outside the enumeration falls through to "?".
    switch (Kind) {
    case TROValueKind::Record:
    case TROValueKind::Array:
        // Class and Enum are called to get the description; an entry without one yields "?" and
        // not a call through null.
        return Class ? Class().Name : std::string("?");
    case TROValueKind::Enumeration:
        return Enum ? Enum().Name : std::string("?");
    case TROValueKind::Integer:
        return "Integer";
    case TROValueKind::Int64:
        return "Int64";
    case TROValueKind::Boolean:
        return "Boolean";
    case TROValueKind::String:
        return "String";
    case TROValueKind::DateTime:
        return "DateTime";
    case TROValueKind::Double:
        return "Double";
    case TROValueKind::Currency:
        return "Currency";
    case TROValueKind::Binary:
        return "Binary";
    }
    return "?";
}

// The result sits in Params among the ordinary parameters, told apart by its flag alone. The first
// such entry counts, and null means the operation returns nothing.
const TROParamInfo* TROOperationInfo::Result() const {
    for (const auto& p : Params)
        if (p.Flag == TROParamFlag::Result)
            return &p;
    return nullptr;
}

const TROParamInfo* TROOperationInfo::Find(std::string_view name) const {
    // The result entry is skipped even when its name matches; it can be reached through Result
    // only. Names must match exactly here, while operation names are compared through SameName.
    for (const auto& p : Params)
        if (p.Flag != TROParamFlag::Result && name == p.Name)
            return &p;
    return nullptr;
}

// The number of entries Invoke expects in its argument list. For a table of In, Result, Out it is
// 2.
std::size_t TROOperationInfo::ArgumentCount() const {
    std::size_t n = 0;
    for (const auto& p : Params)
        if (p.Flag != TROParamFlag::Result)
            ++n;
    return n;
}

const TROOperationInfo* TROServiceInfo::Find(std::string_view operationName) const {
    for (const auto& op : Operations)
        if (SameName(op.Name, operationName))
            return &op;
    return nullptr;
}

// ---- arguments

bool TROArg::Fits(const TROParamInfo& param) const {
    const bool reads = param.IsRead();
    switch (param.Kind) {
    case TROValueKind::Integer:
        return storage_ == Storage::Integer;
    case TROValueKind::Int64:
        return storage_ == Storage::Int64;
    case TROValueKind::Boolean:
        return storage_ == Storage::Boolean;
    case TROValueKind::Enumeration:
        return storage_ == Storage::Enumeration;
    case TROValueKind::String:
        return storage_ == Storage::String;
    // A date-time is held as a double, so the two kinds share one storage and cannot be told apart
    // here.
    case TROValueKind::DateTime:
    case TROValueKind::Double:
        return storage_ == Storage::Double;
    case TROValueKind::Currency:
        return storage_ == Storage::Currency;
    case TROValueKind::Binary:
        // A parameter that is read back needs a slot, because the reply may replace the object or
        // leave none. One that is only sent can refer to the object directly.
        return storage_ == (reads ? Storage::BinarySlot : Storage::BinaryValue);
    case TROValueKind::Record:
        return storage_ == (reads ? Storage::RecordSlot : Storage::RecordValue);
    case TROValueKind::Array:
        return storage_ == (reads ? Storage::ArraySlot : Storage::ArrayValue);
    }
    return false;
}

// Empties an out parameter before the call, so that no old object or text is taken for a reply
// when the call fails. The method is const because it changes the caller's variable and not the
// argument itself.
void TROArg::ClearOut() const {
    switch (storage_) {
    case Storage::RecordSlot:
    case Storage::ArraySlot:
    case Storage::BinarySlot:
        setObject_(ref_, nullptr);
        break;
    case Storage::String:
        static_cast<std::string*>(ref_)->clear();
        break;
    default:
        break; // numbers, Booleans and enumerations keep their value
    }
}

// Sends the current value under the parameter's table name. The casts are unchecked and rely on an
// earlier successful Fits.
void TROArg::Write(TROMessage& m, const TROParamInfo& p) const {
    const std::string_view name = p.Name;
    switch (p.Kind) {
    case TROValueKind::Integer:
        m.WriteInteger(name, *static_cast<const int32_t*>(ref_));
        return;
    case TROValueKind::Int64:
        m.WriteInt64(name, *static_cast<const int64_t*>(ref_));
        return;
    case TROValueKind::Boolean:
        m.WriteBoolean(name, *static_cast<const bool*>(ref_));
        return;
    case TROValueKind::Enumeration:
        // The enumeration's real type is unknown here, so its value is fetched as an ordinal
        // through the argument's own accessor.
        m.WriteEnumeration(name, p.Enum(), getOrdinal_(ref_));
        return;
    case TROValueKind::String:
        m.WriteString(name, *static_cast<const std::string*>(ref_));
        return;
    case TROValueKind::DateTime:
        m.WriteDateTime(name, *static_cast<const double*>(ref_));
        return;
    case TROValueKind::Double:
        m.WriteDouble(name, *static_cast<const double*>(ref_));
        return;
    case TROValueKind::Currency:
        m.WriteCurrency(name, *static_cast<const Currency*>(ref_));
        return;
    case TROValueKind::Binary:
        // A slot is asked for its object with take set to false, so the caller's variable stays
        // the owner while the message writes it. A value argument has the object's address in ref_
        // itself.
        m.WriteBinary(name, static_cast<const TROBinaryMemoryStream*>(
                                storage_ == Storage::BinarySlot ? getObject_(ref_, false) : ref_));
        return;
    case TROValueKind::Record:
        m.WriteRecord(name, p.Class(),
                      static_cast<TROComplexType*>(storage_ == Storage::RecordSlot ? getObject_(ref_, false) : ref_));
        return;
    case TROValueKind::Array:
        m.WriteArray(name, p.Class(),
                     static_cast<TROArray*>(storage_ == Storage::ArraySlot ? getObject_(ref_, false) : ref_));
        return;
    }
}

namespace {

// Reads a nested object argument. The reader is handed the object the
// argument holds and may keep, replace or drop it; what it leaves goes back
// to the argument, also when reading fails.
template <class T, class Read>
void ReadHeldObject(void* ref, void* (*getObject)(void*, bool take), void (*setObject)(void*, void*), Read read) {
    // Taking the object out makes this pointer its only owner while the reader may swap or delete
    // it. The caller's variable must therefore be set again on both ways out.
    std::unique_ptr<T> value(static_cast<T*>(getObject(ref, true)));
    try {
        read(value);
    } catch (...) {
        // Ownership goes back before the exception travels on; otherwise the unique_ptr would
        // delete an object the caller still expects to hold.
        setObject(ref, value.release());
        throw;
    }
    setObject(ref, value.release());
}

} // namespace

// Stores a reply value in the caller's variable. Object kinds go through getObject_ and
// setObject_, which is why Fits demands a slot for parameters that are read.
void TROArg::Read(TROMessage& m, const TROParamInfo& p) const {
    const std::string_view name = p.Name;
    switch (p.Kind) {
    case TROValueKind::Integer:
        m.ReadInteger(name, *static_cast<int32_t*>(ref_));
        return;
    case TROValueKind::Int64:
        m.ReadInt64(name, *static_cast<int64_t*>(ref_));
        return;
    case TROValueKind::Boolean:
        m.ReadBoolean(name, *static_cast<bool*>(ref_));
        return;
    case TROValueKind::Enumeration: {
        // The reader works on a local ordinal that starts with the current value. If it throws,
        // setOrdinal_ is not reached and the variable stays as it was.
        int ordinal = getOrdinal_(ref_);
        m.ReadEnumeration(name, p.Enum(), ordinal);
        setOrdinal_(ref_, ordinal);
        return;
    }
    case TROValueKind::String:
        m.ReadString(name, *static_cast<std::string*>(ref_));
        return;
    case TROValueKind::DateTime:
        m.ReadDateTime(name, *static_cast<double*>(ref_));
        return;
    case TROValueKind::Double:
        m.ReadDouble(name, *static_cast<double*>(ref_));
        return;
    case TROValueKind::Currency:
        m.ReadCurrency(name, *static_cast<Currency*>(ref_));
        return;
    case TROValueKind::Binary:
        ReadHeldObject<TROBinaryMemoryStream>(ref_, getObject_, setObject_,
                                              [&](auto& value) { m.ReadBinary(name, value); });
        return;
    case TROValueKind::Record:
        ReadHeldObject<TROComplexType>(ref_, getObject_, setObject_,
                                       [&](auto& value) { m.ReadRecord(name, p.Class(), value); });
        return;
    case TROValueKind::Array:
        ReadHeldObject<TROArray>(ref_, getObject_, setObject_,
                                 [&](auto& value) { m.ReadArray(name, p.Class(), value); });
        return;
    }
}

// ---- proxy

TROProxy::TROProxy(IROMessage message, IROTransportChannel channel)
    : message_(std::move(message)), channel_(std::move(channel)) {
    // The members are tested and not the parameters, which have been moved from by now and are
    // empty.
    if (!message_ || !channel_)
        throw EROProxyError("A proxy needs a message and a channel.");
}

TROProxy::~TROProxy() = default;

// Performs one call from argument check to the last value read. args holds the operation's
// parameters in table order without the result, which is passed separately; an operation without a
// result needs one whose storage is None.
void TROProxy::Invoke(const TROServiceInfo& service, std::size_t index, std::initializer_list<TROArg> args,
                      const TROArg& result) {
    // The index is a position in the table: with three operations, 0 to 2 are valid.
    if (index >= service.Operations.size())
        throw EROProxyError(Format("%s has no operation %zu.", service.ServiceName, index));
    const TROOperationInfo& op = service.Operations[index];
    const TROParamInfo* resultParam = op.Result();
    // The arguments must match the table: a mismatch is a fault of the
    // generated code, found before anything is sent.
    if (args.size() != op.ArgumentCount() ||
        (resultParam != nullptr) != (result.GetStorage() != TROArg::Storage::None) ||
        (resultParam && !result.Fits(*resultParam)))
        throw EROProxyError(
            Format("The arguments of %s.%s do not match its definition.", service.ServiceName, op.Name));
    {
        // The iterator moves only past entries that are not the result, here and in the loops
        // below. For a table of A, Result, B, the first argument belongs to A and the second to B.
        // The count check above keeps it from running off the end.
        auto arg = args.begin();
        for (const auto& p : op.Params) {
            if (p.Flag == TROParamFlag::Result)
                continue;
            if (!arg->Fits(p))
                throw EROProxyError(Format("Parameter %s of %s.%s does not match its definition.", p.Name,
                                           service.ServiceName, op.Name));
            ++arg;
        }
    }

    TROMessage& message = *message_;
    TROTransportChannel* channel = channel_.get();
    // Keep both alive for the whole call, also when a failure handler makes
    // the factory replace the shared channel.
    const IROMessage keepMessage = message_;
    // Declared before cleanup and so destroyed after it: the references cleanup holds are still
    // valid when its destructor runs.
    const IROTransportChannel keepChannel = channel_;

    // Step 1.
    message.SetAttributes(channel, {kSerializeInitializedStructValues}, {"1"});
    // Step 10 runs whatever happens in steps 2 to 9.
    struct Cleanup {
        TROMessage& Message;
        TROTransportChannel* Channel;
        // Runs on a normal return and on an exception alike, so the shared message does not carry
        // this call's attributes or stream into the next one.
        ~Cleanup() {
            Message.UnsetAttributes(Channel);
            Message.FreeStream();
        }
    } cleanup{message, channel};

    // Step 2.
    {
        // Clearing waits until every argument has passed its check, so a mismatch leaves the
        // caller's variables untouched. A failure after this point leaves out objects and strings
        // empty.
        auto arg = args.begin();
        for (const auto& p : op.Params) {
            if (p.Flag == TROParamFlag::Result)
                continue;
            if (p.Flag == TROParamFlag::Out)
                arg->ClearOut();
            ++arg;
        }
    }
    // Steps 3 to 5.
    message.InitializeRequestMessage(channel, service.LibraryName,
                                     interfaceName_.empty() ? GetInterfaceName() : interfaceName_, op.Name);
    {
        auto arg = args.begin();
        for (const auto& p : op.Params) {
            if (p.Flag == TROParamFlag::Result)
                continue;
            // Parameters that are not written are left out of the request, but their argument is
            // still stepped over.
            if (p.IsWritten())
                arg->Write(message, p);
            ++arg;
        }
    }
    // The request is complete at this point, and dispatching comes only after it. The same message
    // object then serves for reading the reply.
    message.Finalize();
    // Step 6.
    channel->Dispatch(message);
    // Steps 7 and 8.
    if (resultParam)
        result.Read(message, *resultParam);
    // The result has been read first, wherever it stands in the table; the other values follow in
    // table order. If one read fails, the variables filled before it keep their new values.
    auto arg = args.begin();
    for (const auto& p : op.Params) {
        if (p.Flag == TROParamFlag::Result)
            continue;
        if (p.IsRead())
            arg->Read(message, p);
        ++arg;
    }
    // Reached only when every value was read; after a failure just the cleanup runs.
    message.EndReading();
}

// ---- proxy registry

namespace {

TROGuidRegistry<TROProxyClassInfo>& ProxyRegistry() {
    // Built on first use, so classes can be registered from static initialisers in other source
    // files whatever order those run in.
    static TROGuidRegistry<TROProxyClassInfo> registry;
    return registry;
}

} // namespace

void RegisterProxyClass(const TROProxyClassInfo& cls) { ProxyRegistry().Register(cls); }

void UnregisterProxyClass(const TROProxyClassInfo& cls) { ProxyRegistry().Unregister(cls); }

const TROProxyClassInfo* FindProxyClass(const TGUID& interfaceID) { return ProxyRegistry().Find(interfaceID); }

const TROProxyClassInfo* FindProxyClass(const std::string& interfaceID) {
    return FindProxyClass(StringToGUID(interfaceID));
}

// Returns null when no class is registered for the id or its entry has no factory, so callers must
// test the result. The message and channel passed in are then simply released.
std::shared_ptr<TROProxy> CreateProxy(const TGUID& interfaceID, IROMessage message, IROTransportChannel channel) {
    const TROProxyClassInfo* cls = FindProxyClass(interfaceID);
    if (!cls || !cls->Create)
        return nullptr;
    return cls->Create(std::move(message), std::move(channel));
}

} // namespace torvane
