// Copying across generations, nested values and the bytes of the vehicle
// service's records.
#include "platform/remoting/ROClassRegistry.h"
#include "platform/remoting/ROStreamSerializer.h"
#include "remote/vehicles/hvVehicles_Intf.h"
#include "tests/platform/remoting/RemotingTestUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace torvane;
using torvane::test::CollectObjects;
using torvane::test::CompareRecords;
using torvane::test::FillFields;
using torvane::test::Hex;
using torvane::test::TRecordingSerializer;
using torvane::test::Unhex;

namespace {

// "" when a and b hold equal values in the given fields; otherwise the first
// field that differs.
std::string DiffFields(const TROComplexType& a, const TROComplexType& b,
                       const std::vector<const TROFieldInfo*>& fields) {
    // The member pointers in Access are applied through the common base TROFieldOwner, which lets
    // one switch serve all the record classes. They are applied to both records without a check,
    // so each listed field must belong to a class that a and b both descend from.
    const TROFieldOwner& x = a;
    const TROFieldOwner& y = b;
    for (const TROFieldInfo* f : fields) {
        bool same = true;
        switch (f->Kind) {
        case TROValueKind::Integer:
            same = x.*(f->Access.I32) == y.*(f->Access.I32);
            break;
        case TROValueKind::Boolean:
            same = x.*(f->Access.Bool) == y.*(f->Access.Bool);
            break;
        case TROValueKind::String:
            same = x.*(f->Access.Str) == y.*(f->Access.Str);
            break;
        case TROValueKind::DateTime:
            // Compares the doubles exactly. That suits these tests, which expect a copied value
            // and not a recalculated one.
            same = x.*(f->Access.Dbl) == y.*(f->Access.Dbl);
            break;
        case TROValueKind::Record:
            // Takes the stored pointer directly instead of calling the getter. A getter creates an
            // empty value when the field is unset, so it would change the very state being
            // compared.
            same = CompareRecords((x.*(f->Access.Rec)).get(), (y.*(f->Access.Rec)).get()).empty();
            break;
        case TROValueKind::Array:
            same = CompareRecords((x.*(f->Access.Arr)).get(), (y.*(f->Access.Arr)).get()).empty();
            break;
        default:
            // Returns a text rather than "", so that a kind the switch doesn't know makes the
            // caller's comparison fail.
            return std::string("unexpected kind of ") + f->Name;
        }
        if (!same)
            return f->Name;
    }
    return "";
}

// Includes the inherited fields, unlike OwnFields: hvVehicleBrowse2 gives nine, five from
// hvVehicleBrowse and four of its own.
std::vector<const TROFieldInfo*> FieldsOf(const TROClassInfo& cls) { return cls.AllFields(); }

// The fields a class declares itself (not those of its ancestors).
std::vector<const TROFieldInfo*> OwnFields(const TROClassInfo& cls) {
    // The pointers lead into the class info's own field list, so the loop must take each field by
    // reference. Pointers to a loop copy would dangle.
    std::vector<const TROFieldInfo*> out;
    for (const TROFieldInfo& f : cls.Fields)
        out.push_back(&f);
    return out;
}

// A class name as the binary message frames it: Int32 length, then the letters.
std::string ClassName(const std::string& n) {
    // Builds the length from one byte and three zero bytes, the lowest byte first, so it holds
    // only for names shorter than 256 letters. "hvVehicleRequest9" has 17 letters and starts with
    // 11 00 00 00.
    return Hex(std::string(1, static_cast<char>(n.size())) + std::string(3, '\0') + n);
}

// Reads the fields of record from bytes given as hex, as a reply's reader does
// with a record that already exists.
void ReadFields(TROComplexType& record, const std::string& hex) {
    // The bytes hold the fields alone, in binary order. The presence byte and the class name that
    // precede a whole record, as in the expected bytes of the request test below, must be left
    // out.
    TROBinaryMemoryStream stream(Unhex(hex));
    TROStreamSerializer s(stream);
    record.ReadFromSerializer(s);
    // Leftover bytes mean that the record read fewer or shorter fields than the test supplied,
    // which would make the checks that follow meaningless.
    EXPECT_EQ(stream.Remaining(), 0u) << record.ClassName();
}

// Puts a blank between the copies but none at either end, so the result can be joined into a
// longer hex text. With n at 0 the result is empty.
std::string Repeat(const std::string& hex, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += (i ? " " : "") + hex;
    return out;
}

// Returns an owning pointer, ready to be handed to the Add of an attribute value array, which
// takes over the object.
std::unique_ptr<hvAttributeValue> Value(int id, const std::string& text) {
    auto v = std::make_unique<hvAttributeValue>();
    v->AttributeID = id;
    v->Value = text;
    return v;
}

} // namespace

