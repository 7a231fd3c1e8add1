// Classes, fields, field kinds and the two wire orders of every record and
// array of the vehicle service, table-driven over the class tables, and the
// unit's registration.
#include "platform/remoting/ROClassRegistry.h"
#include "remote/vehicles/hvVehicles_Intf.h"
#include "tests/platform/remoting/RemotingTestUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

using namespace torvane;
using torvane::test::TRecordingSerializer;

namespace {

// Splits on whitespace, so a run of blanks counts as one separator and an empty text gives an
// empty vector. The tables below rely on this: their long entries are joined from adjacent
// literals, and only the blank at the end of a piece keeps two names apart. "VehicleId:I
// RightHandDrive:B" gives two words.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    // The extraction is the loop condition, so the failed read at the end of the text stops the
    // loop before an empty word could be pushed.
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

// A field as "Name:K" with K one of I (Integer), B (Boolean), S (String),
// D (DateTime), or the declared record or array class.
std::string Describe(const TROFieldInfo& f) {
    // The result has to match the words of the DeclaredCase table letter for letter, because the
    // tests compare the two as plain strings. The field Count of hvStatistic, an Integer, becomes
    // "Count:I".
    switch (f.Kind) {
    case TROValueKind::Integer:
        return std::string(f.Name) + ":I";
    case TROValueKind::Boolean:
        return std::string(f.Name) + ":B";
    case TROValueKind::String:
        return std::string(f.Name) + ":S";
    case TROValueKind::DateTime:
        return std::string(f.Name) + ":D";
    // Both nested kinds are described by their declared class, so a field that keeps its name but
    // changes its class is noticed. For example, Documents of hvVehicleResult11 gives
    // "Documents:hvDocument4Array", while that of hvVehicleResult12 gives
    // "Documents:hvDocument6Array".
    case TROValueKind::Record:
    case TROValueKind::Array:
        return std::string(f.Name) + ":" + f.DeclaredClass().Name;
    // No table entry contains a question mark, so a field of a kind not handled above makes the
    // comparison fail instead of slipping through. A new field kind needs its own letter here
    // before a table can name it.
    default:
        return std::string(f.Name) + ":?";
    }
}

// One expected record class. The parent is compared by name and the fields are those the class
// adds itself, so an inherited field must not be repeated in a derived row: hvVehicleBrowse3 lists
// RightHandDrive alone, although it inherits nine more fields.
struct DeclaredCase {
    const char* cls;
    const char* parent; // "" for a root on TROComplexType
    const char* fields; // own fields in declared order
};

// Every record of the unit, in registration order, with its own fields.
const std::vector<DeclaredCase>& DeclaredRecords() {
    // Row order matters: the registration test expects the registry to list the classes exactly
    // so. It isn't order of descent, since hvVehicleBrowse2 stands before its parent
    // hvVehicleBrowse and hvVehicleResult3 before hvVehicleResult2, so don't sort the rows. The
    // table is built on the first call and lives until the program ends, which is why a reference
    // to it can be handed out.
    static const std::vector<DeclaredCase> cases{
        {"hvAttributePickItem", "", "PickItemID:I PickItem:S"},
        {"hvAttributeType", "",
         "AttributeTypeID:I AttributeType:S Caption:S DefaultValue:S "
         "PickItems:hvAttributePickItemArray"},
        {"hvStructureRequest", "",
         "AttributeCategories:B AttributeGroups:B Attributes:B AttributeTypes:B "
         "DocumentCategories:B "
         "ProductCategories:B"},
        {"hvStructureResult", "",
         "AttributeCategories:hvAttributeCategoryArray AttributeTypes:hvAttributeTypeArray "
         "DocumentCategories:hvDocumentCategory2Array ProductCategories:hvProductCategory2Array"},
        {"hvStructureResult3", "",
         "AttributeCategories:hvAttributeCategoryArray AttributeTypes:hvAttributeTypeArray "
         "DocumentCategories:hvDocumentCategory2Array ProductCategories:hvProductCategory4Array "
         "ProductCategoryManufacturers:hvIntegerIntegerArrayArray"},
        {"hvStatistic", "", "Caption:S Count:I"},
        {"hvVehicleBrowse2", "hvVehicleBrowse", "ModelId:I BodyTypeId:I CreateDate:S UpdateDate:S"},
        {"hvVehicleBrowse", "", "VehicleID:I Model:S Year:I BodyType:S Trim:S"},
        {"hvDataCounts", "",
         "VehicleCount:I CreatedVehicleCount:I UpdatedVehicleCount:I CreatedDocumentCount:I "
         "AssociatedDocumentCount:I CreatedProductCount:I AssociatedProductCount:I"},
        {"hvVehicleTrim2", "", "TrimLevel:S VehicleId:I"},
        {"hvSteeringSide", "", "VehicleId:I RightHandDrive:B"},
        {"hvVehicleBrowse3", "hvVehicleBrowse2", "RightHandDrive:B"},
        {"hvAttributeParent", "", "CategoryID:I GroupID:I"},
        {"hvVehicleInfo", "", "VehicleID:I MakeID:I Model:S Year:I BodyType:S Trim:S ValueList:hvAttributeValueArray"},
        {"hvAttributeInfo", "", "AttributeID:I CategoryID:I GroupID:I Caption:S"},
        {"hvVehicleInfo2", "hvVehicleInfo", "RightHandDrive:B"},
        {"hvVehicleRequest", "",
         "VehicleId:I AttributeValues:B LocalValues:B AttributeIds:hvAttributeValueArray "
         "Documents:B "
         "Products:B UniversalProducts:B ProductCategoryIds:B DocumentCategoryIds:B "
         "AttributeCategoryIds:B VehicleDetails:B"},
        {"hvVehicleResult", "",
         "AttributeValues:hvAttributeValueArray LocalValues:hvAttributeValueArray "
         "Documents:hvDocumentArray Products:hvProduct3Array ProductCategoryIds:hvIntegerArray "
         "DocumentCategoryIds:hvIntegerArray AttributeCategoryIds:hvIntegerArray "
         "VehicleDetails:hvVehicle"},
        {"hvVehicleRequest2", "hvVehicleRequest", "ForumTopics:B"},
        {"hvVehicleResult3", "hvVehicleResult2", "ForumTopics:hvForumTopicArray"},
        {"hvVehicleResult2", "",
         "AttributeValues:hvAttributeValueArray LocalValues:hvAttributeValueArray "
         "Documents:hvDocumentArray Products:hvProduct4Array ProductCategoryIds:hvIntegerArray "
         "DocumentCategoryIds:hvIntegerArray AttributeCategoryIds:hvIntegerArray "
         "VehicleDetails:hvVehicle"},
        {"hvVehicleRequest3", "hvVehicleRequest2", "SizedProducts:B"},
        {"hvVehicleRequest4", "hvVehicleRequest3", "AllAttributes:B"},
        {"hvVehicleResult4", "",
         "AttributeValues:hvAttributeValueArray LocalValues:hvAttributeValueArray "
         "Documents:hvDocumentArray Products:hvProduct4Array ProductCategoryIds:hvIntegerArray "
         "DocumentCategoryIds:hvIntegerArray AttributeCategoryIds:hvIntegerArray "
         "VehicleDetails:hvVehicle2 ForumTopics:hvForumTopicArray"},
        {"hvVehicleResult5", "",
         "AttributeValues:hvAttributeValueArray LocalValues:hvAttributeValueArray "
         "Documents:hvDocument2Array Products:hvProduct6Array ProductCategoryIds:hvIntegerArray "
         "DocumentCategoryIds:hvIntegerArray AttributeCategoryIds:hvIntegerArray "
         "VehicleDetails:hvVehicle2 ForumTopics:hvForumTopicArray"},
        {"hvVehicleResult6", "",
         "AttributeValues:hvAttributeValueArray LocalValues:hvAttributeValueArray "
         "Documents:hvDocument3Array Products:hvProduct6Array ProductCategoryIds:hvIntegerArray "
         "DocumentCategoryIds:hvIntegerArray AttributeCategoryIds:hvIntegerArray "
         "VehicleDetails:hvVehicle2 ForumTopics:hvForumTopicArray"},
        {"hvSearchGroup", "",
         "GroupID:I ParentCategoryID:I ParentGroupID:I Group:S HasGroups:B "
         "Groups:hvSearchGroupArray "
         "Attributes:hvSearchAttributeArray Populated:B"},
        {"hvSearchAttribute", "",
         "AttributeID:I ParentGroupID:I AttributeTypeID:I Caption:S Value:S Description:S Tag:I"},
        {"hvSearchCategory", "",
         "CategoryID:I ParentCategoryID:I Category:S HasCategories:B "
         "Categories:hvSearchCategoryArray "
         "Groups:hvSearchGroupArray Attributes:hvSearchAttributeArray Populated:B"},
        {"hvVehicleRequest5", "hvVehicleRequest4", "DocumentVehicles:B"},
        {"hvVehicleValues", "", "VehicleId:I AttributeValues:hvAttributeValueArray"},
        {"hvVehicleDescriptor", "",
         "Make:S Model:S Year:I BodyType:S TrimLevel:S RightHandDrive:B VideoType:S Publish:B "
         "VehicleId:I"},
        {"hvVehicleImportDescriptor", "", "Vehicle:hvVehicleDescriptor Values:hvAttributeValueArray"},
        {"hvVehicleImportResult", "",
         "AddedVehicles:hvVehicleDescriptorArray ExistingVehicles:hvVehicleDescriptorArray"},
        {"hvVehicleRequest6", "hvVehicleRequest5", "OtherCompaniesValues:B"},
        {"hvCompanyValues", "", "CompanyId:I Company:S Values:hvAttributeValueArray"},
        {"hvVehicleResult7", "hvVehicleResult6", "OtherCompaniesValues:hvCompanyValuesArray"},
        {"hvVehicleInfo3", "hvVehicleInfo2", "VideoBodyType:S"},
        {"hvStructureRequest2", "hvStructureRequest", "ProductCategoryManufacturers:B"},
        {"hvStructureResult2", "hvStructureResult", "ProductCategoryManufacturers:hvIntegerIntegerArrayArray"},
        {"hvVehicleResult8", "hvVehicleResult7", "ProductCategoryManufacturers:hvIntegerIntegerArrayArray"},
        {"hvVehicleRequest7", "hvVehicleRequest6", "ProductCategoryManufacturers:B"},
        {"hvPendingAttributeValue", "",
         "PendingId:I CompanyId:I VehicleId:I AttributeId:I AttributeCaption:S AttributeValue:S "
         "Accepted:B CreateDate:D UpdateDate:D"},
        {"hvAdvisory", "",
         "AdvisoryId:I VehicleId:I CompanyId:I Username:S CategoryId:I Title:S Advisory:S "
         "ImageURL:S "
         "CreateDate:D UpdateDate:D Pending:B Denied:B"},
        {"hvPendingAttributeValue2", "hvPendingAttributeValue", "CurrentValue:S VehicleName:S Deny:B"},
        {"hvDataPhraseCategory", "", "DataPhraseCategoryId:I CategoryName:S"},
        {"hvDataPhraseAttribute", "", "DataPhraseAttributeId:I AttributeId:I Attribute:S AttributeValue:S"},
        {"hvDataPhrase", "",
         "DataPhraseId:I DataPhraseCategoryId:I Phrase:S Attributes:hvDataPhraseAttributeArray "
         "Products:hvProduct8Array"},
        {"hvDataPhrase2", "hvDataPhrase", "WebPhrase:S"},
        {"hvVehicleRequest8", "hvVehicleRequest7", "DocumentAppServices:B"},
        {"hvVehicleResult9", "",
         "AttributeValues:hvAttributeValueArray LocalValues:hvAttributeValueArray "
         "Documents:hvDocument4Array Products:hvProduct6Array ProductCategoryIds:hvIntegerArray "
         "DocumentCategoryIds:hvIntegerArray AttributeCategoryIds:hvIntegerArray "
         "VehicleDetails:hvVehicle2 ForumTopics:hvForumTopicArray "
         "OtherCompaniesValues:hvCompanyValuesArray "
         "ProductCategoryManufacturers:hvIntegerIntegerArrayArray"},
        {"hvStructureRequest3", "hvStructureRequest2", "ProductCategoryNonUniversalManufacturers:B"},
        {"hvStructureResult4", "hvStructureResult3",
         "ProductCategoryNonUniversalManufacturers:hvIntegerIntegerArrayArray"},
        {"hvVehicleResult10", "hvVehicleResult9",
         "ProductCategoryNonUniversalManufacturers:hvIntegerIntegerArrayArray"},
        {"hvVehicleRequest9", "hvVehicleRequest8", "ProductCategoryNonUniversalManufacturers:B"},
        {"hvVehicleResult11", "",
         "AttributeValues:hvAttributeValueArray LocalValues:hvAttributeValueArray "
         "Documents:hvDocument4Array Products:hvProduct6Array ProductCategoryIds:hvIntegerArray "
         "DocumentCategoryIds:hvIntegerArray AttributeCategoryIds:hvIntegerArray "
         "VehicleDetails:hvVehicle3 ForumTopics:hvForumTopicArray "
         "OtherCompaniesValues:hvCompanyValuesArray "
         "ProductCategoryManufacturers:hvIntegerIntegerArrayArray "
         "ProductCategoryNonUniversalManufacturers:hvIntegerIntegerArrayArray"},
        {"hvVehicleResult12", "",
         "AttributeValues:hvAttributeValueArray LocalValues:hvAttributeValueArray "
         "Documents:hvDocument6Array Products:hvProduct6Array ProductCategoryIds:hvIntegerArray "
         "DocumentCategoryIds:hvIntegerArray AttributeCategoryIds:hvIntegerArray "
         "VehicleDetails:hvVehicle3 ForumTopics:hvForumTopicArray "
         "OtherCompaniesValues:hvCompanyValuesArray "
         "ProductCategoryManufacturers:hvIntegerIntegerArrayArray "
         "ProductCategoryNonUniversalManufacturers:hvIntegerIntegerArrayArray"},
        {"hvVehicleView", "", "Vehicle:hvVehicle3 ViewCount:I"},
        {"hvVehicleBrowse4", "hvVehicleBrowse3", "Make:S"},
        {"hvVehicleBrowse5", "hvVehicleBrowse4", "Publish:B"},
    };
    return cases;
}

// One expected binary order. Unlike DeclaredCase.fields, the list holds the inherited fields too,
// without kinds, because the binary order mixes the fields of the whole ancestry: in
// hvVehicleBrowse3 its own RightHandDrive falls between the inherited ModelId and Trim.
struct OrderCase {
    const char* cls;
    const char* order;
};

// The binary orders the service's records are specified with.
const std::vector<OrderCase>& BinaryOrders() {
    // The names are ordered without regard to case, and a name comes before a longer one that
    // begins with it. That gives AttributeGroups, Attributes, AttributeTypes in
    // hvStructureRequest3 (g, s, t) and BodyType before BodyTypeId in hvVehicleBrowse2. Sorting by
    // character code would put AttributeTypes ahead of Attributes, since a capital T has a lower
    // code than a small s. The order of the rows themselves has no effect on the tests.
    static const std::vector<OrderCase> cases{
        {"hvVehicleBrowse", "BodyType Model Trim VehicleID Year"},
        {"hvVehicleBrowse2", "BodyType BodyTypeId CreateDate Model ModelId Trim UpdateDate VehicleID Year"},
        {"hvVehicleBrowse3", "BodyType BodyTypeId CreateDate Model ModelId RightHandDrive Trim "
                             "UpdateDate VehicleID Year"},
        {"hvVehicleBrowse4", "BodyType BodyTypeId CreateDate Make Model ModelId RightHandDrive "
                             "Trim UpdateDate VehicleID Year"},
        {"hvVehicleBrowse5", "BodyType BodyTypeId CreateDate Make Model ModelId Publish RightHandDrive Trim UpdateDate "
                             "VehicleID Year"},
        {"hvVehicleTrim2", "TrimLevel VehicleId"},
        {"hvSteeringSide", "RightHandDrive VehicleId"},
        {"hvVehicleInfo", "BodyType MakeID Model Trim ValueList VehicleID Year"},
        {"hvVehicleInfo2", "BodyType MakeID Model RightHandDrive Trim ValueList VehicleID Year"},
        {"hvVehicleInfo3", "BodyType MakeID Model RightHandDrive Trim ValueList VehicleID VideoBodyType Year"},
        {"hvVehicleValues", "AttributeValues VehicleId"},
        {"hvVehicleDescriptor", "BodyType Make Model Publish RightHandDrive TrimLevel VehicleId VideoType Year"},
        {"hvVehicleImportDescriptor", "Values Vehicle"},
        {"hvVehicleImportResult", "AddedVehicles ExistingVehicles"},
        {"hvCompanyValues", "Company CompanyId Values"},
        {"hvVehicleView", "Vehicle ViewCount"},
        {"hvAttributePickItem", "PickItem PickItemID"},
        {"hvAttributeType", "AttributeType AttributeTypeID Caption DefaultValue PickItems"},
        {"hvAttributeParent", "CategoryID GroupID"},
        {"hvAttributeInfo", "AttributeID Caption CategoryID GroupID"},
        {"hvSearchCategory", "Attributes Categories Category CategoryID Groups HasCategories "
                             "ParentCategoryID Populated"},
        {"hvSearchGroup", "Attributes Group GroupID Groups HasGroups ParentCategoryID ParentGroupID Populated"},
        {"hvSearchAttribute", "AttributeID AttributeTypeID Caption Description ParentGroupID Tag Value"},
        {"hvPendingAttributeValue", "Accepted AttributeCaption AttributeId AttributeValue "
                                    "CompanyId CreateDate PendingId UpdateDate "
                                    "VehicleId"},
        {"hvPendingAttributeValue2", "Accepted AttributeCaption AttributeId AttributeValue "
                                     "CompanyId CreateDate CurrentValue Deny "
                                     "PendingId UpdateDate VehicleId VehicleName"},
        {"hvAdvisory", "Advisory AdvisoryId CategoryId CompanyId CreateDate Denied ImageURL "
                       "Pending Title UpdateDate "
                       "Username VehicleId"},
        {"hvDataPhraseCategory", "CategoryName DataPhraseCategoryId"},
        {"hvDataPhraseAttribute", "Attribute AttributeId AttributeValue DataPhraseAttributeId"},
        {"hvDataPhrase", "Attributes DataPhraseCategoryId DataPhraseId Phrase Products"},
        {"hvDataPhrase2", "Attributes DataPhraseCategoryId DataPhraseId Phrase Products WebPhrase"},
        {"hvStatistic", "Caption Count"},
        {"hvDataCounts", "AssociatedDocumentCount AssociatedProductCount CreatedDocumentCount CreatedProductCount "
                         "CreatedVehicleCount UpdatedVehicleCount VehicleCount"},
        {"hvVehicleRequest9",
         "AllAttributes AttributeCategoryIds AttributeIds AttributeValues DocumentAppServices "
         "DocumentCategoryIds Documents DocumentVehicles ForumTopics LocalValues "
         "OtherCompaniesValues "
         "ProductCategoryIds ProductCategoryManufacturers ProductCategoryNonUniversalManufacturers "
         "Products SizedProducts UniversalProducts VehicleDetails VehicleId"},
        {"hvVehicleResult12", "AttributeCategoryIds AttributeValues DocumentCategoryIds Documents ForumTopics "
                              "LocalValues "
                              "OtherCompaniesValues ProductCategoryIds ProductCategoryManufacturers "
                              "ProductCategoryNonUniversalManufacturers Products VehicleDetails"},
        {"hvStructureRequest3",
         "AttributeCategories AttributeGroups Attributes AttributeTypes DocumentCategories "
         "ProductCategories ProductCategoryManufacturers ProductCategoryNonUniversalManufacturers"},
        {"hvStructureResult4", "AttributeCategories AttributeTypes DocumentCategories ProductCategories "
                               "ProductCategoryManufacturers ProductCategoryNonUniversalManufacturers"},
    };
    return cases;
}

// One expected array class with the class of its elements. The word String stands for an array of
// plain texts, which has no element class, and the array test takes a separate branch for it.
struct ArrayCase {
    const char* cls;
    const char* element; // element record class, or String
};

// Every array of the unit, in registration order.
const std::vector<ArrayCase>& Arrays() {
    // Row order matters here as well, since the registration test appends these names after the
    // records. Three of the element classes, hvVehicleBodyType, hvVehicleMake and hvVehicleModel,
    // have no row among the declared records, so an element isn't necessarily a class from that
    // table.
    static const std::vector<ArrayCase> cases{
        {"hvVehicleBodyTypeArray", "hvVehicleBodyType"},
        {"hvAttributePickItemArray", "hvAttributePickItem"},
        {"hvAttributeTypeArray", "hvAttributeType"},
        {"hvStatisticArray", "hvStatistic"},
        {"hvVehicleBrowse2Array", "hvVehicleBrowse2"},
        {"hvVehicleTrim2Array", "hvVehicleTrim2"},
        {"hvSteeringSideArray", "hvSteeringSide"},
        {"hvVehicleBrowseArray", "hvVehicleBrowse"},
        {"hvVehicleBrowse3Array", "hvVehicleBrowse3"},
        {"hvAttributeParentArray", "hvAttributeParent"},
        {"hvVehicleInfoArray", "hvVehicleInfo"},
        {"hvAttributeInfoArray", "hvAttributeInfo"},
        {"hvVehicleInfo2Array", "hvVehicleInfo2"},
        {"hvVehicleMakeArray", "hvVehicleMake"},
        {"hvVehicleModelArray", "hvVehicleModel"},
        {"hvVehicleTrimArray", "String"},
        {"hvSearchCategoryArray", "hvSearchCategory"},
        {"hvSearchGroupArray", "hvSearchGroup"},
        {"hvSearchAttributeArray", "hvSearchAttribute"},
        {"hvVehicleValuesArray", "hvVehicleValues"},
        {"hvVehicleDescriptorArray", "hvVehicleDescriptor"},
        {"hvVehicleImportDescriptorArray", "hvVehicleImportDescriptor"},
        {"hvCompanyValuesArray", "hvCompanyValues"},
        {"hvVehicleInfo3Array", "hvVehicleInfo3"},
        {"hvPendingAttributeValueArray", "hvPendingAttributeValue"},
        {"hvAdvisoryArray", "hvAdvisory"},
        {"hvPendingAttributeValue2Array", "hvPendingAttributeValue2"},
        {"hvDataPhraseCategoryArray", "hvDataPhraseCategory"},
        {"hvDataPhraseAttributeArray", "hvDataPhraseAttribute"},
        {"hvDataPhraseArray", "hvDataPhrase"},
        {"hvDataPhrase2Array", "hvDataPhrase2"},
        {"hvVehicleViewArray", "hvVehicleView"},
        {"hvVehicleBrowse4Array", "hvVehicleBrowse4"},
        {"hvVehicleBrowse5Array", "hvVehicleBrowse5"},
    };
    return cases;
}

// Looks a class up in the registry and throws when it is absent, so callers can use the reference
// without a null check. GoogleTest by default reports the exception as a failure of the running
// test, and the message names the class that was not found. The rest of that test is then skipped.
const TROClassInfo& Class(const char* name) {
    const TROClassInfo* cls = FindROClass(name);
    if (!cls)
        throw std::runtime_error(std::string("not registered: ") + name);
    return *cls;
}

} // namespace

