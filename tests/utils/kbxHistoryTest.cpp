/*
 * Checks a history kept as a list with a current index, where -1 means no current entry. Add cuts
 * everything after the current entry, appends an empty item and makes it current. The caller then
 * fills in the returned item. Moving back or forward changes only the index and stops at the ends.
 */
#include <gtest/gtest.h>

#include "platform/SysUtils.h"
#include "utils/kbxHistory.h"

using namespace torvane;

namespace {
// Count is read after Add, so each entry is numbered by its own position: the third has the
// caption "Vehicle 2" and the data 102.
void AddEntries(TkbxHistory& history, int count) {
    for (int i = 0; i < count; ++i) {
        THistoryItem* item = history.Add();
        item->SetCaption("Vehicle " + std::to_string(history.Count() - 1));
        item->SetData(100 + history.Count() - 1);
    }
}
} // namespace

TEST(kbxHistory, NewHistoryIsEmptyAndCannotMove) {
    TkbxHistory history;
    EXPECT_EQ(history.Count(), 0);
    EXPECT_EQ(history.ItemIndex(), -1);
    EXPECT_FALSE(history.CanGoBack());
    EXPECT_FALSE(history.CanGoForward());
    // Both moves return the index that results, which stays -1 in an empty history.
    EXPECT_EQ(history.GoBack(), -1);
    EXPECT_EQ(history.GoForward(), -1);
}

TEST(kbxHistory, NewEntryStartsEmptyAndBecomesCurrent) {
    TkbxHistory history;
    THistoryItem* item = history.Add();
    EXPECT_EQ(item->Caption(), "");
    EXPECT_EQ(item->Data(), 0);
    EXPECT_EQ(history.ItemIndex(), 0);
    EXPECT_EQ(history.Items(0), item);
}

TEST(kbxHistory, GoBackAndForwardStopAtTheEnds) {
    TkbxHistory history;
    AddEntries(history, 3);
    EXPECT_EQ(history.ItemIndex(), 2);
    EXPECT_TRUE(history.CanGoBack());
    EXPECT_FALSE(history.CanGoForward());
    EXPECT_EQ(history.GoForward(), 2); // at the last entry: unchanged
    EXPECT_EQ(history.GoBack(), 1);
    EXPECT_EQ(history.GoBack(), 0);
    EXPECT_EQ(history.GoBack(), 0); // at the first entry: unchanged
    EXPECT_FALSE(history.CanGoBack());
    EXPECT_TRUE(history.CanGoForward());
    EXPECT_EQ(history.GoForward(), 1);
}

TEST(kbxHistory, AddCutsTheForwardEntries) {
    TkbxHistory history;
    AddEntries(history, 5);
    // With 1 current out of 0 to 4, Add drops 2, 3 and 4 and puts the new entry at index 2,
    // leaving three.
    history.SetItemIndex(1);
    THistoryItem* added = history.Add();
    added->SetCaption("New");
    EXPECT_EQ(history.Count(), 3);
    EXPECT_EQ(history.ItemIndex(), 2);
    EXPECT_EQ(history.Items(0)->Caption(), "Vehicle 0");
    EXPECT_EQ(history.Items(1)->Caption(), "Vehicle 1");
    EXPECT_EQ(history.Items(2), added);
    EXPECT_FALSE(history.CanGoForward());
}

TEST(kbxHistory, AddWithNoCurrentEntryEmptiesTheList) {
    TkbxHistory history;
    AddEntries(history, 3);
    // With no current entry all three count as lying ahead, so Add removes them all.
    history.SetItemIndex(-1);
    history.Add();
    EXPECT_EQ(history.Count(), 1);
    EXPECT_EQ(history.ItemIndex(), 0);
}

TEST(kbxHistory, ItemIndexChosenFromTheMenuSelectsThatEntry) {
    TkbxHistory history;
    AddEntries(history, 5);
    history.SetItemIndex(3);
    EXPECT_EQ(history.Items(history.ItemIndex())->Caption(), "Vehicle 3");
    EXPECT_EQ(history.Items(history.ItemIndex())->Data(), 103);
}

TEST(kbxHistory, ItemOutsideTheListRaisesTheIndexError) {
    TkbxHistory history;
    AddEntries(history, 2);
    // One past the last entry, and the value that ItemIndex uses for "none". Neither is a valid
    // position.
    for (const int index : {2, -1}) {
        try {
            history.Items(index);
            FAIL() << "no error for index " << index;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "List index out of bounds (" + std::to_string(index) + ")");
        }
    }
}
