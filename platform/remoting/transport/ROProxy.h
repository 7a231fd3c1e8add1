#pragma once
// Service proxies: the client side of a remote service. A generated proxy
// class derives from TROProxy and implements the service's interface; each of
// its methods is one call of TROProxy::Invoke with the operation's entry in
// the service table (TROServiceInfo) and the method's arguments.
//
// Invoke is the one request/reply routine of every operation:
//  1. the message gets the attribute "SerializeInitializedStructValues" = "1"
//     for this proxy's channel;
//  2. out-parameters of record, array and binary type become empty (null),
//     text out-parameters empty texts; other out-parameters keep their value
//     until the reply is read;
//  3. the message is initialised as a request of the service's library, the
//     proxy's interface name (GetInterfaceName) and the operation's name;
//  4. the in-parameters (and in-out ones) are written by name, in table order;
//  5. the message is finalised;
//  6. the channel dispatches it (a server fault is raised here, after the
//     channel's failure handlers had their chance to retry);
//  7. the result, when the operation has one, is read;
//  8. the out-parameters (and in-out ones) are read by name, in table order,
//     and a reply with bytes after them is refused (EROMessageError);
//  9. the result is returned;
// 10. whatever happened, the message's attributes for the channel are unset
//     and its stream freed.
// Invoke catches nothing: any failure reaches the caller after step 10.
//
// Proxy classes are registered by the GUID of the interface they implement
// (RegisterProxyClass), so the layer can find and create one by GUID.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/remoting/ROArray.h"
#include "platform/remoting/ROBinaryMemoryStream.h"
#include "platform/remoting/ROClassInfo.h"
#include "platform/remoting/ROComplexType.h"
#include "platform/remoting/ROGuid.h"
#include "platform/remoting/ROTypes.h"
#include "platform/remoting/transport/ROChannel.h"
#include "platform/remoting/transport/ROMessage.h"

namespace torvane {

// The direction of an operation's parameter.
enum class TROParamFlag : std::uint8_t {
    In,     // written with the request
    Out,    // read from the reply
    InOut,  // written with the request and read back from the reply
    Result, // the operation's own result, read first
};

// One parameter of an operation as the service defines it.
struct TROParamInfo {
    const char* Name = nullptr; // wire name, exactly as defined
    TROParamFlag Flag = TROParamFlag::In;
    TROValueKind Kind = TROValueKind::Integer;
    TROClassRef Class = nullptr; // Record and Array: the declared class
    TROEnumRef Enum = nullptr;   // Enumeration: the enumeration

    bool IsWritten() const { return Flag == TROParamFlag::In || Flag == TROParamFlag::InOut; }
    bool IsRead() const { return Flag != TROParamFlag::In; }
    // The type's name: a scalar kind's name or the class or enumeration name.
    std::string TypeName() const;
};

// One operation: its wire name and its parameters in definition order (the
// written ones in request order, the read ones in reply order; the result,
// when there is one, is among them with the flag Result).
struct TROOperationInfo {
    const char* Name = nullptr;
    std::vector<TROParamInfo> Params;

    // The result parameter, or nullptr.
    const TROParamInfo* Result() const;
    // A parameter (not the result) by its exact name, or nullptr.
    const TROParamInfo* Find(std::string_view name) const;
    // How many arguments a proxy method passes: every parameter but the result.
    std::size_t ArgumentCount() const;
};

// One service: its library, its name (the interface name its requests carry),
// the interface a proxy implements and that interface's GUID, and its
// operations in interface order.
struct TROServiceInfo {
    const char* LibraryName = nullptr;
    const char* ServiceName = nullptr;
    const char* InterfaceName = nullptr;
    const char* GUID = nullptr;
    std::vector<TROOperationInfo> Operations;

    // An operation by name (without case), or nullptr.
    const TROOperationInfo* Find(std::string_view operationName) const;
};

// Raised when a proxy method's arguments do not fit its operation's table (a
// generator fault, never a remote failure).
class EROProxyError : public Exception {
public:
    using Exception::Exception;
};

// One argument of a proxy call: a reference to the caller's variable, typed
// by what it holds. In-parameters refer to the method's own parameters;
// out-parameters to the caller's variables, which the reply fills. Records,
// arrays and binaries are passed in as plain pointers (the caller keeps them)
// and come back in std::unique_ptr variables (the caller owns what is read).
class TROArg {
public:
    enum class Storage : std::uint8_t {
        None,
        Integer,
        Int64,
        Boolean,
        String,
        Double, // Double and DateTime
        Currency,
        Enumeration,
        RecordValue,
        ArrayValue,
        BinaryValue,
        RecordSlot,
        ArraySlot,
        BinarySlot,
    };

    TROArg() = default;
    TROArg(const int32_t& value) : storage_(Storage::Integer), ref_(const_cast<int32_t*>(&value)) {}
    TROArg(const int64_t& value) : storage_(Storage::Int64), ref_(const_cast<int64_t*>(&value)) {}
    TROArg(const bool& value) : storage_(Storage::Boolean), ref_(const_cast<bool*>(&value)) {}
    TROArg(const std::string& value) : storage_(Storage::String), ref_(const_cast<std::string*>(&value)) {}
    TROArg(const double& value) : storage_(Storage::Double), ref_(const_cast<double*>(&value)) {}
    TROArg(const Currency& value) : storage_(Storage::Currency), ref_(const_cast<Currency*>(&value)) {}

    template <class E>
    requires std::is_enum_v<E> TROArg(const E& value)
        : storage_(Storage::Enumeration), ref_(const_cast<E*>(&value)),
          getOrdinal_([](const void* ref) { return static_cast<int>(*static_cast<const E*>(ref)); }),
          setOrdinal_([](void* ref, int ordinal) { *static_cast<E*>(ref) = static_cast<E>(ordinal & 0xFF); }) {}

