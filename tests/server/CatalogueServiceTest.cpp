// The stand-in's product and document services through the generated
// proxies over HTTP: the session check before anything else, the answers of
// the operations the program calls, and "not supported" for the others.
#include <gtest/gtest.h>

#include "platform/remoting/transport/ROHTTPChannel.h"
#include "remote/catalogue/hvDocuments_Intf.h"
#include "remote/catalogue/hvProducts_Intf.h"
#include "server/CatalogueService.h"
#include "server/SampleFiles.h"
#include "server/SeedFolders.h"
#include "server/ServerDatabase.h"
#include "tests/server/ServerTestSupport.h"
#include "utils/CRC32.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane::test {
namespace {

// The only id the fixture's session check accepts. The check compares whole strings, so an empty
// id, a well-formed but different GUID and plain text such as "x" are all refused in the same way.
constexpr const char* kSession = "{5B1C0D2E-3F4A-4B5C-8D6E-7F8091A2B3C4}";

// Gives each test its own server and a pair of proxies that share one message and one channel.
// server_ is declared first and so destroyed last, after the proxies that talk to it.
class CatalogueService : public ::testing::Test {
protected:
    void SetUp() override {
        // The session check is passed in as a function, so these tests need no session store.
        // Raise() on the server has to reach the client as hvInvalidSession again, because the
        // tests catch that type.
        server::RegisterCatalogueServices(server_.Dispatcher(), [](server::TServerCall&, const std::string& id) {
            if (id != kSession)
                hvInvalidSession("Session is Invalid").Raise();
        });
        auto channel = std::make_shared<TROHTTPChannel>();
        channel->SetTargetURL(server_.Http().ServiceURL());
        auto message = MakeClientMessage(TROMessageFormat::Binary, TTestServer::Password());
        products_ = CohvProductServices::Create(message, channel);
        documents_ = CohvDocumentServices::Create(message, channel);
    }

    TTestServer server_;
    std::shared_ptr<IhvProductServices> products_;
    std::shared_ptr<IhvDocumentServices> documents_;
};

TEST_F(CatalogueService, AnUnknownSessionIsRefusedBeforeTheOperationIsLookedAt) {
    // Three shapes of unknown id are tried over both services: a well-formed GUID, an empty string
    // and text that is no GUID.
    std::unique_ptr<hvProduct4Array> products;
    EXPECT_THROW(products_->GetProducts2("{00000000-0000-0000-0000-000000000000}", 21, products), hvInvalidSession);
    std::unique_ptr<hvProduct8> product;
    EXPECT_THROW(products_->GetProduct("", 1001, product), hvInvalidSession); // unsupported, but checked first
    std::unique_ptr<TROBinaryMemoryStream> file;
    EXPECT_THROW(documents_->GetDocumentById("x", 101, file), hvInvalidSession);
    // Known session, operation without a handler.
    try {
        // The same call that raised hvInvalidSession above now gets past the check and fails for
        // its own reason. The two answers together show the order of the checks, and the message
        // text tells this fault from other remoting faults.
        products_->GetProduct(kSession, 1001, product);
        ADD_FAILURE() << "no fault";
    } catch (const EROException& e) {
        EXPECT_NE(std::string(e.what()).find("not supported by this server"), std::string::npos) << e.what();
    }
}

TEST_F(CatalogueService, CategoriesSearchesAndManufacturersAnswerFromTheSample) {
    std::unique_ptr<hvProduct4Array> dashKits;
    products_->GetProducts2(kSession, 21, dashKits);
    ASSERT_NE(dashKits, nullptr);
    EXPECT_EQ(dashKits->Count(), 6);
    EXPECT_EQ(dashKits->GetItems(0)->CategoryID, 21);
    EXPECT_FALSE(dashKits->GetItems(0)->Manufacturer.empty());

    hvStringArray terms;
    // One term holding three words in mixed case, so the service has to split the term itself and
    // ignore case to find the two products.
    terms.Add("coaxial SPEAKERS kestrel");
    std::unique_ptr<hvProduct4Array> found;
    products_->SearchAllProducts(kSession, &terms, found);
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(found->Count(), 2); // KA-C65 and KA-C69: every word, any case
    EXPECT_EQ(found->GetItems(0)->PartNumber, "KA-C65");

    std::unique_ptr<hvProductManufacturerArray> all;
    EXPECT_TRUE(products_->GetAllProductManufacturers(kSession, all));
    std::unique_ptr<hvProductManufacturer2Array> visible;
    products_->GetVisibleProductManufacturers(kSession, visible);
    ASSERT_NE(all, nullptr);
    ASSERT_NE(visible, nullptr);
    // Only a lower bound, so the sample may gain makers. The next check is relative: with 34
    // makers in all, 30 must be visible. A further maker that is not shown would change the 4.
    EXPECT_GE(all->Count(), 30);
    // The closed maker and the three makers without products are not shown.
    EXPECT_EQ(visible->Count(), all->Count() - 4);

    // The array goes in with ids and comes back filled. An unknown id must keep its place with an
    // empty name, so callers can match answers to requests by position.
    auto request = std::make_unique<hvProductManufacturerArray>();
    request->AddNew()->ManufacturerID = 3;
    request->AddNew()->ManufacturerID = 987654;
    products_->PopulateManufacturers(kSession, request);
    ASSERT_EQ(request->Count(), 2);
    EXPECT_EQ(request->GetItems(0)->Manufacturer, "Halyard Integration");
    EXPECT_EQ(request->GetItems(1)->ManufacturerID, 987654);
    EXPECT_TRUE(request->GetItems(1)->Manufacturer.empty());

    std::unique_ptr<hvProduct10> product;
    // Product 1003 is the KA-C65 the search put first, fetched here as a single record with its
    // sizes and price.
    products_->GetProduct2(kSession, 1003, product);
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->PartNumber, "KA-C65");
    EXPECT_EQ(product->GetSizes()->Count(), 1);
    EXPECT_EQ(product->MSRPPrice.Value, 899900);
}

