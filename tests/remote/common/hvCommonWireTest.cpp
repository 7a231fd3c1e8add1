// Bytes and field orders of the shared records on the wire.
#include "platform/remoting/ROClassRegistry.h"
#include "platform/remoting/ROStreamSerializer.h"
#include "remote/common/hvCommon_Intf.h"
#include "tests/platform/remoting/RemotingTestUtils.h"

#include <gtest/gtest.h>

using namespace torvane;
using torvane::test::CompareRecords;
using torvane::test::Hex;
using torvane::test::TRecordingSerializer;
using torvane::test::Unhex;

namespace {

// A class name as the binary message frames it: Int32 length, then the letters.
std::string ClassName(const std::string& n) {
    // Only the low byte of the length is computed; the three zero bytes complete a little-endian
    // Int32. That holds for names below 256 letters: "hvVehicleMake" has 13, so its frame starts
    // 0D 00 00 00.
    return Hex(std::string(1, static_cast<char>(n.size())) + std::string(3, '\0') + n);
}

std::string WriteField(TROComplexType* value) { return Hex(torvane::test::WriteBinary(value)); }

// Passing false makes the recorder take the binary order. Names inside nested records are left
// out, so the result compares directly with a flat list of the record's own and inherited fields.
std::vector<std::string> BinaryOrder(TROComplexType& r) {
    TRecordingSerializer rec(false);
    r.WriteToSerializer(rec);
    return rec.TopLevelNames();
}

std::vector<std::string> Split(const std::string& names) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < names.size()) {
        size_t end = names.find(' ', start);
        // The last word has no space after it. Without this, end would stay npos, and end + 1
        // would wrap to 0 and start the loop again from the front.
        if (end == std::string::npos)
            end = names.size();
        // Two spaces in a row, or one at the front, give an empty piece that is dropped: "A  B"
        // yields A and B.
        if (end > start)
            out.push_back(names.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

} // namespace

TEST(hvCommonWire, VehicleMakeIsFramedByPresenceAndClassName) {
    hvVehicleMake make;
    // The fields are set in another order than they are expected on the wire, where sorting
    // decides. "Make" comes before "MakeID" because a name that is a prefix of another sorts
    // first.
    make.MakeID = 7;
    make.Make = "abc";
    make.HasVehicles = true;
    // The boolean takes four bytes like the integers, and the string is an Int32 length followed
    // by its letters with no terminator.
    EXPECT_EQ(WriteField(&make), "01 " + ClassName("hvVehicleMake") +
                                     " 01 00 00 00"          // HasVehicles
                                     " 03 00 00 00 61 62 63" // Make
                                     " 07 00 00 00");        // MakeID
}

TEST(hvCommonWire, NewVehicleWritesFourPresentEmptyNestedRecords) {
    hvVehicle v;
    // Integer 0, false and the empty string have the same four zero bytes. Two such fields could
    // therefore trade places unnoticed here; the field order itself is held by
    // BinaryOrdersSortNamesWithoutCase.
    const std::string empty = "00 00 00 00";
    const std::string bodyType = "01 " + ClassName("hvVehicleBodyType") + " " + empty + " " + empty;
    const std::string expected = "01 " + ClassName("hvVehicle") + " " + bodyType // BodyType
                                 + " " + empty                                   // CreateDate
                                 + " " + empty                                   // Deleted
                                 + " 01 " + ClassName("hvVehicleMake") + " " + empty + " " + empty + " " + empty +
                                 " 01 " + ClassName("hvVehicleModel") + " " + empty + " " + empty + " " + empty + " " +
                                 empty            // Publish
                                 + " " + empty    // Trim
                                 + " " + empty    // UpdateDate
                                 + " " + empty    // VehicleID
                                 + " " + bodyType // VideoBodyType
                                 + " " + empty;   // Year
    // No nested record was set, yet BodyType, Make, Model and VideoBodyType are written with
    // presence byte 01 and a class name, not as a single 00.
    EXPECT_EQ(WriteField(&v), expected);
    // The two body types have equal bytes, so only comparing the pointers shows that they are
    // separate objects and that changing one leaves the other alone.
    EXPECT_NE(v.GetBodyType(), v.GetVideoBodyType());
}

TEST(hvCommonWire, EmptyAndAbsentArraysAndNoneElements) {
    hvIntegerIntegerArray pair;
    // Unlike a nested record, an array carries no class name: after the presence byte 01 comes the
    // element count directly, here 0.
    EXPECT_EQ(WriteField(&pair), "01 " + ClassName("hvIntegerIntegerArray") + " 00 00 00 00 01 00 00 00 00")
        << "Id 0, then Items as an empty integer array";

    TROBinaryMemoryStream stream;
    TROStreamSerializer s(stream);
    hvVehicleArray vehicles;
    vehicles.Add(nullptr);
    s.WriteArray("", -1, hvVehicleArray::ClassInfo(), &vehicles);
    s.WriteArray("", -1, hvIntegerArray::ClassInfo(), nullptr);
    // Read as 01 for a present array, 01 00 00 00 for its count of one, 00 for the nil element,
    // then 00 for the absent second array. An absent array has no count, which keeps it distinct
    // from an empty one.
    EXPECT_EQ(Hex(stream.Bytes()), "01 01 00 00 00 00 00");

    // The same stream is read from its start. The bytes name neither array, so the reads must
    // follow the order of the writes.
    stream.SetPosition(0);
    std::unique_ptr<hvVehicleArray> back;
    // Starts out holding an array, so that finding it empty after the read proves that the read
    // cleared it.
    std::unique_ptr<hvIntegerArray> none = std::make_unique<hvIntegerArray>();
    s.ReadArray("", back);
    s.ReadArray("", none);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Count(), 1);
    EXPECT_EQ(back->GetItems(0), nullptr);
    EXPECT_FALSE(none) << "an absent array is read as none";
}

