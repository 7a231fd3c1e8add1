// The array family: growth, bounds, resizing, null elements, copying, search.
#include "tests/platform/remoting/roTest_Intf.h"

#include <gtest/gtest.h>

#include <functional>

using namespace torvane;

namespace {

std::unique_ptr<roChild> Child(int id, const std::string& name) {
    auto c = std::make_unique<roChild>();
    c->Id = id;
    c->Name = name;
    return c;
}

} // namespace

TEST(ArrayFamily, AppendingGrowsTheStoreInTheSpecifiedSteps) {
    roChildArray records;
    roNames texts;
    std::vector<int> capacities, textCapacities;
    for (int i = 0; i < 200; ++i) {
        records.Add(nullptr);
        texts.Add("x");
        // A capacity is noted only when it differs from the last one noted, so each list holds the
        // distinct steps in the order they were reached.
        if (capacities.empty() || capacities.back() != records.GetCapacity())
            capacities.push_back(records.GetCapacity());
        if (textCapacities.empty() || textCapacities.back() != texts.GetCapacity())
            textCapacities.push_back(texts.GetCapacity());
    }
    // The steps are 4 up to a capacity of 12, then 16 up to 76, then a quarter rounded down: 76 +
    // 19 = 95, 95 + 23 = 118, and so on to 183 + 45 = 228, the first step that holds 200 elements.
    const std::vector<int> expected{4, 8, 12, 28, 44, 60, 76, 95, 118, 147, 183, 228};
    EXPECT_EQ(capacities, expected);
    EXPECT_EQ(textCapacities, expected);
    EXPECT_EQ(records.Count(), 200);
}

TEST(ArrayFamily, BadIndexesFailWithTheIndexAndChangeNothing) {
    roChildArray a;
    a.Add(Child(1, "a"));
    a.Add(Child(2, "b"));
    roLongs longs;
    longs.Add(5);

    // Each call is wrapped so that it runs inside the try block of the loop and not while the
    // table is built. The lambdas work on the arrays above by reference, which lets the checks
    // after the loop see any damage.
    struct Case {
        std::function<void()> call;
        std::string message;
    };
    // Delete words its failure differently from the element accessors. Index 2 equals the count of
    // a, so it is the first index past the end, as 1 is for longs.
    const std::vector<Case> cases{
        {[&] { a.Delete(-1); }, "Invalid index -1"},
        {[&] { a.Delete(2); }, "Invalid index 2"},
        {[&] { a.GetItems(2); }, "Array index out of bounds (2)."},
        {[&] { a.GetItems(-1); }, "Array index out of bounds (-1)."},
        {[&] { a.SetItems(2, Child(9, "z")); }, "Array index out of bounds (2)."},
        {[&] { a.GetItemRef(-1); }, "Array index out of bounds (-1)."},
        {[&] { longs.Delete(1); }, "Invalid index 1"},
        {[&] { longs.GetItems(1); }, "Array index out of bounds (1)."},
        {[&] { longs.SetItems(-1, 3); }, "Array index out of bounds (-1)."},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            // Reached only when the call returned normally.
            ADD_FAILURE() << "no failure for " << c.message;
        } catch (const EROException& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
    ASSERT_EQ(a.Count(), 2);
    EXPECT_EQ(a[0]->Name, "a");
    EXPECT_EQ(a[1]->Name, "b");
    EXPECT_EQ(longs.Count(), 1);
}

TEST(ArrayFamily, ResizeKeepsOrReplacesElementsAndStoreMatchesCount) {
    roChildArray a;
    a.Add(Child(1, "a"));
    a.Add(Child(2, "b"));
    // Only remembers the object's identity; the array still owns it.
    roChild* first = a[0];
    a.Resize(2);
    EXPECT_EQ(a[0], first) << "resizing to the count keeps every element";

    // Emptying the array first means that both elements seen after the next Resize must be newly
    // made ones.
    a.Resize(0);
    EXPECT_EQ(a.GetCapacity(), 0);
    a.Resize(2);
    ASSERT_EQ(a.Count(), 2);
    EXPECT_EQ(a.GetCapacity(), 2);
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(a[i], nullptr) << "growing puts new empty elements in place";
        EXPECT_EQ(a[i]->Id, 0);
        EXPECT_EQ(a[i]->Name, "");
    }

    // The array goes from two blank elements to three and back to two. Removing index 0 moves "c"
    // from index 2 to index 1, and the capacity gained by Add is given up again.
    a.Add(Child(3, "c"));
    a.Delete(0);
    EXPECT_EQ(a.Count(), 2);
    EXPECT_EQ(a.GetCapacity(), 2) << "Delete leaves the store exactly as long as the count";
    EXPECT_EQ(a[1]->Name, "c");

    roNames texts;
    texts.Add("keep");
    // Growing a simple array keeps the existing text and fills the new places with empty strings.
    texts.Resize(3);
    EXPECT_EQ(texts[0], "keep");
    EXPECT_EQ(texts[2], "");
    texts.Resize(1);
    EXPECT_EQ(texts.GetCapacity(), 1);
    texts.Clear();
    EXPECT_EQ(texts.Count(), 0);
    EXPECT_EQ(texts.GetCapacity(), 0);
}

