// The attribute structure: loading from the vehicle service's arrays, values
// merged by id, type look-ups, search orders (indexed look-ups against walks
// written from the search orders), moving groups, and the structure cache.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <vector>

#include <pugixml.hpp>

#include "guide/core/hvAttributeStructure.h"
#include "platform/SysUtils.h"
#include "tests/guide/core/StructureTestSupport.h"
#include "tests/support/TestHome.h"
#include "utils/SystemErrors.h"

namespace torvane {
namespace {

using test::FakeSession;
using test::MakeAttributeRecord;
using test::MakeValue;

// Audio (10): attributes 100, 101; group Front (20) with 200 and 100 and the
//   sub-group Doors (21) with 210; sub-category Amplifier (11) with 110, 100.
// Remote start (30): attribute 300; HasGroups false although groups were sent.
std::unique_ptr<hvAttributeCategoryArray> SampleAttributeCategories() {
    // The tree is built from the inside out. Add takes its record by std::move, so a child must be
    // complete before its parent receives it, and the local pointer is empty afterwards.
    auto doors = std::make_unique<hvAttributeGroup>();
    doors->GroupID = 21;
    doors->Group = "Doors";
    doors->HasAttributes = true;
    doors->GetAttributes()->Add(MakeAttributeRecord(210, 3, "Door speaker"));

    auto front = std::make_unique<hvAttributeGroup>();
    front->GroupID = 20;
    front->Group = "Front";
    front->Order = 2;
    front->HasGroups = true;
    front->HasAttributes = true;
    front->GetAttributes()->Add(MakeAttributeRecord(200, 2, "Tweeter"));
    // Id 100 is put into the sample three times, here, in Amplifier and directly in Audio, so the
    // tests can tell "the first match" from "every match".
    front->GetAttributes()->Add(MakeAttributeRecord(100, 41, "Speaker size"));
    front->GetGroups()->Add(std::move(doors));

    auto amplifier = std::make_unique<hvAttributeCategory>();
    amplifier->CategoryID = 11;
    amplifier->Category = "Amplifier";
    amplifier->HasAttributes = true;
    amplifier->GetAttributes()->Add(MakeAttributeRecord(110, 5, "Amp location"));
    amplifier->GetAttributes()->Add(MakeAttributeRecord(100, 41, "Speaker size"));

    auto audio = std::make_unique<hvAttributeCategory>();
    audio->CategoryID = 10;
    audio->Category = "Audio";
    audio->Order = 1;
    audio->HasCategories = audio->HasGroups = audio->HasAttributes = true;
    // This copy of attribute 100 has a default text, while the copies in Front and Amplifier have
    // an empty one. A look-up that answers "6.5 in" has therefore reached Audio's own list.
    audio->GetAttributes()->Add(MakeAttributeRecord(100, 41, "Speaker size", "6.5 in"));
    audio->GetAttributes()->Add(MakeAttributeRecord(101, 1, "Radio wire", "Blue wire"));
    audio->GetGroups()->Add(std::move(front));
    audio->GetCategories()->Add(std::move(amplifier));

    // The group itself says HasAttributes, so if attribute 990 stays out of the tree, it is the
    // category's HasGroups flag that kept it out.
    auto ignored = std::make_unique<hvAttributeGroup>();
    ignored->GroupID = 99;
    ignored->HasAttributes = true;
    ignored->GetAttributes()->Add(MakeAttributeRecord(990, 1, "Never loaded"));

    auto remote = std::make_unique<hvAttributeCategory>();
    remote->CategoryID = 30;
    remote->Category = "Remote start";
    remote->HasAttributes = true;
    remote->HasGroups = false;
    remote->GetGroups()->Add(std::move(ignored));
    remote->GetAttributes()->Add(MakeAttributeRecord(300, 7, "Ignition wire"));

    auto array = std::make_unique<hvAttributeCategoryArray>();
    // The order of the two Add calls fixes the positions the tests use: Audio is item 0 and Remote
    // start is item 1.
    array->Add(std::move(audio));
    array->Add(std::move(remote));
    return array;
}

// Two types: 41 with two pick items and 7 with none. The sample attributes also use type ids 1, 2,
// 3 and 5, which have no record here, so a look-up of an attribute's type id cannot depend on the
// type list.
std::unique_ptr<hvAttributeTypeArray> SampleTypes() {
    auto types = std::make_unique<hvAttributeTypeArray>();
    auto image = std::make_unique<hvAttributeType>();
    image->AttributeTypeID = 41;
    image->AttributeType = "Image";
    image->Caption = "Size";
    image->DefaultValue = "n/a";
    for (int i = 0; i < 2; ++i) {
        auto pick = std::make_unique<hvAttributePickItem>();
        // The first pass gives item 500 "4 in", the second item 501 "6.5 in".
        pick->PickItemID = 500 + i;
        pick->PickItem = i == 0 ? "4 in" : "6.5 in";
        image->GetPickItems()->Add(std::move(pick));
    }
    types->Add(std::move(image));
    auto boolean = std::make_unique<hvAttributeType>();
    boolean->AttributeTypeID = 7;
    boolean->AttributeType = "Boolean";
    types->Add(std::move(boolean));
    return types;
}

// The structure as the data module sets it up: the root "Vehicle
// Information" (CategoryId 0) with the service's categories below it.
class AttributeStructureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The session is set on the structure before anything is added. The load test then expects
        // the same pointer on a category and on a group further down.
        structure.SetSessionManager(FakeSession());
        // root is a plain pointer to an item that the structure's own list holds, so it is valid
        // only as long as that item stays in the list.
        root = structure.Categories().Add();
        root->SetCategory("Vehicle Information");
        // The record array is a temporary that is destroyed at the end of this statement. The
        // tests read captions and ids later, so loading has to copy what it needs out of the
        // records. The same holds for the types on the next line.
        root->Categories().LoadFromArray(*SampleAttributeCategories());
        structure.AttributeTypes().LoadFromArray(*SampleTypes());
    }