TEST(hvVehiclesAssign, BrowseGenerationsCopyTheFieldsTheyShare) {
    // Source and target are filled with different numbers, so that they don't start out alike and
    // hide an Assign that copies nothing.
    hvVehicleBrowse5 b5;
    FillFields(b5, b5.GetClassInfo(), 5);
    hvVehicleBrowse2 b2;
    FillFields(b2, b2.GetClassInfo(), 2);
    b2.Assign(&b5);
    // Guards the next line, since DiffFields returns "" for an empty field list and would then
    // prove nothing.
    ASSERT_EQ(FieldsOf(hvVehicleBrowse2::ClassInfo()).size(), 9u);
    EXPECT_EQ(DiffFields(b2, b5, FieldsOf(hvVehicleBrowse2::ClassInfo())), "");

    hvVehicleBrowse3 b3;
    FillFields(b3, b3.GetClassInfo(), 3);
    hvVehicleBrowse5 target;
    FillFields(target, target.GetClassInfo(), 55);
    // Make and Publish are declared below hvVehicleBrowse3, so the source has no such fields.
    // Their values are saved before Assign to show that it leaves them alone.
    const std::string make = target.Make;
    const bool publish = target.Publish;
    target.Assign(&b3);
    ASSERT_EQ(FieldsOf(hvVehicleBrowse3::ClassInfo()).size(), 10u);
    EXPECT_EQ(DiffFields(target, b3, FieldsOf(hvVehicleBrowse3::ClassInfo())), "");
    EXPECT_EQ(target.Make, make) << "a later generation's fields stay as they were";
    EXPECT_EQ(target.Publish, publish);
}

TEST(hvVehiclesAssign, VehicleRequestsCopyTheirEighteenSharedFieldsBothWays) {
    hvVehicleRequest8 r8;
    FillFields(r8, r8.GetClassInfo(), 8);
    // Makes sure the list has at least one element, because the check for a deep copy below looks
    // at element 0 on both sides.
    r8.GetAttributeIds()->Add(Value(101, ""));
    hvVehicleRequest9 r9;
    FillFields(r9, r9.GetClassInfo(), 9);
    // Sets the one field r8 lacks to the opposite of r8's own last field. Had Assign carried that
    // neighbouring value over, the comparison with kept would show it.
    r9.ProductCategoryNonUniversalManufacturers = !r8.DocumentAppServices;
    const bool kept = r9.ProductCategoryNonUniversalManufacturers;

    r9.Assign(&r8);
    const auto shared = FieldsOf(hvVehicleRequest8::ClassInfo());
    ASSERT_EQ(shared.size(), 18u);
    EXPECT_EQ(DiffFields(r9, r8, shared), "");
    EXPECT_EQ(r9.ProductCategoryNonUniversalManufacturers, kept);
    // Compares addresses: neither the list nor its first element may be shared between the two
    // requests.
    EXPECT_NE(r9.GetAttributeIds(), r8.GetAttributeIds()) << "AttributeIds is copied deep";
    EXPECT_NE(r9.GetAttributeIds()->GetItems(0), r8.GetAttributeIds()->GetItems(0));

    // The opposite direction, from the later generation into a fresh earlier one. The nineteenth
    // field has no counterpart there and is dropped.
    hvVehicleRequest9 source;
    FillFields(source, source.GetClassInfo(), 99);
    hvVehicleRequest8 back;
    back.Assign(&source);
    EXPECT_EQ(DiffFields(back, source, shared), "");

    // A source without an attribute list frees the target's list.
    hvVehicleRequest9 empty;
    r9.Assign(&empty);
    // Must come before the call to GetAttributeIds, since the getter creates an empty list and the
    // field would then count as assigned.
    EXPECT_FALSE(r9.IsFieldAssigned("AttributeIds"));
    EXPECT_EQ(r9.GetAttributeIds()->Count(), 0);
}