TEST_F(CatalogueService, SearchesWithTooManyOrTooLongTermsAreRefusedBeforeAnythingIsSearched) {
    struct TRow {
        const char* What;
        std::vector<std::string> Terms;
        const char* Fault; // null: answered
    };
    const std::vector<std::string> letters(100000, "a");
    // The limits apply to words, not to the length of a term: 199,999 characters made of one "a"
    // and spaces are answered, while 33 words inside a single term are refused. The other rows sit
    // at the edges: 32 words pass even when they repeat, and a word of 257 letters is one over the
    // limit.
    const TRow rows[] = {
        {"100,000 terms", letters, "at most 32 terms"},
        {"one term of many words", {std::string(199999, ' ').replace(0, 1, "a")}, nullptr},
        {"33 words in one term",
         {[] {
             std::string words;
             for (int i = 0; i < 33; ++i)
                 words += "kestrel ";
             return words;
         }()},
         "at most 32 terms"},
        {"a word of 257 letters", {std::string(257, 'k')}, "at most 256 characters"},
        {"32 words", std::vector<std::string>(32, "kestrel"), nullptr},
    };
    for (const TRow& row : rows) {
        hvStringArray terms;
        for (const std::string& term : row.Terms)
            terms.Add(term);
        std::unique_ptr<hvProduct4Array> found;
        // A refused row must fail with its own limit in the message, so a fault for another reason
        // does not pass. An answered row is checked only for not throwing; what it found is not
        // looked at.
        if (row.Fault) {
            try {
                products_->SearchAllProducts(kSession, &terms, found);
                ADD_FAILURE() << row.What << ": no fault";
            } catch (const EROException& e) {
                EXPECT_NE(e.Message().find(row.Fault), std::string::npos) << row.What << ": " << e.Message();
            }
        } else {
            EXPECT_NO_THROW(products_->SearchAllProducts(kSession, &terms, found)) << row.What;
        }
    }
}