    // Every attribute of the tree, in no particular order.
    std::vector<ThvAttribute*> AllAttributes() const {
        // An id that occurs several times in the tree gives one entry per occurrence, so the
        // sample yields three pointers for id 100.
        std::vector<ThvAttribute*> out;
        std::function<void(const ThvAttributeList&)> list = [&](const ThvAttributeList& l) {
            for (int i = 0; i < l.GetCount(); ++i)
                out.push_back(l.GetItem(i));
        };
        // Held in a std::function because the lambda calls itself by name, which a variable
        // declared with auto cannot do inside its own initializer. The category walk below needs
        // the same.
        std::function<void(const ThvAttributeGroupList&)> groups = [&](const ThvAttributeGroupList& l) {
            for (int i = 0; i < l.GetCount(); ++i) {
                list(l.GetItem(i)->Attributes());
                groups(l.GetItem(i)->Groups());
            }
        };
        std::function<void(const ThvAttributeCategoryList&)> cats = [&](const ThvAttributeCategoryList& l) {
            for (int i = 0; i < l.GetCount(); ++i) {
                list(l.GetItem(i)->Attributes());
                groups(l.GetItem(i)->Groups());
                cats(l.GetItem(i)->Categories());
            }
        };
        cats(structure.Categories());
        return out;
    }

    // The list that holds the root, one level above the service's categories. Searches and value
    // calls made through it cover the whole tree.
    ThvAttributeCategoryList& Top() { return structure.Categories(); }

    ThvAttributeStructure structure;
    ThvAttributeCategory* root = nullptr;
};

// The sample records set no parent ids, so the ids checked here come from the nesting. An item
// takes the nearest enclosing category and the nearest enclosing group, with 0 where there is no
// group. Doors gets category 10 and group 20, and its attribute 210 gets category 10 and group 21.
TEST_F(AttributeStructureTest, LoadFromArrayBuildsTheTreeWithParentsOwnersAndSession) {
    ThvAttributeCategoryList& top = root->Categories();
    ASSERT_EQ(top.GetCount(), 2);
    ThvAttributeCategory* audio = top.GetItem(0);
    EXPECT_EQ(audio->Category(), "Audio");
    EXPECT_EQ(audio->CategoryId(), 10);
    EXPECT_EQ(audio->Order(), 1);
    // The parent is the root, whose category id is 0.
    EXPECT_EQ(audio->ParentCategoryId(), 0);
    EXPECT_TRUE(audio->HasCategories() && audio->HasGroups() && audio->HasAttributes());
    // Owner lists are compared by address: an item must point at the very list object that holds
    // it, because moving a group later starts from that pointer.
    EXPECT_EQ(audio->OwnerList(), &top);
    EXPECT_EQ(audio->SessionManager(), FakeSession());

    ThvAttributeCategory* amplifier = audio->Categories().GetItem(0);
    EXPECT_EQ(amplifier->ParentCategoryId(), 10);
    EXPECT_EQ(amplifier->Attributes().GetItem(0)->ParentCategoryId(), 11);
    EXPECT_EQ(amplifier->Attributes().GetItem(0)->ParentGroupId(), 0);

    ThvAttributeGroup* front = audio->Groups().GetItem(0);
    EXPECT_EQ(front->Group(), "Front");
    EXPECT_EQ(front->ParentCategoryId(), 10);
    EXPECT_EQ(front->ParentGroupId(), 0);
    EXPECT_EQ(front->OwnerList(), &audio->Groups());
    EXPECT_EQ(front->SessionManager(), FakeSession());
    ThvAttributeGroup* doors = front->Groups().GetItem(0);
    EXPECT_EQ(doors->ParentCategoryId(), 10);
    EXPECT_EQ(doors->ParentGroupId(), 20);
    ThvAttribute* doorSpeaker = doors->Attributes().GetItem(0);
    EXPECT_EQ(doorSpeaker->AttributeId(), 210);
    EXPECT_EQ(doorSpeaker->ParentCategoryId(), 10);
    EXPECT_EQ(doorSpeaker->ParentGroupId(), 21);
    EXPECT_EQ(doorSpeaker->OwnerList(), &doors->Attributes());

    ThvAttribute* size = audio->Attributes().GetItem(0);
    EXPECT_EQ(size->AttributeTypeId(), 41);
    EXPECT_EQ(size->Caption(), "Speaker size");
    EXPECT_EQ(size->Description(), "Speaker size description");
    EXPECT_EQ(size->DefaultValue(), "6.5 in");
    // MakeAttributeRecord uses the id as the order, hence 100.
    EXPECT_EQ(size->Order(), 100);
    // Loading fills in the definition of an attribute and leaves both value fields empty. The
    // default text is kept in its own field and is not copied into Value.
    EXPECT_TRUE(size->Value().empty());
    EXPECT_TRUE(size->LocalValue().empty());

    // A category whose record says HasGroups false gets no groups.
    EXPECT_EQ(top.GetItem(1)->Groups().GetCount(), 0);
    EXPECT_EQ(Top().FindAttribute(990), nullptr);
    // Counts occurrences, not distinct ids: Audio 2, Amplifier 2, Front 2, Doors 1 and Remote
    // start 1 make 8, although there are only six different ids.
    EXPECT_EQ(Top().CountAttributes(), 8);
}

// The second load must not append to what SetUp loaded. After it Audio and Remote start are gone,
// and the nil element leaves no empty slot, so the one real record is item 0.
TEST_F(AttributeStructureTest, LoadFromArrayReplacesTheItemsAndSkipsNilElements) {
    auto array = std::make_unique<hvAttributeCategoryArray>();
    auto single = std::make_unique<hvAttributeCategory>();
    single->CategoryID = 77;
    array->Add(nullptr); // a nil record, as the wire can carry one
    array->Add(std::move(single));
    root->Categories().LoadFromArray(*array);
    ASSERT_EQ(root->Categories().GetCount(), 1);
    EXPECT_EQ(root->Categories().GetItem(0)->CategoryId(), 77);
    // Category 77 has no attributes, so a count of 0 shows that the attributes of the earlier load
    // went away with their categories.
    EXPECT_EQ(Top().CountAttributes(), 0);
    EXPECT_EQ(Top().FindById(10), nullptr);
    EXPECT_EQ(Top().FindById(77), root->Categories().GetItem(0));
}

