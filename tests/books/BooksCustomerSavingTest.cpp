// The customer editor's values saved into the stand-in package: added with
// the highest version the package takes, read back as the editor shows
// them, updated with only the chosen references changed, announced, and
// kept in step with the customer cache.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sales/core/Cents.h"
#include "sales/core/CustomerSaving.h"
#include "sales/core/HeaderTransactionSaving.h"
#include "sales/core/SalesMessages.h"
#include "sales/core/ibqAddress.h"
#include "sales/core/ibqCustomer.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/ibqQBObject.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBCustomer.h"
#include "sales/core/uQBCustomerCache.h"
#include "tests/books/BooksSampleListIds.h"
#include "tests/books/BooksTestSupport.h"
#include "utils/hvMessageDispatcher.h"

namespace torvane::test {
namespace {

// The time never moves, so whatever the customer cache derives from its clock cannot change
// between two steps of a test.
class TSavingClock : public IQBClock {
public:
    std::int64_t NowMilliseconds() const override { return 1000000; }
};

// One connection, cache, dispatcher and receiver serve a whole test. A save goes through Store(),
// its announcement lands in messages_, and Logged() and Stored() show the two ends of it: the
// request sent and the record the books then hold.
class BooksCustomerSaving : public BooksTest {
protected:
    // The base SetUp runs first because local_ and LocalConnection() are used right after it.
    void SetUp() override {
        BooksTest::SetUp();
        connection_.SetConnectionString(LocalConnection());
        cache_.SetConnection(&connection_);
        // The handler reads the data while the message is being dispatched and keeps only the
        // number and the name. The ASSERT leaves this handler alone, not the test, so an
        // unreadable message also shows up as a missing entry in messages_. Loading CustomerRet
        // into a TQBCustomer proves that the announced XML is a whole record and not just a name.
        receiver_.OnMessage = [this](std::int32_t message, void* data, ThvMessageReceiver*) {
            const auto saved = ReadCustomerMessage(message, data);
            ASSERT_TRUE(saved.has_value());
            messages_.emplace_back(message, saved->CustomerName);
            TQBCustomer record;
            record.LoadFromXML(saved->CustomerRet);
            EXPECT_EQ(record.Name, saved->CustomerName);
        };
        receiver_.AddDispatcher(&dispatcher_);
        // Logged() reads this log, so it is switched on before a test sends its first request.
        local_->Package().EnableRequestLog();
    }

    // The cache and the dispatcher are handed over as pointers to fixture members, so the result
    // must not outlive the test.
    TCustomerStore Store() { return {connection_, &cache_, &dispatcher_}; }

    // Several values are given in another form than the books answer: the phone has bare digits
    // and comes back as 555-123-4567, and the last name holds an ampersand that must survive the
    // XML. The name is a parameter because a second customer of the same name is refused.
    static TCustomerValues NewValues(const std::string& name) {
        TCustomerValues values;
        values.CustomerName = name;
        values.FirstName = "Jill";
        values.LastName = "Jones & Co";
        values.Phone = "5551234567";
        values.BillingAddress = "Jill Jones\n12 Elm Street";
        // A third decimal forces a rounding: 1234.567 is expected back as 123457 cents, not
        // 123456.
        values.CreditLimit = CentsOf(1234.567);
        values.OpeningBalance = CentsOf(25.5);
        values.OpeningBalanceDate = "2026-03-01";
        values.CreditCardNumber = "4111111111111111";
        values.CreditCardExpMonth = 4;
        // A one-digit year is expected back as 2009.
        values.CreditCardExpYear = 9;
        return values;
    }

    // The entries are copies in the order of the log, so a later ClearRequestLog does not touch a
    // result already taken. Only entries whose Requests text equals the name exactly are kept.
    std::vector<books::TBooksLogEntry> Logged(const std::string& name) const {
        std::vector<books::TBooksLogEntry> entries;
        for (const auto& entry : local_->Package().RequestLog())
            if (entry.Requests == name)
                entries.push_back(entry);
        return entries;
    }

    // A new component asks the books by id, so the answer owes nothing to the saver's own state or
    // to the cache.
    TibqCustomer Stored(const std::string& id) const {
        TibqCustomer stored;
        stored.QBConnectionString = LocalConnection();
        stored.GetByListId(id);
        return stored;
    }