// Compares the registered class info with the table row by row: name, kind, parent and own fields.
// No record is created here, only the metadata is read.
TEST(hvVehiclesOrder, EveryRecordHasItsParentAndItsFieldsWithTheirKinds) {
    // Pins the number of rows, so that a row lost from the table fails the test rather than
    // quietly narrowing what the loops below cover. Adding a record to the unit means raising this
    // number along with the table.
    ASSERT_EQ(DeclaredRecords().size(), 60u);
    for (const DeclaredCase& c : DeclaredRecords()) {
        const TROClassInfo& cls = Class(c.cls);
        // Needed although the lookup has just succeeded by this name: the registry finds names
        // without regard to case, as the registration test checks, so a class registered with
        // different capitals would get this far.
        EXPECT_EQ(cls.Name, c.cls) << "registered under its own spelling";
        EXPECT_EQ(cls.ClassKind, TROClassKind::Record) << c.cls;
        // A class without a parent is turned into an empty string, which is how the table marks a
        // root. This also keeps the comparison from dereferencing a null parent.
        EXPECT_EQ(cls.Parent ? cls.Parent->Name : std::string(), c.parent) << c.cls;
        // Collects the fields the class adds itself, in declared order. The vectors are compared
        // element by element, so two swapped fields fail as surely as a missing one.
        std::vector<std::string> own;
        for (const TROFieldInfo& f : cls.Fields)
            own.push_back(Describe(f));
        EXPECT_EQ(own, Split(c.fields)) << c.cls;
    }
}