// ApplyValues matches purely by id. One element can change several attributes, an element whose id
// is not in the tree is ignored, and for two elements with the same id the array order decides.
TEST_F(AttributeStructureTest, ValuesAreAppliedByIdToEveryAttributeUpperCased) {
    hvAttributeValueArray values;
    values.Add(MakeValue(100, "six Inch"));
    values.Add(MakeValue(300, "yes"));
    values.Add(MakeValue(999, "not in the tree"));
    values.Add(MakeValue(300, "no, ünderneath"));
    Top().ApplyValues(values);

    // The counter makes sure that the loop really met the three copies of attribute 100 and did
    // not pass because none was found.
    int sizes = 0;
    for (ThvAttribute* attribute : AllAttributes()) {
        if (attribute->AttributeId() == 100) {
            ++sizes;
            EXPECT_EQ(attribute->Value(), "SIX INCH");
        } else if (attribute->AttributeId() == 300) {
            EXPECT_EQ(attribute->Value(), "NO, üNDERNEATH"); // the later element wins; ASCII only
        } else {
            EXPECT_TRUE(attribute->Value().empty()) << attribute->AttributeId();
        }
    }
    EXPECT_EQ(sizes, 3);
    // An unknown id answers an empty text and does not raise, even though a value for 999 was in
    // the array.
    EXPECT_EQ(Top().GetAttributeValue(999), "");

    // A local value of blanks does not hide the value; a real one does.
    hvAttributeValueArray local;
    local.Add(MakeValue(100, "   "));
    Top().ApplyLocalValues(local);
    EXPECT_EQ(Top().GetAttributeValue(100), "SIX INCH");
    // The outer blanks do not show in the answer, and the text is upper-cased like a value. It
    // replaces the blank local value applied just before.
    Top().ApplyLocalValue(100, " shop value ");
    EXPECT_EQ(Top().GetAttributeValue(100), "SHOP VALUE");

    // Clears Value and LocalValue throughout the tree but keeps the defaults, as the two look-ups
    // after the loop show.
    Top().ClearValues();
    for (ThvAttribute* attribute : AllAttributes()) {
        EXPECT_TRUE(attribute->Value().empty());
        EXPECT_TRUE(attribute->LocalValue().empty());
    }
    // Without values an attribute shows its own default exactly as stored.
    EXPECT_EQ(Top().GetAttributeValue(101), "Blue wire");
    // Attribute 210 has neither a value nor a default, so nothing is left to show.
    EXPECT_EQ(Top().GetAttributeValue(210), "");
}

// Upper-casing belongs to the setter as well as to the Apply calls, so a text ends up the same
// whichever way it comes in. Letters outside ASCII, such as é, must keep their bytes.
TEST_F(AttributeStructureTest, SingleValueAndDirectSettersUpperCaseAsciiOnly) {
    Top().ApplyValue(210, "grey/white");
    EXPECT_EQ(Top().FindAttribute(210)->Value(), "GREY/WHITE");
    ThvAttribute* attribute = Top().FindAttribute(300);
    attribute->SetLocalValue("abc-xyz 123 é");
    EXPECT_EQ(attribute->LocalValue(), "ABC-XYZ 123 é");
}

// The walk keeps repeated ids, so 100 appears three times. It visits sub-categories before groups:
// 110 and 100 of Amplifier come ahead of 200 of Front. FindAttribute goes the other way round,
// groups before sub-categories, so the two orders must not be merged.
TEST_F(AttributeStructureTest, CollectAttributeIdsFollowsTheWalkOrder) {
    hvAttributeValueArray ids;
    Top().CollectAttributeIds(ids);
    std::vector<int> got;
    for (int i = 0; i < ids.Count(); ++i) {
        got.push_back(ids.GetItems(i)->AttributeID);
        // The collected elements carry ids with empty values, although they have the same type as
        // the elements that ApplyValues takes.
        EXPECT_TRUE(ids.GetItems(i)->Value.empty());
    }
    // A category: its attributes, its sub-categories, its groups.
    EXPECT_EQ(got, (std::vector<int>{100, 101, 110, 100, 200, 100, 210, 300}));
}

// "Not found" is -1 for type ids and positions and nullptr for pointers. An empty category list
// gives the same answers and does not raise.
TEST_F(AttributeStructureTest, TypeLookups) {
    EXPECT_EQ(Top().FindAttributeTypeId(100), 41);
    // Type 3 has no record in the type list. The number is read from the attribute itself.
    EXPECT_EQ(Top().FindAttributeTypeId(210), 3);
    EXPECT_EQ(Top().FindAttributeTypeId(999), -1);
    ThvAttributeCategoryList empty;
    EXPECT_EQ(empty.FindAttributeTypeId(100), -1);
    EXPECT_EQ(empty.FindAttribute(100), nullptr);
    EXPECT_EQ(empty.CountAttributes(), 0);

    ThvAttributeTypeList& types = structure.AttributeTypes();
    ASSERT_EQ(types.GetCount(), 2);
    // IndexOfId answers a position in the list, not an id: type 7 was added second, so it is at 1.
    // The result has to be checked for -1 before it is used as an index.
    EXPECT_EQ(types.IndexOfId(7), 1);
    EXPECT_EQ(types.IndexOfId(8), -1);
    ThvAttributeType* image = types.GetItem(types.IndexOfId(41));
    EXPECT_EQ(image->AttributeType(), "Image");
    EXPECT_EQ(image->Caption(), "Size");
    EXPECT_EQ(image->DefaultValue(), "n/a");
    ASSERT_EQ(image->PickList().GetCount(), 2);
    EXPECT_EQ(image->PickList().GetItem(1)->PickItem(), "6.5 in");
    EXPECT_EQ(image->PickList().GetItem(1)->PickItemId(), 501);
    // The pick item records set no type id in the sample. Loading hands the id of the enclosing
    // type, 41, down to its items.
    EXPECT_EQ(image->PickList().GetItem(1)->AttributeTypeId(), 41);
    EXPECT_EQ(types.GetItem(1)->PickList().GetCount(), 0);
}

