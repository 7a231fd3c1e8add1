// The transaction header's documents saved into the stand-in package: added
// then updated, converted invoices linked to their work order (or not, on an
// older package), the link handed on to be recorded, and a customer's new
// billing address.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sales/core/BooksWrites.h"
#include "sales/core/CustomerSaving.h"
#include "sales/core/HeaderTransactionSaving.h"
#include "sales/core/SalesMessages.h"
#include "sales/core/ibqAddress.h"
#include "sales/core/ibqCustomer.h"
#include "sales/core/ibqInvoice.h"
#include "sales/core/ibqSalesOrder.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBCustomerCache.h"
#include "tests/books/BooksSampleListIds.h"
#include "tests/books/BooksTestSupport.h"
#include "utils/hvMessageDispatcher.h"

namespace torvane::test {
namespace {

// Saves documents through THeaderTransactionSaver and checks what was sent, what was stored and
// what was handed on. SetUp adds one customer and fills values_; a test then calls Save, often
// StartConversion and Save again, on one saver, because the saver carries the current transaction
// id between calls. Requests are read back from the package's log, stored documents are fetched by
// id through the components, and links arrive in links_ through the callback NewSaver installs.
// The last tests cover the customer cache, which gets a clock that stands still.
class TFixedClock : public IQBClock {
public:
    std::int64_t NowMilliseconds() const override { return 1000000; }
};

// Keeps both ends of one callback call in its argument order: the document just saved, then the
// one it was made from.
struct TRecordedLink {
    TTransactionLink Saved, Source;
};

class BooksHeaderSaving : public BooksTest {
protected:
    // The base set-up comes first because the connection string and the local package are used
    // straight after it.
    void SetUp() override {
        BooksTest::SetUp();
        connection_.SetConnectionString(LocalConnection());
        TibqCustomer customer;
        customer.QBConnectionString = LocalConnection();
        // The name holds an ampersand and angle brackets, so requests that carry it fail to parse
        // or match unless it is escaped.
        customer.CustomerName = "Dues & <Sons>";
        customer.Add();
        // The id is known only once Add has returned, so it is copied after the call.
        values_.CustomerId = customer.CustomerId;
        values_.CustomerName = customer.CustomerName;
        values_.TransactionDate = "2026-03-02";
        values_.ShipDate = "2026-03-09";
        values_.PONumber = "PO 7";
        values_.Memo = "first memo";
        TibqAddress address;
        address.Line1 = "Jo & Co";
        values_.BillingAddress = address.Aggregate();
        // Switched on last, so that the customer added above is not among the requests the tests
        // count.
        local_->Package().EnableRequestLog();
    }

    // A new saver has no current transaction, so its first save adds a document. Both callbacks
    // capture the fixture, which must outlive the saver, and all savers made here report into the
    // same links_.
    std::unique_ptr<THeaderTransactionSaver> NewSaver() {
        return std::make_unique<THeaderTransactionSaver>(
            connection_, [this] { return LocalConnection(); },
            [this](const TTransactionLink& saved, const TTransactionLink& source) {
                links_.push_back({saved, source});
            });
    }

    // Raw currency counts ten-thousandths: 250000 is 25.00, which the saved document reports as
    // 2500 cents. The line is not taxable, so an invoice of it also moves the customer's balance
    // by exactly 2500.
    static inline const std::vector<TTransactionLine> OneLaborLine = [] {
        TTransactionLine labor;
        labor.ItemId = kLabor;
        labor.Quantity = 1;
        labor.Rate = Currency::FromRaw(250000);
        labor.Amount = Currency::FromRaw(250000);
        labor.TaxCodeId = kNotTaxable;
        return std::vector<TTransactionLine>{labor};
    }();

