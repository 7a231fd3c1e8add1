#pragma once
// Faults of remote calls and the errors of the remote-call layer.
#include "platform/SysUtils.h"
#include "platform/remoting/ROClassInfo.h"

#include <memory>
#include <string>

namespace torvane {

class TROSerializer;

// Base of every server fault and the layer's own error. Carries a message
// that Assign may replace; faults with fields read and write them by the
// record rules through their class table.
class EROException : public Exception, public TROFieldOwner {
public:
    explicit EROException(const std::string& message) : Exception(message), message_(message) {}
    EROException(EROException&&) = default;
    EROException(const EROException&) = default;

    const char* what() const noexcept override { return message_.c_str(); }
    std::string Message() const { return message_; }
    void SetMessage(const std::string& message) { message_ = message; }

    static const TROClassInfo& ClassInfo();
    virtual const TROClassInfo& GetClassInfo() const { return ClassInfo(); }
    const std::string& ClassName() const { return GetClassInfo().Name; }

    // Takes the source's message, then the fields of each class of this
    // object's chain that source is an instance of. A null source changes
    // nothing.
    virtual void Assign(const EROException* source);
    // A fault without fields reads and writes nothing; one with fields uses
    // the record rules (strict order: each class announced before its fields).
    virtual void ReadFromSerializer(TROSerializer& serializer);
    virtual void WriteToSerializer(TROSerializer& serializer);
    // Whether a nested field holds a value (reading never creates one).
    bool IsFieldAssigned(std::string_view fieldName) const;
    // Throws this object (moved) as its own class.
    [[noreturn]] virtual void Raise();

private:
    std::string message_;
};

// A server fault whose class name no unit registers.
class EROUnregisteredServerException : public EROException {
public:
    using EROException::EROException;
    static const TROClassInfo& ClassInfo();
    const TROClassInfo& GetClassInfo() const override { return ClassInfo(); }
    [[noreturn]] void Raise() override { throw std::move(*this); }
    // The fault's class name as the server sent it.
    const std::string& ServerClassName() const { return serverClassName_; }
    void SetServerClassName(const std::string& name) { serverClassName_ = name; }

private:
    std::string serverClassName_;
};

// A stream ended before a value was complete ("Stream read error"), or a
// count or depth that the bytes cannot hold.
class EReadError : public Exception {
public:
    explicit EReadError(const std::string& message = "Stream read error") : Exception(message) {}
};

// Assign from an object that cannot be copied into the target raises
// EConvertError ("Cannot assign a %s to a %s"), declared in platform/SysUtils.h.

} // namespace torvane
