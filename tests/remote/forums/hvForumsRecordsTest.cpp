// The forum service's records and arrays, table-driven over their class
// tables: declared fields with their kinds, the binary order (names sorted
// without case), the strict order (class announced, declared order), the
// element classes of the arrays, the unit's registration order, and what a
// reply reads when a category carries no forums.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "platform/remoting/ROBinaryMemoryStream.h"
#include "platform/remoting/ROClassRegistry.h"
#include "platform/remoting/ROStreamSerializer.h"
#include "platform/remoting/transport/ROProxy.h"
#include "remote/forums/hvForums_Intf.h"
#include "tests/platform/remoting/RemotingTestUtils.h"

namespace torvane {
namespace {

using test::TRecordingSerializer;

// Extraction skips runs of blanks, so the tables may be broken over several literals that end in a
// space.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

// "Name:K": I Integer, B Boolean, S String, or the declared class.
std::string Describe(const TROFieldInfo& f) {
    // A record or array is described by its declared class, so a field that keeps its name but
    // changes its class fails the comparison. A kind not handled here gives ":?", which matches no
    // table entry and so fails as well.
    switch (f.Kind) {
    case TROValueKind::Integer:
        return std::string(f.Name) + ":I";
    case TROValueKind::Boolean:
        return std::string(f.Name) + ":B";
    case TROValueKind::String:
        return std::string(f.Name) + ":S";
    case TROValueKind::Record:
    case TROValueKind::Array:
        return std::string(f.Name) + ":" + f.DeclaredClass().Name;
    default:
        return std::string(f.Name) + ":?";
    }
}

// One row drives two tests: the fields and orders of a record, and, by the position of the row,
// the registration order of the unit.
struct TRecordCase {
    const char* Class;
    const char* Declared; // own fields in declared order
    const char* Binary;   // the binary message's order
};

// The four records in registration order.
const TRecordCase kRecords[] = {
    {"hvForumThreadChange", "Subject:S Body:S ShowSignature:B", "Body ShowSignature Subject"},
    {"hvForumThread",
     "ThreadId:I TopicId:I AuthorId:I Subject:S Author:S Body:S CreateDate:S UpdateDate:S ShowSignature:B "
     "Signature:S IPAddress:S",
     "Author AuthorId Body CreateDate IPAddress ShowSignature Signature Subject ThreadId TopicId UpdateDate"},
    {"hvForumCategory", "CategoryId:I Category:S Forums:hvForumArray", "Category CategoryId Forums"},
    {"hvForum", "ForumId:I CategoryId:I Forum:S Description:S Locked:B NumTopics:I NumPosts:I",
     "CategoryId Description Forum ForumId Locked NumPosts NumTopics"},
};

struct TArrayCase {
    const char* Class;
    const char* Element;
};

// The order of the rows matters too, since the registration test appends them after the records.
const TArrayCase kArrays[] = {
    {"hvForumCategoryArray", "hvForumCategory"},
    {"hvForumArray", "hvForum"},
    {"hvForumThreadArray", "hvForumThread"},
};

// Throws because a function that returns a reference cannot use ASSERT_NE. The test then fails
// with the missing name instead of following a null pointer.
const TROClassInfo& Class(const char* name) {
    const TROClassInfo* cls = FindROClass(name);
    if (!cls)
        throw std::runtime_error(std::string("not registered: ") + name);
    return *cls;
}

TEST(hvForumsRecords, FieldsKindsAndBothWireOrdersAreTheDefinedOnes) {
    for (const TRecordCase& c : kRecords) {
        SCOPED_TRACE(c.Class);
        const TROClassInfo& cls = Class(c.Class);
        EXPECT_EQ(cls.Name, c.Class);
        EXPECT_EQ(cls.Parent, nullptr) << "every forum record is a root record";
        std::vector<std::string> declared;
        // The class table is compared with its kinds, while the two recorded orders below are
        // compared by name only.
        for (const TROFieldInfo& f : cls.Fields)
            declared.push_back(Describe(f));
        EXPECT_EQ(declared, Split(c.Declared));

        // Created through the class table, so the factory registered under this name is exercised
        // along with the field list.
        std::unique_ptr<TROComplexType> record = cls.CreateRecord();
        TRecordingSerializer binary(false);
        record->WriteToSerializer(binary);
        EXPECT_EQ(binary.TopLevelNames(), Split(c.Binary));
        EXPECT_EQ(binary.Events.front().rfind("announce", 0), std::string::npos) << "binary never announces";

        // Strict order: the class announced, then its fields as declared.
        TRecordingSerializer strict(true);
        record->WriteToSerializer(strict);
        // Guards front() on the next line, which needs at least one event.
        ASSERT_FALSE(strict.Events.empty());
        EXPECT_EQ(strict.Events.front(), std::string("announce ") + c.Class);
        std::vector<std::string> names;
        for (const TROFieldInfo& f : cls.Fields)
            names.push_back(f.Name);
        EXPECT_EQ(strict.TopLevelNames(), names);
    }
    // The post's two ends, as the two orders put them.
    hvForumThread thread;
    TRecordingSerializer binary(false), strict(true);
    thread.WriteToSerializer(binary);
    thread.WriteToSerializer(strict);
    // "Author" is a prefix of "AuthorId" and so sorts ahead of it, although AuthorId is declared
    // first.
    EXPECT_EQ(binary.TopLevelNames().front(), "Author");
    EXPECT_EQ(binary.TopLevelNames().back(), "UpdateDate");
    EXPECT_EQ(strict.TopLevelNames().front(), "ThreadId");
}

TEST(hvForumsRecords, ArraysHoldTheirElementRecords) {
    for (const TArrayCase& c : kArrays) {
        const TROClassInfo& cls = Class(c.Class);
        EXPECT_EQ(cls.ClassKind, TROClassKind::Array) << c.Class;
        // Stops before the next line would dereference a missing element class.
        ASSERT_NE(cls.ItemClass(), nullptr) << c.Class;
        EXPECT_EQ(cls.ItemClass()->Name, c.Element) << c.Class;
    }
}

TEST(hvForumsRecords, ACategoryWithoutForumsReadsAnEmptyForumList) {
    // One category as a reply sends it, in binary order, its forums absent:
    // Category "Archive", CategoryId 4, Forums nil.
    const std::string bytes = test::Unhex("07 00 00 00 41 72 63 68 69 76 65"
                                          " 04 00 00 00"
                                          " 00");
    TROBinaryMemoryStream stream(bytes);
    TROStreamSerializer s(stream);
    // The record reads its own fields here, so the bytes start with Category and carry no presence
    // byte or class name for the category itself.
    hvForumCategory category;
    category.ReadFromSerializer(s);
    // The three fields take 11, 4 and 1 bytes. Nothing left over shows that the nil array took
    // just its presence byte.
    EXPECT_EQ(stream.Remaining(), 0u);
    EXPECT_EQ(category.Category, "Archive");
    EXPECT_EQ(category.CategoryId, 4);
    // Unassigned and yet not null: the stream held no array, but GetForums hands out an empty one,
    // so callers can count or add without a null check.
    EXPECT_FALSE(category.IsFieldAssigned("Forums"));
    ASSERT_NE(category.GetForums(), nullptr);
    EXPECT_EQ(category.GetForums()->Count(), 0);

    // With forums, the nested array comes back element by element.
    auto forum = std::make_unique<hvForum>();
    forum->ForumId = 11;
    forum->Forum = "New Vehicles";
    forum->Locked = true;
    category.GetForums()->Add(std::move(forum));
    // Here the category is written as a value of its own, with presence byte and class name, so it
    // is read back by ReadValue and not by ReadFromSerializer as above.
    const std::string written = test::WriteBinary(&category);
    TROBinaryMemoryStream again(written);
    TROStreamSerializer reader(again);
    std::unique_ptr<TROComplexType> read = test::ReadValue(reader, hvForumCategory::ClassInfo());
    // An empty string from CompareRecords means that no difference was found.
    EXPECT_EQ(test::CompareRecords(read.get(), &category), "");
}

TEST(hvForumsRegistration, SevenClassesInOrderThenTheProxyAndAllLeaveWithTheUnit) {
    std::vector<std::string> expected;
    for (const TRecordCase& c : kRecords)
        expected.push_back(c.Class);
    for (const TArrayCase& c : kArrays)
        expected.push_back(c.Class);
    const std::set<std::string> ours(expected.begin(), expected.end());
    // The registry also holds classes of other units. Filtering keeps the order of registration,
    // so the result can be compared with the tables as a list, not merely as a set.
    auto registeredOurs = [&] {
        std::vector<std::string> names;
        for (const TROClassInfo* c : RegisteredROClasses())
            if (ours.count(c->Name))
                names.push_back(c->Name);
        return names;
    };
    EXPECT_EQ(registeredOurs(), expected);
    // Looked up with lower-case digits, though the service info spells the GUID in upper case; the
    // lookup must not depend on letter case.
    const TROProxyClassInfo* proxy = FindProxyClass(std::string("{546d08ee-4a7e-4d3a-8d99-1aa7b9684d90}"));
    ASSERT_NE(proxy, nullptr);
    EXPECT_STREQ(proxy->ClassName, "ThvForumServices_Proxy");

    // This changes the registry shared by the whole process. Register below has to bring the
    // classes back, or later tests in the same program would not find them.
    hvForums_Intf::Unregister();
    EXPECT_TRUE(registeredOurs().empty());
    EXPECT_EQ(FindProxyClass(StringToGUID(IhvForumServices::kGUID)), nullptr);
    EXPECT_NE(FindROClass("hvForumTopicArray"), nullptr) << "the shared topic array stays";
    hvForums_Intf::Register();
    // Registering again must restore the order as well as the names, and the proxy lookup below
    // must return the same object as before.
    EXPECT_EQ(registeredOurs(), expected);
    EXPECT_EQ(FindProxyClass(StringToGUID(IhvForumServices::kGUID)), proxy);
}

} // namespace
} // namespace torvane