    // Returns the texts in log order. An entry is taken only if its whole Requests text equals the
    // name.
    std::vector<std::string> RequestTexts(const std::string& name) const {
        std::vector<std::string> texts;
        for (const auto& entry : local_->Package().RequestLog())
            if (entry.Requests == name)
                texts.push_back(entry.Text);
        return texts;
    }

    // A saved work order that the next save converts into an invoice.
    std::string SavedWorkOrder(THeaderTransactionSaver& saver) {
        saver.Save(TTransactionKind::WorkOrder, values_, OneLaborLine);
        // Read before the conversion starts, because StartConversion leaves the saver without a
        // current id so that the next save adds a new document.
        const std::string workOrder = saver.CurrentTxnId();
        saver.StartConversion(TTransactionKind::WorkOrder);
        // Leaves only the links of the saves the test makes itself.
        links_.clear();
        return workOrder;
    }

    TQBConnection connection_;
    // Tests change these between saves, as an editor would; a change lasts for the rest of the
    // test, including for other savers.
    THeaderDocumentValues values_;
    std::vector<TRecordedLink> links_;
};

TEST_F(BooksHeaderSaving, ANewWorkOrderIsAddedAndSavingAgainUpdatesIt) {
    auto saver = NewSaver();
    TTransactionDocument saved = saver->Save(TTransactionKind::WorkOrder, values_, OneLaborLine);
    const std::string id = saver->CurrentTxnId();
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(saved.TxnId, id);
    EXPECT_EQ(saved.SubtotalCents, 2500);

    values_.Memo = "second memo";
    // The saver still holds the id from the first save, so this one goes out as SalesOrderModRq
    // and not as a second add.
    saved = saver->Save(TTransactionKind::WorkOrder, values_, OneLaborLine);
    EXPECT_EQ(saver->CurrentTxnId(), id);
    EXPECT_EQ(CountRequests("SalesOrderAddRq"), 1);
    EXPECT_EQ(CountRequests("SalesOrderModRq"), 1);

    // Read with a separate component, so the checks see what the package stored and not what the
    // saver returned.
    TibqSalesOrder order;
    order.QBConnectionString = LocalConnection();
    order.GetByTxnId(id);
    EXPECT_EQ(order.Memo, "second memo");
    EXPECT_EQ(order.PONumber, "PO 7");
    EXPECT_EQ(order.ShipDate, "2026-03-09");
    EXPECT_EQ(order.ItemCount(), 1);
    TibqAddress address;
    // The address is held as one aggregate text and must be unpacked before a line can be
    // compared; the ampersand has to survive the round trip.
    address.SetAggregate(order.BillingAddress);
    EXPECT_EQ(address.Line1, "Jo & Co");
    EXPECT_TRUE(links_.empty()) << "a document made from nothing links to nothing";
}

TEST_F(BooksHeaderSaving, AnInvoiceFromAWorkOrderIsAddedLinkedThenFilled) {
    auto saver = NewSaver();
    const std::string workOrder = SavedWorkOrder(*saver);
    values_.Memo = "invoice memo";
    // One save sends two requests here: an add that carries the link, then a single InvoiceModRq.
    // The returned document has to show the state after both.
    const TTransactionDocument saved = saver->Save(TTransactionKind::Invoice, values_, OneLaborLine);

    const std::vector<std::string> adds = RequestTexts("InvoiceAddRq");
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_NE(adds[0].find("<LinkToTxnID>" + workOrder + "</LinkToTxnID>"), std::string::npos);
    EXPECT_NE(adds[0].find("<FullName>Dues &amp; &lt;Sons&gt;</FullName>"), std::string::npos) << adds[0];
    // The linked add is sent as version 6.0; a package that stops at 5.0 gets an add without the
    // link.
    EXPECT_NE(adds[0].find("version=\"6.0\""), std::string::npos);
    EXPECT_EQ(CountRequests("InvoiceModRq"), 1);
    EXPECT_EQ(saved.Memo, "invoice memo");
    EXPECT_EQ(saved.SubtotalCents, 2500);

    // The callback runs once for the whole save, not once for each of the two requests.
    ASSERT_EQ(links_.size(), 1u);
    EXPECT_EQ(links_[0].Saved.TxnId, saver->CurrentTxnId());
    EXPECT_EQ(links_[0].Saved.Kind, TTransactionKind::Invoice);
    EXPECT_EQ(links_[0].Source.TxnId, workOrder);
    EXPECT_EQ(links_[0].Source.Kind, TTransactionKind::WorkOrder);
}

// Every document the desk makes has the package's number when none was
// typed: a new one, one saved again with the number it showed, and an
// invoice made from a work order (added linked, then filled); a typed number
// is kept.
TEST_F(BooksHeaderSaving, ADocumentMadeWithoutANumberGetsThePackagesAndKeepsIt) {
    // The same work order is made three times on purpose.
    const TEveryAddAnotherSale another;
    for (const TTransactionKind kind :
         {TTransactionKind::Invoice, TTransactionKind::WorkOrder, TTransactionKind::Estimate}) {
        SCOPED_TRACE(TransactionTypeText(kind));
        auto saver = NewSaver();
        const TTransactionDocument added = saver->Save(kind, values_, OneLaborLine);
        EXPECT_FALSE(added.RefNumber.empty());
        // The second save therefore sends the number back explicitly, and the package must keep it
        // instead of drawing another.
        values_.RefNumber = added.RefNumber; // as the editor shows it
        const TTransactionDocument again = saver->Save(kind, values_, OneLaborLine);
        EXPECT_EQ(again.RefNumber, added.RefNumber);
        // The values are shared, so without this the next kind would start with a typed number and
        // draw none.
        values_.RefNumber.clear();
    }

    auto saver = NewSaver();
    const std::string workOrder = SavedWorkOrder(*saver);
    const TTransactionDocument converted = saver->Save(TTransactionKind::Invoice, values_, OneLaborLine);
    // The conversion must create a new document and not turn the work order itself into the
    // invoice.
    EXPECT_NE(saver->CurrentTxnId(), workOrder);
    EXPECT_FALSE(converted.RefNumber.empty()) << "the number drawn by the linked add";
    // The number is compared with the stored invoice too, since the returned document alone would
    // not prove that the fill kept it.
    TibqInvoice read;
    read.QBConnectionString = LocalConnection();
    read.GetByTxnId(saver->CurrentTxnId());
    EXPECT_EQ(read.RefNumber, converted.RefNumber);

    // The work order is saved while the number is still blank; "INV-9" is set afterwards, so it
    // belongs to the invoice alone.
    auto typed = NewSaver();
    SavedWorkOrder(*typed);
    values_.RefNumber = "INV-9";
    EXPECT_EQ(typed->Save(TTransactionKind::Invoice, values_, OneLaborLine).RefNumber, "INV-9");
}

// The scheduling server is down: the invoice made from a work order is in
// the package when recording its link fails. The retry updates that invoice
// (no second one) and never blanks the number the package drew for it,
// which the editor, whose save failed, never showed.
TEST_F(BooksHeaderSaving, ARetryAfterAFailedLinkRecordUpdatesTheInvoiceAndKeepsItsNumber) {
    // The callback captures this by reference, so clearing it later makes the same saver's next
    // attempt succeed.
    bool serverDown = true;
    THeaderTransactionSaver saver(
        connection_, [this] { return LocalConnection(); },
        [&](const TTransactionLink& saved, const TTransactionLink& source) {
            // Throws before the link is stored, so the failed attempt leaves links_ empty.
            if (serverDown)
                throw Exception("The server could not be reached");
            links_.push_back({saved, source});
        });
    saver.Save(TTransactionKind::WorkOrder, values_, OneLaborLine);
    saver.StartConversion(TTransactionKind::WorkOrder);
    // The callback's exception leaves Save, but only after the package has taken the invoice.
    EXPECT_THROW(saver.Save(TTransactionKind::Invoice, values_, OneLaborLine), Exception);
    const std::string invoice = saver.CurrentTxnId();
    ASSERT_FALSE(invoice.empty()) << "the invoice the package holds stays the shown one";
    TibqInvoice stored;
    stored.QBConnectionString = LocalConnection();
    // The failed save returned no document, so the number the package drew has to be read from the
    // books.
    stored.GetByTxnId(invoice);
    const std::string drawn = stored.RefNumber;
    ASSERT_FALSE(drawn.empty());

    serverDown = false;
    // Makes sure the retry really starts from a blank number; otherwise keeping the drawn one
    // would prove nothing.
    ASSERT_TRUE(values_.RefNumber.empty());
    const TTransactionDocument retried = saver.Save(TTransactionKind::Invoice, values_, OneLaborLine);
    EXPECT_EQ(retried.TxnId, invoice);
    EXPECT_EQ(retried.RefNumber, drawn);
    // Covers both attempts: the first added the invoice, and the retry found its id still set and
    // updated it.
    EXPECT_EQ(CountRequests("InvoiceAddRq"), 1);
    ASSERT_EQ(links_.size(), 1u) << "the retry records the link";
    EXPECT_EQ(links_[0].Saved.TxnId, invoice);
}

TEST_F(BooksHeaderSaving, AnOlderPackageAddsTheInvoiceUnlinkedAndTheLinkIsStillRecorded) {
    // Set before anything is saved, so that the work order and the invoice both meet the lower
    // limit of 5.0.
    local_->Package().SetHighestVersion("5.0");
    auto saver = NewSaver();
    const std::string workOrder = SavedWorkOrder(*saver);
    saver->Save(TTransactionKind::Invoice, values_, OneLaborLine);

    const std::vector<std::string> adds = RequestTexts("InvoiceAddRq");
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(adds[0].find("LinkToTxnID"), std::string::npos);
    // An add without a link already carries the whole invoice, so no second request is needed to
    // fill it.
    EXPECT_EQ(CountRequests("InvoiceModRq"), 0);
    // The callback does not depend on the package knowing the link; it is told the source either
    // way.
    ASSERT_EQ(links_.size(), 1u);
    EXPECT_EQ(links_[0].Source.TxnId, workOrder);
}

TEST_F(BooksHeaderSaving, ASecondInvoiceFromTheSameWorkOrderIsRefused) {
    auto first = NewSaver();
    const std::string workOrder = SavedWorkOrder(*first);
    const TTransactionDocument invoice = first->Save(TTransactionKind::Invoice, values_, OneLaborLine);

    auto second = NewSaver();
    // Gives a fresh saver the existing work order as its current document, as if it had been
    // opened again, so that the conversion has a source to name.
    second->SetCurrentTxnId(workOrder);
    second->StartConversion(TTransactionKind::WorkOrder);
    links_.clear();
    try {
        second->Save(TTransactionKind::Invoice, values_, OneLaborLine);
        FAIL() << "the second linked invoice was saved";
    } catch (const EAlreadyLinked& error) {
        // The refusal names the invoice the work order has.
        EXPECT_EQ(error.Linked().TxnId, invoice.TxnId);
        EXPECT_EQ(error.Linked().RefNumber, invoice.RefNumber);
        EXPECT_EQ(std::string(error.what()),
                  std::string(kAlreadyLinkedMessage) + " It is invoice " + invoice.RefNumber + ".");
    }
    // After a refusal the saver holds no id, neither the work order's nor the first invoice's, so
    // a later save cannot update the wrong document.
    EXPECT_TRUE(second->CurrentTxnId().empty());
    // One add made the first invoice and the other was refused. The refusal therefore comes after
    // the request is sent, and it is not followed by a further add without the link.
    EXPECT_EQ(CountRequests("InvoiceAddRq"), 2);
    EXPECT_TRUE(links_.empty());
}

TEST_F(BooksHeaderSaving, APackageWithoutQbXml30StoresNothing) {
    local_->Package().SetHighestVersion("2.1");
    for (TTransactionKind kind : {TTransactionKind::WorkOrder, TTransactionKind::Invoice, TTransactionKind::Estimate}) {
        auto saver = NewSaver();
        // A refused save must leave no id behind, or the next one would try to update a document
        // that was never stored.
        EXPECT_THROW(saver->Save(kind, values_, OneLaborLine), EHeaderSaveRefused);
        EXPECT_TRUE(saver->CurrentTxnId().empty());
    }
    // Zero adds show that the saver refuses before it sends anything, not because the package
    // turned the document down.
    for (const char* add : {"SalesOrderAddRq", "InvoiceAddRq", "EstimateAddRq"})
        EXPECT_EQ(CountRequests(add), 0) << add;
}

TEST_F(BooksHeaderSaving, ASecondConversionNamesTheDocumentItWasMadeFrom) {
    auto saver = NewSaver();
    saver->Save(TTransactionKind::Estimate, values_, OneLaborLine);
    const std::string estimate = saver->CurrentTxnId();
    saver->StartConversion(TTransactionKind::Estimate);
    saver->Save(TTransactionKind::Invoice, values_, OneLaborLine);
    const std::string invoice = saver->CurrentTxnId();
    EXPECT_EQ(CountRequests("InvoiceModRq"), 0) << "an estimate's invoice is not linked in the package";
    // The kind given is that of the document now held, which after the last save is the invoice
    // and no longer the estimate.
    saver->StartConversion(TTransactionKind::Invoice);
    // Drops the link from the estimate to the invoice, so the one counted below belongs to the
    // work order.
    links_.clear();
    saver->Save(TTransactionKind::WorkOrder, values_, OneLaborLine);

    ASSERT_EQ(links_.size(), 1u);
    EXPECT_EQ(links_[0].Saved.Kind, TTransactionKind::WorkOrder);
    EXPECT_EQ(links_[0].Source.TxnId, invoice);
    EXPECT_EQ(links_[0].Source.Kind, TTransactionKind::Invoice);
    // If the two ids could be equal, the source check above would not show which document was
    // named.
    EXPECT_NE(invoice, estimate);
}

TEST_F(BooksHeaderSaving, AnEstimateSendsNoShipDate) {
    auto saver = NewSaver();
    // SetUp fills in a ship date, so its absence from the request comes from the saver leaving it
    // out for this kind.
    saver->Save(TTransactionKind::Estimate, values_, OneLaborLine);
    const std::vector<std::string> adds = RequestTexts("EstimateAddRq");
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(adds[0].find("ShipDate"), std::string::npos);
}

TEST_F(BooksHeaderSaving, ANewBillingAddressIsStoredAndTheCachedCustomerReloaded) {
    TFixedClock clock;
    TQBCustomerCacheList cache{clock};
    cache.SetConnection(&connection_);
    // The pointer is kept across the store below: the cached customer has to be refreshed in
    // place, not replaced by another object.
    TQBCustomer* cached = cache.GetCacheForName(values_.CustomerName)->Customers.AddCustomer();
    // The cached name is deliberately not the stored one; finding "Dues & <Sons>" in it later
    // shows that the whole customer was read again, not just its address.
    cached->LoadFromXML("<CustomerRet><ListID>" + values_.CustomerId + "</ListID><Name>Dues</Name></CustomerRet>");

    TibqAddress address;
    address.Line1 = "Jo <Banks>";
    address.Line2 = "12 Elm St";
    StoreCustomerBillingAddress(LocalConnection(), values_.CustomerId, address.Aggregate(), &cache);

    TibqCustomer stored;
    stored.QBConnectionString = LocalConnection();
    stored.GetByListId(values_.CustomerId);
    TibqAddress read;
    read.SetAggregate(stored.BillingAddress);
    EXPECT_EQ(read.Line1, "Jo <Banks>");
    EXPECT_EQ(read.Line2, "12 Elm St");
    EXPECT_EQ(cached->Addr1, "Jo <Banks>");
    EXPECT_EQ(cached->Name, "Dues & <Sons>");
}

// The header shows a customer's address without its country: an address
// stored from it keeps the country the customer has, and one whose lines the
// customer's address already shows is not written at all.
TEST_F(BooksHeaderSaving, AStoredBillingAddressKeepsTheCountryAndSkipsTheSameLines) {
    // The fields are four free lines, then city, state, postal code and country.
    const TibqAddress onFile{"Aaron Adams", "100 Monroe Street", "", "", "Chatham", "IL", "62701", "US"};
    // With no cache given, only the books are written.
    StoreCustomerBillingAddress(LocalConnection(), values_.CustomerId, onFile.Aggregate(), nullptr);
    // Reads the customer afresh on each call, then unpacks and repacks the address so that both
    // sides of a comparison are built by the same Aggregate.
    const auto stored = [&] {
        TibqCustomer customer;
        customer.QBConnectionString = LocalConnection();
        customer.GetByListId(values_.CustomerId);
        TibqAddress address;
        address.SetAggregate(customer.BillingAddress);
        return address.Aggregate();
    };
    // The rows below build on this address, so the test stops here if it was not stored as given.
    ASSERT_EQ(stored(), onFile.Aggregate());

    // The rows run in order on one customer. The first sends no country and counts as unchanged;
    // the second changes the street and must pick up "US" from the books; the third repeats that
    // street but sends "USA", which alone is enough to be written.
    const struct {
        const char* Name;
        TibqAddress Sent, Stored;
        bool Written;
    } cases[] = {
        {"the same lines", {"Aaron Adams", "100 Monroe Street", "", "", "Chatham", "IL", "62701", ""}, onFile, false},
        {"a new street",
         {"Aaron Adams", "12 Oak Street", "", "", "Chatham", "IL", "62701", ""},
         {"Aaron Adams", "12 Oak Street", "", "", "Chatham", "IL", "62701", "US"},
         true},
        {"a new country",
         {"Aaron Adams", "12 Oak Street", "", "", "Chatham", "IL", "62701", "USA"},
         {"Aaron Adams", "12 Oak Street", "", "", "Chatham", "IL", "62701", "USA"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The log keeps growing and already holds the first store's update, so each row is
        // measured against the count just before it.
        const std::size_t updates = RequestTexts("CustomerModRq").size();
        StoreCustomerBillingAddress(LocalConnection(), values_.CustomerId, c.Sent.Aggregate(), nullptr);
        EXPECT_EQ(RequestTexts("CustomerModRq").size(), updates + (c.Written ? 1 : 0));
        EXPECT_EQ(stored(), c.Stored.Aggregate());
    }
}

// A saved invoice moves its customer's balance: the cached copy the pickers
// show is read again from the books (the one it was moved away from too)
// and announced as changed, while a work order, which moves no balance,
// sends no customer query; every save is announced with its document.
TEST_F(BooksHeaderSaving, AnInvoiceReadsItsCustomersCachedBalanceAgain) {
    TFixedClock clock;
    TQBCustomerCacheList cache{clock};
    cache.SetConnection(&connection_);
    TibqCustomer other;
    other.QBConnectionString = LocalConnection();
    other.CustomerName = "Other Customer";
    other.Add();
    // Puts a copy with a balance of 0.00 into the cache, so another figure seen later can only
    // have been read from the books. The cache keeps ownership of the returned pointer.
    const auto cacheCopy = [&](const std::string& id, const std::string& name) {
        TQBCustomer* cached = cache.GetCacheForName(name)->Customers.AddCustomer();
        cached->LoadFromXML("<CustomerRet><ListID>" + id + "</ListID><Name>" + name +
                            "</Name><Balance>0.00</Balance></CustomerRet>");
        return cached;
    };
    TQBCustomer* dues = cacheCopy(values_.CustomerId, "Dues");
    TQBCustomer* moved = cacheCopy(other.CustomerId, "Other Customer");
    ThvMessageDispatcher dispatcher;
    ThvMessageReceiver receiver;
    // (message, the customer's balance it carried or the document's id)
    std::vector<std::pair<std::int32_t, std::string>> heard;
    // The type behind data depends on the message, so each branch casts only for its own: a
    // customer for kMsgCustomerChanged, a TBooksWrite for kMsgBooksWritten.
    receiver.OnMessage = [&](std::int32_t message, void* data, ThvMessageReceiver*) {
        if (message == kMsgCustomerChanged)
            heard.emplace_back(message, std::to_string(static_cast<TibqCustomer*>(data)->Balance));
        else if (message == kMsgBooksWritten)
            heard.emplace_back(message, static_cast<TBooksWrite*>(data)->TxnId);
    };
    receiver.AddDispatcher(&dispatcher);
    // Plays the whole sequence after a save: the saver keeps a record of what it wrote,
    // TakeWritten hands it over once, and ShowBooksWrite refreshes the cache and sends the
    // messages. The heard list is emptied first, so it describes one save.
    const auto saveAndShow = [&](THeaderTransactionSaver& saver, TTransactionKind kind) {
        heard.clear();
        const TTransactionDocument saved = saver.Save(kind, values_, OneLaborLine);
        const std::optional<TBooksWrite> written = saver.TakeWritten();
        EXPECT_TRUE(written.has_value());
        // EXPECT_TRUE does not stop the test, and reading an empty optional would be undefined.
        if (written) {
            EXPECT_EQ(written->TxnId, saved.TxnId);
            ShowBooksWrite({connection_, &cache, &dispatcher}, *written);
        }
        EXPECT_FALSE(saver.TakeWritten().has_value()) << "taken once";
        return saved.TxnId;
    };

    auto saver = NewSaver();
    const std::size_t queriesBefore = RequestTexts("CustomerQueryRq").size();
    const std::string workOrder = saveAndShow(*saver, TTransactionKind::WorkOrder);
    EXPECT_EQ(RequestTexts("CustomerQueryRq").size(), queriesBefore) << "a work order moves no balance";
    EXPECT_EQ(heard, (std::vector<std::pair<std::int32_t, std::string>>{{kMsgBooksWritten, workOrder}}));

    // A new saver is needed: the old one still holds the work order's id, while this invoice has
    // to be a new document.
    saver = NewSaver();
    values_.CustomerId = other.CustomerId;
    const std::string invoice = saveAndShow(*saver, TTransactionKind::Invoice);
    EXPECT_EQ(moved->Balance, 2500) << "the picker showed 0.00 for a customer just invoiced";
    EXPECT_EQ(dues->Balance, 0);
    // The customer is announced before the document, so a listener that reacts to the document
    // already finds the new balance in the cache.
    EXPECT_EQ(heard, (std::vector<std::pair<std::int32_t, std::string>>{{kMsgCustomerChanged, "2500"},
                                                                        {kMsgBooksWritten, invoice}}));

    // The same saver still holds the invoice, so this save moves it to the first customer instead
    // of adding another.
    values_.CustomerId = dues->ListID;
    saveAndShow(*saver, TTransactionKind::Invoice);
    EXPECT_EQ(dues->Balance, 2500);
    EXPECT_EQ(moved->Balance, 0) << "the customer the invoice left is read again too";
    // Two customers and one document make three; the order of the two customers is left open.
    EXPECT_EQ(heard.size(), 3u) << "both customers and the invoice announced";
}

} // namespace
} // namespace torvane::test
