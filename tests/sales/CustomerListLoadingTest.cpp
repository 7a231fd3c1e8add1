// The customer picker over the whole customer list read on a worker: the
// letter index right after the read and after this program's adds, edits and
// renames, Refresh reading again, a letter chosen while the list is on its
// way, a package that stops during the read, and a login without the edit
// right; the large letters prepared on the worker, used only while their
// customers are as read.
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "app/kit/BackgroundWork.h"
#include "app/kit/GridView.h"
#include "app/kit/ProgressNotice.h"
#include "remote/users/hvSessionManager.h"
#include "sales/CustomerListLoading.h"
#include "sales/CustomerRows.h"
#include "sales/PickerModel.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/ibqCustomer.h"
#include "sales/core/ibqLocalPackage.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBCustomer.h"
#include "sales/core/uQBCustomerCache.h"
#include "sales/fCreateCustomer.h"
#include "sales/fCustomerSelect.h"
#include "tests/books/BooksSampleListIds.h"
#include "tests/sales/SalesPackageFixture.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxSettings.h"
#include "utils/widgets/QtText.h"

namespace torvane::test {
namespace {

using TIds = std::set<std::string>;

// The package with the whole-list read held until Open: then answered, or
// failing as a package that stopped.
class THeldPackage : public IQBLocalPackage {
public:
    explicit THeldPackage(std::shared_ptr<IQBLocalPackage> inner) : inner_(std::move(inner)) {}
    ~THeldPackage() override { Open(false); }

