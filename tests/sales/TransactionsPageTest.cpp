// The transactions page and its search panel against the stand-in package:
// the raw query with the client-side filters, the kit searches of packages
// without qbXML 4.1, a saved payment's open balance, opening a row by its
// type, a failing search, the read on a worker (rows after it, a newer
// search or closing the page dropping it, a stopped package, the groups
// expanded in slices), and the panel's captions, reset and remembered type.
#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "app/kit/BackgroundWork.h"
#include "app/kit/GridView.h"
#include "app/kit/NavigatorWidgets.h"
#include "app/kit/NullableDateEdit.h"
#include "app/kit/PopupEdit.h"
#include "app/kit/ProgressNotice.h"
#include "sales/AmountEdit.h"
#include "sales/ListPageParts.h"
#include "sales/ListSearchFrame.h"
#include "sales/TransactionModel.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/SalesMessages.h"
#include "sales/core/TransactionTypes.h"
#include "sales/core/ibqLocalPackage.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBReceivedPayments.h"
#include "sales/core/uQBTransactions.h"
#include "sales/fTransactionReportSettings.h"
#include "sales/fTransactionSelect.h"
#include "sales/fTransactions.h"
#include "tests/sales/HeldOpeners.h"
#include "tests/sales/SalesPackageFixture.h"
#include "tests/sales/SalesTestHelpers.h"
#include "tests/support/WidgetShot.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"
#include "utils/kbxStringFuncs.h"
#include "utils/widgets/QtText.h"

namespace torvane::test {
namespace {

// Gives each test one transactions page on top of the package fixture. A test hands the page
// criteria, waits until the page is filled, and then reads the model's rows or the grid. Expected
// rows come from asking the session's list directly.
class TransactionsPageTest : public SalesPackageTest {
protected:
    TAccountingSession& Door() { return AccountingSession(); }
    // Packages below qbXML 4.1 are searched with the kit.
    void WithoutQBXML41() { books_->Package().SetHighestVersion("3.0"); }
    // Refers to the model's own vector, so a later search or message changes what the caller sees.
    // A test that compares before and after takes a copy first.
    const std::vector<TTransactionRow>& Rows() { return page_->Model()->Rows(); }
    // What the raw query returns for these arguments, straight from the list.
    std::vector<std::string> QueriedIds(int type, const std::string& customer, TDateTime from, TDateTime to,
                                        const std::string& ref) {
        // The rows are read right after Populate with no wait in between, unlike a search of the
        // page. The ids keep the list's order, so comparing them with ShownIds checks the order as
        // well as the contents. Each call also sends a request of its own, which matters to tests
        // that count requests.
        TQBTransactionList* list = Door().GetTransactions();
        list->Populate(type, customer, from, to, ref);
        std::vector<std::string> ids;
        for (int at = 0; at < list->GetCount(); ++at)
            ids.push_back(list->GetItem(at)->TxnID);
        return ids;
    }
    // Copies the ids in the order of the model's rows, not in the order of the grouped grid.
    std::vector<std::string> ShownIds() {
        std::vector<std::string> ids;
        for (const TTransactionRow& row : Rows())
            ids.push_back(row.TransactionId);
        return ids;
    }

    // Made after the application data module, so it hears the dispatcher.
    void SetUp() override {
        SalesPackageTest::SetUp();
        page_ = std::make_unique<TTransactionsPage>();
    }
    void TearDown() override {
        // The page goes before the base fixture takes its own things down, the reverse of SetUp. A
        // test may have closed the page itself, and resetting an empty pointer does nothing.
        page_.reset();
        SalesPackageTest::TearDown();
    }

