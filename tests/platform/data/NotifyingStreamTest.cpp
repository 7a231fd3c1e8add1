// The change event of the notifying stream: after each write or size change
// outside an update, never inside nested updates, once at the outermost end,
// never for a direct write or size change.
#include <gtest/gtest.h>

#include <functional>

#include "platform/data/DAExceptions.h"
#include "platform/data/RONotifyingStream.h"

using namespace torvane;

TEST(NotifyingStream, ChangeEventsFollowWritesOutsideUpdates) {
    struct TCase {
        const char* Name;
        std::function<void(TRONotifyingStream&)> Act;
        // The number of change events the steps must raise, counted over the whole case.
        int Events;
        std::string Bytes;
    };
    const std::vector<TCase> cases = {
        {"each write",
         [](TRONotifyingStream& s) {
             s.Write("ab");
             s.Write("cd");
             s.Write("e");
         },
         3, "abcde"},
        {"size changes",
         [](TRONotifyingStream& s) {
             s.Write("abcdef");
             // Shrinking drops "def" and growing to 5 adds two zero bytes. The expected string is
             // given its length because a plain literal would end at the first zero.
             s.SetSize(3);
             s.SetSize(5);
         },
         3, std::string("abc\0\0", 5)},
        {"writes in one update",
         [](TRONotifyingStream& s) {
             s.BeginUpdate();
             s.Write("ab");
             // Cutting to one byte pulls the position back from 2 to 1, so the "z" lands right
             // after the "a" and gives "az".
             s.SetSize(1);
             s.Write("z");
             s.EndUpdate();
         },
         1, "az"},
        {"nested updates",
         [](TRONotifyingStream& s) {
             s.BeginUpdate();
             s.Write("a");
             s.BeginUpdate();
             s.Write("b");
             s.EndUpdate(); // inner end: still inside the outer update
             s.Write("c");
             s.EndUpdate();
         },
         1, "abc"},
        {"direct writes",
         [](TRONotifyingStream& s) {
             s.WriteDirect("hello");
             s.SetPosition(0);
             // From position 0 the "J" replaces the "h" and leaves the other four bytes alone.
             s.WriteDirect("J");
         },
         0, "Jello"},
        {"direct size changes",
         [](TRONotifyingStream& s) {
             s.WriteDirect("hello");
             s.SetSizeDirect(2);
             s.SetSizeDirect(3);
         },
         0, std::string("he\0", 3)},
        {"overwrite inside",
         [](TRONotifyingStream& s) {
             s.Write("abcdef");
             // Moving the position raises no event, so the two writes make 2. "XY" replaces "cd"
             // without changing the size.
             s.SetPosition(2);
             s.Write("XY");
         },
         2, "abXYef"},
    };
    for (const TCase& c : cases) {
        TRONotifyingStream stream;
        int events = 0;
        std::string seen;
        stream.SetOnChange([&](TRONotifyingStream& s) {
            ++events;
            // The outermost EndUpdate must bring the count to 0 before it raises the event.
            EXPECT_EQ(s.UpdateCount(), 0) << c.Name;
            seen = s.Bytes();
        });
        c.Act(stream);
        EXPECT_EQ(events, c.Events) << c.Name;
        EXPECT_EQ(stream.Bytes(), c.Bytes) << c.Name;
        if (events > 0) {
            EXPECT_EQ(seen, c.Bytes) << c.Name << ": the last event sees the whole content";
        }
    }
}

TEST(NotifyingStream, ReadsFromThePositionAndRefusesAnUnopenedEnd) {
    TRONotifyingStream stream;
    stream.Write("abcdef");
    stream.SetPosition(4);
    char buffer[8] = {};
    // Eight bytes are asked for but two are left after position 4, so the read is cut short and
    // reports 2.
    EXPECT_EQ(stream.Read(buffer, sizeof buffer), 2u);
    EXPECT_EQ(std::string(buffer, 2), "ef");
    EXPECT_EQ(stream.Position(), 6u);
    // A position past the end is held at the size, 6, and shrinking to 2 pulls it back again.
    stream.SetPosition(100);
    EXPECT_EQ(stream.Position(), 6u);
    stream.SetSize(2);
    EXPECT_EQ(stream.Position(), 2u);
    // An end without a begin throws and must not take the count below 0.
    EXPECT_THROW(stream.EndUpdate(), EDAException);
    EXPECT_EQ(stream.UpdateCount(), 0);
}