    std::string ProcessRequest(const std::string& application, const std::string& file,
                               const std::string& request) override {
        if (request.find("<CustomerQueryRq><ActiveStatus>") != std::string::npos) {
            std::unique_lock lock(mutex_);
            opened_.wait(lock, [this] { return open_; });
            if (stopped_)
                throw std::runtime_error("the package stopped");
        }
        return inner_->ProcessRequest(application, file, request);
    }
    void Open(bool stopped) {
        const std::lock_guard lock(mutex_);
        open_ = true;
        stopped_ = stopped;
        opened_.notify_all();
    }

private:
    std::shared_ptr<IQBLocalPackage> inner_;
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
    bool stopped_ = false;
};

class CustomerListLoadingTest : public SalesPackageTest {
protected:
    static TIds ShownIds(TCustomerSelectPage& page) {
        TIds ids;
        const auto& model = *static_cast<TPickerModel*>(page.CustomerTreeList()->SourceModel());
        const std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
            for (int row = 0; row < model.rowCount(parent); ++row) {
                const QModelIndex index = model.index(row, 0, parent);
                ids.insert(model.IdOfRow(index));
                walk(index);
            }
        };
        walk({});
        return ids;
    }
    static TIds IdsOf(const std::vector<TQBCustomer*>& customers) {
        TIds ids;
        for (const TQBCustomer* customer : customers)
            ids.insert(customer->ListID);
        return ids;
    }
    TQBCustomerCacheList& Cache() { return *AccountingSession().GetCustomerCache(); }
    // The letter's customers as the package's own letter query gives them;
    // shown: only those the tree shows (a job whose customer is not of the
    // letter, an inactive one, is left out).
    TIds PackageLetter(const std::string& letter, bool shown = false) {
        TQBCustomerCacheList fresh;
        fresh.SetConnection(&AccountingSession().GetQBConnection());
        TQBCustomerCache* slice = letter == "..." ? fresh.GetNameRangeCache("", "A") : fresh.GetStartsWithCache(letter);
        TIds ids;
        for (std::int32_t at = 0; at < slice->Customers.GetCount(); ++at)
            ids.insert(slice->Customers.GetItem(at)->ListID);
        if (shown)
            for (std::int32_t at = 0; at < slice->Customers.GetCount(); ++at) {
                const TQBCustomer& customer = *slice->Customers.GetItem(at);
                if (!customer.ParentId.empty() && !ids.count(customer.ParentId))
                    ids.erase(customer.ListID);
            }
        return ids;
    }
    TIds ShownOfPackage(const std::string& letter) { return PackageLetter(letter, true); }
    void Show(TCustomerSelectPage& page, const std::string& letter) {
        page.ShowLetter(letter);
        WaitForBackgroundWork();
    }
    std::string SaveNew(const char* name) {
        TCreateCustomerForm editor;
        editor.CustomerNameEdit()->setText(name);
        EXPECT_TRUE(editor.OkActionExecute()) << name;
        return editor.Saver().CustomerId();
    }
    void Rename(const std::string& id, const char* name) {
        TCreateCustomerForm editor;
        editor.LoadCustomer(*Cache().FindCustomer(id));
        editor.CustomerNameEdit()->setText(name);
        EXPECT_TRUE(editor.OkActionExecute()) << name;
    }
};

TEST_F(CustomerListLoadingTest, EveryLetterAfterTheReadHoldsWhatThePackageHolds) {
    TCustomerSelectPage page;
    Show(page, "B");
    ASSERT_TRUE(Cache().HoldsEveryCustomer());
    for (const std::string letter : {"A", "B", "H", "S", "Q", "..."}) {
        EXPECT_EQ(IdsOf(Cache().CustomersOfLetter(letter)), PackageLetter(letter)) << letter;
        Show(page, letter == "..." ? "1" : letter);
        EXPECT_EQ(ShownIds(page), ShownOfPackage(letter)) << letter;
    }
    // Jobs come with their customers.
    Show(page, "B");
    EXPECT_TRUE(ShownIds(page).count("80000003-1260000101"));
}

// What this program saves through the customer editor is in the cache's
// index at once: an add, an edit within a letter, a rename to another letter.
TEST_F(CustomerListLoadingTest, SavedCustomersKeepTheIndexRight) {
    Settings().WriteInteger("NameFormat", 0);
    TCustomerSelectPage page;
    Show(page, "J");

    const std::string id = SaveNew("Jolly Roger Marine");
    TIds expected = PackageLetter("J");
    EXPECT_TRUE(expected.count(id));
    EXPECT_EQ(IdsOf(Cache().CustomersOfLetter("J")), expected);
    EXPECT_TRUE(ShownIds(page).count(id)) << "the shown letter takes the new customer";

    Rename(id, "Jolly Roger Boats");
    EXPECT_EQ(IdsOf(Cache().CustomersOfLetter("J")), PackageLetter("J"));
    EXPECT_EQ(Cache().FindCustomer(id)->FullName, "Jolly Roger Boats");

    Rename(id, "Whitecap Boats");
    EXPECT_FALSE(IdsOf(Cache().CustomersOfLetter("J")).count(id));
    EXPECT_EQ(IdsOf(Cache().CustomersOfLetter("J")), PackageLetter("J"));
    EXPECT_EQ(IdsOf(Cache().CustomersOfLetter("W")), PackageLetter("W"));
    Show(page, "W");
    EXPECT_TRUE(ShownIds(page).count(id));
}

// A customer another program added is not known until Refresh reads again.
TEST_F(CustomerListLoadingTest, RefreshReadsTheListAgain) {
    TCustomerSelectPage page;
    Show(page, "K");
    TibqCustomer added;
    added.QBConnectionString = AccountingSession().GetQBConnection().ConnectionString();
    added.CustomerName = "Keel & Rudder";
    added.Add();
    page.ShowLetter("K");
    EXPECT_FALSE(ShownIds(page).count(added.CustomerId));

    page.Refresh();
    EXPECT_TRUE(page.WaitingForCustomers());
    WaitForBackgroundWork();
    EXPECT_FALSE(page.WaitingForCustomers());
    EXPECT_TRUE(ShownIds(page).count(added.CustomerId));
    EXPECT_EQ(IdsOf(Cache().CustomersOfLetter("K")), PackageLetter("K"));
}

// The list read in whole honours the customer cache's time-out as the
// letters' queries did: while fresh a letter reads nothing; once stale a
// letter shows the cached rows at once, the list is read again on the worker
// and the tree refills with what the package holds now, the selected
// customer still selected.
TEST_F(CustomerListLoadingTest, ALetterAfterTheTimeOutShowsTheCachedRowsAndReadsTheListAgain) {
    constexpr int kTimeOut = 1000;
    Settings().WriteInteger("PrimaryTimeOut", kTimeOut);
    AccountingSession().ApplyPrimaryTimeOuts();
    TCustomerSelectPage page;
    Show(page, "K");
    const TIds before = ShownIds(page);
    ASSERT_GE(before.size(), 2u);
    const std::string selected = *std::next(before.begin());
    page.SelectCustomerById(selected);
    ASSERT_EQ(page.GetSelectedCustomerId(), selected);
    page.ShowLetter("K");
    EXPECT_FALSE(TCustomerListLoader::Instance().Loading()) << "fresh: no read";

    TibqCustomer added;
    added.QBConnectionString = AccountingSession().GetQBConnection().ConnectionString();
    added.CustomerName = "Keel & Rudder";
    added.Add();
    std::this_thread::sleep_for(std::chrono::milliseconds(kTimeOut + 50));
    ASSERT_TRUE(Cache().EveryCustomerStale());

    page.ShowLetter("K");
    EXPECT_FALSE(page.WaitingForCustomers()) << "the cached rows show at once";
    EXPECT_EQ(ShownIds(page), before);
    EXPECT_EQ(page.GetSelectedCustomerId(), selected);
    EXPECT_TRUE(TCustomerListLoader::Instance().Loading());
    WaitForBackgroundWork();
    EXPECT_TRUE(ShownIds(page).count(added.CustomerId)) << "refilled with the list read again";
    EXPECT_EQ(ShownIds(page), ShownOfPackage("K"));
    EXPECT_EQ(page.GetSelectedCustomerId(), selected);
    EXPECT_FALSE(Cache().EveryCustomerStale());
}

TEST_F(CustomerListLoadingTest, ALetterChosenWhileTheListIsReadFillsOnceItArrives) {
    auto held = std::make_shared<THeldPackage>(books_);
    RegisterQBLocalPackage(held);
    TCustomerSelectPage page;
    page.ShowLetter("b");
    EXPECT_EQ(S(page.PressedLetter()), "B");
    EXPECT_TRUE(page.WaitingForCustomers());
    ASSERT_NE(page.LoadingNotice(), nullptr);
    EXPECT_FALSE(page.LoadingNotice()->isVisible()) << "the notice waits a second";
    EXPECT_TRUE(ShownIds(page).empty());
    // Another letter meanwhile: the newest one fills.
    page.LetterButtons()[7]->click();
    EXPECT_EQ(page.ShownLetter(), "H");
    EXPECT_TRUE(page.WaitingForCustomers());

    held->Open(false);
    WaitForBackgroundWork();
    EXPECT_FALSE(page.WaitingForCustomers());
    RegisterQBLocalPackage(books_);
    EXPECT_EQ(ShownIds(page), ShownOfPackage("H"));
    EXPECT_TRUE(ShownIds(page).count(kHollis));
    EXPECT_EQ(S(page.PressedLetter()), "H");
}

// A package that stops during the read: reported once, the picker stays
// usable, and the next letter reads again.
TEST_F(CustomerListLoadingTest, APackageStoppedDuringTheReadIsReportedAndThePickerStaysUsable) {
    std::vector<std::string> reported;
    const TExceptionReporter previous =
        SetExceptionReporter([&](const std::string& message) { reported.push_back(message); });
    auto held = std::make_shared<THeldPackage>(books_);
    RegisterQBLocalPackage(held);
    TCustomerSelectPage page;
    TCustomerSelectPage second;
    page.ShowLetter("H");
    second.ShowLetter("B");
    held->Open(true);
    WaitForBackgroundWork();
    SetExceptionReporter(previous);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("the package stopped"), std::string::npos) << reported[0];
    EXPECT_FALSE(page.WaitingForCustomers());
    EXPECT_FALSE(second.WaitingForCustomers());
    EXPECT_TRUE(page.isEnabled());
    EXPECT_TRUE(page.LetterButtons()[7]->isEnabled());
    EXPECT_FALSE(Cache().HoldsEveryCustomer());