TEST(hvVehiclesAssign, SeparateRootsAndUnrelatedRecordsCopyNothing) {
    hvVehicleResult11 r11;
    FillFields(r11, r11.GetClassInfo(), 11);
    hvVehicleResult12 r12;
    FillFields(r12, r12.GetClassInfo(), 12);
    // Snapshot taken before Assign, as the only way to show afterwards that nothing in the target
    // changed.
    std::unique_ptr<TROComplexType> before = r12.Clone();
    // The two results have fields of the same names, yet neither class descends from the other.
    // Fields are matched by common ancestry and not by name, and a source without any in common is
    // no error.
    EXPECT_NO_THROW(r12.Assign(&r11));
    EXPECT_EQ(CompareRecords(&r12, before.get()), "") << "hvVehicleResult12 is a root of its own";

    hvStructureResult3 s3;
    FillFields(s3, s3.GetClassInfo(), 3);
    hvStructureResult2 s2;
    FillFields(s2, s2.GetClassInfo(), 2);
    std::unique_ptr<TROComplexType> s2Before = s2.Clone();
    // hvStructureResult2 descends from hvStructureResult, while hvStructureResult3 is a root, so
    // these two have no fields in common either, although both declare
    // ProductCategoryManufacturers.
    s2.Assign(&s3);
    EXPECT_EQ(CompareRecords(&s2, s2Before.get()), "");

    // A later generation of a derived result copies its parent's fields.
    hvVehicleResult9 r9;
    FillFields(r9, r9.GetClassInfo(), 9);
    hvVehicleResult10 r10;
    FillFields(r10, r10.GetClassInfo(), 10);
    r10.Assign(&r9);
    EXPECT_EQ(DiffFields(r10, r9, FieldsOf(hvVehicleResult9::ClassInfo())), "");
}

TEST(hvVehiclesAssign, PendingValuesAndDataPhrasesAcrossGenerations) {
    hvPendingAttributeValue p1;
    FillFields(p1, p1.GetClassInfo(), 1);
    // A value with a fraction, so a copy that passed through a whole number would be noticed.
    p1.CreateDate = 45000.25;
    hvPendingAttributeValue2 p2;
    FillFields(p2, p2.GetClassInfo(), 2);
    // This clone serves twice: as the state before Assign, for the three fields that must stay,
    // and further down as the source for copying back into the earlier generation.
    const std::unique_ptr<TROComplexType> own = p2.Clone();
    p2.Assign(&p1);
    const auto nine = FieldsOf(hvPendingAttributeValue::ClassInfo());
    ASSERT_EQ(nine.size(), 9u);
    EXPECT_EQ(DiffFields(p2, p1, nine), "");
    EXPECT_EQ(DiffFields(p2, *own, OwnFields(hvPendingAttributeValue2::ClassInfo())), "")
        << "CurrentValue, VehicleName and Deny stay as they were";
    hvPendingAttributeValue back;
    back.Assign(own.get());
    EXPECT_EQ(DiffFields(back, *own, nine), "");

    hvDataPhrase phrase;
    phrase.Phrase = "Remote start";
    hvDataPhrase2 target;
    // Gives the target a product first, so that the copy from a source without products has
    // something to remove.
    target.GetProducts()->Add(std::make_unique<hvProduct8>());
    target.WebPhrase = "kept";
    target.Assign(&phrase);
    EXPECT_EQ(target.Phrase, "Remote start");
    EXPECT_EQ(target.WebPhrase, "kept");
    EXPECT_FALSE(target.IsFieldAssigned("Products")) << "the source held no products";
    EXPECT_EQ(target.GetProducts()->Count(), 0) << "the next read yields a new empty array";
}

