// The scheduling data module as the door to the accounting package, against
// the in-process stand-in package over a sample company file: whether the
// package is set up and installed, connection strings from the settings, the
// company test's retry boxes and error dialogs, the cached lists with their
// time-outs and logged fills, and the UPC look-up. The accounting session's
// own behaviour is tested in tests/sales/AccountingSessionTest.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/core/AppTitles.h"
#include "app/core/dmApplication.h"
#include "app/kit/TaskDialog.h"
#include "books/BooksCompanyFile.h"
#include "books/BooksLocal.h"
#include "platform/Registry.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/ibqCompany.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/ibqLocalPackage.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBInventory.h"
#include "sales/core/uQBLists.h"
#include "sales/core/uQBProductUpcs.h"
#include "scheduling/dmScheduling.h"
#include "tests/app/core/RecordingUi.h"
#include "tests/app/support/AppTestFixture.h"
#include "tests/books/BooksTestSupport.h"
#include "tests/support/WidgetShot.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxSettings.h"
#include "utils/kbxStringCipher.h"

namespace torvane::test {
namespace {

// Runs the scheduling data module inside a real application data object, with the server and the
// accounting package both in the test's process. SetUp registers the package and the module
// factory, then builds the application data, after which the module is found through the global
// SchedulingData. A test usually writes settings first, calls the module or the shared
// AccountingSession, and then reads what was recorded: dialogs, logged method names, posted window
// messages, package requests or server calls. The derived fixture further down adds probes for the
// UPC look-up.
class SchedulingAccountingTest : public AppTestFixture {
protected:
    void SetUp() override {
        StartServer("torvane-scheduling-accounting-", {.InProcess = true, .WriteConfig = true});
        StoreLogin("demo", "demo");
        companyFile_ = CopyOfSampleCompany(Home().Path());
        books_ = std::make_shared<books::TBooksLocalPackage>(books::DefaultBooksSeedFolder());
        // CountRequests reads this log, so it is switched on before a test can send a request.
        books_->Package().EnableRequestLog();
        RegisterQBLocalPackage(books_);
        // The factory has to be in place before the application data is made, since SchedulingData
        // is read straight after that and must not be null.
        RegisterSchedulingDataFactory([] { return std::make_unique<TSchedulingData>(); });
        TMainWindowServices services;
        services.LogMethodCall = [this](const std::string& name, std::int32_t, std::int32_t) {
            logged_.push_back(name);
        };
        services.PostMessage = [this](std::uint32_t message) { posted_.push_back(message); };
        data_ = std::make_unique<TApplicationData>(&ui_, services);
        module_ = SchedulingData;
        ASSERT_NE(module_, nullptr);
    }
    // The module made again with the program started with these parameters.
    void Restart(std::vector<std::string> parameters) {
        // The old data goes before the new is built, so the two never exist side by side; module_
        // must not be used until it is read again at the end.
        data_.reset();
        SetCommandLineParameters(std::move(parameters));
        TMainWindowServices services;
        // Only posted messages are recorded after a restart; without a LogMethodCall service,
        // logged_ gains nothing more.
        services.PostMessage = [this](std::uint32_t message) { posted_.push_back(message); };
        data_ = std::make_unique<TApplicationData>(&ui_, services);
        // The parameters are set only while the application data is built and cleared at once, so
        // they do not carry over into a later test.
        SetCommandLineParameters({});
        module_ = SchedulingData;
    }
    void TearDown() override {
        // Goes in the reverse order of SetUp: the application data is released while the factory,
        // the package and the server it was built on are still there.
        data_.reset();
        RegisterSchedulingDataFactory({});
        RegisterQBLocalPackage(nullptr);
        books_.reset();
        ShutDownServer();
    }

    TkbxSettings& Settings() { return *data_->GetSettings(); }
    int CountRequests(const std::string& name) const {
        int count = 0;
        // The whole request text is compared, so an entry counts only when it equals the name
        // exactly.
        for (const books::TBooksLogEntry& entry : books_->Package().RequestLog())
            count += entry.Requests == name ? 1 : 0;
        return count;
    }
    // Gives the message of the error the call raises, or an empty text when it raises none, so a
    // comparison with an expected message also fails when nothing was thrown.
    std::string ErrorOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const std::exception& error) {
            return error.what();
        }
        return {};
    }

