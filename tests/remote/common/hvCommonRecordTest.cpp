// Copying, ownership, AddNew and registration of the shared records.
#include "platform/remoting/ROClassRegistry.h"
#include "platform/remoting/ROStreamSerializer.h"
#include "remote/common/hvCommon_Intf.h"
#include "tests/platform/remoting/RemotingTestUtils.h"

#include <gtest/gtest.h>

#include <set>

using namespace torvane;
using torvane::test::CollectObjects;
using torvane::test::CompareRecords;
using torvane::test::FillFields;
using torvane::test::TRecordingSerializer;

namespace {

// Builds a full binary tree of categories. Children get the ids id * 2 and id * 2 + 1, so starting
// from 1 no id repeats: 1, then 2 and 3, then 4 to 7. Each category also holds an attribute and a
// group, which in turn holds a group and an attribute.
std::unique_ptr<hvAttributeCategory> CategoryTree(int depth, int id) {
    auto c = std::make_unique<hvAttributeCategory>();
    c->CategoryID = id;
    c->Category = "Category " + std::to_string(id);
    c->HasCategories = depth > 0;
    auto group = std::make_unique<hvAttributeGroup>();
    group->GroupID = id * 10;
    group->GetGroups()->Add(std::make_unique<hvAttributeGroup>());
    group->GetAttributes()->Add(std::make_unique<hvAttribute>());
    // The group is filled before this line because the move hands it to the array and leaves the
    // local pointer null.
    c->GetGroups()->Add(std::move(group));
    c->GetAttributes()->Add(std::make_unique<hvAttribute>());
    if (depth > 0)
        for (int i = 0; i < 2; ++i)
            c->GetCategories()->Add(CategoryTree(depth - 1, id * 2 + i));
    return c;
}

} // namespace

TEST(hvCommonRecords, CopyingAVehicleMakesDistinctNestedRecords) {
    hvVehicle source;
    // The getters create a nested record on first use. Make is never read on the source, so it
    // stays unassigned there, which the checks on the copy depend on.
    source.GetBodyType()->BodyType = "Sedan";
    source.GetVideoBodyType()->BodyType = "Coupe";
    // No such date exists; the text has to come through unchanged, which shows that copying does
    // not parse it.
    source.CreateDate = "2009-02-30 odd text";

    hvVehicle copy;
    copy.GetMake()->Make = "will be freed"; // the source never created Make
    copy.Assign(&source);
    EXPECT_EQ(copy.CreateDate, "2009-02-30 odd text");
    EXPECT_NE(copy.GetBodyType(), copy.GetVideoBodyType());
    EXPECT_NE(copy.GetBodyType(), source.GetBodyType());
    copy.GetBodyType()->BodyType = "Wagon";
    EXPECT_EQ(copy.GetVideoBodyType()->BodyType, "Coupe");
    EXPECT_EQ(source.GetBodyType()->BodyType, "Sedan");
    // Has to come before the GetMake call below, because that call creates the record and would
    // make the field assigned again.
    EXPECT_FALSE(copy.IsFieldAssigned("Make"));
    EXPECT_EQ(copy.GetMake()->Make, "") << "the next read yields a new empty record";
}

TEST(hvCommonRecords, CopyingBetweenGenerationsCopiesTheSharedFields) {
    hvVehicle v1;
    v1.VehicleID = 11;
    hvVehicle2 v2;
    v2.RightHandDrive = true;
    // From older to newer: VehicleID is overwritten, and RightHandDrive, which the source does not
    // supply, stays true.
    v2.Assign(&v1);
    EXPECT_EQ(v2.VehicleID, 11);
    EXPECT_TRUE(v2.RightHandDrive);

    hvVehicle3 v3;
    v3.VehicleID = 33;
    v3.RightHandDrive = false;
    v3.DefaultTrimLevel = true;
    // From newer to older: a shared field is copied even when its value is false, so
    // RightHandDrive goes from true to false.
    v2.Assign(&v3);
    EXPECT_EQ(v2.VehicleID, 33);
    EXPECT_FALSE(v2.RightHandDrive);

    hvProduct9 p9;
    // The two records are filled with different numbers, 99 and 16, so that a field Assign misses
    // can show up as a difference.
    FillFields(p9, p9.GetClassInfo(), 99);
    hvProduct16 p16;
    FillFields(p16, p16.GetClassInfo(), 16);
    // Saved before Assign, to prove afterwards that the fields hvProduct9 does not supply were
    // left alone.
    const std::string upc = p16.UPC;
    const bool onLanding = p16.OnLanding;
    const Currency list = p16.ListPrice;
    p16.Assign(&p9);
    // Copying p16 down into a plain hvProduct9 gives CompareRecords two records of the same class,
    // without the later fields of p16.
    hvProduct9 check;
    check.Assign(&p16);
    EXPECT_EQ(CompareRecords(&check, &p9), "") << "every hvProduct9 field came across";
    EXPECT_EQ(p16.UPC, upc);
    EXPECT_EQ(p16.OnLanding, onLanding);
    EXPECT_EQ(p16.ListPrice, list);

    hvQuorvexAttribute2 q2;
    q2.Caption = "c";
    q2.Value = "v";
    hvQuorvexAttribute3 q3;
    q3.QuorvexAttributeId = 5;
    q3.Divider = true;
    q3.Assign(&q2);
    EXPECT_EQ(q3.Value, "v");
    EXPECT_EQ(q3.QuorvexAttributeId, 5);
    EXPECT_TRUE(q3.Divider);
}