TEST(hvCommonWire, ClassNamesAreMatchedWithoutCaseAndMustDescendFromTheDeclaredClass) {
    // The field bytes after the class name: HasVehicles true, Make of length 3 with "abc", MakeID
    // 7. Both blocks below use them and differ only in the class name or the type asked for.
    const std::string make = " 01 00 00 00 03 00 00 00 61 62 63 07 00 00 00";
    {
        TROBinaryMemoryStream stream(Unhex("01 " + ClassName("HVVEHICLEMAKE") + make));
        TROStreamSerializer s(stream);
        std::unique_ptr<hvVehicleMake> value;
        s.ReadRecord("", value);
        ASSERT_TRUE(value);
        // The record reports the registered spelling, not the upper-case one found in the stream.
        EXPECT_EQ(value->ClassName(), "hvVehicleMake");
        EXPECT_EQ(value->Make, "abc");
    }
    {
        TROBinaryMemoryStream stream(Unhex("01 " + ClassName("hvVehicleMake") + make));
        TROStreamSerializer s(stream);
        std::unique_ptr<hvVehicle> value;
        // Caught by hand because the message is checked too: it names the class found and the
        // class expected. FAIL covers a read that returns normally.
        try {
            s.ReadRecord("", value);
            FAIL();
        } catch (const EROException& e) {
            EXPECT_EQ(e.Message(), "Unexpected class found in stream; class \"hvVehicleMake\" does not descend "
                                   "from \"hvVehicle\".");
        }
        EXPECT_FALSE(value);
    }
    {
        // The failure deep inside a vehicle leaves nothing with the caller.
        hvVehicle v;
        std::string bytes = torvane::test::WriteBinary(&v);
        const size_t at = bytes.find("hvVehicleMake");
        // The replacement also has 13 letters, so the length in front of it stays right and only
        // the name is bad. In binary order BodyType, CreateDate and Deleted come before Make, so
        // the read fails with the vehicle partly filled.
        bytes.replace(at, 13, "hvVehicleModl");
        TROBinaryMemoryStream stream(bytes);
        TROStreamSerializer s(stream);
        std::unique_ptr<hvVehicle> value;
        EXPECT_THROW(s.ReadRecord("", value), EROException);
        EXPECT_FALSE(value);
    }
}

TEST(hvCommonWire, StrictOrderAnnouncesEachGenerationOfVehicle3) {
    hvVehicle3 v;
    TRecordingSerializer rec(true);
    v.WriteToSerializer(rec);
    std::vector<std::string> top;
    // Events of nested records are indented by a space and closing events start with "end ";
    // dropping both leaves the announcements and the vehicle's own fields.
    for (const std::string& e : rec.Events)
        if (e[0] != ' ' && e.rfind("end ", 0) != 0)
            top.push_back(e);
    // Ancestors come first, and a generation's fields follow its announcement in declared order.
    // In binary order DefaultTrimLevel would stand between CreateDate and Deleted; here it is last
    // because hvVehicle3 adds it.
    EXPECT_EQ(top, (std::vector<std::string>{"announce hvVehicle", "Integer VehicleID", "Boolean Publish",
                                             "Record Make hvVehicleMake", "Record Model hvVehicleModel", "Integer Year",
                                             "Record BodyType hvVehicleBodyType", "String Trim", "Boolean Deleted",
                                             "Record VideoBodyType hvVehicleBodyType", "String CreateDate",
                                             "String UpdateDate", "announce hvVehicle2", "Boolean RightHandDrive",
                                             "announce hvVehicle3", "Boolean DefaultTrimLevel"}));
    // Nested records announce their own classes.
    EXPECT_NE(std::find(rec.Events.begin(), rec.Events.end(), "  announce hvVehicleMake"), rec.Events.end());
}