// The valid range is 0 to GetCount() - 1. Top() holds just the root, so 1 is the first index past
// its end, and the type list with two entries starts to raise at 2.
TEST_F(AttributeStructureTest, GetItemOutsideTheListRaises) {
    EXPECT_THROW(Top().GetItem(1), Exception);
    EXPECT_THROW(Top().GetItem(-1), Exception);
    EXPECT_THROW(structure.AttributeTypes().GetItem(2), Exception);
    // Caught by hand because the message is checked too. It must name the index that was asked
    // for. FAIL is reached only when GetItem returned without raising.
    try {
        root->Categories().GetItem(5);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (5)");
    }
}

// A group can change its place without being copied. The same object leaves one list and enters
// another, with its sub-groups and attributes still attached. Look-ups run before, between and
// after the two steps, so they must follow the tree and not remember an earlier answer.
TEST_F(AttributeStructureTest, ExtractAndAddGroupMoveASubtree) {
    ThvAttributeCategory* audio = Top().FindById(10);
    ThvAttributeCategory* remote = Top().FindById(30);
    ThvAttributeGroup* front = Top().FindGroupById(20);
    ASSERT_TRUE(front && audio && remote);
    EXPECT_EQ(Top().FindAttribute(210)->OwnerList()->GetItem(0)->AttributeId(), 210);

    // Extract hands ownership to the caller. While moved holds the group, front is still a valid
    // pointer although the tree no longer knows the group. Letting moved go at this point would
    // destroy the group and everything below it.
    std::unique_ptr<ThvAttributeGroup> moved = audio->Groups().Extract(front);
    ASSERT_EQ(moved.get(), front);
    EXPECT_EQ(audio->Groups().GetCount(), 0);
    // Asking a list for a group it does not hold gives a null pointer and leaves the group alone.
    EXPECT_EQ(audio->Groups().Extract(front), nullptr); // no longer there
    EXPECT_EQ(Top().FindGroupById(20), nullptr);
    EXPECT_EQ(Top().FindAttribute(210), nullptr);

    // AddGroup takes ownership and makes the new list the owner. It does not rewrite the parent
    // ids: the group now sits in category 30 and still reports 10. OwnerList tells where a group
    // is now, ParentCategoryId does not.
    remote->Groups().AddGroup(std::move(moved));
    EXPECT_EQ(Top().FindGroupById(20), front);
    EXPECT_EQ(front->OwnerList(), &remote->Groups());
    EXPECT_EQ(front->ParentCategoryId(), 10); // kept as it was
    EXPECT_EQ(Top().FindGroupById(21)->Attributes().GetItem(0), Top().FindAttribute(210));
    Top().ApplyValue(210, "moved");
    // The path reads Remote start, Front, Doors, attribute 210. The value applied by id has
    // reached the attribute at its new place.
    EXPECT_EQ(remote->Groups().GetItem(0)->Groups().GetItem(0)->Attributes().GetItem(0)->Value(), "MOVED");
}

// --- Search orders -------------------------------------------------------------

// Walks written from the search orders, independent of the library's index.
struct ReferenceWalks {
    // Checks the whole level first, then goes down child by child. This is not a pure
    // breadth-first search: with no match on the top level, a match two levels below the first
    // category is found before one a single level below the second.
    static ThvAttributeCategory* FindById(const ThvAttributeCategoryList& l, int id) {
        for (int i = 0; i < l.GetCount(); ++i)
            if (l.GetItem(i)->CategoryId() == id)
                return l.GetItem(i);
        for (int i = 0; i < l.GetCount(); ++i)
            if (auto* found = FindById(l.GetItem(i)->Categories(), id))
                return found;
        return nullptr;
    }
    // The same scheme for groups: the matches of this level first, then the sub-groups in order.
    static ThvAttributeGroup* FindGroup(const ThvAttributeGroupList& l, int id) {
        for (int i = 0; i < l.GetCount(); ++i)
            if (l.GetItem(i)->GroupId() == id)
                return l.GetItem(i);
        for (int i = 0; i < l.GetCount(); ++i)
            if (auto* found = FindGroup(l.GetItem(i)->Groups(), id))
                return found;
        return nullptr;
    }
    // A category is finished before the next one starts, and its sub-categories are searched
    // completely before its own groups. A group deep in the first category thus comes before a top
    // group of the second.
    static ThvAttributeGroup* FindGroup(const ThvAttributeCategoryList& l, int id) {
        for (int i = 0; i < l.GetCount(); ++i) {
            if (auto* found = FindGroup(l.GetItem(i)->Categories(), id))
                return found;
            if (auto* found = FindGroup(l.GetItem(i)->Groups(), id))
                return found;
        }
        return nullptr;
    }
    static ThvAttribute* FindAttr(const ThvAttributeList& l, int id) {
        for (int i = 0; i < l.GetCount(); ++i)
            if (l.GetItem(i)->AttributeId() == id)
                return l.GetItem(i);
        return nullptr;
    }
    // A group asks its sub-groups before its own attributes, the reverse of what the category
    // version below does.
    static ThvAttribute* FindAttr(const ThvAttributeGroup& g, int id) {
        for (int i = 0; i < g.Groups().GetCount(); ++i)
            if (auto* found = FindAttr(*g.Groups().GetItem(i), id))
                return found;
        return FindAttr(g.Attributes(), id);
    }
    // A category's order is own attributes, groups, sub-categories. The first hit ends the search
    // whatever the attribute contains.
    static ThvAttribute* FindAttr(const ThvAttributeCategory& c, int id) {
        if (auto* found = FindAttr(c.Attributes(), id))
            return found;
        for (int i = 0; i < c.Groups().GetCount(); ++i)
            if (auto* found = FindAttr(*c.Groups().GetItem(i), id))
                return found;
        for (int i = 0; i < c.Categories().GetCount(); ++i)
            if (auto* found = FindAttr(*c.Categories().GetItem(i), id))
                return found;
        return nullptr;
    }
    // Only the first match of a list counts. For a list with id 5 of type -2 followed by id 5 of
    // type 3 the answer is -2, which the callers treat as no answer; the 3 is not looked at.
    static int TypeOf(const ThvAttributeList& l, int id) {
        ThvAttribute* first = FindAttr(l, id);
        return first ? first->AttributeTypeId() : -1;
    }
    static int TypeOf(const ThvAttributeGroup& g, int id) {
        for (int i = 0; i < g.Groups().GetCount(); ++i) {
            const int r = TypeOf(*g.Groups().GetItem(i), id);
            // Zero counts as a valid type id. A negative one lets the search go on.
            if (r >= 0)
                return r;
        }
        return TypeOf(g.Attributes(), id);
    }
    // Sub-categories, then groups, then own attributes: the reverse of FindAttr. For a repeated
    // id, the type found here can belong to a different attribute from the one FindAttr returns.
    static int TypeOf(const ThvAttributeCategory& c, int id) {
        for (int i = 0; i < c.Categories().GetCount(); ++i) {
            const int r = TypeOf(*c.Categories().GetItem(i), id);
            if (r >= 0)
                return r;
        }
        for (int i = 0; i < c.Groups().GetCount(); ++i) {
            const int r = TypeOf(*c.Groups().GetItem(i), id);
            if (r >= 0)
                return r;
        }
        return TypeOf(c.Attributes(), id);
    }
    static int TypeOf(const ThvAttributeCategoryList& l, int id) {
        for (int i = 0; i < l.GetCount(); ++i) {
            const int r = TypeOf(*l.GetItem(i), id);
            if (r >= 0)
                return r;
        }
        // Whatever negative numbers were met on the way, such as -3 or -4, the final answer is -1.
        return -1;
    }
    // Runs to the end of the list without stopping at a match, so the last match overwrites the
    // earlier ones, even with an empty text. Without a match, text is left as it was, which is why
    // the list versions further down clear it first.
    static void Shown(const ThvAttributeList& l, int id, std::string& text) {
        for (int i = 0; i < l.GetCount(); ++i) {
            const ThvAttribute* a = l.GetItem(i);
            if (a->AttributeId() != id)
                continue;
            // Local value, then value, then default. Each is trimmed before the test, so a text of
            // blanks counts as empty and the next one gets its turn.
            text = Trim(a->LocalValue());
            if (text.empty())
                text = Trim(a->Value());
            if (text.empty())
                text = Trim(a->DefaultValue());
        }
    }
    static void Shown(const ThvAttributeGroupList& l, int id, std::string& text);
    // Own attributes before sub-groups here, unlike the attribute and type searches of a group.
    // The sub-groups are asked only while there is nothing to show.
    static void Shown(const ThvAttributeGroup& g, int id, std::string& text) {
        Shown(g.Attributes(), id, text);
        if (Trim(text).empty())
            Shown(g.Groups(), id, text);
    }
    static void Shown(const ThvAttributeCategoryList& l, int id, std::string& text);
    // Attributes, groups, sub-categories, stopping at the first step that gives a text. Finding
    // the id is not enough: an attribute with nothing to show lets the search continue.
    static void Shown(const ThvAttributeCategory& c, int id, std::string& text) {
        Shown(c.Attributes(), id, text);
        if (Trim(text).empty())
            Shown(c.Groups(), id, text);
        if (Trim(text).empty())
            Shown(c.Categories(), id, text);
    }
};