TEST_F(CatalogueService, DocumentsOfACategoryASearchAndAFile) {
    hvDocumentRequest request;
    // The same request serves all three calls below. With this flag set, the radio category is
    // expected to list vehicles with its documents.
    request.Vehicles = true;
    std::unique_ptr<hvDocument6Array> manuals;
    documents_->GetDocuments5(kSession, 61, &request, manuals);
    ASSERT_NE(manuals, nullptr);
    EXPECT_GT(manuals->Count(), 50);

    std::unique_ptr<hvDocument6Array> radio;
    documents_->GetDocuments5(kSession, 11, &request, radio);
    ASSERT_NE(radio, nullptr);
    // One document with vehicles is enough, since a category may also hold documents tied to none.
    bool withVehicles = false;
    for (int i = 0; i < radio->Count(); ++i)
        withVehicles = withVehicles || radio->GetItems(i)->GetVehicles()->Count() > 0;
    EXPECT_TRUE(withVehicles);

    hvStringArray terms;
    terms.Add("f150 radio");
    std::unique_ptr<hvDocument6Array> found;
    documents_->SearchAllDocuments5(kSession, &terms, &request, found);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Count(), 2); // 1997-2003 and 2004-2008; the unpublished one is not listed

    std::unique_ptr<TROBinaryMemoryStream> file;
    EXPECT_TRUE(documents_->GetDocumentById(kSession, 102, file));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Bytes(),
              FileToString(server::StandInSeedFolder() + "documents/Documents/Vehicle/F150_0408_RADIO.PDF"));
    // file still holds document 102 when this call starts, so the null check after it shows that a
    // refused document also clears the caller's pointer.
    EXPECT_FALSE(documents_->GetDocumentById(kSession, 903, file)); // not published
    EXPECT_EQ(file, nullptr);
}

// The file GetDocumentById sends is the one the documents host serves, and
// the checksum the content tables give a product document is its CRC-32, so
// the program fetches each copy once and keeps it.
TEST_F(CatalogueService, ADocumentsFileIsItsSampleFileWhoseCrcIsTheTablesChecksum) {
    server::TServerDatabase& db = *server_.Dispatcher().Database();
    // The expected checksums are read straight from the server's own database. The condition
    // leaves out rows whose checksum is zero or null, as neither compares greater than 0.
    auto q =
        db.Prepare(R"(SELECT "DocumentId", "FileName", "FileChecksum" FROM "Documents2" WHERE "FileChecksum" > 0)");
    int checked = 0;
    while (q.Step()) {
        SCOPED_TRACE(q.Text(1));
        std::unique_ptr<TROBinaryMemoryStream> file;
        ASSERT_TRUE(documents_->GetDocumentById(kSession, q.Int(0), file));
        ASSERT_NE(file, nullptr);
        const std::string bytes = file->Bytes();
        EXPECT_EQ(bytes, FileToString(server::FindSampleFile(server::SampleFileRoots(server::StandInSeedFolder()),
                                                             "Documents/Vehicle", q.Text(1))));
        // UpdateCRC32 leaves the start value and the final inversion to its caller, so crc starts
        // with all bits set and is XORed with the same value at the end. For no bytes at all that
        // gives 0xFFFFFFFF ^ 0xFFFFFFFF = 0. The table's value is read as 64 bits, because a CRC
        // above 0x7FFFFFFF does not fit a signed 32-bit integer.
        std::uint32_t crc = 0xFFFFFFFFu;
        UpdateCRC32(bytes.data(), static_cast<std::uint32_t>(bytes.size()), crc);
        EXPECT_EQ(crc ^ 0xFFFFFFFFu, static_cast<std::uint32_t>(q.Int64(2)));
        ++checked;
    }
    // Without this count the test would pass if the query returned no rows. It has to follow the
    // sample when documents with a checksum are added or removed.
    EXPECT_EQ(checked, 11);

    // A listed document whose file is nowhere has none, and says so.
    db.ExecuteFixed("UPDATE documents SET file_name = 'NOT_KEPT.PDF' WHERE document_id = 9102");
    std::unique_ptr<TROBinaryMemoryStream> file;
    EXPECT_FALSE(documents_->GetDocumentById(kSession, 9102, file));
    EXPECT_EQ(file, nullptr);
}

} // namespace
} // namespace torvane::test
