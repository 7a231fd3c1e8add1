// The payments page, its search panel and the payment report against the
// stand-in package: the reference number, the exact customer name, the
// amount bounds, the receipt offered on a double click, the read on a worker
// (a newer search or closing the page dropping it, a stopped package), the
// first activation and Reset of the panel, and the report's export.
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <regex>

#include "app/kit/BackgroundWork.h"
#include "app/kit/GridExport.h"
#include "app/kit/GridGroupModel.h"
#include "app/kit/GridView.h"
#include "app/kit/NavigatorWidgets.h"
#include "app/kit/NullableDateEdit.h"
#include "app/kit/PopupEdit.h"
#include "app/kit/TaskDialog.h"
#include "sales/AmountEdit.h"
#include "sales/ListSearchFrame.h"
#include "sales/PaymentModel.h"
#include "sales/TransactionModel.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/ibqLocalPackage.h"
#include "sales/core/uQBReceivedPayments.h"
#include "sales/fPaymentReportSettings.h"
#include "sales/fPaymentSelect.h"
#include "sales/fPayments.h"
#include "tests/sales/SalesPackageFixture.h"
#include "tests/sales/SalesTestHelpers.h"
#include "tests/support/WidgetShot.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxStringFuncs.h"

namespace torvane::test {
namespace {

// Drives a payments page through its searches and compares the rows it shows with what the
// package's own payment list returns for the same question. A test gathers its expected values
// first, then calls PopulateFromSearchCriteria and waits with WaitUntilFilled, because the rows
// arrive only after the call has returned. The page and the helpers below use the one
// received-payments list of the accounting session, so a direct read made after a search takes
// that list away from the page. The later tests put the search panel on the same page and export
// the payment report.
class PaymentsPageTest : public SalesPackageTest {
protected:
    void SetUp() override {
        SalesPackageTest::SetUp();
        page_ = std::make_unique<TPaymentsPage>();
    }
    // The page goes first, while the package the base fixture set up is still there. A test may
    // have destroyed the page already; resetting an empty pointer does nothing.
    void TearDown() override {
        page_.reset();
        SalesPackageTest::TearDown();
    }
    const std::vector<TPaymentRow>& Rows() { return page_->Model()->Rows(); }
    std::vector<std::string> ShownIds() {
        std::vector<std::string> ids;
        for (const TPaymentRow& row : Rows())
            ids.push_back(row.PaymentId);
        return ids;
    }
    // Values copied out of the shared list, so that they outlast the next Populate or Clear of it.
    struct TReturned {
        std::string TxnID, CustomerFullName, RefNumber;
        double Amount = 0;
    };
    // The payments of the last ninety days (or of a reference number) as
    // the package lists them.
    std::vector<TReturned> Returned(const std::string& refNumber = "") {
        TQBReceivedPaymentList* list = AccountingSession().GetReceivedPayments();
        // A reference number is asked for with both dates 0, so it is not held to the ninety days;
        // without one the span is today and the ninety days before.
        list->Populate("", refNumber, refNumber.empty() ? Today() - 90 : 0, refNumber.empty() ? Today() : 0);
        std::vector<TReturned> payments;
        for (int at = 0; at < list->GetCount(); ++at) {
            const TQBReceivedPayment& payment = *list->GetItem(at);
            payments.push_back(
                {payment.TxnID, payment.CustomerFullName, payment.RefNumber, payment.TotalAmount.ToDouble()});
        }
        return payments;
    }

    // The reference number of the first payment of the last ninety days.
    std::string FirstReference() {
        const std::vector<TReturned> all = Returned();
        // Empty when there are no payments. Callers assert that it is not, since ReturnedIds of an
        // empty number would list the whole ninety days instead of one reference.
        return all.empty() ? std::string() : all.front().RefNumber;
    }
    std::vector<std::string> ReturnedIds(const std::string& refNumber) {
        std::vector<std::string> ids;
        for (const TReturned& payment : Returned(refNumber))
            ids.push_back(payment.TxnID);
        return ids;
    }

