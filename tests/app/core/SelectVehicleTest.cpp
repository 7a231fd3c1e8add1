// Selecting and loading a vehicle with the application data module alone:
// one call per selection, the merge into the content structures, unit
// conversion, display texts, announcements, failures and saved values.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "CoreSelectionFixture.h"
#include "app/core/AppServices.h"
#include "community/core/dmCommunity.h"
#include "community/core/hvCustomTopicList.h"
#include "content/core/CatalogueManufacturers.h"
#include "guide/core/hvAttributeStructure.h"
#include "guide/core/hvAttributeValues.h"
#include "guide/core/hvDocumentStructure.h"
#include "guide/core/hvProductStructure.h"
#include "guide/core/uVehicleValues.h"
#include "remote/common/hvCommon_Intf.h"
#include "remote/users/hvSessionManager.h"
#include "remote/users/hvUsers_Intf.h"
#include "remote/vehicles/hvVehicleList.h"
#include "remote/vehicles/hvVehicles_Intf.h"
#include "utils/hvMessageDispatcher.h"
#include "utils/kbxHistory.h"
#include "utils/kbxSettings.h"

namespace torvane::test {
namespace {

// Selects vehicles through the application data module and checks the result against the server's
// answer and the database behind it. A selection makes one call for the vehicle's values and, the
// first time, one for the content structures; the answer is then merged into attributes, products
// and documents, and its topics and manufacturer maps go to the community and catalogue modules.
// The structures outlive a selection, so a new vehicle has to replace the values and marks left by
// the last one. The call counters cover the tests' own direct requests too, which matters for the
// order of the checks.
class SelectVehicleTest : public CoreSelectionFixture {
protected:
    // The community keeps the vehicle's forum topics, the catalogue its
    // manufacturer maps.
    SelectVehicleTest() {
        RegisterCommunityData();
        RegisterCatalogueManufacturers();
    }
    ThvAttribute* Attribute(std::int32_t id) {
        return Data().ContentStructures().GetAttributeStructure()->Categories().FindAttribute(id);
    }
    // What the server answers for the vehicle (asked directly, as the module
    // asks for it).
    std::unique_ptr<hvVehicleResult12> ServerValues(std::int32_t vehicleId) {
        ThvSessionManager* session = Data().GetSessionManager();
        const std::string sessionId = session->GetSessionID();
        hvVehicleRequest9 request;
        request.VehicleId = vehicleId;
        // Asks for every section the tests compare with the merged structures. The call goes
        // through the same service, so it raises the GetVehicleValues14 counter by one; check the
        // counts first or allow for it.
        request.VehicleDetails = request.ForumTopics = request.Products = request.UniversalProducts = true;
        request.SizedProducts = request.AttributeValues = request.LocalValues = request.AllAttributes = true;
        request.Documents = true;
        std::unique_ptr<hvVehicleResult12> values;
        CreateVehicleService(*session)->GetVehicleValues14(sessionId, &request, values);
        return values;
    }
    // Reads one stored value past all client code. The marker text stands for no row at all, which
    // an empty string couldn't tell apart from a stored empty value. The table name is joined into
    // the statement because SQL parameters can't stand for names.
    std::string StoredValue(const std::string& table, std::int32_t vehicleId, std::int32_t attributeId) {
        // The demo account's company is 1.
        const std::string company = table == "local_attribute_values" ? " AND company_id = 1" : "";
        auto q = Dispatcher().Database()->Prepare("SELECT value FROM " + table +
                                                  " WHERE vehicle_id = ?1 AND attribute_id = ?2" + company);
        q.Bind(1, vehicleId).Bind(2, attributeId);
        return q.Step() ? q.Text(0) : std::string("<none>");
    }
};

TEST_F(SelectVehicleTest, OneCallLoadsAndMergesTheVehicle) {
    TApplicationData& data = Data();
    ThvMessageReceiver receiver;
    std::vector<std::int32_t> announced;
    // The argument is an untyped pointer, so it is read as a vehicle only for message 10, the
    // announcement checked here.
    receiver.OnMessage = [&](std::int32_t msg, void* arg, ThvMessageReceiver*) {
        if (msg == 10)
            announced.push_back(static_cast<hvVehicle2*>(arg)->VehicleID);
    };
    receiver.AddDispatcher(data.GetMessageDispatcher());

    data.SelectVehicle(409);
    EXPECT_EQ(Calls("GetVehicleValues14"), 1);
    EXPECT_EQ(Calls("GetMultipleStructures4"), 1);
    EXPECT_TRUE(data.VehicleLoaded());
    EXPECT_TRUE(data.ContentStructures().StructureLoaded());
    EXPECT_EQ(data.CurrentVehicleId(), 409);
    EXPECT_EQ(data.GetCurrentVehicle()->GetModel()->Model, "F150");
    EXPECT_EQ(data.GetSelectedVehicle()->VehicleID, 409);
    EXPECT_EQ(announced, std::vector<std::int32_t>{409});
    std::string title = AppVehicleTitle();
    EXPECT_EQ(title, "2004 Ford F150 Crew Cab Pickup Lariat");

    // The same vehicle again: no call, no announcement, no history item.
    data.SelectVehicle(409);
    EXPECT_EQ(Calls("GetVehicleValues14"), 1);
    EXPECT_EQ(Calls("GetMultipleStructures4"), 1);
    EXPECT_EQ(announced.size(), 1u);
    EXPECT_EQ(data.VehicleHistory().GetHistory()->Count(), 1);

    // The merge against the server's own answer.
    std::unique_ptr<hvVehicleResult12> expected = ServerValues(409);
    hvAttributeValueArray& values = *expected->GetAttributeValues();
    ASSERT_EQ(values.Count(), 135);
    int checked = 0;
    for (int i = 0; i < values.Count(); ++i) {
        const hvAttributeValue* value = values.GetItems(i);
        ThvAttribute* attribute = Attribute(value->AttributeID);
        ASSERT_NE(attribute, nullptr) << value->AttributeID;
        // Attributes with a unit conversion hold reworked text, not the server's, so they are left
        // out here. Attributes 234 and 235 are checked by their exact text after the loop.
        if (FindUnitConversion(attribute->AttributeTypeId()))
            continue;
        EXPECT_EQ(attribute->Value(), UpperCaseAscii(value->Value)) << value->AttributeID;
        ++checked;
    }
    // Guards against a loop that skips nearly everything: more than 100 of the 135 values must
    // have been compared.
    EXPECT_GT(checked, 100);
    EXPECT_EQ(Attribute(234)->Value(), "42 X 12 X 6 (INCHES)");
    EXPECT_EQ(Attribute(235)->Value(), "17 (FEET)");
    EXPECT_EQ(Attribute(218)->LocalValue(), "PANEL TOOL AND RADIO KEYS");

    hvProduct6Array& products = *expected->GetProducts();
    ASSERT_GT(products.Count(), 0);
    ASSERT_EQ(static_cast<int>(data.ContentStructures().VehicleProducts().size()), products.Count());
    for (int i = 0; i < products.Count(); ++i) {
        const hvProduct6* record = products.GetItems(i);
        EXPECT_EQ(data.ContentStructures().VehicleProducts()[static_cast<std::size_t>(i)]->ProductID(),
                  record->ProductID);
        ThvProductCategory* category = data.ContentStructures().GetProductCategories()->FindById(record->CategoryID);
        ASSERT_NE(category, nullptr);
        EXPECT_EQ(category->HasVehicleProducts(), 1);
        const int index = category->Products().IndexOfProductId(record->ProductID);
        ASSERT_GE(index, 0);
        // The product in the shared category carries the selected vehicle's id; this mark tells
        // the vehicle's products from the rest.
        EXPECT_EQ(category->Products().GetItem(index)->VehicleId(), 409);
    }
    hvDocument6Array& documents = *expected->GetDocuments();
    ASSERT_GT(documents.Count(), 0);
    for (int i = 0; i < documents.Count(); ++i) {
        const hvDocument6* record = documents.GetItems(i);
        ThvDocumentCategory* category = data.ContentStructures().GetDocumentCategories()->FindById(record->CategoryID);
        ASSERT_NE(category, nullptr) << record->CategoryID;
        EXPECT_EQ(category->HasVehicleDocuments(), 1);
        const int index = category->Documents().IndexOfDocumentId(record->DocumentID);
        ASSERT_GE(index, 0);
        EXPECT_EQ(category->Documents().GetItem(index)->VehicleId(), 409);
    }
    EXPECT_EQ(CommunityData().GetTopicSearchResults()->GetCount(), expected->GetForumTopics()->Count());
    EXPECT_EQ(CatalogueManufacturers().GetVehicleCategoryManufacturers()->Count(),
              expected->GetProductCategoryManufacturers()->Count());
}

TEST_F(SelectVehicleTest, AnotherVehicleReplacesValuesAndMarks) {
    TApplicationData& data = Data();
    data.SelectVehicle(409);
    std::unique_ptr<hvVehicleResult12> first = ServerValues(409);
    data.SelectVehicle(917);
    EXPECT_EQ(Calls("GetVehicleValues14"), 3); // 409, the direct call, 917
    EXPECT_EQ(Calls("GetMultipleStructures4"), 1);
    std::unique_ptr<hvVehicleResult12> second = ServerValues(917);
    std::set<std::int32_t> secondIds;
    for (int i = 0; i < second->GetProducts()->Count(); ++i)
        secondIds.insert(second->GetProducts()->GetItems(i)->ProductID);
    for (int i = 0; i < first->GetProducts()->Count(); ++i) {
        const hvProduct6* record = first->GetProducts()->GetItems(i);
        ThvProductCategory* category = data.ContentStructures().GetProductCategories()->FindById(record->CategoryID);
        ThvProduct* product = category->Products().GetItem(category->Products().IndexOfProductId(record->ProductID));
        // A product that 917 also has is marked with 917 now; one that only 409 had goes back to
        // -1, the mark for no vehicle.
        EXPECT_EQ(product->VehicleId(), secondIds.count(record->ProductID) ? 917 : -1) << record->ProductID;
    }
    // 917's own values, converted; 409's values gone.
    EXPECT_EQ(Attribute(234)->Value(), "36 X 14 X 12 (INCHES)");
    EXPECT_EQ(Attribute(404)->Value(), "APPROX 12 (INCHES)");
    // 409 had a local text on attribute 218. It has to be emptied although 917 shows none to put
    // in its place.
    EXPECT_EQ(Attribute(218)->LocalValue(), "");
    // Local values get no unit conversion: the inch mark stays and no unit is added.
    EXPECT_EQ(Attribute(404)->LocalValue(), "11.5\"");
}

TEST_F(SelectVehicleTest, MetricValues) {
    TApplicationData& data = Data();
    // Written before the selection, because values are converted while they are merged.
    data.GetSettings()->WriteBool("Metric", true);
    data.SelectVehicle(917);
    EXPECT_EQ(Attribute(233)->Value(), "203.2 (MM)");
    // Each number in the text is converted by itself: 36, 14 and 12 inches times 25.4 give 914.4,
    // 355.6 and 304.8.
    EXPECT_EQ(Attribute(234)->Value(), "914.4 X 355.6 X 304.8 (MM)");
    // Feet become decimetres at 3.048 to the foot, so 48.768 stands for 16 feet.
    EXPECT_EQ(Attribute(235)->Value(), "48.768 (DM)");
    // Text that isn't plain numbers isn't converted. It stays as it is and gets no unit, whereas
    // the inch form of the same value still ends in (INCHES).
    EXPECT_EQ(Attribute(404)->Value(), "APPROX 12");
    EXPECT_EQ(Attribute(402)->Value(), "965.2 (MM)");
}

TEST_F(SelectVehicleTest, DisplayTexts) {
    TApplicationData& data = Data();
    data.ContentStructures().LoadStructure();
    struct TCase {
        std::int32_t Type;
        const char* Value;
        const char* Local;
        const char* Default;
        const char* Expected;
    };
    // The first text that isn't empty after trimming wins, in the order local value, value,
    // attribute default, type default. Type 2 then shows NO as nothing, and type 3 shows a fixed
    // prompt instead of its file name. So KEYS beats GREEN in the first row, and type 11 with
    // nothing set falls through to its own default, 4. An unknown type gets no special treatment,
    // so its NO is shown.
    const TCase cases[] = {
        {1, "GREEN", "  KEYS ", "", "KEYS"},
        {1, " GREEN ", "", "", "GREEN"},
        {2, " NO ", "", "", ""},
        {2, "YES", "", "", "YES"},
        {3, "F150.JPG", "", "", "Click to view image"},
        {1, "", "", " 5 ", "5"},
        {11, "", "", "", "4"}, // the type's default
        {2, "", "", "", ""},   // the type's default "NO"
        {12, "", "", "", "STANDARD"},
        {9999, "NO", "", "", "NO"}, // unknown type
    };
    for (const TCase& c : cases) {
        ThvAttribute attribute;
        attribute.SetAttributeTypeId(c.Type);
        attribute.SetValue(c.Value);
        attribute.SetLocalValue(c.Local);
        attribute.SetDefaultValue(c.Default);
        // Starts as a question mark, so a call that leaves the text untouched fails even where an
        // empty text is expected.
        std::string text = "?";
        GetAttributeDisplayText(*data.ContentStructures().GetAttributeStructure(), attribute, text);
        EXPECT_EQ(text, c.Expected) << c.Type << " " << c.Value << "/" << c.Local << "/" << c.Default;
    }
    ASSERT_NE(FindAttributeType(*data.ContentStructures().GetAttributeStructure(), 41), nullptr);
    EXPECT_EQ(FindAttributeType(*data.ContentStructures().GetAttributeStructure(), 9999), nullptr);
}

TEST_F(SelectVehicleTest, TopicSubjectsLoseTheVehiclePrefix) {
    TApplicationData& data = Data();
    data.SelectVehicle(409);
    hvVehicleResult12 values;
    values.GetVehicleDetails()->Assign(data.GetCurrentVehicle());
    // Pairs of subject and expected result. The prefix goes whether the year comes first or last
    // and regardless of letter case, but only if some subject is left: the two rows with nothing
    // after the bracket keep their text, the trailing space included. Another vehicle's prefix
    // stays.
    const char* const subjects[][2] = {
        {"[Ford F150 2004] Remote start cranks", "Remote start cranks"},
        {"[2004 FORD F150] Double DIN fit", "Double DIN fit"},
        {"[FORD F150 2004]", "[FORD F150 2004]"},
        {"[FORD F150 2004] ", "[FORD F150 2004] "},
        {"Parking light wire", "Parking light wire"},
        {"[Ford Mustang 2012] Shaker", "[Ford Mustang 2012] Shaker"},
    };
    for (const auto& subject : subjects) {
        auto topic = std::make_unique<hvForumTopic>();
        topic->Subject = subject[0];
        values.GetForumTopics()->Add(std::move(topic));
    }
    // Merges a hand-made answer and edits the subjects in the answer itself, which is why the
    // answer's own records are checked next.
    data.MergeVehicleValues(values);
    for (int i = 0; i < values.GetForumTopics()->Count(); ++i)
        EXPECT_EQ(values.GetForumTopics()->GetItems(i)->Subject, subjects[i][1]);
    EXPECT_EQ(CommunityData().GetTopicSearchResults()->GetCount(), 6);

    // Text search ignores letter case. Without a post it sees the topic's subject alone; with one,
    // the post's subject and body count as well, so tach is found only in the second form.
    ThvTopic topic;
    topic.SetSubject("Remote start cranks");
    ThvThread post;
    post.SetSubject("Re: wiring");
    post.SetBody("The tach wire is under the dash.");
    EXPECT_TRUE(TCommunityData::TopicMatchesText(topic, nullptr, "REMOTE"));
    EXPECT_FALSE(TCommunityData::TopicMatchesText(topic, nullptr, "tach"));
    EXPECT_TRUE(TCommunityData::TopicMatchesText(topic, &post, "tach"));
    EXPECT_TRUE(TCommunityData::TopicMatchesText(topic, &post, "wiring"));
    EXPECT_FALSE(TCommunityData::TopicMatchesText(topic, &post, "bezel"));
}

TEST_F(SelectVehicleTest, FailedLoadIsRetriedWhenSelectedAgain) {
    TApplicationData& data = Data();
    // No vehicle chosen yet (Go with an incomplete bar): nothing happens.
    data.SelectVehicle(-1);
    EXPECT_EQ(Calls("GetVehicleValues14"), 0);
    EXPECT_FALSE(data.VehicleLoaded());
    data.SelectVehicle(409);
    Dispatcher().InjectFault("EROServerError", "The database is busy.");
    EXPECT_THROW(data.SelectVehicle(917), std::exception);
    // The failed load leaves no history item and keeps 409 as the selected vehicle, yet the loaded
    // flag drops. If it stayed set, the next choice of 917 could be taken for a repeat and never
    // reach the server.
    EXPECT_FALSE(data.VehicleLoaded());
    EXPECT_EQ(data.VehicleHistory().GetHistory()->Count(), 1);
    EXPECT_EQ(data.GetSelectedVehicle()->VehicleID, 409);
    // The same vehicle again loads it.
    data.SelectVehicle(917);
    EXPECT_TRUE(data.VehicleLoaded());
    EXPECT_EQ(data.GetCurrentVehicle()->VehicleID, 917);
    // 409, the failed call and the repeat: a call that ends in a fault is counted too.
    EXPECT_EQ(Calls("GetVehicleValues14"), 3);
    EXPECT_EQ(data.VehicleHistory().GetHistory()->Count(), 2);
    EXPECT_EQ(Attribute(234)->Value(), "36 X 14 X 12 (INCHES)");
    // An unknown vehicle fails the same way and selects nothing.
    EXPECT_THROW(data.SelectVehicle(999999), std::exception);
    EXPECT_EQ(data.VehicleHistory().GetHistory()->Count(), 2);
}

TEST_F(SelectVehicleTest, CorrelatedKeys) {
    TApplicationData& data = Data();
    data.SelectVehicleByCorrelatedId(1, 10045);
    EXPECT_EQ(data.CurrentVehicleId(), 409);
    EXPECT_TRUE(Ui().Messages.empty());
    // A key without a vehicle is reported through the user interface, not thrown. The current
    // vehicle stays, and the call count of 1 below shows that nothing was loaded for it.
    data.SelectVehicleByCorrelatedId(1, 55555);
    EXPECT_EQ(data.CurrentVehicleId(), 409);
    EXPECT_EQ(Ui().Messages, std::vector<std::string>{"The specified vehicle was not found."});
    EXPECT_EQ(Calls("GetVehicleValues14"), 1);
}

TEST_F(SelectVehicleTest, VehicleDescriptions) {
    TApplicationData& data = Data();
    std::string text = "?";
    data.GetVehicleDescription(4367, text);
    EXPECT_EQ(text, "2012 Toyota Hilux Regular Cab Pickup SR");
    // The earlier description is still in the variable, so the empty result shows that an unknown
    // id clears it.
    data.GetVehicleDescription(999999, text);
    EXPECT_EQ(text, "");
}

TEST_F(SelectVehicleTest, SavedValuesFollowTheRights) {
    TApplicationData& data = Data();
    data.SelectVehicle(409);
    // This points at the session's own login result, so changing a right here takes effect on the
    // next save without a new login.
    hvLoginResult17* rights = data.GetSessionManager()->LoginResult();
    ThvAttribute* attribute = Attribute(101); // "5.4L V8"
    ASSERT_NE(attribute, nullptr);
    ASSERT_EQ(attribute->Value(), "5.4L V8");

    // The same text in another case stores nothing, even with every right.
    ClearCalls();
    SaveAttributeValue(*data.ContentStructures().GetAttributeStructure(), data.CurrentVehicleId(), *attribute,
                       "5.4l v8");
    EXPECT_EQ(Calls("SetAttributeValue") + Calls("SetLocalAttributeValue"), 0);
    // With the edit right a new text is stored for everyone.
    SaveAttributeValue(*data.ContentStructures().GetAttributeStructure(), data.CurrentVehicleId(), *attribute,
                       "5.4l V8 Triton");
    EXPECT_EQ(Calls("SetAttributeValue"), 1);
    // The attribute holds the new text in upper case while the table keeps it as it was typed.
    EXPECT_EQ(attribute->Value(), "5.4L V8 TRITON");
    EXPECT_EQ(StoredValue("attribute_values", 409, 101), "5.4l V8 Triton");

    // With only the local right the company keeps its own value ...
    rights->CanEdit = false;
    SaveAttributeValue(*data.ContentStructures().GetAttributeStructure(), data.CurrentVehicleId(), *attribute,
                       "Triton");
    EXPECT_EQ(Calls("SetLocalAttributeValue"), 1);
    EXPECT_EQ(attribute->LocalValue(), "TRITON");
    EXPECT_EQ(StoredValue("local_attribute_values", 409, 101), "Triton");
    // ... which the global text clears (an empty text is sent) ...
    SaveAttributeValue(*data.ContentStructures().GetAttributeStructure(), data.CurrentVehicleId(), *attribute,
                       "5.4L v8 triton");
    // The text matches the global value apart from case, so the local one is no longer needed. The
    // clearing call counts as well, which makes 2, and the row is deleted rather than left empty.
    EXPECT_EQ(Calls("SetLocalAttributeValue"), 2);
    EXPECT_EQ(attribute->LocalValue(), "");
    EXPECT_EQ(StoredValue("local_attribute_values", 409, 101), "<none>");
    // ... and with no local value the global text sends nothing.
    SaveAttributeValue(*data.ContentStructures().GetAttributeStructure(), data.CurrentVehicleId(), *attribute,
                       "5.4L V8 TRITON");
    EXPECT_EQ(Calls("SetLocalAttributeValue"), 2);
    EXPECT_EQ(Calls("SetAttributeValue"), 1);

    // Without rights nothing is sent.
    rights->CanLocal = false;
    SaveAttributeValue(*data.ContentStructures().GetAttributeStructure(), data.CurrentVehicleId(), *attribute, "Other");
    EXPECT_EQ(Calls("SetLocalAttributeValue") + Calls("SetAttributeValue"), 3);
    EXPECT_EQ(attribute->Value(), "5.4L V8 TRITON");
    EXPECT_EQ(attribute->LocalValue(), "");
}

} // namespace
} // namespace torvane::test