TEST(hvCommonRecords, CategoryTreesCopyWholeAndShareNothing) {
    // Depth 3 gives 1 + 2 + 4 + 8 = 15 categories. With the four further records each one holds,
    // that makes 75, well above the floor of 30 checked below.
    auto tree = CategoryTree(3, 1);
    hvAttributeCategory copy;
    copy.Assign(tree.get());
    EXPECT_EQ(CompareRecords(&copy, tree.get()), "");
    std::set<const void*> a, b;
    CollectObjects(tree.get(), a);
    CollectObjects(&copy, b);
    // Guards the loop that follows: if hardly any objects were collected, finding no shared
    // address would prove nothing.
    EXPECT_GT(a.size(), 30u);
    for (const void* p : b)
        EXPECT_EQ(a.count(p), 0u);
}

TEST(hvCommonRecords, WritingCreatesAndKeepsEmptyNestedArrays) {
    hvProduct8 p;
    TRecordingSerializer rec(false);
    p.WriteToSerializer(rec);
    for (const char* name : {"Specs", "Sizes", "CategoryIds", "DeletedCategoryIds", "AttributeGroups"}) {
        // The trailing 0 is the element count. Writing also changes the record: the arrays did not
        // have to be touched beforehand, yet they count as assigned afterwards.
        EXPECT_NE(std::find(rec.Events.begin(), rec.Events.end(), std::string("Array ") + name + " 0"),
                  rec.Events.end())
            << name;
        EXPECT_TRUE(p.IsFieldAssigned(name)) << name;
    }
    hvAttributeCategory c;
    c.HasCategories = true;
    hvAttributeCategory back;
    TROBinaryMemoryStream stream(torvane::test::WriteBinary(&c));
    TROStreamSerializer s(stream);
    // Starts out null; ReadRecord creates the record and leaves it owned by this pointer.
    std::unique_ptr<hvAttributeCategory> read;
    s.ReadRecord("", read);
    EXPECT_TRUE(read->HasCategories) << "the flag is a field of its own, not derived from the array";
    EXPECT_EQ(read->GetCategories()->Count(), 0);
}

TEST(hvCommonRecords, AddNewAppendsAnOwnedEmptyManufacturer) {
    hvProductManufacturerArray a;
    // The array owns the new item and m only borrows it, so m must not be deleted. The write
    // through m below shows up in a[0] because both are the same object.
    hvProductManufacturer* m = a.AddNew();
    ASSERT_EQ(a.Count(), 1);
    EXPECT_EQ(a.GetItems(0), m);
    EXPECT_EQ(m->ManufacturerID, 0);
    EXPECT_EQ(m->Manufacturer, "");
    EXPECT_FALSE(m->Deleted);
    m->ManufacturerID = 42;
    EXPECT_EQ(a[0]->ManufacturerID, 42);
    // Four more make five items, and the capacity of 8 shows that the store grows in steps rather
    // than one item at a time.
    for (int i = 0; i < 4; ++i)
        a.AddNew();
    EXPECT_EQ(a.GetCapacity(), 8) << "AddNew grows the store like Add";
}

TEST(hvCommonRecords, NewRecordsHoldEmptyValues) {
    // Declared without an initialiser on purpose: the false values must come from the record
    // classes themselves.
    hvRequestCompanies r;
    EXPECT_FALSE(r.SelectUsers);
    EXPECT_FALSE(r.SelectCalls);
    hvDocumentRequest d;
    EXPECT_FALSE(d.Vehicles);
    EXPECT_FALSE(d.AppServices);
    hvProductFeature f;
    EXPECT_FALSE(f.value);
}

TEST(hvCommonRegistration, UnitRegistersAtStartAndRemovesEverythingAtTheEnd) {
    EXPECT_EQ(FindROClass("hvvehicle"), &hvVehicle::ClassInfo());
    EXPECT_EQ(FindROClass("HVINTEGERINTEGERARRAYARRAY"), &hvIntegerIntegerArrayArray::ClassInfo());
    EXPECT_EQ(FindExceptionClass("hvinvalidsession"), &hvInvalidSession::ClassInfo());
    EXPECT_EQ(EnumerationWireName(hvDocumentType_TypeInfo(), dtVehicleDocument), "dtVehicleDocument");

    auto order = RegisteredROClasses();
    // The count is exact, so another unit registering classes in the same test program would break
    // it. Records take the indexes 0 to 59 and arrays 60 to 111.
    ASSERT_EQ(order.size(), 60u + 52u);
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(order[i]->ClassKind, i < 60 ? TROClassKind::Record : TROClassKind::Array) << order[i]->Name;
    EXPECT_EQ(order.front()->Name, "hvVehicle");

    // The fault is created from its name, in any case, and Raise must throw the concrete class so
    // that callers can catch hvInvalidSession itself.
    std::unique_ptr<EROException> fault = CreateServerException("HVINVALIDSESSION", "Session expired");
    EXPECT_THROW(fault->Raise(), hvInvalidSession);

    // The registry is shared by the whole process, so Register has to run again before the test
    // ends. The checks in between are non-fatal, so a failure there does not skip it.
    hvCommon_Intf::Unregister();
    EXPECT_TRUE(RegisteredROClasses().empty());
    EXPECT_EQ(FindROClass("hvVehicle"), nullptr);
    EXPECT_EQ(FindExceptionClass("hvModuleNotFound"), nullptr);
    EXPECT_EQ(FindEnumeration("hvDocumentType"), nullptr);
    hvCommon_Intf::Register();
    // Compares the class pointers and their order with the list taken before Unregister, so a
    // second registration must reproduce the first exactly.
    EXPECT_EQ(RegisteredROClasses(), order);
}
