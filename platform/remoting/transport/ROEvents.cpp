#include "platform/remoting/transport/ROEvents.h"

#include <map>
#include <mutex>

#include "platform/remoting/ROTypes.h"

namespace torvane {

TROEventWriter::TROEventWriter(IROMessage message, std::shared_ptr<IROEventRepository> repository)
    : message_(std::move(message)), repository_(std::move(repository)) {}

TROEventWriter::~TROEventWriter() = default;

void TROEventWriter::WriteEvent(const TGUID& sender, const char* libraryName, const char* sinkName,
                                const char* eventName, const std::function<void(TROMessage&)>& writeValues) {
    struct FreeStream {
        TROMessage& Message;
        ~FreeStream() { Message.FreeStream(); }
    } freeStream{*message_};
    message_->InitializeRequestMessage(nullptr, libraryName, sinkName, eventName);
    writeValues(*message_);
    message_->Finalize();
    const TROBytes frame = message_->WriteToStream();
    std::string sessions;
    for (const TGUID& session : SessionList) {
        if (!sessions.empty())
            sessions += ',';
        sessions += GUIDToString(session);
    }
    if (repository_)
        repository_->StoreEventData(sender, frame, ExcludeSender, ExcludeSessionList, sessions);
}

namespace {

struct EventRegistry {
    std::mutex Mutex;
    std::map<TGUID, const TROEventWriterClassInfo*> Writers;
    std::vector<const TROEventInvokerClassInfo*> Invokers;
};

EventRegistry& Registry() {
    static EventRegistry registry;
    return registry;
}

} // namespace

void RegisterEventWriterClass(const TROEventWriterClassInfo& cls) {
    const TGUID id = StringToGUID(cls.GUID);
    EventRegistry& r = Registry();
    std::lock_guard lock(r.Mutex);
    r.Writers[id] = &cls;
}

void UnregisterEventWriterClass(const TROEventWriterClassInfo& cls) {
    const TGUID id = StringToGUID(cls.GUID);
    EventRegistry& r = Registry();
    std::lock_guard lock(r.Mutex);
    const auto it = r.Writers.find(id);
    if (it != r.Writers.end() && it->second == &cls)
        r.Writers.erase(it);
}

const TROEventWriterClassInfo* FindEventWriterClass(const TGUID& sinkID) {
    EventRegistry& r = Registry();
    std::lock_guard lock(r.Mutex);
    const auto it = r.Writers.find(sinkID);
    return it == r.Writers.end() ? nullptr : it->second;
}

void RegisterEventInvokerClass(const TROEventInvokerClassInfo& cls) {
    EventRegistry& r = Registry();
    std::lock_guard lock(r.Mutex);
    for (auto& entry : r.Invokers)
        if (SameName(entry->SinkName, cls.SinkName)) {
            entry = &cls;
            return;
        }
    r.Invokers.push_back(&cls);
}

void UnregisterEventInvokerClass(const TROEventInvokerClassInfo& cls) {
    EventRegistry& r = Registry();
    std::lock_guard lock(r.Mutex);
    std::erase(r.Invokers, &cls);
}

const TROEventInvokerClassInfo* FindEventInvokerClass(std::string_view sinkName) {
    EventRegistry& r = Registry();
    std::lock_guard lock(r.Mutex);
    for (const auto* entry : r.Invokers)
        if (SameName(entry->SinkName, sinkName))
            return entry;
    return nullptr;
}

} // namespace torvane
