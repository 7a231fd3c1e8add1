#pragma once
// The in-process publish-and-subscribe bus. A dispatcher hands every broadcast
// message to each registered receiver except the one that sent it; receivers
// are the subscriptions that windows, pages and frames own.
//
// The bookkeeping is kept two-way at all times: a receiver is listed by a
// dispatcher exactly when the receiver lists that dispatcher. Whichever side
// is freed first, or whichever side a removal starts from, neither keeps a
// reference to the other afterwards.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace torvane {

class ThvMessageReceiver;

// Msg is the message code, Data its subject (neither owned nor inspected by
// the bus; may be null), Sender the receiver of the broadcasting party (may
// be null).
using ThvMessageEvent = std::function<void(std::int32_t Msg, void* Data, ThvMessageReceiver* Sender)>;

class ThvMessageDispatcher {
public:
    ThvMessageDispatcher();
    // Detaches itself from every registered receiver; frees none of them.
    virtual ~ThvMessageDispatcher();
    ThvMessageDispatcher(const ThvMessageDispatcher&) = delete;
    ThvMessageDispatcher& operator=(const ThvMessageDispatcher&) = delete;

    // Registers Receiver once; adding it again changes nothing. Null is ignored.
    void AddReceiver(ThvMessageReceiver* Receiver);
    // Unregisters Receiver on both sides; an unknown receiver is no error.
    void RemoveReceiver(ThvMessageReceiver* Receiver);
    // Calls every receiver registered when the broadcast starts, in
    // registration order, except Sender. A handler's exception ends the
    // broadcast and reaches the caller.
    void Broadcast(std::int32_t Msg, void* Data, ThvMessageReceiver* Sender);

    const std::vector<ThvMessageReceiver*>& Receivers() const { return receivers_; }

private:
    friend class ThvMessageReceiver;
    void DropReceiver(ThvMessageReceiver* Receiver); // this side only

    std::vector<ThvMessageReceiver*> receivers_;
    // Shared with running broadcasts, so one that outlives the dispatcher
    // (a handler freed it) stops instead of reading freed memory.
    std::shared_ptr<bool> alive_;
};

class ThvMessageReceiver {
public:
    ThvMessageReceiver();
    // Takes itself out of every dispatcher it was added to.
    virtual ~ThvMessageReceiver();
    ThvMessageReceiver(const ThvMessageReceiver&) = delete;
    ThvMessageReceiver& operator=(const ThvMessageReceiver&) = delete;

    // Same as Dispatcher->AddReceiver(this).
    void AddDispatcher(ThvMessageDispatcher* Dispatcher);
    // Same as Dispatcher->RemoveReceiver(this).
    void RemoveDispatcher(ThvMessageDispatcher* Dispatcher);
    // Calls OnMessage when it is assigned; otherwise does nothing.
    virtual void ReceiveMessage(std::int32_t Msg, void* Data, ThvMessageReceiver* Sender);

    const std::vector<ThvMessageDispatcher*>& Dispatchers() const { return dispatchers_; }

    ThvMessageEvent OnMessage;

private:
    friend class ThvMessageDispatcher;
    void DropDispatcher(ThvMessageDispatcher* Dispatcher); // this side only

    std::vector<ThvMessageDispatcher*> dispatchers_;
};

} // namespace torvane