void ReferenceWalks::Shown(const ThvAttributeGroupList& l, int id, std::string& text) {
    // An attribute list without a match does not touch text, so a leftover from the caller would
    // look like an answer if it were not cleared here.
    text.clear();
    for (int i = 0; i < l.GetCount(); ++i) {
        Shown(*l.GetItem(i), id, text);
        if (!Trim(text).empty())
            return;
    }
}

void ReferenceWalks::Shown(const ThvAttributeCategoryList& l, int id, std::string& text) {
    text.clear();
    for (int i = 0; i < l.GetCount(); ++i) {
        Shown(*l.GetItem(i), id, text);
        if (!Trim(text).empty())
            return;
    }
}

TEST(AttributeSearchOrder, DuplicateIdsResolveAsTheWalksDescribe) {
    // Top: [A(1): attrs [5:t-1], groups [G(7): groups [G(8): attrs [5:t2]], attrs [5:t3]],
    //             cats [B(2): attrs [5:t4]]],
    //       C(2): groups [G(8)] ]
    ThvAttributeCategoryList top;
    ThvAttributeCategory* a = top.Add();
    a->SetCategoryId(1);
    ThvAttribute* aAttr = a->Attributes().Add();
    aAttr->SetAttributeId(5);
    // A negative type id on the attribute that FindAttribute returns first. It makes the type
    // search and the attribute search give visibly different results.
    aAttr->SetAttributeTypeId(-1);
    aAttr->SetDefaultValue("from A");
    ThvAttributeGroup* g7 = a->Groups().Add();
    g7->SetGroupId(7);
    ThvAttributeGroup* g8inner = g7->Groups().Add();
    g8inner->SetGroupId(8);
    ThvAttribute* innerAttr = g8inner->Attributes().Add();
    innerAttr->SetAttributeId(5);
    innerAttr->SetAttributeTypeId(2);
    ThvAttribute* g7Attr = g7->Attributes().Add();
    g7Attr->SetAttributeId(5);
    g7Attr->SetAttributeTypeId(3);
    ThvAttributeCategory* b = a->Categories().Add();
    b->SetCategoryId(2);
    ThvAttribute* bAttr = b->Attributes().Add();
    bAttr->SetAttributeId(5);
    bAttr->SetAttributeTypeId(4);
    ThvAttributeCategory* c = top.Add();
    c->SetCategoryId(2);
    ThvAttributeGroup* g8outer = c->Groups().Add();
    g8outer->SetGroupId(8);

    // FindById: the top level before the deeper category with the same id.
    EXPECT_EQ(top.FindById(2), c);
    // FindGroupById: A's categories, then A's groups (7, then inside it 8),
    // before C's groups.
    EXPECT_EQ(top.FindGroupById(8), g8inner);
    // FindAttribute: a category's own attributes first.
    EXPECT_EQ(top.FindAttribute(5), aAttr);
    // FindAttributeTypeId: A's categories (B: 4) come first.
    EXPECT_EQ(top.FindAttributeTypeId(5), 4);
    // Destroys bAttr's attribute, so that pointer is not used again. Category B itself stays, but
    // has nothing left to answer with.
    b->Attributes().Clear();
    // Then A's groups: G7 asks its groups first (8: 2).
    EXPECT_EQ(top.FindAttributeTypeId(5), 2);
    innerAttr->SetAttributeTypeId(-3);
    // A negative answer does not end the search: G7's own attribute (3).
    EXPECT_EQ(top.FindAttributeTypeId(5), 3);
    // With B empty, the search now meets -3 in the inner group 8, -4 in group 7 and -1 in A, and C
    // has no attribute at all.
    g7Attr->SetAttributeTypeId(-4);
    // A's own attribute has -1: nothing non-negative anywhere.
    EXPECT_EQ(top.FindAttributeTypeId(5), -1);

    // GetAttributeValue: A's attributes first; empty there, then its groups.
    EXPECT_EQ(top.GetAttributeValue(5), "from A");
    // A default of blanks counts as empty, so A's own attribute no longer answers and the search
    // moves on to group 7. There "SEVEN" comes before the "EIGHT" of the inner group, while the
    // type search above asked the inner group first.
    aAttr->SetDefaultValue("  ");
    g7Attr->SetValue("seven");
    innerAttr->SetValue("eight");
    EXPECT_EQ(top.GetAttributeValue(5), "SEVEN"); // a group: its attributes, then its groups
}

