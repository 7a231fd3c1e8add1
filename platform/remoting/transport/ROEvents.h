#pragma once
// Event sinks: events a server sends to its clients. A sink is an interface
// of handler methods, one per event (generated from a definition's
// `eventsink` block). Its writer packs one event into a message frame and
// hands the frame to an event repository, which delivers it; its invoker
// reads one event from a received message and calls a handler with the
// values.
//
// An event travels in the request form of the frame (docs/wire.md): the
// library, the sink's name as the interface and the event's name as the
// operation, then the event's values by name.
//
// Writer classes are registered by the GUID of their sink interface, invoker
// classes by the sink's name (found without case). Registering a key again
// replaces the class registered under it; Unregister removes a class only
// while it is the one registered under its key.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/remoting/ROGuid.h"
#include "platform/remoting/transport/ROMessage.h"

namespace torvane {

// Where a writer's events go: one call per event with the sending session,
// the event's frame, the writer's two flags and its session list as
// comma-separated text.
class IROEventRepository {
public:
    virtual ~IROEventRepository() = default;
    virtual void StoreEventData(const TGUID& sender, const TROBytes& frame, bool excludeSender, bool excludeSessionList,
                                const std::string& sessionList) = 0;
};

class TROEventWriter {
public:
    TROEventWriter(IROMessage message, std::shared_ptr<IROEventRepository> repository);
    virtual ~TROEventWriter();
    TROEventWriter(const TROEventWriter&) = delete;
    TROEventWriter& operator=(const TROEventWriter&) = delete;

    // Whether the sender itself does not receive the event.
    bool ExcludeSender = true;
    // Whether the session list names the sessions that do not receive it
    // (else the only ones that do; an empty list means every session).
    bool ExcludeSessionList = false;
    std::vector<TGUID> SessionList;

    const IROMessage& Message() const { return message_; }

protected:
    // Writes one event: the message as an event of the library, sink and
    // event, the values written by writeValues, then the frame to the
    // repository. The message's stream is freed afterwards, also on failure.
    void WriteEvent(const TGUID& sender, const char* libraryName, const char* sinkName, const char* eventName,
                    const std::function<void(TROMessage&)>& writeValues);

private:
    IROMessage message_;
    std::shared_ptr<IROEventRepository> repository_;
};

// Base of the generated invokers; they add one Invoke_<Event> per event.
class TROEventInvoker {
public:
    virtual ~TROEventInvoker() = default;
};

struct TROEventWriterClassInfo {
    const char* ClassName = nullptr;
    const char* GUID = nullptr; // of the sink interface
};

struct TROEventInvokerClassInfo {
    const char* ClassName = nullptr;
    const char* SinkName = nullptr;
};

void RegisterEventWriterClass(const TROEventWriterClassInfo& cls);
void UnregisterEventWriterClass(const TROEventWriterClassInfo& cls);
const TROEventWriterClassInfo* FindEventWriterClass(const TGUID& sinkID);

void RegisterEventInvokerClass(const TROEventInvokerClassInfo& cls);
void UnregisterEventInvokerClass(const TROEventInvokerClassInfo& cls);
const TROEventInvokerClassInfo* FindEventInvokerClass(std::string_view sinkName);

} // namespace torvane