    TRecordingUi ui_;
    std::unique_ptr<TApplicationData> data_;
    // Not owned here. It is a plain pointer to the current module and has to be read again from
    // SchedulingData whenever data_ is rebuilt.
    TSchedulingData* module_ = nullptr;
    std::shared_ptr<books::TBooksLocalPackage> books_;
    std::string companyFile_;
    std::vector<std::string> logged_;
    std::vector<std::uint32_t> posted_;
};

TEST_F(SchedulingAccountingTest, ConnectionStringsOfLocalAndRemoteSettings) {
    const std::string title = ProductTitle();
    Settings().WriteString("QBFileName", companyFile_);
    EXPECT_EQ(AccountingSession().GetConnectionString(),
              "ApplicationName = \"" + title + "\" CompanyFile = \"" + companyFile_ + "\" DelayAfterClose = \"1000\"");
    EXPECT_TRUE(module_->IsQuickBooksConfigured());

    // A remote text is configured although no such file exists.
    Settings().WriteString("QBFileName", "URL='h:2080' User='u'");
    // The password is stored encrypted but appears decrypted in the connection string, placed
    // after the remote text and before the time-out.
    Settings().WriteString("QBPassword", EncryptString("p"));
    EXPECT_TRUE(module_->IsQuickBooksConfigured());
    EXPECT_EQ(AccountingSession().GetConnectionString(), "URL='h:2080' User='u' Password='p' Timeout = \"60\"");

    // "url=" in lower case is a file name.
    Settings().WriteString("QBFileName", "url='h:2080' User='u'");
    EXPECT_FALSE(module_->IsQuickBooksConfigured());
    EXPECT_EQ(ErrorOf([&] { AccountingSession().GetConnectionString(); }),
              "QuickBooks company file not found: url='h:2080' User='u'");
    // The expected message is the same as without the password: that part of the setting is left
    // out of the error text, so it is not shown to the user.
    Settings().WriteString("QBFileName", "url='h:2080' User='u' Password='secret'");
    EXPECT_EQ(ErrorOf([&] { AccountingSession().GetConnectionString(); }),
              "QuickBooks company file not found: url='h:2080' User='u'");

    Settings().WriteString("QBFileName", "");
    const std::string empty =
        "Please use the scheduling options to specify a location for your QuickBooks company file.";
    // With no file name set, the connection string, the connection, a list and the company all
    // fail with this one message, whichever is asked for first.
    EXPECT_EQ(ErrorOf([&] { AccountingSession().GetConnectionString(); }), empty);
    EXPECT_EQ(ErrorOf([&] { AccountingSession().GetQBConnection(); }), empty);
    EXPECT_EQ(ErrorOf([&] { AccountingSession().GetInventoryItems(); }), empty);
    EXPECT_EQ(ErrorOf([&] { AccountingSession().GetCompany(); }), empty);
}

TEST_F(SchedulingAccountingTest, ThePackageFoundInTheStoreGivesTheCompanyFolder) {
    EXPECT_FALSE(module_->IsQuickBooksInstalled());
    EXPECT_EQ(AccountingSession().GetQuickBooksFolder(), "");
    const std::string folder = Home().Path() + "books/";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "torvane-books") << "#!/bin/sh\n";
    TRegistry registry(HKEY_LOCAL_MACHINE);
    // The second argument creates the key when it is absent. The value names the program file, and
    // the folder expected below is that path without the file name, its closing slash kept.
    ASSERT_TRUE(registry.OpenKey("Software\\Intuit\\QuickBooks\\19.0\\", true));
    registry.WriteString("path", folder + "torvane-books");
    EXPECT_TRUE(module_->IsQuickBooksInstalled());
    // The shared documents folder has no counterpart here.
    EXPECT_EQ(AccountingSession().GetQuickBooksFolder(), folder);
}