    RegisterQBLocalPackage(books_);
    page.LetterButtons()[7]->click();
    WaitForBackgroundWork();
    EXPECT_TRUE(ShownIds(page).count(kHollis));
    EXPECT_EQ(ShownIds(second), ShownOfPackage("B")) << "every waiting picker fills";
}

TEST_F(CustomerListLoadingTest, ALoginWithoutTheEditRightReadsTheCustomers) {
    ThvSessionManager& session = *data_->GetSessionManager();
    session.Logout();
    ASSERT_TRUE(session.Login(kApplicationId, "viewer", "viewer"));
    TCustomerSelectPage page;
    Show(page, "B");
    EXPECT_EQ(ShownIds(page), ShownOfPackage("B"));
    EXPECT_TRUE(ShownIds(page).count(kBrightwater));
}

// Every letter prepared with the read (the sample's letters are small): a
// letter shows its prepared rows while its customers are as read; an add, an
// edit and a rename saved while another letter shows leave the tree of the
// changed letters showing the change, and the untouched letters prepared.
TEST_F(CustomerListLoadingTest, PreparedLettersServeOnlyWhileTheirCustomersAreAsRead) {
    Settings().WriteInteger("NameFormat", 0);
    TCustomerListLoader& loader = TCustomerListLoader::Instance();
    loader.SetFewestPrepared(1);
    TCustomerSelectPage page;
    Show(page, "B");
    loader.SetFewestPrepared(TPreparedCustomerLetters::kFewestCustomers);
    const auto prepared = [&](const std::string& letter) { return loader.Letters().Find(Cache(), letter) != nullptr; };
    for (const std::string letter : {"A", "B", "H", "S"})
        EXPECT_TRUE(prepared(letter)) << letter;
    EXPECT_EQ(ShownIds(page), ShownOfPackage("B"));
    const auto phoneShown = [&](const std::string& id) {
        const auto& model = *static_cast<TPickerModel*>(page.CustomerTreeList()->SourceModel());
        return model.RowOfId(id).siblingAtColumn(TCustomerSelectPage::PhoneColumn).data();
    };
    // The tree shows the rows prepared with the read: a value written into
    // the cache around its index (no new version) is not seen.
    TQBCustomer& hollis = *Cache().FindCustomer(kHollis);
    const QVariant readPhone = CustomerCells(hollis)[TCustomerSelectPage::PhoneColumn];
    hollis.Phone = "2175550999";
    Show(page, "H");
    EXPECT_EQ(phoneShown(kHollis), readPhone);

    std::string added;
    const struct {
        const char* Name;
        std::function<void()> Save;
        std::string Letter;
        std::function<void()> Check;
    } steps[] = {
        {"added", [&] { added = SaveNew("Bayside Audio"); }, "B", [&] { EXPECT_TRUE(ShownIds(page).count(added)); }},
        {"edited",
         [&] {
             TCreateCustomerForm editor;
             editor.LoadCustomer(*Cache().FindCustomer(kHollis));
             editor.PhoneEdit()->setText("2175550123");
             EXPECT_TRUE(editor.OkActionExecute());
         },
         "H",
         [&] {
             EXPECT_EQ(phoneShown(kHollis),
                       CustomerCells(*Cache().FindCustomer(kHollis))[TCustomerSelectPage::PhoneColumn]);
             EXPECT_NE(phoneShown(kHollis).toString().indexOf("0123"), -1);
         }},
        {"renamed to another letter", [&] { Rename(added, "Seaside Audio"); }, "B",
         [&] { EXPECT_FALSE(ShownIds(page).count(added)); }},
    };
    for (const auto& step : steps) {
        Show(page, "A");
        step.Save();
        EXPECT_FALSE(prepared(step.Letter)) << step.Name;
        EXPECT_TRUE(prepared("K")) << step.Name << ": an untouched letter stays prepared";
        Show(page, step.Letter);
        EXPECT_EQ(ShownIds(page), ShownOfPackage(step.Letter)) << step.Name;
        step.Check();
    }
    Show(page, "S");
    EXPECT_TRUE(ShownIds(page).count(added));
}

} // namespace
} // namespace torvane::test