// Within one list the last match decides, and between lists the first one that has a text. The
// first attribute's "FIRST" is therefore hidden by the empty second match and does not come back
// as a fallback.
TEST(AttributeSearchOrder, TheLastMatchOfAListDecidesTheShownText) {
    ThvAttributeCategoryList top;
    ThvAttributeCategory* a = top.Add();
    ThvAttribute* first = a->Attributes().Add();
    first->SetAttributeId(5);
    first->SetValue("first");
    ThvAttribute* second = a->Attributes().Add();
    second->SetAttributeId(5);
    ThvAttributeCategory* b = top.Add();
    ThvAttribute* later = b->Attributes().Add();
    later->SetAttributeId(5);
    later->SetDefaultValue("later");
    // The second match of A's list is empty, so A answers empty and B decides.
    EXPECT_EQ(top.GetAttributeValue(5), "later");
    // Now the last match of A's list has a text, so A answers and B is not asked.
    second->SetLocalValue("second");
    EXPECT_EQ(top.GetAttributeValue(5), "SECOND");
}

// Random trees with many repeated ids: the indexed look-ups of a category list
// answer as the walks do, also after the tree changed (ids set, groups moved,
// lists cleared) between look-ups.
TEST(AttributeSearchOrder, IndexedLookUpsMatchTheWalksOnRandomTrees) {
    // The fixed seed gives the same number sequence in each run, so a failing round can be
    // repeated. How the distribution maps it to ranges is left to the standard library, so the
    // trees may differ between platforms.
    std::mt19937 random(20240611);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    // The empty text and the single blank both count as nothing to show. The other two become "A"
    // and "B C" as values but keep their case as defaults.
    const char* texts[] = {"", " ", "a", "b c"};

    for (int round = 0; round < 40; ++round) {
        ThvAttributeCategoryList top;
        // Plain pointers into the tree of this round, collected so that a later step can pick one
        // at random. They require items to keep their address while the lists grow.
        std::vector<ThvAttribute*> attributes;
        std::vector<ThvAttributeGroup*> groups;
        std::function<void(ThvAttributeList&)> fillAttributes = [&](ThvAttributeList& list) {
            for (int n = pick(0, 3); n > 0; --n) {
                ThvAttribute* a = list.Add();
                // Six possible ids for many attributes force repeats. The type range from -2 to 4
                // mixes negative ids, zero and positive ones.
                a->SetAttributeId(pick(1, 6));
                a->SetAttributeTypeId(pick(-2, 4));
                a->SetValue(texts[pick(0, 3)]);
                a->SetLocalValue(texts[pick(0, 3)]);
                a->SetDefaultValue(texts[pick(0, 3)]);
                attributes.push_back(a);
            }
        };
        std::function<void(ThvAttributeGroupList&, int)> fillGroups = [&](ThvAttributeGroupList& list, int depth) {
            // Groups start at the depth of their category and stop after depth 2. A top category
            // can hold three levels of groups, a category on the third level only one.
            for (int n = depth > 2 ? 0 : pick(0, 2); n > 0; --n) {
                ThvAttributeGroup* g = list.Add();
                g->SetGroupId(pick(1, 5));
                groups.push_back(g);
                fillAttributes(g->Attributes());
                fillGroups(g->Groups(), depth + 1);
            }
        };
        std::function<void(ThvAttributeCategoryList&, int)> fillCategories = [&](ThvAttributeCategoryList& list,
                                                                                 int depth) {
            // At least one category per level down to depth 2, so top is not empty. The clearing
            // step below relies on that when it picks an index up to GetCount() - 1.
            for (int n = depth > 2 ? 0 : pick(1, 3); n > 0; --n) {
                ThvAttributeCategory* c = list.Add();
                c->SetCategoryId(pick(1, 6));
                fillAttributes(c->Attributes());
                fillGroups(c->Groups(), depth);
                fillCategories(c->Categories(), depth + 1);
            }
        };
        fillCategories(top, 0);

        auto compare = [&](int step) {
            // Attribute and category ids run from 1 to 6, so 0 and 7 are the cases of an id that
            // is not in the tree.
            for (int id = 0; id <= 7; ++id) {
                SCOPED_TRACE(testing::Message() << "round " << round << " step " << step << " id " << id);
                EXPECT_EQ(top.FindById(id), ReferenceWalks::FindById(top, id));
                EXPECT_EQ(top.FindGroupById(id), ReferenceWalks::FindGroup(top, id));
                ThvAttribute* first = nullptr;
                // ReferenceWalks has no attribute search for a whole category list, so the loop
                // over the top categories stands here and stops at the first hit.
                for (int i = 0; i < top.GetCount() && !first; ++i)
                    first = ReferenceWalks::FindAttr(*top.GetItem(i), id);
                EXPECT_EQ(top.FindAttribute(id), first);
                EXPECT_EQ(top.FindAttributeTypeId(id), ReferenceWalks::TypeOf(top, id));
                std::string expected;
                ReferenceWalks::Shown(top, id, expected);
                EXPECT_EQ(top.GetAttributeValue(id), expected);
            }
        };
        // The comparison before the first change also makes the look-ups run once on the untouched
        // tree. An index kept from then on must notice the changes below.
        compare(0);
        for (int step = 1; step <= 3; ++step) {
            switch (pick(0, 2)) {
            case 0:
                if (!attributes.empty()) {
                    ThvAttribute* a = attributes[static_cast<size_t>(pick(0, static_cast<int>(attributes.size()) - 1))];
                    // Changes the id and the type in place. No list is touched, so the setters
                    // themselves have to make the change visible to the look-ups.
                    a->SetAttributeId(pick(1, 6));
                    a->SetAttributeTypeId(pick(-2, 4));
                }
                break;
            case 1:
                if (groups.size() > 1) {
                    // The group pointers stay valid for the whole round: the steps move groups or
                    // clear attributes, but destroy no group.
                    ThvAttributeGroup* g = groups[static_cast<size_t>(pick(0, static_cast<int>(groups.size()) - 1))];
                    ThvAttributeGroupList* from = g->OwnerList();
                    ThvAttributeGroup* target =
                        groups[static_cast<size_t>(pick(0, static_cast<int>(groups.size()) - 1))];
                    // Only onto a group outside the moved subtree.
                    bool inside = false;
                    // Climbs from the target towards its category. Each turn looks for the group
                    // whose sub-group list owns t; when there is none, t stays null and the loop
                    // ends. Take Front as g and Doors as the target: the first turn steps from
                    // Doors to Front, the second finds t equal to g and sets inside. Picking g
                    // itself as the target is caught in the first turn.
                    for (ThvAttributeGroup* t = target; t && !inside;) {
                        inside = t == g;
                        ThvAttributeGroupList* list = t->OwnerList();
                        t = nullptr;
                        for (ThvAttributeGroup* candidate : groups)
                            if (list == &candidate->Groups())
                                t = candidate;
                    }
                    // Extract takes the group off the tree before AddGroup puts it under the
                    // target. With a target inside the moved subtree, the group would end up owned
                    // by its own descendant, cut off from the tree. If the target is already the
                    // parent, the group just goes to the end of the same list.
                    if (!inside)
                        target->Groups().AddGroup(from->Extract(g));
                }
                break;
            default:
                top.GetItem(pick(0, top.GetCount() - 1))->Attributes().Clear();
                // The whole list is dropped because it does not record which category an attribute
                // came from. Changes of ids are skipped for the rest of the round, since nothing
                // refills it.
                attributes.clear(); // the pointers may dangle now
                break;
            }
            compare(step);
        }
    }
}