TEST_F(SchedulingAccountingTest, FirstAccessAndOpenDialogErrorsAskForRetry) {
    struct Case {
        int code;
        int answer;
        bool expected;
        const char* contentStart;
    };
    const Case cases[] = {
        {611, mrRetry, true, "This is the first time this application"},
        {611, mrOk, false, "This is the first time this application"},
        {608, mrRetry, true, "QuickBooks is running, but there is a dialog"},
        {608, mrOk, false, "QuickBooks is running, but there is a dialog"},
    };
    for (const Case& c : cases) {
        dialogs_->Clear();
        // The answer is queued before the call because the dialog is answered inside
        // TestCompanyFile. Clearing first keeps the count of shown dialogs at one per round.
        dialogs_->Answer(c.answer);
        books_->Package().InjectError("CompanyQueryRq", c.code, "refused");
        // The result follows the button: code 611 answered with Retry gives true and with OK gives
        // false, and 608 does the same.
        EXPECT_EQ(module_->TestCompanyFile(companyFile_), c.expected) << c.code;
        ASSERT_EQ(dialogs_->Shown().size(), 1u);
        // A search from the end limited to position 0 can match only at the start, so this is a
        // starts-with test.
        EXPECT_EQ(dialogs_->Shown()[0].Options.Content.rfind(c.contentStart, 0), 0u);
        EXPECT_EQ(dialogs_->Shown()[0].Options.CommonButtons, unsigned(tcbOk | tcbRetry));
        if (c.answer == mrOk) {
            // The dialog is rebuilt from its recorded options for the OK rounds only, which gives
            // one picture for each code.
            TTaskDialog box(dialogs_->Shown()[0].Options);
            box.Build();
            EXPECT_FALSE(SaveWidgetShot(box, "scheduling-company-access-" + std::to_string(c.code)).empty());
        }
    }
    dialogs_->Clear();
    // Code 602 is no matter for a retry: it passes through to the caller as EIBizQB without a
    // dialog.
    books_->Package().InjectError("CompanyQueryRq", 602, "wrong file");
    EXPECT_THROW(module_->TestCompanyFile(companyFile_), EIBizQB);
    EXPECT_TRUE(dialogs_->Shown().empty());
}

TEST_F(SchedulingAccountingTest, ListsTakeTheirTimeOutsAndFillsAreLogged) {
    Settings().WriteString("QBFileName", companyFile_);
    Settings().WriteInteger("PrimaryTimeOut", 5000);
    Settings().WriteInteger("SecondaryTimeOut", 7000);
    // Inventory items take the primary time-out and sales reps the secondary one, so the two
    // different values show a mix-up.
    EXPECT_EQ(AccountingSession().GetInventoryItems()->TimeOut(), 5000);
    // Two calls give the same pointer, so the list is kept and not built anew on each access.
    EXPECT_EQ(AccountingSession().GetInventoryItems(), AccountingSession().GetInventoryItems());
    EXPECT_EQ(AccountingSession().GetSalesReps()->TimeOut(), 7000);
    Settings().WriteInteger("PrimaryTimeOut", 6000);
    // The list was already handed out with 5000; ApplyTimeOuts is the step that brings the changed
    // setting to lists in use.
    module_->ApplyTimeOuts();
    EXPECT_EQ(AccountingSession().GetInventoryItems()->TimeOut(), 6000);

    AccountingSession().PopulateInventoryItems();
    AccountingSession().PopulateCustomerMessages();
    EXPECT_GT(AccountingSession().GetInventoryItems()->GetCount(), 0);
    std::string base;
    GetExeBaseName(base);
    // The whole vector is compared, so besides the names and their order this shows that fetching
    // lists and applying time-outs logs nothing.
    EXPECT_EQ(logged_, (std::vector<std::string>{base + ":SchedulingData.PopulateInventoryItems",
                                                 base + ":SchedulingData.PopulateCustomerMessages"}));

    TQBInventoryItemList* before = AccountingSession().GetInventoryItems();
    // After the reset the list is empty until it is populated again; asking for it does not fill
    // it.
    module_->ResetQBLists();
    EXPECT_EQ(AccountingSession().GetInventoryItems()->GetCount(), 0);
    (void)before;
}

