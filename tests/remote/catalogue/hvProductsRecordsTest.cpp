// The product service's records on the wire: the binary order (every field,
// inherited ones included, by name without case) and the strict order (each
// class of the chain announced, then its own fields), empty nested values
// written as empty records and arrays, and copying across generations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/remoting/ROClassRegistry.h"
#include "remote/catalogue/hvProducts_Intf.h"
#include "tests/platform/remoting/RemotingTestUtils.h"

namespace torvane {
namespace {

using test::TRecordingSerializer;

// Splits at each single space. Empty text gives an empty vector, which is what lets the "" row for
// hvProductAccessory stand for a record without fields. Two spaces in a row would give an empty
// word and break a comparison, so the table strings keep exactly one between names.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find(' ', start);
        // On the last word end is npos, so the count is far too large; substr cuts it off at the
        // end of the text.
        out.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return out;
}

std::string Joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items)
        out += (out.empty() ? "" : "|") + item;
    return out;
}

// Binary mode takes the serializer's own list of names. Strict mode rebuilds the list from the
// events, because the class announcements have to keep their place between the field names.
std::vector<std::string> TopLevel(TROComplexType& record, bool strict) {
    TRecordingSerializer rec(strict);
    record.WriteToSerializer(rec);
    if (!strict)
        return rec.TopLevelNames();
    std::vector<std::string> out;
    for (const std::string& e : rec.Events) {
        // Events that start with a space belong to nested values, and "end " closes one; neither
        // is a field of the record itself. rfind with position 0 is a starts-with test.
        if (e[0] == ' ' || e.rfind("end ", 0) == 0)
            continue;
        // An announcement stays whole, while a field event is cut to its second word: "Currency
        // SpecialPrice" becomes "SpecialPrice". Every other event that gets here must therefore
        // have at least two words.
        out.push_back(e.rfind("announce ", 0) == 0 ? e : Words(e)[1]);
    }
    return out;
}

struct TOrderCase {
    const char* Record;
    const char* Binary; // the field names in binary order
};

// Case matters when adding a row: Manufacturer stands before MAPPrice because n sorts before p,
// whereas a comparison by character code would put MAPPrice first.
const TOrderCase kBinaryOrders[] = {
    {"hvProductDump2",
     "Active AvailableInStore AvailableOnline Brand Category CompanyId CompanyName CreateDate Description Height "
     "IgnoreState ImageURL IsMatched ListPrice Model OnlinePrice PartNumber ProductDumpId ProductId SKU SpecialOrder "
     "SpecialPrice StorePrice UPC UpdateDate"},
    {"hvCompanyProduct5",
     "ApplicationNotes Category CreateDate Description Link Manufacturer MAPPrice MSRPPrice OnLanding OnlinePrice "
     "OrderForms PartNumber ProductId Quantity Quorvexs SKU SpecialOrder SpecialPrice StorePrice UpdateDate"},
    {"hvVehicleProductGroup3",
     "ApplicationNotes AttributeGroupId AttributeGroups CategoryID CreateDate Description Image Instructions Link "
     "Manufacturer ManufacturerID PartNumber ProductID Universal Updatedate VehicleId"},
    {"hvRetailerVehicleResponse9",
     "ImageInformation InstallPartInformation NoProductFitsMessage ProductCategories ProductFitsMessage Products "
     "QuorvexAttributes RadioInformation ShowInstallAccessories ShowProductFitMessages ShowRadioFit ShowSpeakerFit "
     "SpeakerInformation VehicleExceptionMessage VehicleName"},
    {"hvProductAccessory", ""},
};

TEST(hvProductsRecords, BinaryOrderIsEveryFieldByNameWithoutCase) {
    for (const TOrderCase& c : kBinaryOrders) {
        // Records are created by name, so each class in the table must be registered. The
        // assertion ends the test on null, since the next line dereferences the record.
        std::unique_ptr<TROComplexType> record = CreateROInstance(c.Record);
        ASSERT_NE(record, nullptr) << c.Record;
        EXPECT_EQ(TopLevel(*record, false), Words(c.Binary)) << c.Record;
    }
}