TEST(ArrayFamily, NullElementsAreKeptCopiedAndSkipped) {
    roChildArray a;
    a.Add(nullptr);
    // The array is declared for roChild but holds a descendant here, so a copy made from the
    // declared class alone would lose Extra.
    auto c2 = std::make_unique<roChild2>();
    c2->Id = 7;
    c2->Name = "Seven";
    c2->Extra = "x";
    a.Add(std::move(c2));

    roChildArray copy;
    // Gives Assign something to replace: afterwards the count must be 2, not 3.
    copy.Add(Child(99, "replaced"));
    copy.Assign(&a);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy[0], nullptr);
    ASSERT_NE(copy[1], nullptr);
    EXPECT_NE(copy[1], a[1]) << "elements are copied, not shared";
    EXPECT_EQ(copy[1]->ClassName(), "roChild2") << "a copy keeps the element's own class";
    EXPECT_EQ(static_cast<roChild2*>(copy[1])->Extra, "x");

    // The null at index 0 has no Id to read, so the search must step over it and still report the
    // position in the array, 1.
    EXPECT_EQ(a.FindIndex("Id", int64_t{7}), 1);
    // The third argument is the index to start from. The field name matches without case even when
    // the option for comparing values is absent; the option affects the text only.
    EXPECT_EQ(a.FindIndex("name", std::string("SEVEN"), 0, ROFindIgnoreCase), 1);
    EXPECT_EQ(a.FindIndex("Name", std::string("SEVEN")), -1) << "without the option, texts compare exactly";
    EXPECT_EQ(a.FindIndex("Id", int64_t{7}, 2), -1) << "a start beyond the last element finds nothing";
    EXPECT_EQ(a.FindIndex("Extra", std::string("x")), 1) << "a field of the element's own class is found";
    roNames names;
    names.Add("a");
    EXPECT_EQ(names.FindIndex("", std::string("a")), -1) << "a simple array never finds";
}

TEST(ArrayFamily, AssignBetweenArrayClasses) {
    roLongs source;
    source.Add(1);
    // Two to the power of 40 does not fit in 32 bits, so a copy that narrowed the values would
    // show.
    source.Add(int64_t{1} << 40);
    roLongs copy;
    copy.Assign(&source);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy[1], int64_t{1} << 40);
    copy.SetItems(0, 5);
    EXPECT_EQ(source[0], 1) << "the copy is independent";

    roNames names;
    try {
        // The element types differ, so the copy is refused even though names is empty. The message
        // names the source class first and the target second.
        copy.Assign(&names);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a roNames to a roLongs");
    }
    EXPECT_EQ(copy.Count(), 2) << "a failed copy changes nothing";
    EXPECT_THROW(copy.Assign(nullptr), EConvertError);

    roChildArray children;
    children.Add(Child(1, "a"));
    // An array of records refuses a simple array too, and the child it held must survive the
    // refusal.
    EXPECT_THROW(children.Assign(&names), EConvertError);
    EXPECT_EQ(children.Count(), 1);
}