TEST_F(SchedulingAccountingTest, WithoutVersion41ThereAreNoPriceLevelsAndTimeOutsStillApply) {
    books_->Package().SetHighestVersion("4.0");
    Settings().WriteString("QBFileName", companyFile_);
    // The price level list is null when the package's highest version is 4.0, so code that goes
    // over the lists, such as the two calls below, has to allow for a missing one.
    EXPECT_EQ(AccountingSession().GetPriceLevels(), nullptr);
    EXPECT_NO_THROW(module_->ApplyTimeOuts());
    EXPECT_NO_THROW(AccountingSession().PopulatePriceLevels());
}

TEST_F(SchedulingAccountingTest, KitErrorsReachingTheHandlerChainBecomeTheWindowsDialogs) {
    Settings().WriteString("QBFileName", companyFile_);
    std::vector<std::string> reported;
    const TExceptionReporter previous =
        SetExceptionReporter([&](const std::string& message) { reported.push_back(message); });
    // Raises the code through a real company test and hands the caught exception to the handler
    // chain, returning whether it was handled. The failure is added because a call that throws
    // nothing would otherwise return false and pass for an unhandled error. The module is looked
    // up at each call, so this also works after Restart.
    const auto companyError = [&](int code) {
        books_->Package().InjectError("CompanyQueryRq", code, "refused");
        try {
            module_->TestCompanyFile(companyFile_);
        } catch (...) {
            return HandleException(std::current_exception());
        }
        ADD_FAILURE() << "no error " << code;
        return false;
    };
    struct Case {
        int code;
        bool handled;
        std::vector<std::uint32_t> posted;
    };
    // A handled error posts one window message and reports nothing, as 602 posts 0x802; an
    // unhandled one posts nothing and reaches the reporter once.
    const Case cases[] = {
        {602, true, {0x802}},
        {809, true, {0x805}},
        // No package program is registered here.
        {851, false, {}},
        // No User Account Control on this platform.
        {606, false, {}},
    };
    for (const Case& c : cases) {
        posted_.clear();
        reported.clear();
        EXPECT_EQ(companyError(c.code), c.handled) << c.code;
        EXPECT_EQ(posted_, c.posted) << c.code;
        EXPECT_EQ(reported.size(), c.handled ? 0u : 1u) << c.code;
    }
    // The type counts as well as the code: a plain Exception is not handled even when its text
    // begins with 602.
    EXPECT_FALSE(HandleException(std::make_exception_ptr(Exception("602: not the kit's"))));
    // The code decides, never a code named in the message.
    EXPECT_FALSE(HandleException(std::make_exception_ptr(EIBizQB(qb_codes::kCompanyFileFailed, "after 602: a fault"))));
    EXPECT_TRUE(posted_.empty());

    Restart({"/Debug"});
    Settings().WriteString("QBFileName", companyFile_);
    posted_.clear();
    reported.clear();
    // Code 602 was handled in the table above; with the debug parameter it is left unhandled,
    // posts no message and is reported with its code in the text.
    EXPECT_FALSE(companyError(602));
    EXPECT_TRUE(posted_.empty());
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("602"), std::string::npos);
    // The recording reporter refers to a local vector of this test, so the earlier one is put back
    // before that vector is gone.
    SetExceptionReporter(previous);
}

// Adds two probes: the names of the dialogs shown, in order, and the number of UPC pairs the
// service's database holds for company 1.
class SchedulingProductUpcsTest : public SchedulingAccountingTest {
protected:
    std::vector<std::string> Shown() const {
        std::vector<std::string> names;
        for (const auto& shown : dialogs_->Shown())
            names.push_back(shown.Options.Name);
        return names;
    }
    int ServicePairs() {
        auto q = Database().Prepare("SELECT COUNT(*) FROM product_upcs WHERE company_id = 1");
        // A missing row gives -1, which cannot be taken for a real count.
        return q.Step() ? q.Int(0) : -1;
    }
};