    // The method is read by path from the raw CustomerRet, and a second reader object is loaded
    // with that XML for the purpose.
    static std::string PreferredPaymentMethodId(const TibqCustomer& customer) {
        TibqQBObject reader;
        reader.SetQBResponseAggregate(customer.QBResponseAggregate());
        return reader.GetXPathValue("/CustomerRet/PreferredPaymentMethodRef/ListID");
    }

    // The order of these members matters. cache_ is built from clock_ and is given the address of
    // connection_, so both are declared before it and destroyed after it. In the same way
    // receiver_ goes before the dispatcher it was added to.
    TQBConnection connection_;
    TSavingClock clock_;
    TQBCustomerCacheList cache_{clock_};
    ThvMessageDispatcher dispatcher_;
    ThvMessageReceiver receiver_;
    // Message number and customer name, in order of arrival.
    std::vector<std::pair<std::int32_t, std::string>> messages_;
};

TEST_F(BooksCustomerSaving, ANewCustomerIsAddedWithTheHighestVersionTakenAnnouncedAndCached) {
    struct TCase {
        const char* Highest;
        const char* Sent;
        bool MethodSent;
    };
    int added = 0;
    // The version sent is the package's highest, but no more than 4.1: 6.0 gives 4.1, while 3.0
    // and 2.1 are sent as they are. At 2.1 the add must leave the preferred payment method out
    // although the values name one.
    for (const TCase& c : {TCase{"6.0", "4.1", true}, TCase{"3.0", "3.0", true}, TCase{"2.1", "2.1", false}}) {
        local_->Package().SetHighestVersion(c.Highest);
        // A fresh connection probes the versions anew.
        TQBConnection connection;
        connection.SetConnectionString(LocalConnection());
        local_->Package().ClearRequestLog();
        messages_.clear();
        const std::string name = std::string("Jones ") + c.Highest;
        // The version in the name keeps the three customers apart, and the common first word keeps
        // them in one slice of the cache.
        TCustomerValues values = NewValues(name);
        values.PaymentMethodId = kVisa;

        TCustomerSaver saver;
        EXPECT_TRUE(saver.IsNew());
        saver.Save({connection, &cache_, &dispatcher_}, values);
        ++added;

        // An assertion that stops the test, because the checks below need the id the save has
        // drawn.
        ASSERT_FALSE(saver.IsNew()) << c.Highest;
        EXPECT_EQ(saver.CustomerName(), name);
        const auto adds = Logged("CustomerAddRq");
        ASSERT_EQ(adds.size(), 1u) << c.Highest;
        EXPECT_EQ(adds[0].Version, c.Sent) << c.Highest;
        EXPECT_NE(adds[0].Text.find("<OpenBalance>25.50</OpenBalance>"), std::string::npos) << adds[0].Text;
        EXPECT_NE(adds[0].Text.find("<OpenBalanceDate>2026-03-01</OpenBalanceDate>"), std::string::npos);
        EXPECT_EQ(adds[0].Text.find("PreferredPaymentMethodRef") != std::string::npos, c.MethodSent) << c.Highest;
        EXPECT_EQ(messages_, (std::vector<std::pair<std::int32_t, std::string>>{{kMsgCustomerAdded, name}}));
        TQBCustomer* cached = cache_.FindCustomer(saver.CustomerId());
        ASSERT_NE(cached, nullptr) << "joins the slice of its letter";
        EXPECT_EQ(cached->Name, name);
        // The slice grows by one with each round, 1, 2, 3, so an add joins the customers already
        // cached and does not replace them.
        EXPECT_EQ(cache_.GetCacheForName(name)->Customers.GetCount(), added);

        TibqCustomer stored = Stored(saver.CustomerId());
        EXPECT_EQ(stored.Phone, "555-123-4567");
        EXPECT_EQ(stored.CreditLimit, 123457);
        EXPECT_EQ(stored.CreditCardExpYear, 2009);
        EXPECT_EQ(stored.Config("LastName"), "Jones & Co");
        TibqAddress billing;
        billing.SetAggregate(stored.BillingAddress);
        EXPECT_EQ(billing.Line1, "Jill Jones");
        EXPECT_EQ(billing.Line2, "12 Elm Street");
    }
}

TEST_F(BooksCustomerSaving, ACustomerReadBackShowsWhatWasSaved) {
    TCustomerValues values = NewValues("Shown, Jill");
    values.AltPhone = "555.765.4321";
    values.ShippingAddress = "Dock 4\nSpringfield";
    values.SalesRepId = "80000042-1262001302";
    values.PaymentMethodId = kVisa;
    TCustomerSaver first;
    first.Save(Store(), values);

    // A second saver does the loading, so the values shown come from the books and not from what
    // the first one was given.
    TCustomerSaver saver;
    const TShownCustomer shown = saver.Load(connection_, first.CustomerId());
    EXPECT_EQ(shown.Values.CustomerName, "Shown, Jill");
    EXPECT_EQ(shown.Values.FirstName, "Jill");
    EXPECT_EQ(shown.Values.LastName, "Jones & Co");
    EXPECT_EQ(shown.Values.Phone, "555-123-4567");
    EXPECT_EQ(shown.Values.AltPhone, "555-765-4321");
    EXPECT_EQ(shown.Values.BillingAddress, "Jill Jones\n12 Elm Street");
    EXPECT_EQ(shown.Values.ShippingAddress, "Dock 4\nSpringfield");
    EXPECT_EQ(shown.Values.CreditLimit, 123457);
    // The opening balance of 25.50 is all this customer owes.
    EXPECT_EQ(shown.Balance, 2550);
    EXPECT_EQ(shown.Values.CreditCardExpYear, 2009);
    EXPECT_EQ(shown.Values.SalesRepId, std::optional<std::string>("80000042-1262001302"));
    // Only ids were saved; the two names have to come with the answer.
    EXPECT_FALSE(shown.SalesRepName.empty());
    EXPECT_FALSE(shown.PaymentMethodName.empty());
    EXPECT_EQ(Logged("CustomerQueryRq").back().Version, "3.0");
}

// A reference in the values has three states: no value keeps what is stored, an empty string
// clears it, and an id sets it. The test uses one of each: the sales rep, the tax code and the
// payment method.
TEST_F(BooksCustomerSaving, AnUpdateKeepsUnchosenReferencesAndSendsTheMethodAsItsOwnChange) {
    TCustomerValues values = NewValues("Update, Jill");
    values.SalesRepId = "80000042-1262001302";
    values.TaxCodeId = kTaxable;
    TCustomerSaver first;
    first.Save(Store(), values);

    TCustomerSaver saver;
    TCustomerValues changed = saver.Load(connection_, first.CustomerId()).Values;
    changed.CompanyName = "Jones Audio";
    changed.Phone = "555 222 3333";
    changed.SalesRepId.reset();
    changed.TaxCodeId = "";
    changed.PaymentMethodId = kVisa;
    changed.OpeningBalance = 9900;
    // The add and the load are dropped from the log and the messages, so the counts below belong
    // to the update alone.
    local_->Package().ClearRequestLog();
    messages_.clear();
    saver.Save(Store(), changed);

    const auto mods = Logged("CustomerModRq");
    ASSERT_EQ(mods.size(), 2u) << "the update, then the method's change";
    EXPECT_EQ(mods[0].Version, "4.1");
    EXPECT_EQ(mods[0].Text.find("OpenBalance"), std::string::npos) << "only a new customer opens a balance";
    EXPECT_EQ(mods[1].Version, "3.0");
    // Two requests go out but the change is announced once.
    EXPECT_EQ(messages_, (std::vector<std::pair<std::int32_t, std::string>>{{kMsgCustomerChanged, "Update, Jill"}}));
    TibqCustomer stored = Stored(first.CustomerId());
    EXPECT_EQ(stored.CompanyName, "Jones Audio");
    EXPECT_EQ(stored.SalesRepId, "80000042-1262001302");
    EXPECT_EQ(stored.TaxCodeId, "");
    EXPECT_EQ(PreferredPaymentMethodId(stored), kVisa);
    // The cached copy (made by the add) holds the update's answer.
    const TQBCustomer* cached = cache_.FindCustomer(first.CustomerId());
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->Phone, "555-222-3333");
}

// Every write that reads a customer and sends it back (the editor's save,
// the billing address kept from an invoice) sends no credit limit for a
// customer the books hold none for, so none stays none; a held limit goes
// back as held.
TEST_F(BooksCustomerSaving, ACreditLimitTheBooksDoNotHoldIsNotWrittenBack) {
    // held is the limit the books have before the write, with no value for none; write is the code
    // path that reads the customer and sends it back.
    const struct {
        const char* name;
        std::optional<TCents> held;
        std::function<void(const std::string& id)> write;
    } cases[] = {
        {"the editor, the Fax typed", std::nullopt,
         [this](const std::string& id) {
             TCustomerSaver saver;
             TCustomerValues values = saver.Load(connection_, id).Values;
             // The editor shows zero for a customer without a limit. Saving that zero back as it
             // stands would turn none into a limit of 0.00, which the checks after the write would
             // catch.
             EXPECT_EQ(values.CreditLimit, 0);
             values.Fax = "217 555 0143";
             saver.Save(Store(), values);
         }},
        {"the editor, a limit held", 50000,
         [this](const std::string& id) {
             TCustomerSaver saver;
             TCustomerValues values = saver.Load(connection_, id).Values;
             values.AltPhone = "217 555 0142";
             saver.Save(Store(), values);
         }},
        {"the address kept from an invoice", std::nullopt,
         [this](const std::string& id) {
             TibqAddress address;
             address.Line1 = "Jill Jones";
             address.Line2 = "9 Oak Street";
             // This path takes a connection string instead of a store, so it does not use the
             // fixture's connection_.
             StoreCustomerBillingAddress(LocalConnection(), id, address.Aggregate(), &cache_);
         }},
    };
    int made = 0;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        TibqCustomer added;
        added.QBConnectionString = LocalConnection();
        added.CustomerName = "No Limit " + std::to_string(++made);
        // CreditLimit is left untouched when none is held, since assigning even zero would give it
        // a value.
        if (each.held)
            added.CreditLimit = *each.held;
        added.Add();
        // Confirms the starting point, so a wrong limit found after the write can only come from
        // the write.
        EXPECT_EQ(Stored(added.CustomerId).CreditLimit, each.held);
        local_->Package().ClearRequestLog();
        each.write(added.CustomerId);
        const auto mods = Logged("CustomerModRq");
        ASSERT_FALSE(mods.empty());
        // The element must be present exactly when a limit is held: absent for the first and third
        // case, present for the second with its 500.00.
        EXPECT_EQ(mods[0].Text.find("<CreditLimit>") != std::string::npos, each.held.has_value()) << mods[0].Text;
        EXPECT_EQ(Stored(added.CustomerId).CreditLimit, each.held);
    }
}

