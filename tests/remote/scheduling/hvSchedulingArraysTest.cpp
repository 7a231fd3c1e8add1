// The ten arrays of the scheduling service as members of the array family:
// growth of the store, bad indexes, Delete, Resize, copies that keep nil
// elements and element classes, and AddNew on the three arrays that have it.
#include "remote/scheduling/hvScheduling_Intf.h"
#include "tests/platform/remoting/RemotingTestUtils.h"

#include <gtest/gtest.h>

#include <functional>

using namespace torvane;

namespace {

template <class A> class hvSchedulingArray : public testing::Test {};

using ArrayTypes = testing::Types<hvEmployeeArray, hvInstallBayArray, hvScheduledInstallArray, hvScheduledInstall2Array,
                                  hvLinkedTransactionArray, hvScheduledInstall3Array, hvScheduledInstall4Array,
                                  hvScheduledInstall5Array, hvBayInstallersArray, hvQBProductUpcArray>;
TYPED_TEST_SUITE(hvSchedulingArray, ArrayTypes);

// Makes an empty element of the array's own item type, so the typed tests need not name a record
// class.
template <class A> std::unique_ptr<typename A::ItemType> Element() { return std::make_unique<typename A::ItemType>(); }

// The failure's message; "" when the call does not fail.
std::string Failure(const std::function<void()>& call) {
    // Only EROException is turned into text; another exception type passes through and fails the
    // test.
    try {
        call();
    } catch (const EROException& e) {
        return e.Message();
    }
    return "";
}

// Thirteen adds cross four growth steps: 0 to 4, 4 to 8, 8 to 12, and at the thirteenth 12 to 28.
// The step is thus 4 up to a store of 8 and 16 from 12 on.
TYPED_TEST(hvSchedulingArray, TheStoreGrowsByFourThenSixteenThenAQuarter) {
    TypeParam a;
    std::vector<int> capacities;
    for (int i = 0; i < 13; ++i) {
        a.Add(Element<TypeParam>());
        capacities.push_back(a.GetCapacity());
    }
    EXPECT_EQ(capacities, (std::vector<int>{4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12, 28}));
    // Fills the store exactly, so the next Add has to grow it. With 64 the step is still 16; with
    // 80 it is a quarter, 20. A nil element takes a place like any other.
    a.Resize(64);
    a.Add(nullptr);
    EXPECT_EQ(a.GetCapacity(), 80) << "a store of 64 grows by 16";
    a.Resize(80);
    a.Add(nullptr);
    EXPECT_EQ(a.GetCapacity(), 100) << "a store of 80 grows by a quarter";
    EXPECT_EQ(a.Count(), 81);
}

TYPED_TEST(hvSchedulingArray, BadIndexesFailWithTheIndexAndChangeNothing) {
    TypeParam a;
    a.Add(Element<TypeParam>());
    a.Add(Element<TypeParam>());
    auto* first = a.GetItems(0);
    // Index 2 equals the count and is the first one past the end. Delete words its message
    // differently from the element accessors, so the texts are compared in full.
    const std::vector<std::pair<std::function<void()>, std::string>> cases{
        {[&] { a.Delete(-1); }, "Invalid index -1"},
        {[&] { a.Delete(2); }, "Invalid index 2"},
        {[&] { a.GetItems(2); }, "Array index out of bounds (2)."},
        {[&] { a.GetItems(-1); }, "Array index out of bounds (-1)."},
        {[&] { a.SetItems(2, Element<TypeParam>()); }, "Array index out of bounds (2)."},
        {[&] { a.GetItemRef(-1); }, "Array index out of bounds (-1)."},
        {[&] { a.SetItemRef(5, nullptr); }, "Array index out of bounds (5)."},
    };
    // The cases share one array, so the count and first element are checked after each call;
    // damage by one case would otherwise spoil the next.
    for (const auto& [call, message] : cases) {
        EXPECT_EQ(Failure(call), message);
        EXPECT_EQ(a.Count(), 2);
        EXPECT_EQ(a.GetItems(0), first);
    }
}

TYPED_TEST(hvSchedulingArray, DeleteCloseTheGapAndResizeFillsWithEmptyElements) {
    TypeParam a;
    for (int i = 0; i < 5; ++i)
        a.Add(Element<TypeParam>());
    auto* second = a.GetItems(1);
    a.Delete(0);
    EXPECT_EQ(a.GetItems(0), second) << "later elements move down one place";
    // Five elements less the first and the last leave three. Removing the last one has no gap to
    // close, which is the edge case of the move.
    a.Delete(a.Count() - 1);
    EXPECT_EQ(a.Count(), 3);
    EXPECT_EQ(a.GetCapacity(), 3) << "the store shrinks to the count";

    a.Resize(3);
    EXPECT_EQ(a.GetItems(0), second) << "resizing to the count changes nothing";
    // A nil within the count tells old places from new ones: growing to 6 must fill places 3 to 5
    // and leave this one nil.
    a.SetItems(2, nullptr);
    a.Resize(6);
    EXPECT_EQ(a.Count(), 6);
    EXPECT_EQ(a.GetItems(2), nullptr) << "existing places stay as they are";
    for (int i = 3; i < 6; ++i) {
        ASSERT_NE(a.GetItems(i), nullptr) << "new places hold empty records, never nil";
        EXPECT_EQ(a.GetItems(i)->ClassName(), TypeParam::ItemType::ClassInfo().Name);
    }
    a.Resize(0);
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(a.GetCapacity(), 0);
}

TYPED_TEST(hvSchedulingArray, CopiesKeepNilElementsAndCopyTheOthersDeep) {
    TypeParam source;
    auto element = Element<TypeParam>();
    // Filled with values so that a field lost in copying shows; two empty records would compare
    // equal anyway.
    test::FillFields(*element, element->GetClassInfo(), 7);
    source.Add(std::move(element));
    source.Add(nullptr);
    source.Add(Element<TypeParam>());
    TypeParam copy;
    // The target already holds an element. A count of 3 after Assign, not 4, shows that the old
    // content is replaced.
    copy.Add(Element<TypeParam>());
    copy.Assign(&source);
    ASSERT_EQ(copy.Count(), 3);
    EXPECT_EQ(copy.GetItems(1), nullptr);
    EXPECT_EQ(test::CompareRecords(&copy, &source), "");
    // Equal content at different addresses: the copy owns its own records.
    EXPECT_NE(copy.GetItems(0), source.GetItems(0));
}

// Copies keep each element's own class: an older generation's list may hold
// later generations.
TEST(hvSchedulingArrayClasses, CopiesKeepTheClassOfEachElement) {
    hvScheduledInstall2Array source;
    source.Add(std::make_unique<hvScheduledInstall4>());
    source.Add(std::make_unique<hvScheduledInstall3>());
    source.Add(std::make_unique<hvScheduledInstall2>());
    source.GetItems(0)->Subject = "Remote start";
    // RONumber is reached through a cast because the array hands out its item type. The cast is
    // valid since place 0 was filled with an hvScheduledInstall4.
    static_cast<hvScheduledInstall4*>(source.GetItems(0))->RONumber = "RO-31002";
    hvScheduledInstall2Array copy;
    copy.Assign(&source);
    ASSERT_EQ(copy.Count(), 3);
    EXPECT_EQ(copy.GetItems(0)->ClassName(), "hvScheduledInstall4");
    EXPECT_EQ(copy.GetItems(1)->ClassName(), "hvScheduledInstall3");
    EXPECT_EQ(copy.GetItems(2)->ClassName(), "hvScheduledInstall2");
    // A copy made as the array's item type would lose this value, even with the shared fields
    // intact.
    EXPECT_EQ(static_cast<hvScheduledInstall4*>(copy.GetItems(0))->RONumber, "RO-31002");
    EXPECT_EQ(test::CompareRecords(&copy, &source), "");
}

// A separate fixture, because a typed test is compiled for each type in its list and AddNew must
// exist on them all.
template <class A> class hvSchedulingAddNew : public testing::Test {};
using AddNewArrays = testing::Types<hvScheduledInstall5Array, hvBayInstallersArray, hvQBProductUpcArray>;
TYPED_TEST_SUITE(hvSchedulingAddNew, AddNewArrays);

TYPED_TEST(hvSchedulingAddNew, AppendsAnEmptyElementAndHandsItOut) {
    TypeParam a;
    // With a nil element already in place, AddNew must append at index 1 and not reuse the
    // empty-looking place 0.
    a.Add(nullptr);
    // The array keeps the element; the pointer is only for filling it in.
    auto* added = a.AddNew();
    ASSERT_EQ(a.Count(), 2);
    EXPECT_EQ(a.GetItems(1), added);
    const typename TypeParam::ItemType empty;
    EXPECT_EQ(test::CompareRecords(added, &empty), "");
}

} // namespace
