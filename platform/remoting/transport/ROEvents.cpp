/*
 * Turns one event into a request frame for delivery and keeps the process-wide tables that find
 * writer and invoker classes. WriteEvent drives its message from initialising through the values
 * to the finished frame, then passes that frame with the session filter to the repository. Both
 * tables live in one shared registry object and store pointers to the class descriptions, so a
 * registered description must stay alive until it is unregistered or replaced.
 */
#include "platform/remoting/transport/ROEvents.h"

#include <mutex>

#include "platform/remoting/ROTypes.h"
#include "platform/remoting/transport/ROGuidRegistry.h"

namespace torvane {

TROEventWriter::TROEventWriter(IROMessage message, std::shared_ptr<IROEventRepository> repository)
    : message_(std::move(message)), repository_(std::move(repository)) {}

TROEventWriter::~TROEventWriter() = default;

void TROEventWriter::WriteEvent(const TGUID& sender, const char* libraryName, const char* sinkName,
                                const char* eventName, const std::function<void(TROMessage&)>& writeValues) {
    // Declared before the message is touched, so its destructor also runs when writeValues,
    // encoding or the repository throws. The frame below is a separate buffer and does not depend
    // on the message's body.
    struct FreeStream {
        TROMessage& Message;
        ~FreeStream() { Message.FreeStream(); }
    } freeStream{*message_};
    // A null channel picks up just the attributes stored under the null key, not those of a real
    // channel.
    message_->InitializeRequestMessage(nullptr, libraryName, sinkName, eventName);
    writeValues(*message_);
    message_->Finalize();
    const TROBytes frame = message_->WriteToStream();
    // Two sessions A and B become "A,B"; an empty list gives empty text.
    std::string sessions;
    for (const TGUID& session : SessionList) {
        if (!sessions.empty())
            sessions += ',';
        sessions += GUIDToString(session);
    }
    // Without a repository the event is still encoded, then dropped without an error.
    if (repository_)
        repository_->StoreEventData(sender, frame, ExcludeSender, ExcludeSessionList, sessions);
}

namespace {

struct EventRegistry {
    // Locks itself, which is why Mutex need not cover it.
    TROGuidRegistry<TROEventWriterClassInfo> Writers;
    std::mutex Mutex; // guards Invokers
    std::vector<const TROEventInvokerClassInfo*> Invokers;
};

EventRegistry& EventRegistryInstance() {
    // Built on the first call, so classes may register during static initialisation whatever the
    // order of the translation units.
    static EventRegistry registry;
    return registry;
}

} // namespace

void RegisterEventWriterClass(const TROEventWriterClassInfo& cls) { EventRegistryInstance().Writers.Register(cls); }

void UnregisterEventWriterClass(const TROEventWriterClassInfo& cls) { EventRegistryInstance().Writers.Unregister(cls); }

const TROEventWriterClassInfo* FindEventWriterClass(const TGUID& sinkID) {
    return EventRegistryInstance().Writers.Find(sinkID);
}

void RegisterEventInvokerClass(const TROEventInvokerClassInfo& cls) {
    EventRegistry& r = EventRegistryInstance();
    std::lock_guard lock(r.Mutex);
    for (auto& entry : r.Invokers)
        if (SameName(entry->SinkName, cls.SinkName)) {
            entry = &cls;
            return;
        }
    r.Invokers.push_back(&cls);
}

void UnregisterEventInvokerClass(const TROEventInvokerClassInfo& cls) {
    EventRegistry& r = EventRegistryInstance();
    std::lock_guard lock(r.Mutex);
    // Compares addresses, not names: a description that has been replaced matches nothing and its
    // replacement stays.
    std::erase(r.Invokers, &cls);
}

const TROEventInvokerClassInfo* FindEventInvokerClass(std::string_view sinkName) {
    EventRegistry& r = EventRegistryInstance();
    std::lock_guard lock(r.Mutex);
    for (const auto* entry : r.Invokers)
        if (SameName(entry->SinkName, sinkName))
            return entry;
    return nullptr;
}

} // namespace torvane