TEST_F(BooksCustomerSaving, ARefusedSaveAnnouncesNothingAndCachesNothing) {
    struct TCase {
        const char* Name;
        int Code;
    };
    // Takes the name that the second case below tries to use again.
    TCustomerSaver existing;
    existing.Save(Store(), NewValues("Taken, Name"));
    messages_.clear();
    // An empty name is refused with 201, a name in use with 805.
    for (const TCase& c : {TCase{"", 201}, TCase{"Taken, Name", 805}}) {
        TCustomerSaver saver;
        try {
            saver.Save(Store(), NewValues(c.Name));
            ADD_FAILURE() << c.Name;
        } catch (const EibqCustomer& error) {
            EXPECT_EQ(error.Code(), c.Code) << c.Name;
        }
        // After a refusal the saver still counts as new, so a second Save on it would be another
        // add and not an update.
        EXPECT_TRUE(saver.IsNew()) << c.Name;
        EXPECT_EQ(saver.Component().CustomerName, c.Name) << "kept for another try";
    }
    EXPECT_TRUE(messages_.empty());
    // One is the customer saved before the loop; neither refused save has joined the slice.
    EXPECT_EQ(cache_.GetCacheForName("Taken")->Customers.GetCount(), 1);
}

TEST_F(BooksCustomerSaving, OnlyTheCustomerMessagesWithDataAreRead) {
    TibqCustomer customer;
    // The aggregate is set by hand, so nothing here asks the books.
    customer.SetQBResponseAggregate("<CustomerRet><ListID>1-1</ListID><Name>Ann</Name></CustomerRet>");
    // The data is a valid customer, so it is the message number alone that rules this one out.
    EXPECT_FALSE(ReadCustomerMessage(kMsgInvoicePaymentSaved, &customer).has_value());
    EXPECT_FALSE(ReadCustomerMessage(kMsgCustomerAdded, nullptr).has_value());
    const auto changed = ReadCustomerMessage(kMsgCustomerChanged, &customer);
    ASSERT_TRUE(changed.has_value());
    EXPECT_FALSE(changed->Added);
    EXPECT_EQ(changed->CustomerName, "Ann");
    EXPECT_EQ(changed->CustomerRet, customer.QBResponseAggregate());
    // The same data under the other message number: Added follows the number, not the record.
    EXPECT_TRUE(ReadCustomerMessage(kMsgCustomerAdded, &customer)->Added);
}

} // namespace
} // namespace torvane::test