// --- Structure cache -------------------------------------------------------------

TEST_F(AttributeStructureTest, CacheRoundTripKeepsTheTreeAndDropsTheValues) {
    // Sets one value and one local value, so that their absence from the file and from the
    // restored tree means something.
    Top().ApplyValue(100, "six inch");
    Top().ApplyLocalValue(300, "local");
    const std::string folder = test::MakeTempFolder();
    const std::string file = folder + "AttributeStructure.xml";
    ASSERT_TRUE(SaveXObjectToFile(structure, "AttributeStructure", file));

    // The layout: class names without their first letter, lists named by
    // their property, no values, no element for an empty list.
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_file(file.c_str()));
    // The outer element has the name passed to SaveXObjectToFile, and the object's own element
    // lies inside it. Loading needs the same name.
    pugi::xml_node element = xml.child("AttributeStructure").child("hvAttributeStructure");
    ASSERT_TRUE(element);
    pugi::xml_node types = element.find_child_by_attribute("hvAttributeTypeList", "Name", "AttributeTypes");
    ASSERT_TRUE(types);
    pugi::xml_node image = types.first_child();
    EXPECT_STREQ(image.name(), "hvAttributeType");
    EXPECT_STREQ(image.attribute("AttributeType").value(), "Image");
    EXPECT_TRUE(image.find_child_by_attribute("hvAttributePickList", "Name", "PickList"));
    // The second type is Boolean, without pick items. pugixml answers a missing child with an
    // empty node, which tests as false.
    EXPECT_FALSE(image.next_sibling().child("hvAttributePickList")); // empty pick list
    pugi::xml_node rootElement =
        element.find_child_by_attribute("hvAttributeCategoryList", "Name", "Categories").first_child();
    EXPECT_STREQ(rootElement.attribute("Category").value(), "Vehicle Information");
    pugi::xml_node audio = rootElement.child("hvAttributeCategoryList").first_child();
    EXPECT_STREQ(audio.attribute("Category").value(), "Audio");
    // True is written as -1.
    EXPECT_STREQ(audio.attribute("HasGroups").value(), "-1");
    EXPECT_TRUE(audio.find_child_by_attribute("hvAttributeGroupList", "Name", "Groups"));
    pugi::xml_node size = audio.find_child_by_attribute("hvAttributeList", "Name", "Attributes").first_child();
    EXPECT_STREQ(size.name(), "hvAttribute");
    EXPECT_STREQ(size.attribute("DefaultValue").value(), "6.5 in");
    EXPECT_FALSE(size.attribute("Value"));
    EXPECT_FALSE(size.attribute("LocalValue"));
    // The exact set and order of the stored properties is checked, and the order is alphabetical.
    // A property added to or removed from the stored ones changes the file layout and this list.
    std::vector<std::string> names;
    for (pugi::xml_attribute a : size.attributes())
        names.push_back(a.name());
    EXPECT_EQ(names, (std::vector<std::string>{"AttributeId", "AttributeTypeId", "Caption", "DefaultValue",
                                               "Description", "Order", "ParentCategoryId", "ParentGroupId"}));

    // Loaded into a structure that has only its root, as at start.
    ThvAttributeStructure restored;
    restored.SetSessionManager(FakeSession());
    restored.Categories().Add()->SetCategory("Vehicle Information");
    ASSERT_TRUE(LoadXObjectFromFile(restored, "AttributeStructure", file));
    // The count is still 1: the root from the file took the place of the one added above and was
    // not put next to it.
    ASSERT_EQ(restored.Categories().GetCount(), 1);
    EXPECT_EQ(restored.Categories().CountAttributes(), 8);
    hvAttributeValueArray before, after;
    Top().CollectAttributeIds(before);
    restored.Categories().CollectAttributeIds(after);
    // Must hold before the loop, which uses the count of one array to index both.
    ASSERT_EQ(before.Count(), after.Count());
    for (int i = 0; i < before.Count(); ++i)
        EXPECT_EQ(before.GetItems(i)->AttributeID, after.GetItems(i)->AttributeID);
    ThvAttributeGroup* doors = restored.Categories().FindGroupById(21);
    ASSERT_TRUE(doors);
    EXPECT_EQ(doors->ParentGroupId(), 20);
    // The session comes from the restored structure, where it was set before loading. Loading has
    // to pass it down to the new items, together with the owner list checked on the next line.
    EXPECT_EQ(doors->SessionManager(), FakeSession());
    EXPECT_EQ(doors->OwnerList()->GetItem(0), doors);
    // Finds Audio's copy first, the one with the default text, so this also shows that the order
    // of the tree survived.
    ThvAttribute* restoredSize = restored.Categories().FindAttribute(100);
    EXPECT_EQ(restoredSize->Caption(), "Speaker size");
    EXPECT_EQ(restoredSize->DefaultValue(), "6.5 in");
    EXPECT_TRUE(restoredSize->Value().empty());
    EXPECT_TRUE(restored.Categories().FindAttribute(300)->LocalValue().empty());
    EXPECT_EQ(restored.Categories().FindAttributeTypeId(210), 3);
    ThvAttributeTypeList& restoredTypes = restored.AttributeTypes();
    ASSERT_EQ(restoredTypes.GetCount(), 2);
    ThvAttributeType* restoredImage = restoredTypes.GetItem(restoredTypes.IndexOfId(41));
    ASSERT_EQ(restoredImage->PickList().GetCount(), 2);
    EXPECT_EQ(restoredImage->PickList().GetItem(0)->PickItem(), "4 in");
    // Values merge into the restored tree as into a fetched one.
    hvAttributeValueArray values;
    values.Add(MakeValue(100, "8 in"));
    restored.Categories().ApplyValues(values);
    // The value wins over the stored default "6.5 in", and it is upper-cased here as well.
    EXPECT_EQ(restored.Categories().GetAttributeValue(100), "8 IN");
    std::filesystem::remove_all(folder);
}