TEST(hvVehiclesAssign, CopiesShareNoNestedObject) {
    hvVehicleInfo3 info;
    info.VideoBodyType = "Coupe";
    info.GetValueList()->Add(Value(101, "5.4L V8"));
    info.GetValueList()->Add(Value(2541, "Airbag"));
    hvVehicleInfo3 copy;
    copy.Assign(&info);
    EXPECT_EQ(CompareRecords(&copy, &info), "");
    // Changes an element of the copy and then looks at the original. Equal contents alone would
    // not reveal an element that both lists share.
    copy.GetValueList()->GetItems(0)->Value = "changed";
    EXPECT_EQ(info.GetValueList()->GetItems(0)->Value, "5.4L V8");

    // A search tree: category > sub-category > group > sub-group > attribute.
    hvSearchCategory top;
    // The tree is filled from the leaf upwards, because Add takes ownership and the moved pointer
    // is empty afterwards. Each node must therefore receive its children before it is added to its
    // own parent.
    top.CategoryID = 20;
    auto sub = std::make_unique<hvSearchCategory>();
    sub->CategoryID = 21;
    sub->ParentCategoryID = 20;
    auto group = std::make_unique<hvSearchGroup>();
    group->GroupID = 3100;
    auto subGroup = std::make_unique<hvSearchGroup>();
    subGroup->GroupID = 3101;
    subGroup->ParentGroupID = 3100;
    auto attribute = std::make_unique<hvSearchAttribute>();
    attribute->AttributeID = 3011;
    attribute->Caption = "Wire Color";
    attribute->Value = "RED/WHITE";
    attribute->Tag = -1;
    subGroup->GetAttributes()->Add(std::move(attribute));
    group->GetGroups()->Add(std::move(subGroup));
    sub->GetGroups()->Add(std::move(group));
    top.GetCategories()->Add(std::move(sub));

    hvSearchCategory treeCopy;
    treeCopy.Assign(&top);
    EXPECT_EQ(CompareRecords(&treeCopy, &top), "");
    // Gathers the addresses of the objects in each tree. If the copy is fully separate, the two
    // sets have no address in common.
    std::set<const void*> a, b;
    CollectObjects(&top, a);
    CollectObjects(&treeCopy, b);
    // The tree consists of five records and the four arrays that link them, nine objects in all.
    // The lower bound makes sure there is something to compare with in the loop below.
    EXPECT_GE(a.size(), 8u);
    for (const void* p : b)
        EXPECT_EQ(a.count(p), 0u);

    // Sends the same tree through the binary form and back, which shows that classes nested within
    // themselves, categories in categories and groups in groups, survive at each level.
    TROBinaryMemoryStream stream(torvane::test::WriteBinary(&top));
    TROStreamSerializer s(stream);
    // Starts out empty, so the reader has to create the record itself. The assertion after the
    // read protects the dereferences that follow.
    std::unique_ptr<hvSearchCategory> read;
    s.ReadRecord("", read);
    ASSERT_TRUE(read);
    EXPECT_EQ(CompareRecords(read.get(), &top), "");
    EXPECT_EQ(read->GetCategories()
                  ->GetItems(0)
                  ->GetGroups()
                  ->GetItems(0)
                  ->GetGroups()
                  ->GetItems(0)
                  ->GetAttributes()
                  ->GetItems(0)
                  ->Value,
              "RED/WHITE");
}

TEST(hvVehiclesWire, VehicleRequest9IsNineteenValuesWithAnEmptyAttributeList) {
    hvVehicleRequest9 request;
    request.VehicleId = 409;
    request.AllAttributes = true;
    request.Documents = true;
    request.ProductCategoryNonUniversalManufacturers = true;
    EXPECT_FALSE(request.IsFieldAssigned("AttributeIds"));

    // A Boolean takes four bytes in this format, like an Int32 of 0 or 1.
    const std::string f = "00 00 00 00", t = "01 00 00 00";
    // The first byte marks the record as present and the framed class name follows. Then come the
    // nineteen values sorted by name, not as declared, so VehicleId is last although it is
    // declared first: 409 is 0x199 and is sent as 99 01 00 00.
    EXPECT_EQ(Hex(torvane::test::WriteBinary(&request)),
              "01 " + ClassName("hvVehicleRequest9") + " " + t // AllAttributes
                  + " " + f                                    // AttributeCategoryIds
                  + " 01 00 00 00 00"                          // AttributeIds: present, no element
                  + " " + f + " " + f + " " + f                // AttributeValues DocumentAppServices
                                                               // DocumentCategoryIds
                  + " " + t                                    // Documents
                  + " " + Repeat(f, 6)                         // DocumentVehicles .. ProductCategoryManufacturers
                  + " " + t                                    // ProductCategoryNonUniversalManufacturers
                  + " " + Repeat(f, 4)                         // Products .. VehicleDetails
                  + " 99 01 00 00");                           // VehicleId
    // Writing has a side effect: the list was unset before, and the empty one created for sending
    // stays in the field.
    EXPECT_TRUE(request.IsFieldAssigned("AttributeIds")) << "the written empty list stays with the request";
    EXPECT_EQ(request.GetAttributeIds()->Count(), 0);
}