    std::unique_ptr<TPaymentsPage> page_;
};

TEST_F(PaymentsPageTest, AReferenceNumberShowsEveryPaymentReturnedForIt) {
    const std::string ref = FirstReference();
    ASSERT_FALSE(ref.empty());
    // Read before the page searches, as this refills the list the page works from.
    const std::vector<std::string> expected = ReturnedIds(ref);
    TListCriteria criteria;
    criteria.RefNumber = ref;
    // Neither this name nor a minimum of 1e9 fits a payment of the sample, so rows appear only if
    // the reference number sets the other criteria aside.
    criteria.CustomerFullName = "Nobody at all";
    criteria.LowerAmount = 1e9;
    page_->PopulateFromSearchCriteria(criteria);
    ASSERT_TRUE(WaitUntilFilled(*page_));
    // Compares the order as well as the ids: the page shows the payments as the package lists
    // them.
    EXPECT_EQ(ShownIds(), expected);
    ASSERT_FALSE(logged_.empty());
    EXPECT_NE(logged_.back().find(":InvoicesPage.PopulateFromSearchCriteria"), std::string::npos);
}

TEST_F(PaymentsPageTest, TheCustomerNameMustMatchExactly) {
    const std::string customer = Returned().front().CustomerFullName;
    struct TCase {
        std::string Typed;
        bool Shown;
    };
    // The same name in three spellings, of which only the first may find rows. The sample's name
    // needs both capital and small letters, or one of the changed spellings would equal the
    // original.
    for (const TCase& c :
         {TCase{customer, true}, TCase{LowerCaseAscii(customer), false}, TCase{UpperCaseAscii(customer), false}}) {
        TListCriteria criteria;
        criteria.CustomerFullName = c.Typed;
        // A hundred days cover the ninety the name was taken from, so the exact spelling has at
        // least one payment to show.
        criteria.FromDate = Today() - 100; // asked for by customer
        criteria.ToDate = Today();
        page_->PopulateFromSearchCriteria(criteria);
        ASSERT_TRUE(WaitUntilFilled(*page_));
        EXPECT_EQ(!Rows().empty(), c.Shown) << c.Typed;
        for (const TPaymentRow& row : Rows())
            EXPECT_EQ(row.CustomerName, customer);
    }
}

TEST_F(PaymentsPageTest, AMinimumWithoutMaximumShowsThatAmountAndMore) {
    std::size_t expected = 0;
    bool smaller = false;
    for (const TReturned& payment : Returned()) {
        // The bound itself counts: a payment of exactly 100.00 is expected, one of 99.99 is not.
        if (payment.Amount >= 100)
            ++expected;
        else
            smaller = true;
    }
    // Without a smaller payment the count would also match if the page ignored the minimum.
    ASSERT_TRUE(smaller) << "the sample holds payments below 100.00";
    TListCriteria criteria;
    criteria.FromDate = Today() - 90;
    criteria.ToDate = Today();
    criteria.LowerAmount = 100.00;
    page_->PopulateFromSearchCriteria(criteria);
    ASSERT_TRUE(WaitUntilFilled(*page_));
    EXPECT_EQ(Rows().size(), expected);
    for (const TPaymentRow& row : Rows())
        EXPECT_GE(row.TotalCents, 10000);
    for (const TPaymentRow& row : Rows())
        EXPECT_FALSE(std::regex_search(row.CardNumber, std::regex("[0-9]{5}"))) << "card numbers are masked";
}

TEST_F(PaymentsPageTest, ADoubleClickOffersTheFocusedPaymentsReceipt) {
    TListCriteria criteria;
    criteria.FromDate = Today() - 30;
    criteria.ToDate = Today();
    page_->PopulateFromSearchCriteria(criteria);
    ASSERT_TRUE(WaitUntilFilled(*page_));
    ASSERT_FALSE(Rows().empty());
    // No row is chosen by the test: once filled, the page already has a focused payment.
    TQBReceivedPayment* selected = page_->GetSelectedPayment();
    ASSERT_NE(selected, nullptr);
    TTaskDialogRecorder dialogs;
    // The question is answered with No, so the test stops at the offer and prints nothing.
    dialogs.Answer(mrNo);
    page_->PrintSelectedPayment();
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_NE(dialogs.Contents()[0].find("Would you like to print the selected payment?"), std::string::npos);

    // The row is still on the page, but its payment is looked up in the shared list. With that
    // emptied, the selection is null and the print request ends without a question.
    AccountingSession().GetReceivedPayments()->Clear();
    EXPECT_EQ(page_->GetSelectedPayment(), nullptr) << "another search refilled the shared list";
    dialogs.Clear();
    page_->PrintSelectedPayment();
    EXPECT_TRUE(dialogs.Shown().empty());
}

TEST_F(PaymentsPageTest, ThePageShowsItsResultsGroupedByMethod) {
    TListCriteria criteria;
    criteria.FromDate = Today() - 30;
    criteria.ToDate = Today();
    page_->resize(800, 420);
    page_->PopulateFromSearchCriteria(criteria);
    ASSERT_TRUE(WaitUntilFilled(*page_));
    EXPECT_TRUE(page_->CanPrint());
    TGridView* grid = page_->PaymentView();
    // The caption is read from the customer name column, but children hang from column 0, hence
    // the sibling index in the next check.
    const QModelIndex group = grid->Proxy()->index(0, TPaymentModel::CustomerNameColumn);
    EXPECT_TRUE(grid->Proxy()->hasChildren(group.siblingAtColumn(0)));
    const QString caption = group.data().toString();
    // The prefix is 16 characters long, so a longer caption is one that names a method.
    EXPECT_TRUE(caption.startsWith("Payment Method: ") && caption.size() > 16)
        << "the group's caption stands in the first column shown: " << caption.toStdString();
    // Every method's group ends in a footer with its payments' count and
    // total, as the grand footer sums them all.
    ASSERT_TRUE(grid->GroupFooterVisible());
    const QAbstractItemModel* shown = grid->model();
    const auto* groups = qobject_cast<TGridGroupModel*>(grid->SourceModel());
    ASSERT_NE(groups, nullptr);
    // Sums are kept in whole cents and divided by 100.0 only for the text, so adding many amounts
    // brings in no rounding error; 12345 cents become 123.45.
    std::int64_t allCents = 0;
    for (const TPaymentRow& row : Rows())
        allCents += row.TotalCents;
    for (int at = 0; at < shown->rowCount(); ++at) {
        const QModelIndex method = shown->index(at, 0);
        // The group model knows the source's indexes, not the view's, so the row is mapped before
        // its method is asked for.
        const std::string name = groups->GroupValue(grid->MapToSource(method)).toString().toStdString();
        std::int64_t cents = 0;
        int count = 0;
        for (const TPaymentRow& row : Rows())
            if (row.Method == name) {
                cents += row.TotalCents;
                ++count;
            }
        EXPECT_EQ(grid->GroupFooterText(method, TPaymentModel::CustomerNameColumn), QString::number(count)) << name;
        EXPECT_EQ(grid->GroupFooterText(method, TPaymentModel::AmountColumn), MoneyText(cents / 100.0)) << name;
        // The footer is itself a child line of its group, the last one, and must lead back to the
        // group it sums.
        const QModelIndex last = shown->index(shown->rowCount(method) - 1, 0, method);
        EXPECT_EQ(grid->GroupOfFooterLine(last), method) << name;
    }
    EXPECT_EQ(grid->FooterText(TPaymentModel::CustomerNameColumn), QString::number(Rows().size()));
    EXPECT_EQ(grid->FooterText(TPaymentModel::AmountColumn), MoneyText(allCents / 100.0));
    SaveWidgetShot(*page_, "payments-page");
}

// Stands between the panel and the page: it hands out the test's page instead of opening one, and
// notes each set of criteria before the real Populate passes it on. Page is not owned and must be
// set before the panel is activated.
class TTestPaymentSelect : public TPaymentSelectFrame {
public:
    TPaymentsPage* Page = nullptr;
    std::vector<TListCriteria> Finds;

protected:
    TBasePage* OpenListPage() override { return Page; }
    void Populate(TBasePage& page, const TListCriteria& criteria) override {
        Finds.push_back(criteria);
        TPaymentSelectFrame::Populate(page, criteria);
    }
};

TEST_F(PaymentsPageTest, ThePanelSearchesLastWeekOnceAndKeepsOnlyTheMaximumAfterReset) {
    TTestPaymentSelect frame;
    frame.Page = page_.get();
    EXPECT_EQ(frame.HeaderGizmo()->Caption(), "Browse Payments");
    EXPECT_EQ(frame.FindLabel()->text(), "       Find Payments");
    frame.Activate();
    // The second activation must not search again, so a single entry in Finds is expected.
    frame.Activate();
    ASSERT_EQ(frame.Finds.size(), 1u);
    EXPECT_EQ(frame.Finds[0].FromDate, Today() - 7);
    EXPECT_EQ(frame.Finds[0].ToDate, Today());

    // Fills the fields so that Reset has something to clear; of these values only the maximum of
    // 900 may reach the next search.
    frame.CustomerPopupEdit()->SetText("Brightwater Realty");
    frame.RefNumberEdit()->setText("517");
    frame.FromBalanceEdit()->SetValue(10);
    frame.ToBalanceEdit()->SetValue(900);
    frame.ResetActionExecute();
    frame.FindActionExecute();
    ASSERT_TRUE(WaitUntilNoSearchWaits());
    ASSERT_EQ(frame.Finds.size(), 2u);
    // A reference into Finds, which the next search's push_back may move. Its checks therefore
    // stand before the Enter key starts the third search.
    const TListCriteria& reset = frame.Finds[1];
    EXPECT_EQ(reset.CustomerFullName, "");
    EXPECT_EQ(reset.FromDate, 0);
    EXPECT_EQ(reset.ToDate, 0);
    EXPECT_EQ(reset.RefNumber, "");
    EXPECT_FALSE(reset.LowerAmount.has_value());
    EXPECT_EQ(reset.UpperAmount, 900);

    frame.RefNumberEdit()->setText("517");
    // Enter in the reference number field searches just as the Find action does.
    QTest::keyClick(frame.RefNumberEdit(), Qt::Key_Enter);
    ASSERT_TRUE(WaitUntilNoSearchWaits());
    ASSERT_EQ(frame.Finds.size(), 3u);
    EXPECT_EQ(frame.Finds[2].RefNumber, "517");
    frame.resize(240, 480);
    SaveWidgetShot(frame, "payment-select-frame");
}

TEST_F(PaymentsPageTest, ANewerSearchDropsTheReadOnItsWayAndClosingIsSafe) {
    const std::string ref = FirstReference();
    ASSERT_FALSE(ref.empty());
    const std::vector<std::string> expected = ReturnedIds(ref);
    TListCriteria span;
    span.FromDate = Today() - 90;
    span.ToDate = Today();
    TListCriteria one;
    one.RefNumber = ref;
    page_->PopulateFromSearchCriteria(span);
    // The first search is deliberately not waited for, so its read is still on the way when the
    // second one starts.
    EXPECT_TRUE(Rows().empty());
    EXPECT_FALSE(page_->CanPrint()) << "a list still being read is not printed";
    page_->PopulateFromSearchCriteria(one);
    ASSERT_TRUE(WaitUntilFilled(*page_));
    // The page is filled by the newer search, yet the dropped read may still be running. Only
    // after its worker has ended do the checks show that it changed neither the rows nor the
    // shared list.
    WaitForBackgroundWork();
    EXPECT_EQ(ShownIds(), expected);
    EXPECT_EQ(AccountingSession().GetReceivedPayments()->GetCount(), static_cast<int>(expected.size()))
        << "the shared list holds the payments of the search shown";
    EXPECT_EQ(page_->KeptCriteria().RefNumber, ref);

    page_->PopulateFromSearchCriteria(span);
    // Closes the page with a read on the way. The worker is then let finish and the waiting events
    // are handled, so that a result meant for the destroyed page would surface here.
    page_.reset();
    WaitForBackgroundWork();
    QCoreApplication::processEvents();
    EXPECT_EQ(WaitCount(), 0);
}

TEST_F(PaymentsPageTest, AStoppedPackageIsReportedAndThePageStaysUsable) {
    TListCriteria criteria;
    criteria.FromDate = Today() - 90;
    criteria.ToDate = Today();
    page_->PopulateFromSearchCriteria(criteria);
    ASSERT_TRUE(WaitUntilFilled(*page_));
    ASSERT_FALSE(Rows().empty());

    std::vector<std::string> reported;
    const TExceptionReporter previous =
        SetExceptionReporter([&reported](const std::string& message) { reported.push_back(message); });
    RegisterQBLocalPackage(nullptr);
    page_->PopulateFromSearchCriteria(criteria);
    // Kept in a variable instead of asserted, so that the package is registered again before a
    // failed check can leave the test.
    const bool ended = WaitUntilFilled(*page_);
    RegisterQBLocalPackage(books_);
    EXPECT_TRUE(ended);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("not available"), std::string::npos) << reported[0];
    // The rows of the earlier, successful search must not stay on show after the failed one.
    EXPECT_TRUE(Rows().empty());
    EXPECT_FALSE(page_->CanPrint());