TEST_F(SchedulingProductUpcsTest, AUpcKnownToTheServiceIsAskedForOnce) {
    Settings().WriteString("QBFileName", companyFile_);
    ClearCalls();
    EXPECT_EQ(module_->GetUpcQBProduct("012345678905"), "80000101-1263104401");
    EXPECT_EQ(module_->GetUpcQBProduct("012345678905"), "80000101-1263104401");
    // Two look-ups cost one service call, so the second is answered from what the module kept. No
    // dialog means that no synchronisation ran.
    EXPECT_EQ(Calls("GetUpcQBProduct"), 1);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(SchedulingProductUpcsTest, AUpcOnlyOnAnItemIsFoundTrimmedAfterOneSynchronisation) {
    // Blanks around the UPC in the accounting package.
    books::OpenCompanyFile(companyFile_)
        ->ExecuteFixed("UPDATE item_data_ext SET value = '  856123004417 ' WHERE list_id = '80000E43-1251000043' "
                       "AND name = 'UPC'");
    Settings().WriteString("QBFileName", companyFile_);
    ClearCalls();
    // The service does not know this UPC yet, so the module reads the items under the progress
    // dialog, sends their pairs to the service and then finds the item.
    EXPECT_EQ(module_->GetUpcQBProduct("856123004417"), "80000E43-1251000043");
    EXPECT_EQ(Shown(), std::vector<std::string>{"UpcSynchDialog"});
    EXPECT_EQ(Calls("SetQBProductUpcs"), 1);
    const int pairs = static_cast<int>(ItemUpcPairs(*AccountingSession().GetInventoryItems()).size());
    // More than one pair shows that the synchronisation sends those of the whole item list, not
    // just the UPC that was scanned.
    EXPECT_GT(pairs, 1);
    EXPECT_EQ(ServicePairs(), pairs);
    auto q = Database().Prepare("SELECT COUNT(*) FROM product_upcs WHERE upc = '856123004417'");
    ASSERT_TRUE(q.Step());
    // The query has no blanks around the number, so finding one row proves that the pair was
    // trimmed before it was stored.
    EXPECT_EQ(q.Int(0), 1);

    ClearCalls();
    EXPECT_EQ(module_->GetUpcQBProduct("856123004417"), "80000E43-1251000043");
    // The synchronisation also leaves the pairs with the module, so this look-up needs no service
    // call at all.
    EXPECT_EQ(Calls("GetUpcQBProduct"), 0);
}

TEST_F(SchedulingProductUpcsTest, AUpcKnownNowhereIsEmptyAndSynchronisesOncePerScan) {
    Settings().WriteString("QBFileName", companyFile_);
    books_->Package().ClearRequestLog();
    EXPECT_EQ(module_->GetUpcQBProduct("000000000000"), "");
    EXPECT_EQ(module_->GetUpcQBProduct("000000000000"), "");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"UpcSynchDialog", "UpcSynchDialog"}));
    // An unknown UPC is not remembered as unknown: two scans show two dialogs and read the items
    // twice, so an item added in between can be found.
    EXPECT_EQ(CountRequests("ItemQueryRq"), 2);
}

TEST_F(SchedulingProductUpcsTest, AFailedReadClosesTheProgressDialogAndReachesTheCaller) {
    Settings().WriteString("QBFileName", companyFile_);
    books_->Package().InjectError("ItemQueryRq", 3100, "broken");
    // The error stops the synchronisation before anything is sent, so a failed read cannot change
    // the pairs the service holds.
    EXPECT_THROW(module_->GetUpcQBProduct("000000000000"), Exception);
    EXPECT_EQ(Shown(), std::vector<std::string>{"UpcSynchDialog"});
    EXPECT_EQ(Calls("SetQBProductUpcs"), 0);
}

} // namespace
} // namespace torvane::test
