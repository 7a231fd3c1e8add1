// The desk's accounting session against the in-process stand-in package over
// a copy of the sample company: the password of earlier settings sealed
// apart, the keep-open connection, the company re-read interval, the
// inventory groups and the customer cache with the cards kept on it.
#include <gtest/gtest.h>

#include <thread>

#include "SalesPackageFixture.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/ibqCompany.h"
#include "sales/core/ibqCustomer.h"
#include "sales/core/uQBCCAuthorize.h"
#include "sales/core/uQBCCCharge.h"
#include "sales/core/uQBCustomer.h"
#include "sales/core/uQBCustomerCache.h"
#include "sales/core/uQBInventory.h"
#include "utils/kbxSettings.h"
#include "utils/kbxStringCipher.h"

namespace torvane::test {
namespace {

// The tests put a company file or connection string into the settings, call AccountingSession()
// and judge it by its results and by what the in-process package recorded, namely its request log
// and its file opens per thread. The session is reached through the same function throughout, so
// the clock and the running probe are set on it before the calls they influence. Where requests
// are counted, the log is cleared just before the steps being measured, so that earlier traffic
// does not count.
class AccountingSessionTest : public SalesPackageTest {
protected:
    // Compares an entry's whole Requests text with the name, and counts from the last
    // ClearRequestLog on.
    int CountRequests(const std::string& name) const {
        int count = 0;
        for (const books::TBooksLogEntry& entry : books_->Package().RequestLog())
            count += entry.Requests == name ? 1 : 0;
        return count;
    }
};

TEST_F(AccountingSessionTest, APasswordOfEarlierSettingsMovesSealedIntoItsOwnSetting) {
    Settings().WriteString("QBFileName", "URL='h:2080' User='u' Password='p'");
    // Asking for the string is what moves the password: it is taken out of QBFileName, sealed into
    // QBPassword, and put back together for the caller with a timeout added.
    EXPECT_EQ(AccountingSession().GetConnectionString(), "URL='h:2080' User='u' Password='p' Timeout = \"60\"");
    EXPECT_EQ(Settings().ReadString("QBFileName", ""), "URL='h:2080' User='u'");
    const std::string sealed = Settings().ReadString("QBPassword", "");
    EXPECT_NE(sealed, "p");
    EXPECT_EQ(DecryptString(sealed), "p");
    // Read again: the same string, one password part.
    EXPECT_EQ(AccountingSession().GetConnectionString(), "URL='h:2080' User='u' Password='p' Timeout = \"60\"");
}

// The session's start opens the company file on a worker: the first
// command finds it open and never opens it on the window's thread.
TEST_F(AccountingSessionTest, TheFirstCommandFindsTheCompanyFileOpenedAhead) {
    Settings().WriteString("QBFileName", companyFile_);
    // Writing the setting must not open the file by itself, or the count below would prove
    // nothing.
    ASSERT_TRUE(books_->OpensByThread().empty());
    AccountingSession().OpenCompanyFileAhead();
    EXPECT_FALSE(AccountingSession().GetCompany().CompanyName.empty());
    const auto opens = books_->OpensByThread();
    // One entry means that one thread did all the opening. It is asserted because the next lines
    // read the first entry.
    ASSERT_EQ(opens.size(), 1u);
    // This test's thread plays the window's thread, so the open must belong to another one.
    EXPECT_NE(opens.begin()->first, std::this_thread::get_id());
    EXPECT_EQ(opens.begin()->second, 1u);
}

TEST_F(AccountingSessionTest, KeepOpenOnlyWhileThePackageIsNotRunning) {
    Settings().WriteString("QBFileName", companyFile_);
    Settings().WriteBool("KeepQBOpen", true);
    bool running = true;
    // The probe reads the variable by reference, so changing it below changes the answer without
    // setting a new probe.
    AccountingSession().SetRunningProbe([&] { return running; });
    // Called for its side effect: with KeepQBOpen on, this is the step that may open the session's
    // own connection.
    AccountingSession().GetConnectionString();
    EXPECT_FALSE(AccountingSession().InternalConnectionOpen());
    running = false;
    AccountingSession().GetConnectionString();
    EXPECT_TRUE(AccountingSession().InternalConnectionOpen());
    AccountingSession().CloseInternalConnection();
    EXPECT_FALSE(AccountingSession().InternalConnectionOpen());
}

TEST_F(AccountingSessionTest, TheCompanyIsReadAgainOnlyAfterFiveMinutes) {
    Settings().WriteString("QBFileName", companyFile_);
    std::uint64_t now = 1000;
    // The ticks are milliseconds and the test moves them by hand, so five minutes pass without
    // waiting.
    AccountingSession().SetTickSource([&] { return now; });
    books_->Package().ClearRequestLog();
    EXPECT_FALSE(AccountingSession().GetCompany().CompanyName.empty());
    // Exactly 300000 ms after the first read, at tick 301000, the stored company still serves. One
    // tick more, at 301001, causes the second query.
    now += 300000;
    AccountingSession().GetCompany();
    EXPECT_EQ(CountRequests("CompanyQueryRq"), 1);
    now += 1;
    AccountingSession().GetCompany();
    EXPECT_EQ(CountRequests("CompanyQueryRq"), 2);
}

TEST_F(AccountingSessionTest, InventoryGroupsAreReadOnceAndFoundWithoutCase) {
    Settings().WriteString("QBFileName", companyFile_);
    books_->Package().ClearRequestLog();
    // The package stores this id with a capital E. The group found keeps the stored spelling, not
    // the one asked for.
    TQBInventoryGroup* group = AccountingSession().FindInventoryGroup("80000e32-1251000032");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->ListID, "80000E32-1251000032");
    EXPECT_EQ(AccountingSession().FindInventoryGroup("80000E99-1251000099"), nullptr);
    // Two lookups, one of them for an unknown id, cost a single query: a miss does not make the
    // session read the groups again.
    EXPECT_EQ(CountRequests("ItemGroupQueryRq"), 1);
}

TEST_F(AccountingSessionTest, ACachedCustomerNeedsNoQueryAndACardIsKeptOnItsCustomer) {
    Settings().WriteString("QBFileName", companyFile_);
    const std::string id = "80000003-1260000003";
    TibqCustomer uncached;
    books_->Package().ClearRequestLog();
    // With nothing cached yet, the customer is fetched from the package, which is the one query
    // counted below.
    AccountingSession().LoadCustomerObject(id, uncached);
    EXPECT_EQ(uncached.CustomerName, "Brightwater Realty");
    EXPECT_EQ(CountRequests("CustomerQueryRq"), 1);

    // Fills the cache with the customers for "B", Brightwater Realty among them. The log is
    // cleared afterwards, so the queries this makes do not count against the cached load.
    AccountingSession().PopulateCustomers("B");
    books_->Package().ClearRequestLog();
    TibqCustomer cached;
    AccountingSession().LoadCustomerObject(id, cached);
    EXPECT_EQ(cached.CustomerName, "Brightwater Realty");
    EXPECT_EQ(CountRequests("CustomerQueryRq"), 0);

    TQBCCCharge charge;
    charge.StreetAddress = "1 Harbour Road";
    charge.ExpirationMonth = 7;
    // A two-digit year is accepted here; the card read back at the end has 2029.
    charge.SetExpirationYear(29);
    charge.CardNumber = "4111111111111111";
    charge.PostalCode = "49001";
    charge.NameOnCard = "B Realty";
    // The card must reach two places: the customer in the cache, checked first, and the package.
    AccountingSession().SaveCustomerCard(id, charge);
    const TQBCustomer* stored = AccountingSession().GetCustomerCache()->FindCustomer(id);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->NameOnCard, "B Realty");
    EXPECT_EQ(stored->CreditCardPostalCode, "49001");
    // Read straight from the package by an object that does not go through the session's cache,
    // which is why it needs the connection string set by hand.
    TibqCustomer reread;
    reread.QBConnectionString = AccountingSession().GetConnectionString();
    reread.GetByListId(id);
    EXPECT_EQ(reread.CreditCardAddress, "1 Harbour Road");
    EXPECT_EQ(reread.CreditCardExpYear, 2029);

    // Equal addresses show that the session keeps one authorizer and does not make a new one for
    // each call.
    EXPECT_EQ(&AccountingSession().GetCardAuthorizer(), &AccountingSession().GetCardAuthorizer());
    EXPECT_EQ(AccountingSession().GetCardAuthorizer().RegistryKey(), "Software\\Brenmoor, Inc.\\Torvane\\\\QBMS\\");
}

} // namespace
} // namespace torvane::test