// Writes an instance of each record through a strict-order serializer and compares the recorded
// top-level events with a list derived from the class chain. For hvVehicleBrowse3 the list runs:
// announce hvVehicleBrowse and its five fields, announce hvVehicleBrowse2 and its four, then
// announce hvVehicleBrowse3 and RightHandDrive.
TEST(hvVehiclesOrder, StrictOrderIsParentFirstWithEachClassAnnounced) {
    for (const DeclaredCase& c : DeclaredRecords()) {
        const TROClassInfo& cls = Class(c.cls);
        std::vector<std::string> expected;
        // The chain has to run from the root down to the class itself, because the expected list
        // is built in just that sequence. A class announces itself even when it is the only link.
        for (const TROClassInfo* link : cls.Chain()) {
            expected.push_back("announce " + link->Name);
            for (const TROFieldInfo& f : link->Fields)
                expected.push_back(f.Name);
        }
        // The instance is made through the class info, so one loop can serve all the record types
        // without naming any of them in code.
        std::unique_ptr<TROComplexType> record = cls.CreateRecord();
        // The flag true selects the strict order; the binary test below passes false.
        TRecordingSerializer rec(true);
        record->WriteToSerializer(rec);
        std::vector<std::string> top;
        for (const std::string& e : rec.Events) {
            // An event that begins with a blank belongs to a nested value, and an "end " event
            // only closes one. Both are dropped so that just the record's own level is compared.
            // Calling rfind with position 0 can match only at the start, which makes it a prefix
            // test.
            if (e[0] == ' ' || e.rfind("end ", 0) == 0)
                continue;
            // Announcements are kept whole, since the class name is part of what is checked. Any
            // other event is cut down to its second word, the field name: "Record Vehicle
            // hvVehicle3" becomes "Vehicle".
            if (e.rfind("announce ", 0) == 0)
                top.push_back(e);
            else
                top.push_back(Split(e)[1]);
        }
        EXPECT_EQ(top, expected) << c.cls;
    }
}