TEST_F(AttributeStructureTest, ACacheWithoutAListLeavesThatListAsItWas) {
    const std::string folder = test::MakeTempFolder();
    const std::string file = folder + "AttributeStructure.xml";
    // A structure without types writes no type list element, as the search in the file text
    // confirms. Loading such a file says nothing about types, so the ones already present must
    // stay.
    ThvAttributeStructure noTypes;
    noTypes.Categories().Add()->SetCategory("From the cache");
    ASSERT_TRUE(SaveXObjectToFile(noTypes, "AttributeStructure", file));
    EXPECT_EQ(test::ReadFile(file).find("hvAttributeTypeList"), std::string::npos);

    ASSERT_TRUE(LoadXObjectFromFile(structure, "AttributeStructure", file));
    EXPECT_EQ(structure.AttributeTypes().GetCount(), 2); // untouched
    // The category list is in the file, so its content replaces the old tree: one category, no
    // attributes, and category 10 can no longer be found.
    ASSERT_EQ(structure.Categories().GetCount(), 1);
    EXPECT_EQ(structure.Categories().GetItem(0)->Category(), "From the cache");
    EXPECT_EQ(structure.Categories().CountAttributes(), 0);
    EXPECT_EQ(structure.Categories().FindById(10), nullptr); // no stale index
    std::filesystem::remove_all(folder);
}

// Damage falls into two kinds. A file that cannot be read as this cache makes the load return
// false, while a well-formed file holding a number that cannot be converted raises. In both cases
// the target must still accept the calls made at the end of the loop.
TEST_F(AttributeStructureTest, DamagedCacheFilesFailWithoutHarm) {
    const std::string folder = test::MakeTempFolder();
    const std::string file = folder + "AttributeStructure.xml";
    ASSERT_TRUE(SaveXObjectToFile(structure, "AttributeStructure", file));
    const std::string good = test::ReadFile(file);

    struct Case {
        const char* name;
        std::string text;
        bool raises;
    };
    std::string badNumber = good;
    const size_t at = badNumber.find("AttributeTypeId=\"41\"");
    ASSERT_NE(at, std::string::npos);
    // Both spellings are 20 characters long, so only the digit 1 turns into an x and the XML stays
    // well formed.
    badNumber.replace(at, 20, "AttributeTypeId=\"4x\"");
    std::string outOfRange = good;
    const size_t id = outOfRange.find("CategoryId=\"10\"");
    // 99999999999 is made of digits alone but does not fit a 32-bit integer, whose largest value
    // is 2147483647. It must raise and not wrap to some other id.
    outOfRange.replace(id, 15, "CategoryId=\"99999999999\"");
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 2), false},
        {"empty", "", false},
        {"not xml", "\x01\x02 garbage", false},
        {"other root", "<DocumentStructure><hvAttributeStructure/></DocumentStructure>", false},
        {"bad number", badNumber, true},
        {"out of range", outOfRange, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::WriteFile(file, c.text);
        // A fresh target for each case, so nothing left over from one damaged file can affect the
        // next.
        ThvAttributeStructure target;
        target.Categories().Add()->SetCategory("Vehicle Information");
        if (c.raises) {
            EXPECT_THROW(LoadXObjectFromFile(target, "AttributeStructure", file), Exception);
        } else {
            EXPECT_FALSE(LoadXObjectFromFile(target, "AttributeStructure", file));
        }
        // Whatever the file did, the structure stays usable.
        target.Categories().ClearValues();
        hvAttributeValueArray values;
        // After a failed load attribute 100 may not exist in the target. Applying a value for it
        // must then do nothing, just as for an unknown id in a complete tree.
        values.Add(MakeValue(100, "x"));
        target.Categories().ApplyValues(values);
        (void)target.Categories().CountAttributes();
        (void)target.Categories().FindAttributeTypeId(100);
    }
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace torvane