TEST(hvVehiclesWire, WritingCreatesTheEmptyNestedValuesItSends) {
    hvVehicleView view;
    TRecordingSerializer rec(false);
    view.WriteToSerializer(rec);
    EXPECT_EQ(rec.TopLevelNames(), (std::vector<std::string>{"Vehicle", "ViewCount"}));
    // Vehicle sorts before ViewCount, so the record event comes first. It names the declared class
    // hvVehicle3 although the field was never set.
    EXPECT_EQ(rec.Events.front(), "Record Vehicle hvVehicle3");
    ASSERT_TRUE(view.IsFieldAssigned("Vehicle"));
    EXPECT_EQ(view.GetVehicle()->VehicleID, 0);
    // Checked before GetMake is called, because that getter would itself create the make and the
    // check would prove nothing.
    EXPECT_TRUE(view.GetVehicle()->IsFieldAssigned("Make")) << "its nested make went out too";
    EXPECT_EQ(view.GetVehicle()->GetMake()->Make, "");

    hvAttributeType type;
    TRecordingSerializer typeRec(false);
    type.WriteToSerializer(typeRec);
    EXPECT_NE(std::find(typeRec.Events.begin(), typeRec.Events.end(), "Array PickItems 0"), typeRec.Events.end());
    EXPECT_TRUE(type.IsFieldAssigned("PickItems"));
}

TEST(hvVehiclesWire, DataCountsTravelSortedByNameAndLandInTheirFields) {
    hvDataCounts counts;
    // Seven different values, numbered in declared order, so that each one can be recognised in
    // the bytes. Sorted by name they travel as 5, 7, 4, 6, 2, 3, 1.
    counts.VehicleCount = 1;
    counts.CreatedVehicleCount = 2;
    counts.UpdatedVehicleCount = 3;
    counts.CreatedDocumentCount = 4;
    counts.AssociatedDocumentCount = 5;
    counts.CreatedProductCount = 6;
    counts.AssociatedProductCount = 7;
    const std::string bytes = torvane::test::WriteBinary(&counts);
    EXPECT_EQ(Hex(bytes), "01 " + ClassName("hvDataCounts") +
                              " 05 00 00 00 07 00 00 00 04 00 00 00 06 00 00 00 02 00 00 00 03 00 00 00"
                              " 01 00 00 00");
    TROBinaryMemoryStream stream(bytes);
    TROStreamSerializer s(stream);
    std::unique_ptr<hvDataCounts> back;
    s.ReadRecord("", back);
    ASSERT_TRUE(back);
    // Confirms that the reader uses the same sorted order as the writer. Reading in declared order
    // would put 5 into VehicleCount.
    EXPECT_EQ(CompareRecords(back.get(), &counts), "");
}

TEST(hvVehiclesWire, ImportDescriptorGoesValuesFirstInBinaryAndVehicleFirstInStrictOrder) {
    hvVehicleImportDescriptor d;
    d.GetVehicle()->Make = "Ford";
    d.GetValues()->Add(Value(101, "5.0L V8"));
    TRecordingSerializer binary(false), strict(true);
    // One record is written in both orders. Values sorts before Vehicle, a before e, while the
    // strict order keeps the declared sequence.
    d.WriteToSerializer(binary);
    d.WriteToSerializer(strict);
    EXPECT_EQ(binary.TopLevelNames(), (std::vector<std::string>{"Values", "Vehicle"}));
    EXPECT_EQ(strict.TopLevelNames(), (std::vector<std::string>{"Vehicle", "Values"}));
}