// Checks the binary order twice over: by writing real instances for the records with a spelled-out
// order, then by looking at the order in the class info of every record in the table.
TEST(hvVehiclesOrder, BinaryOrderIsTheSpecifiedOne) {
    // Fewer rows than the 60 records, because the orders are spelled out for only some of them.
    // The count guards against a row being dropped unnoticed.
    ASSERT_EQ(BinaryOrders().size(), 36u);
    for (const OrderCase& c : BinaryOrders()) {
        std::unique_ptr<TROComplexType> record = Class(c.cls).CreateRecord();
        TRecordingSerializer rec(false);
        record->WriteToSerializer(rec);
        // Compares complete lists, so a field that is missing, added or written twice fails here.
        // The sorting check further down would not see any of these.
        EXPECT_EQ(rec.TopLevelNames(), Split(c.order)) << c.cls;
    }
    // Every other record of the unit sorts its names the same way.
    for (const DeclaredCase& c : DeclaredRecords()) {
        // Takes the names from the class info without writing anything. The loop covers all 60
        // records, including those already compared with a spelled-out order.
        std::vector<std::string> names;
        for (const TROFieldInfo* f : Class(c.cls).BinaryOrder())
            names.push_back(f->Name);
        // is_sorted accepts equal neighbours, so this proves the order of the names but not that
        // each one occurs once.
        EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
            // Uses the platform's own name comparison. The less-than operator of std::string goes
            // by character code and would reject the correct sequence Documents, DocumentVehicles
            // of hvVehicleRequest9, since V has a lower code than s.
            return CompareNames(a, b) < 0;
        })) << c.cls;
    }
}

