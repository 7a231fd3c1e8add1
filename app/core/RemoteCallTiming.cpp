/*
 * Follows a call through three message hooks: initialising sets name and start tick, writing sets
 * the size, reading adds the answer's size, logs and clears. The fields hold a single call, so the
 * hooked messages have to take turns.
 */
#include "RemoteCallTiming.h"

#include <span>
#include <utility>

#include "platform/remoting/transport/ROMessage.h"
#include "remote/users/hvSessionManager.h"

namespace torvane {

TRemoteCallTiming::TRemoteCallTiming(TLogCall log) : FLog(std::move(log)) {}

TRemoteCallTiming::~TRemoteCallTiming() { Remove(); }

void TRemoteCallTiming::Install(const std::shared_ptr<TROMessage>& message) {
    if (!message)
        return;
    // The hooks capture this object, which is why the destructor takes them off.
    message->OnInitializeMessage = [this](TROMessage&, const std::string& interfaceName,
                                          const std::string& messageName) { CallStarted(interfaceName, messageName); };
    message->OnWriteToStream = [this](TROMessage&, std::span<const std::uint8_t> stream) {
        RequestWritten(stream.size());
    };
    message->OnReadFromStream = [this](TROMessage&, std::span<const std::uint8_t> stream) {
        ResponseRead(stream.size());
    };
    // The hooks are already renewed here; a known message only skips the second entry.
    for (const auto& hooked : FHookedMessages)
        if (hooked.lock() == message)
            return;
    FHookedMessages.push_back(message);
}

void TRemoteCallTiming::Remove() {
    for (const auto& hooked : FHookedMessages) {
        if (std::shared_ptr<TROMessage> message = hooked.lock()) {
            message->OnInitializeMessage = nullptr;
            message->OnWriteToStream = nullptr;
            message->OnReadFromStream = nullptr;
        }
    }
    FHookedMessages.clear();
}

void TRemoteCallTiming::CallStarted(const std::string& interfaceName, const std::string& messageName) {
    FCallName = interfaceName + ":" + messageName;
    FCallStart = GetTickCount32();
}

// Assigned, not added, so the size of a call that got no answer is not carried over.
void TRemoteCallTiming::RequestWritten(std::size_t streamSize) { FCallSize = static_cast<std::int32_t>(streamSize); }

void TRemoteCallTiming::ResponseRead(std::size_t streamSize) {
    // No name means no call is being timed, as after an answer already logged.
    if (FCallName.empty())
        return;
    // Unsigned subtraction survives a wrap of the tick counter: start 4294967290 and now 10 give
    // 16.
    const std::uint32_t elapsed = GetTickCount32() - FCallStart;
    FCallSize += static_cast<std::int32_t>(streamSize);
    if (FLog)
        FLog(FCallName, FCallSize, static_cast<std::int32_t>(elapsed));
    FCallName.clear();
    FCallSize = 0;
    FCallStart = 0;
}

} // namespace torvane