    // Owned by pointer so that a test can destroy the page in the middle of a read.
    std::unique_ptr<TTransactionsPage> page_;
};

// The other criteria are chosen so that no row could pass them: an unknown customer, a span that
// starts in thirty days, and a lower amount of 1e9 over an upper amount of 1. If one of them were
// applied next to the reference number, rows would be missing from the expected list.
TEST_F(TransactionsPageTest, AReferenceNumberListsEveryReturnedRowWhateverTheOtherCriteria) {
    const std::vector<std::string> expected = QueriedIds(0, "", 0, 0, "11005");
    ASSERT_FALSE(expected.empty());
    TListCriteria criteria;
    criteria.RefNumber = "11005";
    criteria.CustomerFullName = "Nobody at all";
    criteria.FromDate = Today() + 30;
    criteria.ToDate = Today() + 31;
    criteria.LowerAmount = 1e9;
    criteria.UpperAmount = 1;
    page_->PopulateFromSearchCriteria(0, criteria);
    ASSERT_TRUE(WaitUntilFilled(*page_));
    EXPECT_EQ(ShownIds(), expected);
    ASSERT_FALSE(logged_.empty());
    const std::string logged = logged_.back();
    // Drops whatever stands before the first colon of the last log entry and compares the rest,
    // colon included.
    EXPECT_EQ(logged.substr(logged.find(':')), ":InvoicesPage.PopulateFromSearchCriteria") << logged;
}

// The customer is asked for whatever the span (its rows are few); the week
// is kept here.
TEST_F(TransactionsPageTest, AShortSpanWithACustomerAsksForTheCustomerAndKeepsTheWeekHere) {
    // The first search has no customer. It shows that the week holds several, without which the
    // check on the customer below would pass even if nothing were filtered.
    TListCriteria week;
    week.FromDate = Today() - 7;
    week.ToDate = Today();
    page_->PopulateFromSearchCriteria(0, week);
    ASSERT_TRUE(WaitUntilFilled(*page_));
    ASSERT_GT(Rows().size(), 1u);
    std::set<std::string> customers;
    for (const TTransactionRow& row : Rows())
        customers.insert(row.Customer);
    ASSERT_GT(customers.size(), 1u) << "the week holds several customers";
    const std::string customer = Rows().front().Customer;

    // Forgets the first search's request, so that the count of one below belongs to the search
    // with the customer.
    ClearRequests();
    week.CustomerFullName = customer;
    page_->PopulateFromSearchCriteria(0, week);
    ASSERT_TRUE(WaitUntilFilled(*page_));
    const std::vector<std::string> sent = RequestTexts("TransactionQueryRq");
    ASSERT_EQ(sent.size(), 1u);
    // The request names the customer but not the dates, so the package may return rows of any day.
    // The loop below then shows that the page dropped those outside the week.
    EXPECT_NE(sent[0].find("TransactionEntityFilter"), std::string::npos) << sent[0];
    EXPECT_EQ(sent[0].find("TransactionDateRangeFilter"), std::string::npos) << sent[0];
    ASSERT_FALSE(Rows().empty());
    for (const TTransactionRow& row : Rows()) {
        EXPECT_EQ(row.Customer, customer);
        EXPECT_GE(row.TransactionDate, week.FromDate);
        // The last day counts in full. A TDateTime counts days, so a row at 18:00 on the last day
        // is ToDate + 0.75, which is below ToDate + 1.
        EXPECT_LT(row.TransactionDate, week.ToDate + 1);
    }
}

TEST_F(TransactionsPageTest, TheKitSearchListsEstimatesThenWorkOrdersThenInvoices) {
    WithoutQBXML41();
    TListCriteria span;
    span.FromDate = Today() - 30;
    span.ToDate = Today();
    page_->PopulateFromSearchCriteria(0, span);
    ASSERT_TRUE(WaitUntilFilled(*page_));
    // A type is added only when it differs from the one before, so each run of equal rows leaves
    // one entry. Estimate, Estimate, Invoice, Estimate would give three entries and fail, so the
    // comparison proves that the types are not mixed and that all three occur.
    std::vector<std::string> kinds;
    for (const TTransactionRow& row : Rows())
        if (kinds.empty() || kinds.back() != row.Type)
            kinds.push_back(row.Type);
    EXPECT_EQ(kinds, (std::vector<std::string>{"Estimate", "Work Order", "Invoice"}));
    // No raw query was sent, which shows that the lower version really led to the kit search.
    EXPECT_EQ(RequestTexts("TransactionQueryRq").size(), 0u);
    for (const TTransactionRow& row : Rows()) {
        if (row.Type == "Invoice") {
            EXPECT_TRUE(row.OpenBalanceCents.has_value()) << "an invoice carries its balance";
        }
    }

    // The same span with type index 3 brings invoices alone. The check for rows comes first
    // because the loop would pass on an empty list.
    page_->PopulateFromSearchCriteria(3, span);
    ASSERT_TRUE(WaitUntilFilled(*page_));
    ASSERT_FALSE(Rows().empty());
    for (const TTransactionRow& row : Rows())
        EXPECT_EQ(row.Type, "Invoice");
}

// The package's version is probed once per connection, so each search
// kind runs in a test of its own.
void ExpectNothingBetweenAHighLowerAndALowUpperAmount(TTransactionsPage& page, bool kit) {
    {
        // A failed ASSERT in this helper leaves the helper only, not the test that called it. The
        // first search has no amounts and must find rows, so that the empty list further down can
        // be put down to the amounts alone.
        TListCriteria criteria;
        criteria.FromDate = Today() - 90;
        criteria.ToDate = Today();
        page.PopulateFromSearchCriteria(0, criteria);
        ASSERT_TRUE(WaitUntilFilled(page));
        EXPECT_FALSE(page.Model()->Rows().empty()) << (kit ? "kit" : "query");
        // No amount is both at least 100 and at most 50. The bounds are taken as given and not
        // swapped, so the list ends empty and there is nothing to print.
        criteria.LowerAmount = 100;
        criteria.UpperAmount = 50;
        page.PopulateFromSearchCriteria(0, criteria);
        ASSERT_TRUE(WaitUntilFilled(page));
        EXPECT_TRUE(page.Model()->Rows().empty()) << (kit ? "kit" : "query");
        EXPECT_FALSE(page.CanPrint());
    }
}

TEST_F(TransactionsPageTest, ALowerAmountAboveTheUpperShowsNothingInTheQuery) {
    ExpectNothingBetweenAHighLowerAndALowUpperAmount(*page_, false);
}

TEST_F(TransactionsPageTest, ALowerAmountAboveTheUpperShowsNothingInTheKitSearch) {
    WithoutQBXML41();
    ExpectNothingBetweenAHighLowerAndALowUpperAmount(*page_, true);
}

TEST_F(TransactionsPageTest, ASavedPaymentLowersItsInvoicesOpenBalanceOnly) {
    // The kit search is used because its invoice rows carry an open balance, which the checks
    // below read without testing for a value.
    WithoutQBXML41();
    TListCriteria criteria;
    criteria.FromDate = Today() - 30;
    criteria.ToDate = Today();
    page_->PopulateFromSearchCriteria(kInvoiceType, criteria);
    ASSERT_TRUE(WaitUntilFilled(*page_));
    ASSERT_FALSE(Rows().empty());
    const std::vector<TTransactionRow> before = Rows();
    TQBInvoicePayment payment;
    // The message carries the id of the invoice, not one of the payment's own. It is sent in lower
    // case, so a row whose id has capitals is found only if the comparison ignores case.
    payment.TxnID = LowerCaseAscii(before.back().TransactionId);
    payment.Amount = Currency::FromDouble(12.34);
    // Sent as the fixture's receiver, which reads customer messages only.
    data_->GetMessageDispatcher()->Broadcast(kMsgInvoicePaymentSaved, &payment, &receiver_);
    // The payment of 12.34 is 1234 cents, so an open balance of 50000 cents would become 48766.
    EXPECT_EQ(*Rows().back().OpenBalanceCents, *before.back().OpenBalanceCents - 1234);

    payment.TxnID = "NOT-IN-THE-GRID";
    // The balances after the first payment are the new starting point. A payment for an invoice
    // that is not listed must leave each of them as it is.
    const std::vector<TTransactionRow> lowered = Rows();
    // Sent as the fixture's receiver, which reads customer messages only.
    data_->GetMessageDispatcher()->Broadcast(kMsgInvoicePaymentSaved, &payment, &receiver_);
    for (std::size_t at = 0; at < lowered.size(); ++at)
        EXPECT_EQ(Rows()[at].OpenBalanceCents, lowered[at].OpenBalanceCents);
}

TEST_F(TransactionsPageTest, AnUnknownTypeCannotBeOpened) {
    TTransactionRow row;
    row.Type = "Charge";
    // Both ids are filled in, so the type is the only thing left for the open to fail on.
    row.TransactionId = row.WorkOrderId = "X-1";
    page_->Model()->SetRows({row});
    // The row sits below a group, so the groups are expanded before the first data row gets the
    // focus. OpenFocusedTransaction works on the focused row.
    page_->InvoiceView()->expandAll();
    page_->InvoiceView()->FocusFirstDataRow();
    try {
        page_->OpenFocusedTransaction();
        ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
        EXPECT_STREQ(error.what(), "Unknown transaction type.");
    }
    // The wait count is back at zero although the open ended with an exception.
    EXPECT_EQ(WaitCount(), 0);
}

TEST_F(TransactionsPageTest, AFailingSearchRestoresThePageAndReachesTheCaller) {
    // With a company file that does not exist, the error is thrown from the search call itself. A
    // failure during the read takes another way: it goes to the exception reporter, as the tests
    // of a stopped package show.
    Settings().WriteString("QBFileName", Home().Path() + "/missing.qbw");
    TListCriteria criteria;
    EXPECT_ANY_THROW(page_->PopulateFromSearchCriteria(0, criteria));
    EXPECT_EQ(WaitCount(), 0);
    // A grid left with updates disabled would no longer repaint, so they must be on again after
    // the error.
    EXPECT_TRUE(page_->InvoiceView()->updatesEnabled());
    EXPECT_TRUE(page_->CanRefreshPage());
}

TEST_F(TransactionsPageTest, ThePageShowsItsResults) {
    TListCriteria criteria;
    criteria.FromDate = Today() - 14;
    criteria.ToDate = Today();
    page_->resize(900, 500);
    page_->PopulateFromSearchCriteria(0, criteria);
    ASSERT_TRUE(WaitUntilFilled(*page_));
    ASSERT_FALSE(Rows().empty());
    EXPECT_TRUE(page_->CanPrint());
    SaveWidgetShot(*page_, "transactions-page");
}

TEST_F(TransactionsPageTest, TheRowsArriveFromTheWorkerAndShowExpandedWithTheFirstFocused) {
    TListCriteria criteria;
    criteria.FromDate = Today() - 90;
    criteria.ToDate = Today();
    page_->PopulateFromSearchCriteria(0, criteria);
    // The test handles no events between the search and the wait below, so these checks see the
    // page as the call left it.
    EXPECT_TRUE(page_->ListFill().Busy());
    EXPECT_TRUE(Rows().empty()) << "the old rows go at once, the new come with the read";
    EXPECT_FALSE(page_->CanPrint()) << "a list still being read is not printed";
    // The notice is a child of the grid while the read runs and is gone once the page is filled.
    // This pointer must not be used after the wait.
    const auto* notice = page_->InvoiceView()->findChild<TProgressNotice*>();
    ASSERT_NE(notice, nullptr) << "shown should the read take a second";
    EXPECT_EQ(notice->Text(), "Reading transactions...");
    bool filled = false;
    // The callback is given while the fill is busy. It must run at the end of the fill and not at
    // once, which the check before the wait shows.
    page_->ListFill().WhenFilled([&filled] { filled = true; });
    EXPECT_FALSE(filled);
    ASSERT_TRUE(WaitUntilFilled(*page_));
    EXPECT_TRUE(filled);
    EXPECT_EQ(ShownIds().size(), QueriedIds(0, "", criteria.FromDate, criteria.ToDate, "").size());
    EXPECT_TRUE(page_->CanPrint());
    TGridView* grid = page_->InvoiceView();
    const QAbstractItemModel* shown = grid->model();
    ASSERT_GT(shown->rowCount(), 1);
    for (int group = 0; group < shown->rowCount(); ++group)
        EXPECT_TRUE(grid->isExpanded(shown->index(group, 0))) << group;
    // A group stands at the top level and its index has no parent. A valid parent therefore means
    // that the focus is on a row inside a group.
    EXPECT_TRUE(grid->currentIndex().parent().isValid()) << "a row of the first group has the focus";
    EXPECT_EQ(grid->findChild<TProgressNotice*>(), nullptr);
}

TEST_F(TransactionsPageTest, ANewerSearchOrARefreshDropsTheReadOnItsWay) {
    const std::vector<std::string> expected = QueriedIds(0, "", 0, 0, "11005");
    ASSERT_FALSE(expected.empty());
    TListCriteria span;
    span.FromDate = Today() - 90;
    span.ToDate = Today();
    TListCriteria one;
    one.RefNumber = "11005";
    // The second search starts without waiting for the first. The long span would bring many other
    // rows, so a late delivery from it would show up as a difference from the expected ids.
    page_->PopulateFromSearchCriteria(0, span);
    page_->PopulateFromSearchCriteria(0, one);
    ASSERT_TRUE(WaitUntilFilled(*page_));
    // Whatever the first read would have delivered has arrived by now.
    WaitForBackgroundWork();
    EXPECT_EQ(ShownIds(), expected);

    page_->PopulateFromSearchCriteria(0, span);
    page_->PopulateFromSearchCriteria(0, one);
    // The refresh repeats the newest criteria, the reference number, and replaces the read that
    // the second search has just begun.
    page_->RefreshPage();
    ASSERT_TRUE(WaitUntilFilled(*page_));
    WaitForBackgroundWork();
    EXPECT_EQ(ShownIds(), expected);
}

TEST_F(TransactionsPageTest, ClosingThePageOrItsReportWhileTheyReadIsSafe) {
    TListCriteria span;
    span.FromDate = Today() - 90;
    span.ToDate = Today();
    page_->PopulateFromSearchCriteria(0, span);
    // Destroys the page while its read is still under way. The result then has no page to go to
    // and must be dropped.
    page_.reset();
    {
        // The block ends right after Export, so the form is destroyed before the test handles
        // another event.
        TTransactionReportSettingsForm report;
        report.Export();
    }
    WaitForBackgroundWork();
    // Handles whatever the finished work has posted to this thread. A result still aimed at the
    // closed page or form would arrive here.
    QCoreApplication::processEvents();
    EXPECT_EQ(WaitCount(), 0);
}

// A package that stops between two searches: the second search's error
// reaches the user, the page stays usable and a refresh after the package is
// back lists again.
void ExpectAStoppedPackageReportedAndThePageUsable(TTransactionsPage& page,
                                                   const std::shared_ptr<books::TBooksLocalPackage>& books) {
    TListCriteria criteria;
    criteria.FromDate = Today() - 90;
    criteria.ToDate = Today();
    page.PopulateFromSearchCriteria(0, criteria);
    ASSERT_TRUE(WaitUntilFilled(page));
    ASSERT_FALSE(page.Model()->Rows().empty());

    std::vector<std::string> reported;
    // The failed read does not throw from the search call, so a recorder takes the reporter's
    // place and keeps the messages to be counted and read.
    const TExceptionReporter previous =
        SetExceptionReporter([&reported](const std::string& message) { reported.push_back(message); });
    RegisterQBLocalPackage(nullptr);
    page.PopulateFromSearchCriteria(0, criteria);
    // The result is kept and checked only after the package is registered again. An ASSERT here
    // could leave the helper with no package registered.
    const bool ended = WaitUntilFilled(page);
    RegisterQBLocalPackage(books);
    EXPECT_TRUE(ended);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("not available"), std::string::npos) << reported[0];
    // The rows of the first search do not stay behind when the second one fails.
    EXPECT_TRUE(page.Model()->Rows().empty());
    EXPECT_FALSE(page.CanPrint());
    EXPECT_TRUE(page.CanRefreshPage());
    EXPECT_EQ(WaitCount(), 0);