TEST(hvVehiclesOrder, EveryArrayHoldsItsElement) {
    // Pins the size of the array table for the same reason as in the record tests: a lost row must
    // not go unnoticed.
    ASSERT_EQ(Arrays().size(), 34u);
    for (const ArrayCase& c : Arrays()) {
        const TROClassInfo& cls = Class(c.cls);
        EXPECT_EQ(cls.Name, c.cls);
        EXPECT_EQ(cls.ClassKind, TROClassKind::Array) << c.cls;
        // The literal is wrapped in a std::string so that the text is compared. With two plain
        // char pointers the operator would compare addresses.
        if (std::string(c.element) == "String") {
            EXPECT_EQ(cls.ItemType().Kind, TROValueKind::String) << c.cls;
            // A null item class is what tells an array of plain values from an array of records,
            // so code that walks arrays must expect it.
            EXPECT_EQ(cls.ItemClass(), nullptr) << c.cls << " is a simple array";
        } else {
            // Has to be an assertion that stops the test, because the next line dereferences the
            // pointer. The rows after a failing one are then not checked.
            ASSERT_NE(cls.ItemClass(), nullptr) << c.cls;
            EXPECT_EQ(cls.ItemClass()->Name, c.element) << c.cls;
        }
    }
}

// Follows the unit through its whole life in the registry: registered at the start, registered a
// second time, removed, and registered again. It changes state that the other tests of the program
// share, so it must leave the unit registered.
TEST(hvVehiclesRegistration, ClassesRegisterInOrderAndLeaveWithTheUnit) {
    std::vector<std::string> expected;
    for (const DeclaredCase& c : DeclaredRecords())
        expected.push_back(c.cls);
    for (const ArrayCase& c : Arrays())
        expected.push_back(c.cls);
    // The registry also holds classes of other units, such as hvVehicle3, so its listing can't be
    // compared directly. This set picks out the names that belong to this unit.
    const std::set<std::string> ours(expected.begin(), expected.end());
    // Reads the registry anew on each call and keeps its sequence, so the same lambda serves
    // before the removal, after it and after the new registration.
    auto registeredOurs = [&] {
        std::vector<std::string> names;
        for (const TROClassInfo* c : RegisteredROClasses())
            if (ours.count(c->Name))
                names.push_back(c->Name);
        return names;
    };
    EXPECT_EQ(registeredOurs(), expected) << "60 records, then 34 arrays, in the unit's order";
    // Compares addresses: the lookup must return the very class info object that the generated
    // class hands out, not merely one with an equal name.
    EXPECT_EQ(FindROClass("HVVEHICLERESULT12"), &hvVehicleResult12::ClassInfo()) << "found without case";

    // The name is given in small letters on purpose, to show that enumerations too are found
    // without regard to case.
    const TROEnumInfo* statistic = FindEnumeration("hvstatistictype");
    // Stops the test on a failed lookup, because the checks that follow dereference the pointer.
    // It comes before the unit is unregistered, so stopping here leaves the registry complete.
    ASSERT_EQ(statistic, &hvStatisticType_TypeInfo());
    // The position of a name in this list is its ordinal, so the order is part of the check:
    // stVehicles is 0 and stActiveCompanies, the seventh name, is 6.
    EXPECT_EQ(statistic->ValueNames,
              Split("stVehicles stVehicleMakes stVehicleModels stDocumentCategories stProductCategories "
                    "stAttributeCategories stActiveCompanies"));
    // The two conversions go opposite ways: from a value to the exact spelling that is sent, and
    // from a name in any capitals back to the value.
    EXPECT_EQ(EnumerationWireName(*statistic, stActiveCompanies), "stActiveCompanies");
    EXPECT_EQ(EnumerationOrdinal(*statistic, "STDOCUMENTCATEGORIES"), stDocumentCategories);

    // Counts the whole registry rather than this unit's share, so a second entry under any name
    // would show.
    const size_t before = RegisteredROClasses().size();
    hvVehicles_Intf::Register();
    EXPECT_EQ(RegisteredROClasses().size(), before) << "registering twice adds nothing";

    // From here until the unit is registered again, use only checks that let the test go on. An
    // assertion that left the test in between would leave the registry without this unit, and
    // later tests in the same process would find none of its classes.
    hvVehicles_Intf::Unregister();
    EXPECT_TRUE(registeredOurs().empty());
    EXPECT_EQ(FindROClass("hvVehicleResult12"), nullptr);
    EXPECT_EQ(FindEnumeration("hvStatisticType"), nullptr);
    // Removing this unit must not take along what another unit registered, even though records
    // here have fields of type hvVehicle3. The exception class on the next line is held to the
    // same rule.
    EXPECT_NE(FindROClass("hvVehicle3"), nullptr) << "the shared unit's classes stay";
    EXPECT_NE(FindExceptionClass("hvInvalidSession"), nullptr);
    // Restores the registry for the tests that run afterwards. The two checks that follow show
    // that a removed unit comes back in the same order and with the same enumeration object.
    hvVehicles_Intf::Register();
    EXPECT_EQ(registeredOurs(), expected);
    EXPECT_EQ(FindEnumeration("hvStatisticType"), &hvStatisticType_TypeInfo());
}
