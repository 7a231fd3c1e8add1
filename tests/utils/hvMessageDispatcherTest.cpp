/*
 * Pins down how a dispatcher and its receivers stay linked. Each side lists the other without
 * owning it, so adding, removing or freeing on one side must update both. Broadcast calls the
 * bound handlers in registration order and leaves out the sender. Handlers run in the middle of
 * that walk and may add or free receivers, send again, or free the dispatcher itself. The tests
 * mostly read the outcome from a journal of calls or from the two lists.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "utils/hvMessageDispatcher.h"

using namespace torvane;

namespace {
// Receivers that log "<name>:<msg>" into one shared journal.
struct Journal {
    std::vector<std::string> calls;

    // The handler holds a pointer to this journal and its own copy of the name, so the journal
    // must still exist whenever a message is sent to the receiver.
    void Bind(ThvMessageReceiver& receiver, const std::string& name) {
        receiver.OnMessage = [this, name](std::int32_t msg, void*, ThvMessageReceiver*) {
            calls.push_back(name + ":" + std::to_string(msg));
        };
    }
};
} // namespace

TEST(hvMessageDispatcher, BroadcastSkipsTheSenderAndKeepsRegistrationOrder) {
    ThvMessageDispatcher dispatcher;
    ThvMessageReceiver a, b, c;
    Journal journal;
    journal.Bind(a, "A");
    journal.Bind(b, "B");
    journal.Bind(c, "C");
    dispatcher.AddReceiver(&a);
    dispatcher.AddReceiver(&b);
    dispatcher.AddReceiver(&c);

    dispatcher.Broadcast(10, nullptr, &b);
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"A:10", "C:10"}));

    journal.calls.clear();
    // With no sender given nobody is left out, so B gets this one.
    dispatcher.Broadcast(11, nullptr, nullptr);
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"A:11", "B:11", "C:11"}));
}

TEST(hvMessageDispatcher, HandlerGetsDataAndSenderUnchanged) {
    ThvMessageDispatcher dispatcher;
    ThvMessageReceiver sender, listener;
    int subject = 42;
    void* gotData = nullptr;
    ThvMessageReceiver* gotSender = nullptr;
    listener.OnMessage = [&](std::int32_t, void* data, ThvMessageReceiver* from) {
        gotData = data;
        gotSender = from;
    };
    dispatcher.AddReceiver(&sender);
    dispatcher.AddReceiver(&listener);
    // The data pointer is passed on as it is. The dispatcher knows nothing of its type, so sender
    // and listener must agree on it by message number.
    dispatcher.Broadcast(1025, &subject, &sender);
    EXPECT_EQ(gotData, &subject);
    EXPECT_EQ(gotSender, &sender);
}

TEST(hvMessageDispatcher, AddingTwiceKeepsOneEntryOnEachSide) {
    ThvMessageDispatcher dispatcher;
    ThvMessageReceiver a;
    Journal journal;
    journal.Bind(a, "A");
    dispatcher.AddReceiver(&a);
    dispatcher.AddReceiver(&a);
    // The same link made from the receiver's side. Both ways of adding look for an existing entry
    // first, otherwise one broadcast would call the handler twice.
    a.AddDispatcher(&dispatcher);
    EXPECT_EQ(dispatcher.Receivers().size(), 1u);
    EXPECT_EQ(a.Dispatchers().size(), 1u);
    dispatcher.Broadcast(1, nullptr, nullptr);
    EXPECT_EQ(journal.calls.size(), 1u);
}

TEST(hvMessageDispatcher, UnboundReceiverIsSkippedSilently) {
    ThvMessageDispatcher dispatcher;
    ThvMessageReceiver unbound, bound;
    Journal journal;
    journal.Bind(bound, "B");
    // Nothing was assigned to this receiver's OnMessage. Broadcast has to test for that before the
    // call and go on to the next receiver.
    dispatcher.AddReceiver(&unbound);
    dispatcher.AddReceiver(&bound);
    dispatcher.Broadcast(3, nullptr, nullptr);
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"B:3"}));
}

TEST(hvMessageDispatcher, ReceiverAddedDuringBroadcastWaitsForTheNextOne) {
    ThvMessageDispatcher dispatcher;
    ThvMessageReceiver a, late;
    Journal journal;
    journal.Bind(late, "late");
    // The handler adds the late receiver on both broadcasts. The first covers only those
    // registered when it began. In the second the repeated add changes nothing, so "late" is
    // logged once.
    a.OnMessage = [&](std::int32_t, void*, ThvMessageReceiver*) { dispatcher.AddReceiver(&late); };
    dispatcher.AddReceiver(&a);
    dispatcher.Broadcast(1, nullptr, nullptr);
    EXPECT_TRUE(journal.calls.empty());
    dispatcher.Broadcast(2, nullptr, nullptr);
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"late:2"}));
}

TEST(hvMessageDispatcher, NestedBroadcastRunsToItsEndFirst) {
    ThvMessageDispatcher dispatcher;
    ThvMessageReceiver a, b;
    Journal journal;
    a.OnMessage = [&](std::int32_t msg, void*, ThvMessageReceiver*) {
        journal.calls.push_back("A:" + std::to_string(msg));
        // A sends message 2 from inside its handler for message 1, naming itself as sender. B
        // therefore gets 2 before the outer walk reaches it with 1, so receivers may see messages
        // in another order than they were first sent.
        if (msg == 1)
            dispatcher.Broadcast(2, nullptr, &a);
    };
    journal.Bind(b, "B");
    dispatcher.AddReceiver(&a);
    dispatcher.AddReceiver(&b);
    dispatcher.Broadcast(1, nullptr, nullptr);
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"A:1", "B:2", "B:1"}));
}

TEST(hvMessageDispatcher, FreeingTheDispatcherDetachesItsReceivers) {
    // Declared outside the block so that both outlive the dispatcher, whose destructor has to
    // clear their lists. A stale pointer left there would be used when they are freed.
    ThvMessageReceiver a, b;
    {
        ThvMessageDispatcher dispatcher;
        dispatcher.AddReceiver(&a);
        dispatcher.AddReceiver(&b);
        ASSERT_EQ(a.Dispatchers().size(), 1u);
    }
    EXPECT_TRUE(a.Dispatchers().empty());
    EXPECT_TRUE(b.Dispatchers().empty());
    // a and b are freed at the end of the scope without touching the dispatcher.
}

TEST(hvMessageDispatcher, FreeingAReceiverTakesItOffTheDispatcher) {
    ThvMessageDispatcher dispatcher;
    ThvMessageReceiver a;
    Journal journal;
    journal.Bind(a, "A");
    dispatcher.AddReceiver(&a);
    {
        // Freed at the end of the block while still registered. Its destructor must take it off
        // the dispatcher, or the broadcast below would call a dead object.
        ThvMessageReceiver gone;
        journal.Bind(gone, "gone");
        dispatcher.AddReceiver(&gone);
    }
    EXPECT_EQ(dispatcher.Receivers().size(), 1u);
    dispatcher.Broadcast(5, nullptr, nullptr);
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"A:5"}));
}

TEST(hvMessageDispatcher, RemovalFromEitherSideClearsBothSides) {
    ThvMessageDispatcher dispatcher;
    ThvMessageReceiver a, b;
    dispatcher.AddReceiver(&a);
    dispatcher.AddReceiver(&b);

    dispatcher.RemoveReceiver(&a);
    EXPECT_EQ(dispatcher.Receivers(), (std::vector<ThvMessageReceiver*>{&b}));
    EXPECT_TRUE(a.Dispatchers().empty());

    // The same removal started from the receiver. Either call must clear both lists, since a
    // one-sided link would leave a pointer to an object that may be freed first.
    b.RemoveDispatcher(&dispatcher);
    EXPECT_TRUE(dispatcher.Receivers().empty());
    EXPECT_TRUE(b.Dispatchers().empty());

    dispatcher.RemoveReceiver(&a); // not registered: no effect
    EXPECT_TRUE(dispatcher.Receivers().empty());
}

TEST(hvMessageDispatcher, ReceiverRemovedThenDispatcherFreedFirstNeverCallsBack) {
    // The receiver outlives a dispatcher it was removed from; its destructor
    // must not reach the freed dispatcher (a sanitizer build flags it if so).
    auto receiver = std::make_unique<ThvMessageReceiver>();
    // Held by pointers so that the test can set the order of destruction: the dispatcher goes
    // first, then the receiver.
    auto dispatcher = std::make_unique<ThvMessageDispatcher>();
    dispatcher->AddReceiver(receiver.get());
    dispatcher->RemoveReceiver(receiver.get());
    EXPECT_TRUE(receiver->Dispatchers().empty());
    dispatcher.reset();
    receiver.reset();
}

TEST(hvMessageDispatcher, HandlerExceptionStopsTheBroadcastAndReachesTheCaller) {
    ThvMessageDispatcher dispatcher;
    ThvMessageReceiver a, thrower, c;
    Journal journal;
    journal.Bind(a, "A");
    thrower.OnMessage = [](std::int32_t, void*, ThvMessageReceiver*) { throw std::runtime_error("handler failed"); };
    journal.Bind(c, "C");
    dispatcher.AddReceiver(&a);
    dispatcher.AddReceiver(&thrower);
    dispatcher.AddReceiver(&c);
    // Broadcast does not catch what a handler throws. A was called before the throw, and C, later
    // in the list, is never reached.
    EXPECT_THROW(dispatcher.Broadcast(7, nullptr, nullptr), std::runtime_error);
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"A:7"}));
}

TEST(hvMessageDispatcher, ListShortenedDuringBroadcastIsNotReadPastItsEnd) {
    ThvMessageDispatcher dispatcher;
    ThvMessageReceiver a;
    // These two live on the heap so that the handler of the first receiver can free them while the
    // broadcast is still running.
    auto b = std::make_unique<ThvMessageReceiver>();
    auto c = std::make_unique<ThvMessageReceiver>();
    Journal journal;
    a.OnMessage = [&](std::int32_t, void*, ThvMessageReceiver*) {
        journal.calls.push_back("A");
        b.reset(); // frees two receivers that come later in the list
        c.reset();
    };
    // Both are bound, so a call to either after it was freed would show in the journal or crash.
    journal.Bind(*b, "B");
    journal.Bind(*c, "C");
    dispatcher.AddReceiver(&a);
    dispatcher.AddReceiver(b.get());
    dispatcher.AddReceiver(c.get());
    // The walk starts with three receivers and one is left after the first call. It has to look at
    // the current list before each step, not trust the count it started with.
    dispatcher.Broadcast(1, nullptr, nullptr);
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"A"}));
    EXPECT_EQ(dispatcher.Receivers().size(), 1u);
}

TEST(hvMessageDispatcher, HandlerMayFreeItsOwnReceiver) {
    ThvMessageDispatcher dispatcher;
    auto self = std::make_unique<ThvMessageReceiver>();
    // This destroys the receiver while its own handler is running, so Broadcast cannot use the
    // receiver once the handler has returned.
    self->OnMessage = [&](std::int32_t, void*, ThvMessageReceiver*) { self.reset(); };
    ThvMessageReceiver other;
    dispatcher.AddReceiver(self.get());
    dispatcher.AddReceiver(&other);
    dispatcher.Broadcast(1, nullptr, nullptr);
    EXPECT_EQ(self, nullptr);
    EXPECT_EQ(dispatcher.Receivers(), (std::vector<ThvMessageReceiver*>{&other}));
}

TEST(hvMessageDispatcher, HandlerMayFreeTheDispatcher) {
    auto dispatcher = std::make_unique<ThvMessageDispatcher>();
    ThvMessageReceiver a, b;
    Journal journal;
    journal.Bind(b, "B");
    // Frees the object whose Broadcast is still on the call stack. Broadcast must learn of this
    // without reading its own members and return at once, so B is not called.
    a.OnMessage = [&](std::int32_t, void*, ThvMessageReceiver*) { dispatcher.reset(); };
    dispatcher->AddReceiver(&a);
    dispatcher->AddReceiver(&b);
    dispatcher->Broadcast(1, nullptr, nullptr);
    EXPECT_EQ(dispatcher, nullptr);
    EXPECT_TRUE(journal.calls.empty()); // the broadcast ended with its dispatcher
    // The destructor unlinks both receivers even in the middle of a broadcast.
    EXPECT_TRUE(a.Dispatchers().empty());
    EXPECT_TRUE(b.Dispatchers().empty());
}