    page.RefreshPage();
    EXPECT_TRUE(WaitUntilFilled(page));
    EXPECT_FALSE(page.Model()->Rows().empty());
    // Still one message, so the refresh brought its rows back without reporting anything.
    EXPECT_EQ(reported.size(), 1u);
    SetExceptionReporter(previous);
}

TEST_F(TransactionsPageTest, AStoppedPackageIsReportedAndThePageStaysUsableInTheQuery) {
    ExpectAStoppedPackageReportedAndThePageUsable(*page_, books_);
}

TEST_F(TransactionsPageTest, AStoppedPackageIsReportedAndThePageStaysUsableInTheKitSearch) {
    WithoutQBXML41();
    ExpectAStoppedPackageReportedAndThePageUsable(*page_, books_);
}

// What a grid shows: each group's caption and whether it is open, its rows'
// numbers and dates in order, and the footer's totals.
std::vector<std::string> ShownLayout(TGridView& grid) {
    using M = TTransactionModel;
    // Everything goes into one flat list of strings, so two grids can be compared in a single
    // step. A group gives a line such as "Brightwater Realty open", each of its rows a line with
    // number and date, and the footer five lines at the end.
    std::vector<std::string> shown;
    const QAbstractItemModel* rows = grid.model();
    for (int group = 0; group < rows->rowCount(); ++group) {
        const QModelIndex at = rows->index(group, 0);
        shown.push_back(rows->index(group, M::CustomerColumn).data().toString().toStdString() +
                        (grid.isExpanded(at) ? " open" : " closed"));
        for (int row = 0; row < rows->rowCount(at); ++row)
            shown.push_back(rows->index(row, M::ItemNumberColumn, at).data().toString().toStdString() + " " +
                            rows->index(row, M::TransactionDateColumn, at).data().toString().toStdString());
    }
    for (int column :
         {M::TransactionDateColumn, M::SubtotalColumn, M::SalesTaxTotalColumn, M::TotalColumn, M::OpenBalanceColumn})
        shown.push_back("footer " + grid.FooterText(column).toStdString());
    return shown;
}

TEST_F(TransactionsPageTest, GroupsExpandedASliceAtATimeEndAsInADirectFill) {
    // One group a slice, so every group is a slice of its own.
    page_->ListFill().SetSliceBudget(std::chrono::milliseconds(0));
    page_->resize(900, 500);
    page_->PopulateFromSearchCriteria(0, {});
    ASSERT_TRUE(WaitUntilFilled(*page_));

    // The second page is the yardstick. It is filled on this thread with no worker and no slices,
    // and its groups are expanded in one call. It has the same size as the first page and asks for
    // the same rows, so a difference comes from the way of filling.
    TTransactionsPage direct;
    direct.resize(900, 500);
    TQBTransactionList* list = Door().GetTransactions();
    list->Populate(0, "", 0, 0, "");
    direct.ShowQueriedRows(*list, {});
    direct.InvoiceView()->expandAll();
    FitListRows(direct.InvoiceView());

    const std::vector<std::string> sliced = ShownLayout(*page_->InvoiceView());
    // With only one or two groups the slices would hardly be put to the test.
    ASSERT_GT(page_->InvoiceView()->model()->rowCount(), 2) << "several groups, several slices";
    EXPECT_EQ(sliced, ShownLayout(*direct.InvoiceView()));
}

// The panel fills the page the test gives it.
class TTestTransactionSelect : public TTransactionSelectFrame {
public:
    // Not owned. A test that searches sets it first; the captions test leaves it null because it
    // never searches.
    TTransactionsPage* Page = nullptr;
    // Counts the searches that reach Populate, not the times Find was asked for. A search that
    // waits for the company file is not counted until it runs.
    int Finds = 0;

protected:
    TBasePage* OpenListPage() override { return Page; }
    void Populate(TBasePage& page, const TListCriteria& criteria) override {
        ++Finds;
        TTransactionSelectFrame::Populate(page, criteria);
    }
};

TEST_F(TransactionsPageTest, ThePanelsCaptionsFollowTheType) {
    TTestTransactionSelect frame;
    frame.ApplySettings();
    EXPECT_EQ(frame.TransactionTypeCombo()->currentText(), "Any") << "nothing stored";
    EXPECT_TRUE(frame.FromDateEdit()->Date().has_value()) << "the dates stay at the last week";
    struct TCase {
        const char* Type;
        const char* Label;
        const char* Header;
        const char* Find;
    };
    // Each type differs from the one before it, so every step is a real change of the combo. "Any"
    // comes last and shows that the general captions return. The spaces in front of the Find texts
    // are part of the caption.
    for (const TCase& c : {TCase{"Invoice", "Invoice #:", "Browse Invoices", "       Find Invoices"},
                           TCase{"Estimate", "Estimate #:", "Browse Estimates", "       Find Estimates"},
                           TCase{"Work Order", "Work Order #:", "Browse Work Orders", "       Find Work Orders"},
                           TCase{"Any", "Reference #:", "Browse Transactions", "       Find Transactions"}}) {
        frame.TransactionTypeCombo()->setCurrentText(c.Type);
        EXPECT_EQ(frame.RefNumberLabel()->text(), c.Label);
        EXPECT_EQ(frame.HeaderGizmo()->Caption(), c.Header);
        EXPECT_EQ(frame.FindLabel()->text(), c.Find);
    }
    EXPECT_EQ(frame.ResetLabel()->text(), "       Reset Search");

    // The combo shows one type while the settings hold another, so "Estimate" can only come from
    // ApplySettings reading the stored value.
    frame.TransactionTypeCombo()->setCurrentText("Invoice");
    Settings().WriteString("SelectTransactionType", "Estimate");
    frame.ApplySettings();
    EXPECT_EQ(frame.TransactionTypeCombo()->currentText(), "Estimate");
}

TEST_F(TransactionsPageTest, ResetClearsTheCriteriaButTheUpperAmount) {
    TTestTransactionSelect frame;
    frame.Page = page_.get();
    // Every field gets a value other than its cleared state, so that the reset has something to
    // clear. An emptied date reads as 0 in the criteria and an emptied lower amount as no value.
    frame.CustomerPopupEdit()->SetText("Brightwater Realty");
    frame.RefNumberEdit()->setText("11005");
    frame.FromBalanceEdit()->SetValue(10);
    frame.ToBalanceEdit()->SetValue(5000);
    frame.TransactionTypeCombo()->setCurrentText("Invoice");
    frame.ResetActionExecute();
    const TListCriteria criteria = frame.Criteria();
    EXPECT_EQ(frame.TransactionTypeCombo()->currentText(), "Any");
    EXPECT_EQ(criteria.CustomerFullName, "");
    EXPECT_EQ(criteria.FromDate, 0);
    EXPECT_EQ(criteria.ToDate, 0);
    EXPECT_EQ(criteria.RefNumber, "");
    EXPECT_FALSE(criteria.LowerAmount.has_value());
    EXPECT_EQ(criteria.UpperAmount, 5000);

    frame.FindActionExecute();
    // The page keeps the criteria as soon as Find is given, so they can be read without waiting
    // for the rows.
    EXPECT_EQ(page_->KeptCriteria().FromDate, 0) << "a Find after Reset has no date range";
    EXPECT_EQ(page_->KeptCriteria().UpperAmount, 5000);
}

TEST_F(TransactionsPageTest, TheFirstActivationSearchesOnceAndEnterInTheReferenceSearches) {
    TTestTransactionSelect frame;
    frame.Page = page_.get();
    frame.Activate();
    // The second activation must not search again, or the list would be read anew each time the
    // user returns to the panel.
    frame.Activate();
    EXPECT_EQ(frame.Finds, 1);
    EXPECT_FALSE(frame.FirstActivation());

    frame.RefNumberEdit()->setText("11005");
    QTest::keyClick(frame.RefNumberEdit(), Qt::Key_Return);
    // A search can be put off, so the count is read only once none is waiting.
    ASSERT_TRUE(WaitUntilNoSearchWaits());
    EXPECT_EQ(frame.Finds, 2);
    EXPECT_EQ(page_->KeptCriteria().RefNumber, "11005");
    EXPECT_EQ(page_->KeptTypeIndex(), 2) << "the panel starts at work orders";
    frame.resize(240, 520);
    SaveWidgetShot(frame, "transaction-select-frame");
}

// A search given while the company file is still opening ahead: the page
// shows at once, the window's thread runs on, and the rows come when the
// open ends, from one query with the criteria of the newest search.
TEST_F(TransactionsPageTest, ASearchGivenWhileTheFileOpensFillsThePageOnceTheOpenEnds) {
    THeldOpeners other(companyFile_, std::chrono::milliseconds(60000));
    // If the file were not held, the open could end at once and the rest would prove nothing about
    // waiting.
    ASSERT_TRUE(other.Held());
    Door().OpenCompanyFileAhead();
    TTestTransactionSelect frame;
    frame.Page = page_.get();
    // The panel starts at work orders with a date span, so type and dates are cleared to leave the
    // reference number as the only criterion.
    frame.TransactionTypeCombo()->setCurrentText("Any");
    frame.FromDateEdit()->Clear();
    frame.ToDateEdit()->Clear();
    // The first search asks for a number that no transaction has. If it ran too, Finds would be 2,
    // and if it ran alone the page would stay empty.
    frame.RefNumberEdit()->setText("no such number");
    frame.FindActionExecute();
    frame.RefNumberEdit()->setText("11005");
    frame.FindActionExecute();
    // The open cannot end while the other opener holds the file: the
    // window's thread goes on handling its events meanwhile, however busy
    // the machine.
    int ticks = 0;
    QTimer tick;
    // The timer fires only while this thread handles events, so the growing count shows that the
    // window is not blocked.
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(5);
    EXPECT_TRUE(WaitFor([&ticks] { return ticks > 10; }, 30000));
    EXPECT_TRUE(Door().CompanyFileOpenWait()) << "the window's thread handles its events while the file opens";
    EXPECT_EQ(frame.Finds, 0);
    EXPECT_TRUE(Rows().empty());

    // This has to come before the release, since the query may be sent at any time after it and
    // would then be cleared too.
    ClearRequests();
    other.Release();
    // The put-off search must have started before there is a fill to wait for, hence two waits.
    ASSERT_TRUE(WaitFor([&] { return frame.Finds > 0; }, 30000));
    ASSERT_TRUE(WaitUntilFilled(*page_));
    EXPECT_EQ(frame.Finds, 1) << "the two searches given meanwhile run once";
    EXPECT_EQ(page_->KeptCriteria().RefNumber, "11005");
    // Counted before QueriedIds runs on the next line, because that call sends a query of its own.
    EXPECT_EQ(RequestTexts("TransactionQueryRq").size(), 1u);
    EXPECT_EQ(ShownIds(), QueriedIds(frame.TransactionTypeCombo()->currentIndex(), "", 0, 0, "11005"));
    // Without this, two empty lists would pass as equal above.
    EXPECT_FALSE(Rows().empty());
}

} // namespace
} // namespace torvane::test