    // A record or array the caller passes in (may be null).
    template <class T>
    requires std::is_base_of_v<TROComplexType, T> TROArg(T* value) {
        if constexpr (std::is_base_of_v<TROArray, T>) {
            storage_ = Storage::ArrayValue;
            ref_ = static_cast<TROArray*>(value);
        } else {
            storage_ = Storage::RecordValue;
            ref_ = static_cast<TROComplexType*>(value);
        }
    }
    TROArg(const TROBinaryMemoryStream* value)
        : storage_(Storage::BinaryValue), ref_(const_cast<TROBinaryMemoryStream*>(value)) {}

    // A caller's variable that receives a record, array or binary (and, for
    // an in-out parameter, holds the value sent).
    template <class T>
    requires(std::is_base_of_v<TROComplexType, T> || std::is_same_v<T, TROBinaryMemoryStream>)
        TROArg(std::unique_ptr<T>& slot)
        : ref_(&slot) {
        if constexpr (std::is_same_v<T, TROBinaryMemoryStream>) {
            storage_ = Storage::BinarySlot;
            getObject_ = [](void* ref, bool take) -> void* {
                auto& slot = *static_cast<std::unique_ptr<T>*>(ref);
                return take ? slot.release() : slot.get();
            };
            setObject_ = [](void* ref, void* object) {
                static_cast<std::unique_ptr<T>*>(ref)->reset(static_cast<TROBinaryMemoryStream*>(object));
            };
        } else if constexpr (std::is_base_of_v<TROArray, T>) {
            storage_ = Storage::ArraySlot;
            getObject_ = [](void* ref, bool take) -> void* {
                auto& slot = *static_cast<std::unique_ptr<T>*>(ref);
                return static_cast<TROArray*>(take ? slot.release() : slot.get());
            };
            setObject_ = [](void* ref, void* object) {
                static_cast<std::unique_ptr<T>*>(ref)->reset(static_cast<T*>(static_cast<TROArray*>(object)));
            };
        } else {
            storage_ = Storage::RecordSlot;
            getObject_ = [](void* ref, bool take) -> void* {
                auto& slot = *static_cast<std::unique_ptr<T>*>(ref);
                return static_cast<TROComplexType*>(take ? slot.release() : slot.get());
            };
            setObject_ = [](void* ref, void* object) {
                static_cast<std::unique_ptr<T>*>(ref)->reset(static_cast<T*>(static_cast<TROComplexType*>(object)));
            };
        }
    }

    Storage GetStorage() const { return storage_; }

    // Whether this argument can carry a value of the parameter's kind and
    // direction.
    bool Fits(const TROParamInfo& param) const;
    // Step 2 for an out-parameter: empties objects and texts.
    void ClearOut() const;
    void Write(TROMessage& message, const TROParamInfo& param) const;
    void Read(TROMessage& message, const TROParamInfo& param) const;

private:
    Storage storage_ = Storage::None;
    void* ref_ = nullptr;
    int (*getOrdinal_)(const void*) = nullptr;
    void (*setOrdinal_)(void*, int) = nullptr;
    // The caller's object (take: released from the caller's variable), and
    // storing an object into the variable (destroying what it held).
    void* (*getObject_)(void*, bool take) = nullptr;
    void (*setObject_)(void*, void*) = nullptr;
};

// Base of every proxy: keeps the message and the channel it was created
// with (shared; both outlive the proxy as long as someone holds them) and
// performs the calls.
class TROProxy {
public:
    // The attribute every request carries for the duration of one call.
    static constexpr const char* kSerializeInitializedStructValues = "SerializeInitializedStructValues";

    TROProxy(IROMessage message, IROTransportChannel channel);
    virtual ~TROProxy();
    TROProxy(const TROProxy&) = delete;
    TROProxy& operator=(const TROProxy&) = delete;

    // The service name the requests carry.
    virtual std::string GetInterfaceName() const = 0;
    // A service name sent in place of GetInterfaceName() while not empty.
    void SetInterfaceName(std::string name) { interfaceName_ = std::move(name); }
    const std::string& InterfaceNameOverride() const { return interfaceName_; }

    const IROMessage& Message() const { return message_; }
    const IROTransportChannel& Channel() const { return channel_; }

protected:
    // One call of operation `index` of `service`. args: one per parameter
    // that is not the result, in the table's order; result: the variable of
    // the result (none when the operation has no result).
    void Invoke(const TROServiceInfo& service, std::size_t index, std::initializer_list<TROArg> args,
                const TROArg& result = TROArg());

private:
    IROMessage message_;
    IROTransportChannel channel_;
    std::string interfaceName_;
};

// A proxy class as the proxy registry knows it.
struct TROProxyClassInfo {
    const char* ClassName = nullptr;
    const char* GUID = nullptr; // of the interface the class implements
    std::shared_ptr<TROProxy> (*Create)(IROMessage message, IROTransportChannel channel) = nullptr;
};

// The proxy registry: proxy classes by interface GUID. Registering a GUID
// again replaces the class registered under it; Unregister removes the class
// only while it is the one registered under its GUID. A GUID that is not a
// GUID text raises EConvertError.
void RegisterProxyClass(const TROProxyClassInfo& cls);
void UnregisterProxyClass(const TROProxyClassInfo& cls);
const TROProxyClassInfo* FindProxyClass(const TGUID& interfaceID);
const TROProxyClassInfo* FindProxyClass(const std::string& interfaceID);
// A new proxy of the class registered under the GUID, over message and
// channel; nullptr when none is registered.
std::shared_ptr<TROProxy> CreateProxy(const TGUID& interfaceID, IROMessage message, IROTransportChannel channel);

} // namespace torvane
