/*
 * Delivers messages from dispatchers to receivers through plain pointers that each side holds to
 * the other. AddReceiver and RemoveReceiver change both lists, and the receiver's own methods
 * forward to them. DropReceiver and DropDispatcher change one list each, so a destructor can
 * detach the other side without calls bouncing back. Broadcast goes through ReceiveMessage and
 * stops when a handler frees the dispatcher.
 */
#include "hvMessageDispatcher.h"

#include <algorithm>

namespace torvane {

namespace {
template <typename T> bool Contains(const std::vector<T*>& list, T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// An absent item changes nothing, so RemoveReceiver needs no check that the receiver is
// registered.
template <typename T> void Erase(std::vector<T*>& list, T* item) {
    const auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end())
        list.erase(it);
}
} // namespace

// --- ThvMessageDispatcher ---------------------------------------------------

ThvMessageDispatcher::ThvMessageDispatcher() : alive_(std::make_shared<bool>(true)) {}

// Lowering the flag tells a Broadcast still on the stack that the members are gone.
ThvMessageDispatcher::~ThvMessageDispatcher() {
    *alive_ = false;
    const std::vector<ThvMessageReceiver*> receivers = std::move(receivers_);
    receivers_.clear();
    for (ThvMessageReceiver* receiver : receivers)
        receiver->DropDispatcher(this);
}

void ThvMessageDispatcher::AddReceiver(ThvMessageReceiver* Receiver) {
    if (Receiver == nullptr || Contains(receivers_, Receiver))
        return;
    receivers_.push_back(Receiver);
    if (!Contains(Receiver->dispatchers_, this))
        Receiver->dispatchers_.push_back(this);
}

void ThvMessageDispatcher::RemoveReceiver(ThvMessageReceiver* Receiver) {
    if (Receiver == nullptr)
        return;
    DropReceiver(Receiver);
    Receiver->DropDispatcher(this);
}

void ThvMessageDispatcher::DropReceiver(ThvMessageReceiver* Receiver) { Erase(receivers_, Receiver); }

void ThvMessageDispatcher::Broadcast(std::int32_t Msg, void* Data, ThvMessageReceiver* Sender) {
    // Held locally because the member alive_ is itself destroyed once a handler frees the
    // dispatcher.
    const std::shared_ptr<bool> alive = alive_;
    // Fixed at the start: with three receivers, one that a handler appends lands at index 3 and
    // waits for the next broadcast.
    const size_t count = receivers_.size();
    for (size_t index = 0; index < count; ++index) {
        // A handler may have freed this dispatcher or shortened its list.
        if (!*alive || index >= receivers_.size())
            return;
        ThvMessageReceiver* receiver = receivers_[index];
        // With a null Sender nobody is skipped, as AddReceiver lets no null in.
        if (receiver == Sender)
            continue;
        receiver->ReceiveMessage(Msg, Data, Sender);
    }
}

// --- ThvMessageReceiver -----------------------------------------------------

ThvMessageReceiver::ThvMessageReceiver() = default;

ThvMessageReceiver::~ThvMessageReceiver() {
    const std::vector<ThvMessageDispatcher*> dispatchers = std::move(dispatchers_);
    dispatchers_.clear();
    for (ThvMessageDispatcher* dispatcher : dispatchers)
        dispatcher->DropReceiver(this);
}

void ThvMessageReceiver::AddDispatcher(ThvMessageDispatcher* Dispatcher) {
    if (Dispatcher != nullptr)
        Dispatcher->AddReceiver(this);
}

void ThvMessageReceiver::RemoveDispatcher(ThvMessageDispatcher* Dispatcher) {
    if (Dispatcher != nullptr)
        Dispatcher->RemoveReceiver(this);
}

void ThvMessageReceiver::DropDispatcher(ThvMessageDispatcher* Dispatcher) { Erase(dispatchers_, Dispatcher); }

void ThvMessageReceiver::ReceiveMessage(std::int32_t Msg, void* Data, ThvMessageReceiver* Sender) {
    if (!OnMessage)
        return;
    // A copy, so a handler that frees this receiver does not destroy the
    // handler it is running in.
    const ThvMessageEvent handler = OnMessage;
    // Nothing that uses a member may follow this call: the receiver may be gone when it returns.
    handler(Msg, Data, Sender);
}

} // namespace torvane