TEST(hvCommonWire, BinaryOrdersSortNamesWithoutCase) {
    struct Case {
        const char* cls;
        std::string order;
    };
    // Several names tell the two ways of sorting apart. By character code "StartTime" would
    // precede "Startdate", and "SKU" would precede "Sizes"; without case they follow. Inherited
    // and added fields are merged into one run: the Subject of hvCall2 lands between StartTime and
    // Tasks.
    const std::vector<Case> cases{
        {"hvVehicle3", "BodyType CreateDate DefaultTrimLevel Deleted Make Model Publish RightHandDrive Trim "
                       "UpdateDate VehicleID VideoBodyType Year"},
        {"hvCall", "Application ApplicationId CallerEmail CallerName CallId CallNotes CallSolution CloseDate "
                   "CompanyId CompanyName EndTime PhoneNumber ProductId ProductModel Startdate StartTime Tasks "
                   "TotalTime UserId UserName VehicleId VehicleModel VehicleName"},
        {"hvCall2", "Application ApplicationId CallerEmail CallerName CallId CallNotes CallSolution CloseDate "
                    "CompanyId CompanyName EndTime PhoneNumber ProductId ProductModel Startdate StartTime Subject "
                    "Tasks TotalTime UserId UserName VehicleId VehicleModel VehicleName"},
        {"hvDocument6", "AppServices CategoryID CompanyId CreateDate DocumentID DocumentName FileName Publish "
                        "Universal UpdateDate VehicleImage Vehicles"},
        {"hvDocumentCategory", "Categories Category CategoryID Deleted HasCategories ParentCategoryID"},
        {"hvDocumentCategory2", "Categories Category CategoryId CreateDate Deleted HasCategories HasDocuments "
                                "ParentCategoryId UpdateDate"},
        {"hvQuorvexAttribute", "AttributeId Caption Order"},
        {"hvDealerLocator2", "Cost DealerLocatorId Description ElevatedStatus NeedsActivation Paid"},
        {"hvRequestCompanies", "SelectCalls SelectUsers"},
        {"hvProduct16",
         "Active ApplicationNotes AttributeGroups AttributeValues AvailableInStore AvailableOnline CategoryID "
         "CategoryIds CreateDate CustomCategory DeletedCategoryIds Description DynamicProductDetails EndYear Image "
         "Instructions LargeDescription Link ListPrice Manufacturer ManufacturerID MAPPrice Marquells MSRPPrice "
         "OnLanding OnlinePrice OrderForms PartNumber ProductAttributeValues ProductFeatures ProductID Quorvexs "
         "RequiredAccessory Sizes SKU SpecialOrder SpecialPrice Specs StartYear StorePrice Universal UPC Updatedate"},
    };
    for (const Case& c : cases) {
        auto record = CreateROInstance(c.cls);
        ASSERT_TRUE(record) << c.cls;
        // Case is ignored for sorting only. The names are compared exactly, so CategoryID in
        // hvDocumentCategory and CategoryId in hvDocumentCategory2 must keep their own spelling.
        EXPECT_EQ(BinaryOrder(*record), Split(c.order)) << c.cls;
    }
}

TEST(hvCommonWire, Product16StrictOrderAnnouncesSixteenGenerations) {
    hvProduct16 p;
    TRecordingSerializer rec(true);
    p.WriteToSerializer(rec);
    std::vector<std::string> announced;
    int fields = 0;
    std::string last;
    for (const std::string& e : rec.Events) {
        if (e[0] == ' ' || e.rfind("end ", 0) == 0)
            continue;
        if (e.rfind("announce ", 0) == 0) {
            // "announce " is nine characters long, so the rest is the class name.
            announced.push_back(e.substr(9));
            continue;
        }
        ++fields;
        last = e;
    }
    // Asserted, not expected, because front() and back() below need a vector that is not empty.
    ASSERT_EQ(announced.size(), 16u);
    EXPECT_EQ(announced.front(), "hvProduct");
    EXPECT_EQ(announced.back(), "hvProduct16");
    // The count runs over the whole chain of generations and equals the number of names in the
    // hvProduct16 row of the binary order test. A field added to any generation changes both.
    EXPECT_EQ(fields, 43);
    EXPECT_EQ(last, "Boolean RequiredAccessory");
}

TEST(hvCommonWire, MoneyAndDatesKeepTheirExactValues) {
    hvProduct16 p;
    // Currency keeps ten-thousandths in an integer: 19.99 becomes 199900, and the raw 123456789
    // below stands for 12345.6789, which uses all four decimals.
    p.MSRPPrice = Currency::FromDouble(19.99);
    p.ListPrice = Currency::FromRaw(123456789);
    hvCall call;
    // Minus two to the 40th does not fit in 32 bits, so a narrowed write or read would lose it.
    // The two values after it are exact in binary floating point.
    call.TotalTime = -(int64_t{1} << 40);
    call.Startdate = 36526.0;
    call.StartTime = 0.75;
    hvDealerLocator dealer;
    dealer.Cost = Currency::FromDouble(19.99);

    for (TROComplexType* r : std::initializer_list<TROComplexType*>{&p, &call, &dealer}) {
        TROBinaryMemoryStream stream(torvane::test::WriteBinary(r));
        TROStreamSerializer s(stream);
        std::unique_ptr<TROComplexType> back;
        // The record's own class info is passed as the declared class, so one loop serves three
        // unrelated types through their common base.
        s.ReadRecord("", -1, r->GetClassInfo(), back);
        EXPECT_EQ(CompareRecords(back.get(), r), "") << r->ClassName();
    }
    EXPECT_EQ(p.MSRPPrice.Value, 199900);
    EXPECT_EQ(p.MSRPPrice.ToString(), "19.9900");
}