// A reply that lacks a nested value leaves the field unset, frees what the
// field held, and the field then reads as an empty value: nothing that reads
// a result meets a missing array or record.
TEST(hvVehiclesWire, AbsentNestedValuesReadAsUnsetAndThenAsEmpty) {
    hvVehicleResult12 result;
    // Puts a value into the field so that the read has something to free. The pointer must not be
    // used after ReadFields.
    hvCompanyValuesArray* created = result.GetOtherCompaniesValues();
    created->Add(std::make_unique<hvCompanyValues>());
    // Each of the twelve fields is an array or a record, so an absent one takes a single zero byte
    // and twelve bytes make up the whole reply.
    ReadFields(result, Repeat("00", 12)); // every part absent
    // This loop has to run before the getters below, each of which would create an empty value and
    // make its field count as assigned.
    for (const TROFieldInfo* f : hvVehicleResult12::ClassInfo().AllFields())
        EXPECT_FALSE(result.IsFieldAssigned(f->Name)) << f->Name;
    EXPECT_EQ(result.GetOtherCompaniesValues()->Count(), 0);
    EXPECT_EQ(result.GetAttributeValues()->Count(), 0);
    EXPECT_EQ(result.GetLocalValues()->Count(), 0);
    EXPECT_EQ(result.GetDocuments()->Count(), 0);
    EXPECT_EQ(result.GetProducts()->Count(), 0);
    EXPECT_EQ(result.GetForumTopics()->Count(), 0);
    EXPECT_EQ(result.GetProductCategoryManufacturers()->Count(), 0);
    EXPECT_EQ(result.GetProductCategoryNonUniversalManufacturers()->Count(), 0);
    EXPECT_EQ(result.GetVehicleDetails()->VehicleID, 0);
    EXPECT_EQ(result.GetVehicleDetails()->GetMake()->Make, "");

    hvStructureResult4 structures;
    ReadFields(structures, Repeat("00", 6));
    EXPECT_EQ(structures.GetAttributeCategories()->Count(), 0);
    EXPECT_EQ(structures.GetAttributeTypes()->Count(), 0);
    EXPECT_EQ(structures.GetDocumentCategories()->Count(), 0);
    EXPECT_EQ(structures.GetProductCategories()->Count(), 0);
    EXPECT_EQ(structures.GetProductCategoryManufacturers()->Count(), 0);
    EXPECT_EQ(structures.GetProductCategoryNonUniversalManufacturers()->Count(), 0);

    hvVehicleImportResult import;
    // The first byte says present, the next four are a count of zero, and the last says absent. An
    // empty array and an absent one thus stay distinguishable until a getter is called.
    ReadFields(import, "01 00 00 00 00 00"); // AddedVehicles empty, ExistingVehicles absent
    EXPECT_TRUE(import.IsFieldAssigned("AddedVehicles"));
    EXPECT_FALSE(import.IsFieldAssigned("ExistingVehicles"));
    EXPECT_EQ(import.GetExistingVehicles()->Count(), 0);
    // Reading through the getter on the line before has created the array, so the same question
    // now gets the other answer.
    EXPECT_TRUE(import.IsFieldAssigned("ExistingVehicles"));
}

TEST(hvVehiclesWire, TrimArrayIsASimpleArrayOfTexts) {
    hvVehicleTrimArray trims;
    trims.Add("LARIAT");
    trims.Add("");
    // Growing from two to four elements adds empty texts at the end.
    trims.Resize(4);
    ASSERT_EQ(trims.Count(), 4);
    EXPECT_EQ(trims[0], "LARIAT");
    EXPECT_EQ(trims[3], "");
    // Gives -1 even though the text is element 0, so FindIndex can't be used to search an array of
    // plain texts.
    EXPECT_EQ(trims.FindIndex("", std::string("LARIAT")), -1);
    TROBinaryMemoryStream stream;
    TROStreamSerializer s(stream);
    s.WriteArray("Trims", &trims);
    // After the presence byte comes the count of 4, then length 6 with the letters of LARIAT, then
    // three lengths of zero, one for each empty text.
    EXPECT_EQ(Hex(stream.Bytes()), "01 04 00 00 00 06 00 00 00 4C 41 52 49 41 54 00 00 00 00 00 00 00 00 00 00 00 00")
        << "present, four texts, no class name";
    trims.Delete(0);
    EXPECT_EQ(trims[0], "");
    // Three elements are left after the first deletion, with indexes 0 to 2, so 3 is just past the
    // end.
    EXPECT_THROW(trims.Delete(3), EROException);
}
