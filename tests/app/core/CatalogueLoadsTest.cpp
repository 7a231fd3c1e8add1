// The product and document structures' loads against the stand-in server,
// through the data module's session: a vehicle's documents keep their marks
// when their category loads, its products keep their vehicle id in the
// vehicle's list, the manufacturers of a vehicle are completed only for the
// ids missing (no call when none is), and a search of several words sends
// them as one term.
#include <gtest/gtest.h>

#include <set>

#include "guide/core/hvDocumentStructure.h"
#include "guide/core/hvProductStructure.h"
#include "platform/TorvaneConfig.h"
#include "platform/remoting/transport/ROBinMessage.h"
#include "platform/remoting/transport/ROEncryptionEnvelope.h"
#include "remote/users/hvSessionManager.h"
#include "tests/app/core/CoreSelectionFixture.h"

namespace torvane::test {
namespace {

class CatalogueLoadsTest : public CoreSelectionFixture {
protected:
    // The search terms of the last request of an operation, as the server
    // received them.
    std::vector<std::string> SentTerms(const std::string& operation) {
        const std::vector<server::TServerLogEntry> log = Dispatcher().RequestLog();
        const server::TServerLogEntry* last = nullptr;
        for (const auto& entry : log)
            if (entry.MessageName == operation)
                last = &entry;
        if (!last)
            return {};
        TROBinMessage message;
        message.Envelopes().Add().Envelope =
            std::make_shared<TROAESEncryptionEnvelope>(TorvaneConfig::Current().Get(TorvaneConfig::kEnvelopePassword));
        message.ReadFromStream(last->RequestBytes);
        std::string session;
        message.ReadString("SessionId", session);
        std::unique_ptr<hvStringArray> terms;
        message.ReadArray("Terms", terms);
        std::vector<std::string> out;
        for (int i = 0; terms && i < terms->Count(); ++i)
            out.push_back(terms->GetItems(i));
        return out;
    }
};

TEST_F(CatalogueLoadsTest, AVehiclesDocumentsKeepTheirMarksWhenTheirCategoryLoads) {
    TApplicationData& data = Data();
    data.SelectVehicle(409);
    ThvDocumentCategory* radio = data.ContentStructures().GetDocumentCategories()->FindById(11);
    ASSERT_NE(radio, nullptr);
    ThvDocumentList& documents = radio->Documents();
    std::set<std::int32_t> marked;
    for (int i = 0; i < documents.Count(); ++i)
        if (documents.GetItem(i)->VehicleId() == 409)
            marked.insert(documents.GetItem(i)->DocumentID());
    ASSERT_FALSE(marked.empty());

    ClearCalls();
    documents.LoadDocuments(false, false);
    EXPECT_EQ(Calls("GetDocuments5"), 1);
    EXPECT_GT(documents.Count(), static_cast<int>(marked.size())); // the whole category now
    for (int i = 0; i < documents.Count(); ++i) {
        const ThvDocument* document = documents.GetItem(i);
        EXPECT_EQ(document->VehicleId(), marked.count(document->DocumentID()) ? 409 : -1) << document->DocumentID();
        EXPECT_EQ(document->FileName(), UpperCaseAscii(document->FileName()));
    }
}

TEST_F(CatalogueLoadsTest, ACategorysProductsLoadWhileTheVehiclesOwnListKeepsItsIds) {
    TApplicationData& data = Data();
    data.SelectVehicle(409);
    ThvProductCategory* dashKits = data.ContentStructures().GetProductCategories()->FindById(21);
    ASSERT_NE(dashKits, nullptr);
    ClearCalls();
    dashKits->Products().LoadProducts();
    EXPECT_EQ(Calls("GetProducts2"), 1);
    EXPECT_EQ(dashKits->Products().Count(), 6);
    EXPECT_GE(dashKits->Products().IndexOfProductId(2002), 0);
    ASSERT_FALSE(data.ContentStructures().VehicleProducts().empty());
    for (const auto& product : data.ContentStructures().VehicleProducts())
        EXPECT_EQ(product->VehicleId(), 409);
}

TEST_F(CatalogueLoadsTest, AVehiclesManufacturersAreCompletedOnlyForTheIdsMissing) {
    TApplicationData& data = Data();
    data.SelectVehicle(409);
    EXPECT_EQ(Calls("PopulateManufacturers"), 1);
    ThvManufacturerList* manufacturers = data.ContentStructures().GetManufacturers();
    ASSERT_GT(manufacturers->Count(), 0);
    for (int i = 0; i < manufacturers->Count(); ++i)
        EXPECT_FALSE(manufacturers->GetItem(i)->Manufacturer.empty());
    const int count = manufacturers->Count();

    // Every id present: nothing is sent.
    ClearCalls();
    data.SelectVehicle(917);
    data.SelectVehicle(409);
    EXPECT_EQ(Calls("GetVehicleValues14"), 2);
    EXPECT_LE(Calls("PopulateManufacturers"), 1); // 917's own makers at most, 409's none
    ClearCalls();
    data.SelectVehicle(917);
    EXPECT_EQ(Calls("GetVehicleValues14"), 1);
    EXPECT_EQ(Calls("PopulateManufacturers"), 0);
    EXPECT_GE(manufacturers->Count(), count);

    // The whole list once loaded: no vehicle needs a completion.
    manufacturers->LoadAll();
    ClearCalls();
    data.SelectVehicle(409);
    EXPECT_EQ(Calls("PopulateManufacturers"), 0);
}

TEST_F(CatalogueLoadsTest, ASearchOfThreeWordsSendsThemAsOneTerm) {
    TApplicationData& data = Data();
    data.GetSessionManager()->GetSessionID(); // signed in, as the main window is from its start
    std::unique_ptr<ThvProductSearchResults> products =
        data.ContentStructures().GetProductCategories()->Search("kestrel coaxial speakers");
    EXPECT_EQ(SentTerms("SearchAllProducts"), std::vector<std::string>{"kestrel coaxial speakers"});
    ASSERT_GT(products->Count(), 0);
    EXPECT_GE(products->IndexOfProductId(1003), 0);
    for (int i = 0; i < products->Count(); ++i)
        EXPECT_EQ(products->GetItem(i)->VehicleId(), -1);

    std::unique_ptr<ThvDocumentSearchResults> documents =
        data.ContentStructures().GetDocumentCategories()->Search("F150 radio installation", false, false);
    EXPECT_EQ(SentTerms("SearchAllDocuments5"), std::vector<std::string>{"F150 radio installation"});
    EXPECT_GE(documents->IndexOfDocumentId(102), 0);
}

} // namespace
} // namespace torvane::test