TEST(hvProductsRecords, StrictOrderAnnouncesEachClassOfTheChainBeforeItsOwnFields) {
    hvProductDump2 dump;
    std::vector<std::string> strict = TopLevel(dump, true);
    // Must be fatal, as the checks below index up to 26. Announcements sit at 0 and 19, with the
    // fields at 1 to 18 and 20 to 26. Active, first in the binary order, comes last here because
    // it belongs to the derived class.
    ASSERT_EQ(strict.size(), 27u); // two announcements, 18 and 7 fields
    EXPECT_EQ(strict[0], "announce hvProductDump");
    EXPECT_EQ(strict[1], "ProductDumpId");
    EXPECT_EQ(strict[19], "announce hvProductDump2");
    EXPECT_EQ(strict[20], "AvailableOnline");
    EXPECT_EQ(strict[26], "Active");

    hvProductAccessory accessory;
    // A class without fields is still announced.
    EXPECT_EQ(TopLevel(accessory, true), std::vector<std::string>{"announce hvProductAccessory"});
}

TEST(hvProductsRecords, EmptyNestedFieldsGoOutAsEmptyValuesAndKindsAreKept) {
    hvRetailerVehicleResponse9 response;
    TRecordingSerializer rec(false);
    response.WriteToSerializer(rec);
    // Only top-level events are kept, so a field of the same name inside a nested record cannot
    // satisfy the searches below.
    std::vector<std::string> top;
    for (const std::string& e : rec.Events)
        if (e[0] != ' ' && e.rfind("end ", 0) != 0)
            top.push_back(e);
    const std::string all = Joined(top);
    EXPECT_NE(all.find("Array Products 0"), std::string::npos) << all;
    EXPECT_NE(all.find("Record RadioInformation"), std::string::npos) << all;

    // Currency and Double are handed over as their own kinds.
    hvProductDump2 dump;
    hvCompanyProduct5 product;
    TRecordingSerializer a(false), b(false);
    dump.WriteToSerializer(a);
    product.WriteToSerializer(b);
    // The search text stops after the field name, so these checks fix the kind and the name but
    // not the value written.
    EXPECT_NE(Joined(a.Events).find("Currency SpecialPrice"), std::string::npos);
    EXPECT_NE(Joined(a.Events).find("DateTime CreateDate"), std::string::npos);
    EXPECT_NE(Joined(b.Events).find("Double MSRPPrice"), std::string::npos);
}

TEST(hvProductsRecords, AssignCopiesTheSharedPartOfAChainAndNothingFromAnotherRoot) {
    hvRetailerVehicleResponse2 base;
    base.VehicleName = "2004 FORD F150";
    hvRetailerVehicleResponse3 derived;
    derived.ShowRadioFit = true;
    // The source is the older generation: VehicleName exists in both and is copied, while
    // ShowRadioFit keeps the value set before the call.
    derived.Assign(&base);
    EXPECT_EQ(derived.VehicleName, "2004 FORD F150");
    EXPECT_TRUE(derived.ShowRadioFit); // not part of the source: unchanged

    hvRetailerVehicleResponse4 otherRoot;
    otherRoot.VehicleName = "OTHER";
    // Assigning from a class of another chain leaves the target as it was, even though both have a
    // field called VehicleName.
    derived.Assign(&otherRoot);
    EXPECT_EQ(derived.VehicleName, "2004 FORD F150");

    hvProductDump2 dump;
    dump.IgnoreState = hvDumpIgnoreState_Permanent;
    dump.SpecialPrice = Currency::FromRaw(15000);
    hvProductDump2 copy;
    copy.Assign(&dump);
    // Both fields were set to values of their own before copying, so the enumeration and the
    // currency are each checked through Assign. The currency is compared by the raw number it was
    // built from.
    EXPECT_EQ(copy.IgnoreState, hvDumpIgnoreState_Permanent);
    EXPECT_EQ(copy.SpecialPrice.Value, 15000);
}

} // namespace
} // namespace torvane