    // Needs no new criteria: the refresh fills the page again from the ones it kept, and the count
    // below shows that nothing more was reported.
    page_->RefreshPage();
    EXPECT_TRUE(WaitUntilFilled(*page_));
    EXPECT_FALSE(Rows().empty());
    EXPECT_EQ(reported.size(), 1u);
    SetExceptionReporter(previous);
}

TEST_F(PaymentsPageTest, ThePaymentReportNamesItselfAndExportsItsList) {
    TPaymentReportSettingsForm form;
    EXPECT_EQ(form.windowTitle(), "Payment Reporting");
    EXPECT_EQ(form.TitlePanel()->text(), "Configure payment reporting");
    form.CustomRadioButton()->click();
    form.FromEdit()->SetDate(QDate::currentDate().addDays(-60));
    QTemporaryDir dir;
    // The hook stands in for the choice of a file and answers a name ending in .xls, while the
    // file waited for ends in .xlsx. It refers to dir and is taken back before dir goes.
    SetGridExportFileHook([&] { return (dir.path() + "/payments.xls").toStdString(); });
    TTaskDialogRecorder dialogs;
    form.Export();
    // An expectation rather than an assertion, so that the hook is removed even when the minute
    // passes without a file.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(dir.path() + "/payments.xlsx"); }, 60000))
        << "the list is exported once its rows are all shown";
    SetGridExportFileHook({});
    SaveWidgetShot(form, "payment-report-settings");
}

} // namespace
} // namespace torvane::test
