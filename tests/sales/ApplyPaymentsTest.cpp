// The apply-payments frame and the receive-payments window against the
// in-process stand-in package: the amount spread over open invoices, ticks
// and typed payments, the method rules, the refused entries, a saved payment
// announced per invoice with the package's balances falling, the save
// question on closing, and a picture of the window with invoices.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <tuple>

#include "app/kit/BackgroundWork.h"
#include "app/kit/ExceptionHandlers.h"
#include "app/kit/GridView.h"
#include "app/kit/PopupEdit.h"
#include "app/kit/TaskDialog.h"
#include "books/BooksCompanyFile.h"
#include "books/BooksHttpServer.h"
#include "books/BooksMerchant.h"
#include "platform/Base64.h"
#include "platform/SysUtils.h"
#include "platform/net/NetClient.h"
#include "remote/users/hvSessionManager.h"
#include "sales/AccountingErrorReport.h"
#include "sales/CardNumberEdit.h"
#include "sales/ListComboBox.h"
#include "sales/MerchantTicketWindows.h"
#include "sales/OpenInvoiceModel.h"
#include "sales/PaymentModel.h"
#include "sales/PickerModel.h"
#include "sales/TransactionModel.h"
#include "sales/UnrecordedCardCharges.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/CardChargeJournal.h"
#include "sales/core/ListCriteria.h"
#include "sales/core/OpenInvoices.h"
#include "sales/core/ibqCustomer.h"
#include "sales/core/ibqInvoice.h"
#include "sales/core/ibqLocalPackage.h"
#include "sales/core/ibqQBMSAuthorize.h"
#include "sales/core/ibqReceivePayment.h"
#include "sales/core/uPaymentApplication.h"
#include "sales/core/uQBConst.h"
#include "sales/core/uQBCustomer.h"
#include "sales/core/uQBMerchantForms.h"
#include "sales/core/uQBMerchantTickets.h"
#include "sales/fApplyPayments.h"
#include "sales/fChargeCard.h"
#include "sales/fCustomerSelect.h"
#include "sales/fCustomers.h"
#include "sales/fPayments.h"
#include "sales/fQBMerchantConnection.h"
#include "sales/fReceivePayments.h"
#include "sales/fTransactions.h"
#include "tests/books/BooksSampleListIds.h"
#include "tests/books/BooksTestSupport.h"
#include "tests/sales/SalesPackageFixture.h"
#include "tests/sales/SalesTestHelpers.h"
#include "tests/support/WidgetShot.h"
#include "utils/kbxSettings.h"
#include "utils/widgets/QtText.h"

namespace torvane::test {
namespace {

class ApplyPaymentsTest : public SalesPackageTest {
protected:
    void SetUp() override {
        SalesPackageTest::SetUp();
        // Receipts are not offered in these tests unless asked.
        Settings().WriteInteger("PrintPayment", 2);
        TibqCustomer customer;
        customer.QBConnectionString = AccountingSession().GetConnectionString();
        customer.CustomerName = "Dues & Sons";
        customer.TaxCodeId = kNotTaxable;
        customer.Add();
        customerId_ = customer.CustomerId;
        for (std::int32_t due : {6000, 3000, 5000})
            AddInvoice(due);
    }

    void AddInvoice(std::int32_t due) {
        AddOneLineInvoice(AccountingSession().GetConnectionString(), customerId_, kLabor, due, kNotTaxable);
    }

    std::int32_t Balance() {
        TibqCustomer customer;
        customer.QBConnectionString = AccountingSession().GetConnectionString();
        customer.GetByListId(customerId_);
        return customer.Balance;
    }

    // The customer chosen as the transaction editor chooses one.
    void ChooseCustomer(TApplyPaymentsFrame& frame) {
        frame.CustomerSelect()->ShowLetter("Dues & Sons");
        WaitForBackgroundWork();
        frame.CustomerSelect()->SelectCustomerById(customerId_);
        frame.CustomerPopupEdit()->SetText(QStringLiteral("Dues & Sons"));
        frame.CustomerPopupEditPropertiesEditValueChanged();
    }

    // What typing into the customer edit does, in the window as the user has
    // it; the text replaces what the edit held.
    static void TypeCustomer(TApplyPaymentsFrame& frame, const char* text) {
        // The customers are read, as at a desk in use.
        if (frame.CustomerSelect()->ShownLetter().empty()) {
            frame.CustomerSelect()->ShowLetter("A");
            WaitForBackgroundWork();
        }
        QWidget* window = frame.window();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QLineEdit* edit = frame.CustomerPopupEdit()->Edit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromUtf8(text));
        WaitForBackgroundWork();
    }
    // ... and leaving it with Tab.
    static void TypeCustomerAndTab(TApplyPaymentsFrame& frame, const char* text) {
        TypeCustomer(frame, text);
        QLineEdit* edit = frame.CustomerPopupEdit()->Edit();
        QTest::keyClick(edit, Qt::Key_Tab);
        EXPECT_FALSE(edit->hasFocus());
    }

    static void EnterAmount(TApplyPaymentsFrame& frame, const char* text) {
        frame.AmountEdit()->setText(QString::fromUtf8(text));
        frame.AmountEntered();
    }

    static std::vector<std::int64_t> Payments(const TApplyPaymentsFrame& frame) {
        std::vector<std::int64_t> payments;
        for (const TOpenInvoiceRow& row : frame.Application().Rows())
            payments.push_back(row.Payment);
        return payments;
    }

    static void Tick(TApplyPaymentsFrame& frame, int row, bool ticked) {
        TOpenInvoiceModel* model = frame.InvoiceModel();
        model->setData(model->index(row, TOpenInvoiceModel::PayColumn), ticked ? Qt::Checked : Qt::Unchecked,
                       Qt::CheckStateRole);
    }

    // The payments the company file holds for the customer.
    int PaymentsInBooks(const std::string& fullName) {
        TQBReceivedPaymentList* list = AccountingSession().GetReceivedPayments();
        list->Populate(fullName, "", 0, 0);
        return list->GetCount();
    }

    int Count(std::int32_t message) const {
        int count = 0;
        for (const auto& [sent, name] : messages_)
            count += sent == message ? 1 : 0;
        return count;
    }

    std::string customerId_;
};

TEST_F(ApplyPaymentsTest, AnAmountSpreadsInLoadOrderAndTheSaveAnnouncesEveryInvoice) {
    TApplyPaymentsFrame frame;
    ChooseCustomer(frame);
    ASSERT_EQ(frame.Application().Rows().size(), 3u);
    EXPECT_EQ(S(frame.CustomerBalanceLabel()->text()), "$140.00");
    EXPECT_FALSE(frame.ApplyAction()->isEnabled());

    EnterAmount(frame, "100.00");
    EXPECT_EQ(Payments(frame), (std::vector<std::int64_t>{6000, 3000, 1000}));
    for (const TOpenInvoiceRow& row : frame.Application().Rows())
        EXPECT_TRUE(row.Pay);
    EXPECT_EQ(S(frame.AppliedLabel()->text()), "$100.00");
    EXPECT_EQ(S(frame.AmountDueLabel()->text()), "$140.00");
    EXPECT_EQ(S(frame.PaymentLabel()->text()), "Underpayment:");
    EXPECT_EQ(S(frame.OverpaymentLabel()->text()), "$40.00");
    EXPECT_EQ(frame.InvoiceView()->FooterText(TOpenInvoiceModel::PaymentColumn), "$100.00");
    ASSERT_TRUE(frame.ApplyAction()->isEnabled());

    frame.MethodComboBox()->setCurrentText(QStringLiteral("Check"));
    frame.RefNumberEdit()->setText(QStringLiteral("1042"));
    TTaskDialogRecorder dialogs;
    EXPECT_TRUE(frame.ApplyActionExecute());
    EXPECT_TRUE(dialogs.Shown().empty());
    EXPECT_EQ(Count(kMsgInvoicePaymentSaved), 3);
    EXPECT_EQ(Balance(), 4000);
    ASSERT_EQ(frame.ReceivedPayments().GetCount(), 1);
    const TQBReceivedPayment& saved = *frame.ReceivedPayments().GetLast();
    EXPECT_EQ(saved.AppliedTo.GetCount(), 3);
    EXPECT_EQ(saved.RefNumber, "1042");

    // The entry is cleared and the customer's invoices read again.
    EXPECT_EQ(frame.Application().Amount(), 0);
    ASSERT_EQ(frame.Application().Rows().size(), 1u);
    EXPECT_EQ(frame.Application().Rows()[0].AmountDue, 4000);
    EXPECT_EQ(S(frame.CustomerBalanceLabel()->text()), "$40.00");
}

// The desk's own payment shows at once in every list and picker, read from
// the books: Browse Customers and the payment window's own customer picker
// show the customer's new balance, Browse Transactions its invoices as the
// books now hold them and Browse Payments the payment, with no refresh by
// hand.
TEST_F(ApplyPaymentsTest, ASavedPaymentShowsInEveryOpenListWithoutARefresh) {
    TCustomersPage customers;
    customers.CustomerSelect()->ShowLetter("Dues & Sons");
    WaitForBackgroundWork();
    TListCriteria criteria;
    criteria.CustomerFullName = "Dues & Sons";
    TTransactionsPage transactions;
    transactions.PopulateFromSearchCriteria(3, criteria);
    ASSERT_TRUE(WaitUntilFilled(transactions));
    TPaymentsPage paymentsPage;
    paymentsPage.PopulateFromSearchCriteria(criteria);
    ASSERT_TRUE(WaitUntilFilled(paymentsPage));
    EXPECT_TRUE(paymentsPage.Model()->Rows().empty());
    TApplyPaymentsFrame frame;
    ChooseCustomer(frame);

    const auto balanceIn = [this](TCustomerSelectPage& page) {
        const QModelIndex row =
            static_cast<TPickerModel*>(page.CustomerTreeList()->SourceModel())->RowOfId(customerId_);
        return row.isValid() ? S(row.siblingAtColumn(TCustomerSelectPage::BalanceColumn).data().toString())
                             : std::string("not listed");
    };
    EXPECT_EQ(balanceIn(*customers.CustomerSelect()), S(PickerMoneyText(140.00)));
    EXPECT_EQ(balanceIn(*frame.CustomerSelect()), S(PickerMoneyText(140.00)));
    ASSERT_EQ(transactions.Model()->Rows().size(), 3u);

    EnterAmount(frame, "100.00");
    frame.MethodComboBox()->setCurrentText(QStringLiteral("Check"));
    ClearRequests();
    ASSERT_TRUE(frame.ApplyActionExecute());
    ASSERT_TRUE(WaitUntilFilled(transactions));
    ASSERT_TRUE(WaitUntilFilled(paymentsPage));
    EXPECT_EQ(Balance(), 4000);
    EXPECT_EQ(balanceIn(*customers.CustomerSelect()), S(PickerMoneyText(40.00))) << "Browse Customers";
    EXPECT_EQ(balanceIn(*frame.CustomerSelect()), S(PickerMoneyText(40.00))) << "the customer picker";
    EXPECT_EQ(RequestTexts("TransactionQueryRq").size(), 1u) << "Browse Transactions read again";
    EXPECT_EQ(transactions.Model()->Rows().size(), 3u);
    ASSERT_EQ(paymentsPage.Model()->Rows().size(), 1u) << "Browse Payments";
    EXPECT_EQ(paymentsPage.Model()->Rows()[0].TotalCents, 10000);
}

// A login that may not change the company's records (the viewer: no right,
// scheduling off) sees the open invoices but posts nothing: Apply stays off
// with the reason, and applying refuses before anything reaches the package.
TEST_F(ApplyPaymentsTest, ALoginWithoutTheEditRightPostsNoPayment) {
    ThvSessionManager& session = *data_->GetSessionManager();
    session.Logout();
    ASSERT_TRUE(session.Login(kApplicationId, "viewer", "viewer"));
    TApplyPaymentsFrame frame;
    ChooseCustomer(frame);
    ASSERT_EQ(frame.Application().Rows().size(), 3u);
    EnterAmount(frame, "1.00");
    frame.MethodComboBox()->setCurrentText(QStringLiteral("Cash"));
    EXPECT_FALSE(frame.ApplyAction()->isEnabled());
    EXPECT_NE(S(frame.findChild<QWidget*>(QStringLiteral("btnOk"))->toolTip()).find("not switched on"),
              std::string::npos);
    ClearRequests();
    TTaskDialogRecorder dialogs;
    EXPECT_FALSE(frame.ApplyActionExecute());
    EXPECT_TRUE(RequestTexts("ReceivePaymentAddRq").empty());
    EXPECT_EQ(Count(kMsgInvoicePaymentSaved), 0);
    EXPECT_EQ(Balance(), 14000);
    EXPECT_EQ(frame.ConfirmSave(), 1) << "nothing to ask about closing";
}

TEST_F(ApplyPaymentsTest, AnOverpaymentIsSavedWithOrWithoutItsCredit) {
    const struct {
        bool KeepCredit;
        std::int32_t Saved;
    } cases[] = {{true, 20000}, {false, 14000}};
    for (const auto& c : cases) {
        // Each case on invoices of its own.
        if (!c.KeepCredit)
            for (std::int32_t due : {6000, 3000, 5000})
                AddInvoice(due);
        const std::int32_t before = Balance();
        TApplyPaymentsFrame frame;
        ChooseCustomer(frame);
        EnterAmount(frame, "200");
        EXPECT_EQ(S(frame.PaymentLabel()->text()), "Overpayment:");
        EXPECT_EQ(S(frame.OverpaymentLabel()->text()), "$60.00");
        frame.CreditCheckBox()->setChecked(c.KeepCredit);
        frame.MethodComboBox()->setCurrentText(QStringLiteral("Cash"));
        ASSERT_TRUE(frame.ApplyActionExecute());
        EXPECT_EQ(before - Balance(), c.Saved) << c.KeepCredit;
    }
}

TEST_F(ApplyPaymentsTest, TicksAddUpTheAmountUntilAGivenAmountIsUsedUp) {
    TApplyPaymentsFrame frame;
    ChooseCustomer(frame);
    AddInvoice(4500);
    ChooseCustomer(frame);
    ASSERT_EQ(frame.Application().Rows().size(), 4u);

    // No amount: a tick pays the invoice and sets the amount.
    Tick(frame, 3, true);
    EXPECT_EQ(frame.Application().Rows()[3].Payment, 4500);
    EXPECT_EQ(S(frame.AmountEdit()->text()), "45.00");

    // A given amount used up: one more tick is taken back with the warning.
    EnterAmount(frame, "60");
    TTaskDialogRecorder dialogs;
    Tick(frame, 1, true);
    EXPECT_FALSE(frame.Application().Rows()[1].Pay);
    EXPECT_EQ(frame.Application().Rows()[1].Payment, 0);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_NE(dialogs.Shown()[0].Options.Content.find("greater than the total payment"), std::string::npos);
}

TEST_F(ApplyPaymentsTest, RefusedEntriesKeepTheOldValue) {
    TApplyPaymentsFrame frame;
    ChooseCustomer(frame);
    EnterAmount(frame, "50");
    const struct {
        const char* Typed;
        const char* Message;
    } amounts[] = {{"-5", "Payments cannot be negative."}, {"abc", "is not a valid amount"}};
    for (const auto& c : amounts) {
        TTaskDialogRecorder dialogs;
        EnterAmount(frame, c.Typed);
        EXPECT_EQ(S(frame.AmountEdit()->text()), "50.00") << c.Typed;
        ASSERT_EQ(dialogs.Shown().size(), 1u) << c.Typed;
        EXPECT_NE(dialogs.Shown()[0].Options.Content.find(c.Message), std::string::npos) << c.Typed;
    }

    TOpenInvoiceModel* model = frame.InvoiceModel();
    const QModelIndex payment = model->index(0, TOpenInvoiceModel::PaymentColumn);
    const struct {
        double Typed;
        const char* Message;
    } payments[] = {{-1.0, "Payments cannot be negative."}, {60.01, "You may not pay more than the amount due."}};
    for (const auto& c : payments) {
        TTaskDialogRecorder dialogs;
        EXPECT_FALSE(model->setData(payment, c.Typed, Qt::EditRole));
        EXPECT_EQ(frame.Application().Rows()[0].Payment, 5000) << c.Typed;
        ASSERT_EQ(dialogs.Shown().size(), 1u);
        EXPECT_EQ(dialogs.Shown()[0].Options.Content, c.Message);
    }
    // A payment above the unapplied rest raises the amount.
    EXPECT_TRUE(model->setData(model->index(1, TOpenInvoiceModel::PaymentColumn), 30.0, Qt::EditRole));
    EXPECT_EQ(S(frame.AmountEdit()->text()), "80.00");
}

TEST_F(ApplyPaymentsTest, TypingInTheCustomerEditShowsThatLetter) {
    TApplyPaymentsFrame frame;
    QLineEdit* edit = frame.CustomerPopupEdit()->Edit();
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("d"));
    EXPECT_EQ(S(frame.CustomerSelect()->PressedLetter()), "D");
    QTest::keyClicks(edit, QStringLiteral("ues"));
    EXPECT_EQ(S(frame.CustomerSelect()->PressedLetter()), "D");
}

// The customer loaded and paid is the one whose full name the edit shows,
// typed in any letter case and left with Tab, though the typed letter's
// first customer in the picker is another: that customer's invoices and
// balance show, and the payment goes to that customer.
TEST_F(ApplyPaymentsTest, ATypedFullNameLoadsAndPaysThatCustomerInAnyLetterCase) {
    // The first two cases pay the very same, each a payment of its own.
    const TEveryAddAnotherSale another;
    constexpr const char* kOsei = "80001036-1270000054"; // Osei, Caleb of the sample company
    const struct {
        const char* typed;
        std::string id;
        const char* shown;
    } cases[] = {{"Osei, Caleb", kOsei, "Osei, Caleb"},
                 {"oSEI, cALEB  ", kOsei, "Osei, Caleb"},
                 {"dUES & sONS", customerId_, "Dues & Sons"}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.typed);
        TibqCustomer customer;
        customer.QBConnectionString = AccountingSession().GetConnectionString();
        customer.GetByListId(each.id);
        const std::int32_t before = customer.Balance;
        TPaymentApplication expected;
        const std::int64_t open = LoadOpenInvoices(AccountingSession().GetConnectionString(), each.shown, expected);

        TReceivePaymentsForm form;
        TApplyPaymentsFrame& frame = *form.Frame();
        TypeCustomer(frame, each.typed);
        // The picker's row for the typed letter is another customer.
        ASSERT_NE(frame.CustomerSelect()->GetSelectedCustomer(), nullptr);
        ASSERT_FALSE(SameTextAscii(frame.CustomerSelect()->GetSelectedCustomer()->ListID, each.id));
        QTest::keyClick(frame.CustomerPopupEdit()->Edit(), Qt::Key_Tab);

        ASSERT_NE(frame.LoadedCustomer(), nullptr);
        EXPECT_EQ(frame.LoadedCustomer()->ListID, each.id);
        EXPECT_EQ(S(frame.CustomerPopupEdit()->Text()), each.shown);
        EXPECT_EQ(S(frame.CustomerBalanceLabel()->text()), FormatDollars(open));
        ASSERT_EQ(frame.Application().Rows().size(), expected.Rows().size());
        for (std::size_t row = 0; row < expected.Rows().size(); ++row)
            EXPECT_EQ(frame.Application().Rows()[row].TxnId, expected.Rows()[row].TxnId);
        EXPECT_TRUE(frame.CustomerNoticeLabel()->isHidden());

        EnterAmount(frame, "10.00");
        frame.MethodComboBox()->setCurrentText(QStringLiteral("Cash"));
        ClearRequests();
        ASSERT_TRUE(frame.ApplyActionExecute());
        const std::vector<std::string> adds = RequestTexts("ReceivePaymentAddRq");
        ASSERT_EQ(adds.size(), 1u);
        EXPECT_NE(adds[0].find(S(QString::fromUtf8(each.shown).toHtmlEscaped())), std::string::npos) << adds[0];
        EXPECT_EQ(frame.ReceivedPayments().GetLast()->CustomerListID, each.id);
        customer.GetByListId(each.id);
        EXPECT_EQ(customer.Balance, before - 1000);
    }
}

// A text that names no customer loads none and says so beside the edit:
// no invoices, balance or card of anyone, and Apply stays off with an
// amount entered. A loaded customer goes as soon as the edit no longer
// shows its name, before the edit is left.
TEST_F(ApplyPaymentsTest, ATextOfNoCustomerLoadsNoneAndApplyStaysOff) {
    TReceivePaymentsForm form;
    TApplyPaymentsFrame& frame = *form.Frame();
    TypeCustomerAndTab(frame, "o'malley, siobhan");
    ASSERT_NE(frame.LoadedCustomer(), nullptr);
    EXPECT_EQ(S(frame.CustomerPopupEdit()->Text()), "O'Malley, Siobhan");
    EXPECT_EQ(frame.CreditCardEdit()->KeptCardNumber(), "6011111111111117");
    EnterAmount(frame, "10.00");
    frame.MethodComboBox()->setCurrentText(QStringLiteral("Cash"));
    EXPECT_TRUE(frame.ApplyAction()->isEnabled());

    // One more letter: the edit names nobody now.
    QTest::keyClicks(frame.CustomerPopupEdit()->Edit(), QStringLiteral("x"));
    EXPECT_EQ(frame.LoadedCustomer(), nullptr);
    EXPECT_TRUE(frame.Application().Rows().empty());
    EXPECT_TRUE(frame.CreditCardEdit()->KeptCardNumber().empty());
    EXPECT_FALSE(frame.ApplyAction()->isEnabled());

    for (const char* typed : {"O'Malley", "O'Malley, Siobhan Jr", "Nobody At All", "D"}) {
        SCOPED_TRACE(typed);
        TypeCustomerAndTab(frame, typed);
        EXPECT_EQ(frame.LoadedCustomer(), nullptr);
        EXPECT_TRUE(frame.Application().Rows().empty());
        EXPECT_EQ(S(frame.CustomerBalanceLabel()->text()), "$0.00");
        EXPECT_TRUE(frame.CreditCardEdit()->KeptCardNumber().empty());
        EXPECT_TRUE(frame.CustomerNoticeLabel()->isVisibleTo(&form));
        EXPECT_EQ(S(frame.CustomerNoticeLabel()->text()), "No customer is named \"" + std::string(typed) + "\".");
        EnterAmount(frame, "10.00");
        EXPECT_FALSE(frame.ApplyAction()->isEnabled());
        ClearRequests();
        TTaskDialogRecorder dialogs;
        EXPECT_FALSE(frame.ApplyActionExecute());
        EXPECT_TRUE(RequestTexts("ReceivePaymentAddRq").empty());
        EXPECT_TRUE(dialogs.Shown().empty());
    }
    EXPECT_EQ(frame.ReceivedPayments().GetCount(), 0);
    EXPECT_EQ(Balance(), 14000);

    // A name again: the notice goes with the customer's load.
    TypeCustomerAndTab(frame, "Dues & Sons");
    ASSERT_NE(frame.LoadedCustomer(), nullptr);
    EXPECT_TRUE(frame.CustomerNoticeLabel()->isHidden());
    EXPECT_EQ(frame.Application().Rows().size(), 3u);
}

// A payment is written only by Apply. In the real window, whose default
// button is Apply, customer A is loaded and an amount typed; then another
// customer is taken, each way the user takes one. Enter in "Received From"
// takes the name and nothing else, and whatever way B comes, what was
// entered for A (amount, ticks, card) stays with A: nothing is written for
// anyone, B starts with nothing entered, and Apply cannot send A's amount.
// Enter where no name is taken still presses Apply.
TEST_F(ApplyPaymentsTest, AnotherCustomerTakenWritesNothingAndStartsWithNothingEntered) {
    // Neither has an open invoice, so an amount would go on account; B has
    // a preferred payment method, so nothing but the user's word stands
    // between the amount and the books.
    constexpr const char* kA = "O'Malley, Siobhan";
    constexpr const char* kB = "Nakamura, Yuki";
    constexpr const char* kBId = "80000006-1260000006";
    for (const char* name : {kA, kB}) {
        TPaymentApplication open;
        LoadOpenInvoices(AccountingSession().GetConnectionString(), name, open);
        ASSERT_TRUE(open.Rows().empty()) << name;
    }
    enum class TTaken { TypedAndEnter, TypedAndTab, Picked };
    const struct {
        TTaken How;
        const char* Name;
    } ways[] = {
        {TTaken::TypedAndTab, "typed, Tab"}, {TTaken::Picked, "picked"}, {TTaken::TypedAndEnter, "typed, Enter"}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.Name);
        const int paidA = PaymentsInBooks(kA);
        const int paidB = PaymentsInBooks(kB);
        TTaskDialogRecorder dialogs;
        TReceivePaymentsForm form;
        TApplyPaymentsFrame& frame = *form.Frame();
        ASSERT_TRUE(frame.ApplyButton()->isDefault());
        TypeCustomerAndTab(frame, kA);
        ASSERT_NE(frame.LoadedCustomer(), nullptr);
        const std::string cardOfA = frame.CreditCardEdit()->KeptCardNumber();
        ASSERT_FALSE(cardOfA.empty());
        // 10.00 typed and left, as the user does before turning to the name.
        QLineEdit* amount = frame.AmountEdit();
        amount->setFocus();
        amount->selectAll();
        QTest::keyClicks(amount, QStringLiteral("10.00"));
        QTest::keyClick(amount, Qt::Key_Tab);
        ASSERT_EQ(frame.Application().Amount(), 1000);
        ASSERT_TRUE(frame.Application().AmountGiven());
        ASSERT_TRUE(frame.ApplyAction()->isEnabled());
        ClearRequests();

        QLineEdit* edit = frame.CustomerPopupEdit()->Edit();
        switch (way.How) {
        case TTaken::TypedAndEnter:
            TypeCustomer(frame, kB);
            QTest::keyClick(edit, Qt::Key_Return);
            EXPECT_TRUE(edit->hasFocus()) << "Enter takes the name and stays";
            break;
        case TTaken::TypedAndTab:
            TypeCustomerAndTab(frame, kB);
            break;
        case TTaken::Picked:
            frame.CustomerSelect()->ShowLetter(kB);
            WaitForBackgroundWork();
            frame.CustomerSelect()->SelectCustomerById(kBId);
            frame.CustomerPopupEdit()->Pick();
            break;
        }
        EXPECT_TRUE(RequestTexts("ReceivePaymentAddRq").empty());
        EXPECT_EQ(frame.ReceivedPayments().GetCount(), 0);
        EXPECT_EQ(PaymentsInBooks(kA), paidA);
        EXPECT_EQ(PaymentsInBooks(kB), paidB);
        ASSERT_NE(frame.LoadedCustomer(), nullptr);
        EXPECT_EQ(S(frame.CustomerPopupEdit()->Text()), kB);
        EXPECT_EQ(frame.Application().Amount(), 0);
        EXPECT_FALSE(frame.Application().AmountGiven());
        EXPECT_EQ(S(frame.AmountEdit()->text()), "0.00");
        EXPECT_EQ(frame.CreditCardEdit()->KeptCardNumber(), frame.LoadedCustomer()->CreditCardNumber);
        EXPECT_NE(frame.CreditCardEdit()->KeptCardNumber(), cardOfA);
        // A's amount cannot go out for B: Apply is off, and neither Apply
        // nor closing the window sends anything.
        EXPECT_FALSE(frame.ApplyAction()->isEnabled());
        EXPECT_FALSE(frame.ApplyActionExecute());
        EXPECT_EQ(frame.ConfirmSave(), 1);
        EXPECT_TRUE(RequestTexts("ReceivePaymentAddRq").empty());
        EXPECT_EQ(PaymentsInBooks(kB), paidB);

        if (way.How != TTaken::TypedAndEnter)
            continue;
        // Enter in the amount, where no name is taken, is the user's Apply.
        frame.MethodComboBox()->setCurrentText(QStringLiteral("Cash"));
        amount->setFocus();
        amount->selectAll();
        QTest::keyClicks(amount, QStringLiteral("7.00"));
        QTest::keyClick(amount, Qt::Key_Return);
        ASSERT_EQ(RequestTexts("ReceivePaymentAddRq").size(), 1u);
        EXPECT_EQ(PaymentsInBooks(kA), paidA);
        EXPECT_EQ(PaymentsInBooks(kB), paidB + 1);
        ASSERT_EQ(frame.ReceivedPayments().GetCount(), 1);
        EXPECT_EQ(frame.ReceivedPayments().GetLast()->CustomerFullName, kB);
        EXPECT_EQ(frame.ReceivedPayments().GetLast()->TotalAmount.ToDouble(), 7.0);
    }
}

TEST_F(ApplyPaymentsTest, MethodRulesAndMissingMethodOrDateSaveNothing) {
    TApplyPaymentsFrame frame;
    const struct {
        const char* Method;
        bool Card;
        const char* Label;
    } cases[] = {{"cash", false, "Reference #"},
                 {"CASH", false, "Reference #"},
                 {"check", false, "Check #"},
                 {"Visa", true, "Reference #"}};
    for (const auto& c : cases) {
        frame.MethodComboBox()->setCurrentText(QString::fromUtf8(c.Method));
        EXPECT_EQ(frame.CreditCardEdit()->isEnabled(), c.Card) << c.Method;
        EXPECT_EQ(frame.ProcessCheckBox()->isEnabled(), c.Card) << c.Method;
        EXPECT_EQ(frame.MonthEdit()->isEnabled(), c.Card) << c.Method;
        EXPECT_EQ(S(frame.RefNumLabel()->text()), c.Label) << c.Method;
    }

    ChooseCustomer(frame);
    EnterAmount(frame, "10");
    frame.MethodComboBox()->setCurrentText(QStringLiteral("  "));
    TTaskDialogRecorder dialogs;
    ClearRequests();
    EXPECT_FALSE(frame.ApplyActionExecute());
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].Options.Content, kNoPaymentMethodWarning);
    EXPECT_EQ(frame.ReceivedPayments().GetCount(), 0);
    EXPECT_EQ(Balance(), 14000);
    EXPECT_EQ(S(frame.AmountEdit()->text()), "10.00");
}

TEST_F(ApplyPaymentsTest, ACardChargeErrorEndsApplyWithTheEntryKept) {
    TApplyPaymentsFrame frame;
    ChooseCustomer(frame);
    EnterAmount(frame, "30");
    frame.MethodComboBox()->setCurrentText(QStringLiteral("Visa"));
    frame.CreditCardEdit()->SetCardNumber("4111111111111111");
    frame.ProcessCheckBox()->setChecked(true);

    // Cancelling the charge form saves nothing.
    int shown = 0;
    frame.ExecChargeForm = [&](TChargeCardForm& form) {
        ++shown;
        EXPECT_EQ(form.KeptCardNumber(), "4111111111111111");
        EXPECT_EQ(S(form.CreditCardEdit()->text()), "xxxxxxxxxxxx1111");
        return false;
    };
    EXPECT_FALSE(frame.ApplyActionExecute());
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Balance(), 14000);

    // A charge the merchant service cannot take raises; nothing is saved.
    frame.ExecChargeForm = [](TChargeCardForm& form) {
        form.NameOnCardEdit()->setText(QStringLiteral("Jill Q Jones"));
        form.StreetAddressEdit()->setText(QStringLiteral("9 Elm St"));
        form.ZipCodeEdit()->setText(QStringLiteral("62704"));
        form.VeriCodeEdit()->setValue(321);
        return true;
    };
    EXPECT_ANY_THROW(frame.ApplyActionExecute());
    EXPECT_EQ(frame.ReceivedPayments().GetCount(), 0);
    EXPECT_FALSE(frame.HoldsKeptCharge());
    EXPECT_EQ(Balance(), 14000);
    EXPECT_EQ(S(frame.AmountEdit()->text()), "30.00");

    // The next try opens the form with what was typed, not the card on file.
    frame.ExecChargeForm = [&](TChargeCardForm& form) {
        EXPECT_EQ(S(form.NameOnCardEdit()->text()), "Jill Q Jones");
        EXPECT_EQ(S(form.StreetAddressEdit()->text()), "9 Elm St");
        EXPECT_EQ(S(form.ZipCodeEdit()->text()), "62704");
        EXPECT_EQ(form.VeriCodeEdit()->value(), 321);
        return false;
    };
    EXPECT_FALSE(frame.ApplyActionExecute());
}

// The stand-in merchant service on a loopback port, named in a configuration
// of its own beside the test's.
class ApplyPaymentsChargeTest : public ApplyPaymentsTest {
protected:
    void SetUp() override {
        ApplyPaymentsTest::SetUp();
        merchant_ = std::make_unique<books::TBooksHttpServer>(books::OpenCompanyFile(companyFile_),
                                                              std::make_shared<books::TBooksPackage>());
        merchant_->Start({});
        merchant_->Merchant().EnableChargeLog();
        const char* current = std::getenv("TORVANE_CONFIG");
        std::stringstream config;
        if (current)
            config << std::ifstream(current).rdbuf();
        const std::string file = Home().Path() + "merchant.conf";
        std::ofstream(file) << config.str() << "\nMerchantService = 127.0.0.1:" << merchant_->Port() << "\n";
        previousConfig_ = current ? current : "";
        setenv("TORVANE_CONFIG", file.c_str(), 1);
        StoreMerchantTicket(kQBMSRegistryKey, kQBMSConnectionTicket, merchant_->Merchant().IssueConnectionTicket());
    }
    void TearDown() override {
        if (!previousConfig_.empty())
            setenv("TORVANE_CONFIG", previousConfig_.c_str(), 1);
        merchant_.reset();
        ApplyPaymentsTest::TearDown();
    }

    // A payment of 30.00 for the chosen customer by Visa, its card to be
    // charged, kept on the customer's record.
    void EnterCardPayment(TApplyPaymentsFrame& frame) {
        ChooseCustomer(frame);
        EnterAmount(frame, "30");
        frame.MethodComboBox()->setCurrentText(QStringLiteral("Visa"));
        frame.CreditCardEdit()->SetCardNumber("4111111111111111");
        frame.MonthEdit()->setValue(7);
        frame.YearEdit()->setValue(2031);
        frame.ProcessCheckBox()->setChecked(true);
        Settings().WriteInteger("UpdateCard", 1);
    }
    // What the card holder enters in the charge form.
    static void FillChargeForm(TChargeCardForm& form) {
        form.NameOnCardEdit()->setText(QStringLiteral("Dana Dues"));
        form.VeriCodeEdit()->setValue(123);
    }
    // The merchant service's ticket page as its user sees it.
    std::string TicketPage() const {
        TNetClient client;
        TNetStringSink page;
        client.Get("http://127.0.0.1:" + std::to_string(merchant_->Port()) + kMerchantConnectionPagePath, page,
                   {{"Authorization", "Basic " + Base64Encode("Admin:books-demo")}});
        return page.Text();
    }

    std::unique_ptr<books::TBooksHttpServer> merchant_;
    std::string previousConfig_;
};

// A connection ticket the service refuses is forgotten: that Apply ends with
// the refusal, the next one shows the set-up form, where the ticket the page
// shows is pasted and saved, and the charge goes through with that ticket.
TEST_F(ApplyPaymentsChargeTest, ARefusedConnectionTicketIsAskedForAgainAndTheChargeThenGoesThrough) {
    StoreMerchantTicket(kQBMSRegistryKey, kQBMSConnectionTicket, "CT-0123456789abcdef0123456789abcdef");
    RegisterMerchantTicketWindows();
    struct TUnregister {
        ~TUnregister() { RegisterMerchantTicketForms(nullptr); }
    } unregister;
    TTaskDialogRecorder dialogs;
    TApplyPaymentsFrame frame;
    EnterCardPayment(frame);
    frame.ExecChargeForm = [](TChargeCardForm& form) {
        FillChargeForm(form);
        return true;
    };
    int formsShown = 0;
    std::string issued;
    // Answers the set-up form once it runs; owned here, so it never outlives
    // the test.
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* form = qobject_cast<TMerchantConnectionForm*>(QApplication::activeModalWidget());
        if (form == nullptr)
            return;
        answer.stop();
        ++formsShown;
        // The ticket the page shows, selected in the browser and copied.
        std::istringstream lines(TicketPage());
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("CT-", 0) == 0)
                issued = line;
        QApplication::clipboard()->setText(QString::fromStdString(issued));
        form->PasteAction()->trigger();
        form->SaveAction()->trigger();
        form->close();
    });

    try {
        frame.ApplyActionExecute();
        ADD_FAILURE() << "charged with a ticket the service never issued";
    } catch (const EibqQBMSAuthorize& error) {
        EXPECT_EQ(error.Code(), qbms_codes::kConnectionTicketRefused);
    }
    EXPECT_EQ(ReadMerchantTicket(kQBMSRegistryKey, kQBMSConnectionTicket), "");
    EXPECT_EQ(formsShown, 0);
    EXPECT_EQ(frame.ReceivedPayments().GetCount(), 0);

    answer.start();
    EXPECT_TRUE(frame.ApplyActionExecute());
    answer.stop();
    EXPECT_EQ(formsShown, 1);
    ASSERT_FALSE(issued.empty());
    EXPECT_EQ(ReadMerchantTicket(kQBMSRegistryKey, kQBMSConnectionTicket), issued);
    ASSERT_EQ(frame.ReceivedPayments().GetCount(), 1);
    EXPECT_EQ(Balance(), 11000);
}

// The clerk copies the ticket page's whole text into the set-up form. The
// form has said the box must hold the ticket alone; Save keeps the box as
// pasted, and the service's refusal of it says the same again, so the next
// ticket is pasted alone.
TEST_F(ApplyPaymentsChargeTest, APagesWholeTextIsSavedAsPastedAndTheFormAndTheRefusalSayTheTicketGoesAlone) {
    StoreMerchantTicket(kQBMSRegistryKey, kQBMSConnectionTicket, "");
    RegisterMerchantTicketWindows();
    struct TUnregister {
        ~TUnregister() { RegisterMerchantTicketForms(nullptr); }
    } unregister;
    TTaskDialogRecorder dialogs;
    TApplyPaymentsFrame frame;
    EnterCardPayment(frame);
    frame.ExecChargeForm = [](TChargeCardForm& form) {
        FillChargeForm(form);
        return true;
    };
    std::string page, saved, formSays;
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* form = qobject_cast<TMerchantConnectionForm*>(QApplication::activeModalWidget());
        if (form == nullptr)
            return;
        answer.stop();
        if (const auto* alone = form->findChild<QLabel*>(QStringLiteral("TicketAloneLabel")))
            if (alone->isVisible())
                formSays = S(alone->text());
        page = TicketPage();
        QApplication::clipboard()->setText(QString::fromStdString(page));
        form->PasteAction()->trigger();
        form->SaveAction()->trigger();
        saved = ReadMerchantTicket(kQBMSRegistryKey, kQBMSConnectionTicket);
        form->close();
    });
    answer.start();
    std::optional<TErrorReport> refusal;
    try {
        frame.ApplyActionExecute();
        ADD_FAILURE() << "charged with the page's words around the ticket";
    } catch (const EibqQBMSAuthorize& error) {
        EXPECT_EQ(error.Code(), qbms_codes::kConnectionTicketRefused);
        refusal = DescribeAccountingError(error);
    }
    answer.stop();
    ASSERT_FALSE(page.empty());
    EXPECT_NE(page.find("alone, without these words"), std::string::npos) << page;
    EXPECT_EQ(saved, page) << "Save keeps the box exactly as pasted";
    EXPECT_EQ(frame.ReceivedPayments().GetCount(), 0);

    const std::string alone = "must hold the connection ticket alone";
    const std::string words = "the line the page gives as the ticket, without the words around it";
    EXPECT_NE(formSays.find(alone), std::string::npos) << formSays;
    EXPECT_NE(formSays.find(words), std::string::npos) << formSays;
    ASSERT_TRUE(refusal.has_value());
    const TTaskDialogOptions shown = ErrorDialogOptions(*refusal);
    EXPECT_EQ(shown.MainInstruction, "The card service did not accept this program's connection ticket.");
    EXPECT_NE(shown.Content.find(alone), std::string::npos) << shown.Content;
    EXPECT_NE(shown.Content.find(words), std::string::npos) << shown.Content;
}

TEST_F(ApplyPaymentsChargeTest, ACardChargedForAPaymentThePackageRefusedIsNotChargedAgain) {
    TApplyPaymentsFrame frame;
    EnterCardPayment(frame);
    // The package goes away between the charge and the payment's add.
    frame.ExecChargeForm = [this](TChargeCardForm& form) {
        FillChargeForm(form);
        RegisterQBLocalPackage(nullptr);
        return true;
    };
    TTaskDialogRecorder dialogs;
    EXPECT_FALSE(frame.ApplyActionExecute());
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_NE(dialogs.Shown()[0].Options.Content.find("card was charged but the payment was not recorded"),
              std::string::npos)
        << dialogs.Shown()[0].Options.Content;
    EXPECT_TRUE(frame.HoldsKeptCharge());
    EXPECT_EQ(frame.ReceivedPayments().GetCount(), 0);
    EXPECT_EQ(S(frame.AmountEdit()->text()), "30.00");

    // The next Apply records the payment with the kept charge.
    RegisterQBLocalPackage(books_);
    frame.ExecChargeForm = [](TChargeCardForm&) -> bool {
        ADD_FAILURE() << "charged again";
        return false;
    };
    dialogs.Clear();
    EXPECT_TRUE(frame.ApplyActionExecute());
    EXPECT_TRUE(dialogs.Shown().empty());
    EXPECT_EQ(merchant_->Merchant().ChargeLog().size(), 1u);
    ASSERT_EQ(frame.ReceivedPayments().GetCount(), 1);
    EXPECT_EQ(frame.ReceivedPayments().GetLast()->Card.CardNumber, "4111111111111111");
    EXPECT_EQ(Balance(), 11000);
    for (const auto& record : merchant_->Merchant().ChargeLog())
        EXPECT_EQ(record.MaskedCardNumber.find("4111111111111111"), std::string::npos);
}

// "Update the card?" is asked once the card was charged and the payment
// recorded, so no answer comes between the charge and the payment; a
// declined card is not offered and goes on file neither way.
TEST_F(ApplyPaymentsChargeTest, TheCardQuestionIsAskedOnceTheChargedPaymentIsRecorded) {
    for (const char* number : {"4000000000000002", "4111111111111111"}) {
        SCOPED_TRACE(number);
        const bool declined = number[1] == '0';
        TApplyPaymentsFrame frame;
        ChooseCustomer(frame);
        EnterAmount(frame, "30");
        frame.MethodComboBox()->setCurrentText(QStringLiteral("Visa"));
        frame.ProcessCheckBox()->setChecked(true);
        frame.ExecChargeForm = [number](TChargeCardForm& form) {
            form.NameOnCardEdit()->setText(QStringLiteral("Dana Dues"));
            form.SetCardNumber(number);
            form.MonthEdit()->setValue(7);
            form.YearEdit()->setValue(31);
            form.VeriCodeEdit()->setValue(123);
            return true;
        };
        const std::size_t chargedBefore = merchant_->Merchant().ChargeLog().size();
        const std::int32_t balanceBefore = Balance();
        // (dialog, charges made, the customer's balance in the books) as it was asked
        std::vector<std::tuple<std::string, std::size_t, std::int32_t>> asked;
        const TTaskDialogHook previous = SetTaskDialogHook([&](TTaskDialog& dialog) {
            asked.emplace_back(dialog.Options().Name, merchant_->Merchant().ChargeLog().size() - chargedBefore,
                               Balance());
            return dialog.Options().Name == "CardDialog" ? mrYes : mrNo;
        });
        bool applied = false;
        try {
            applied = frame.ApplyActionExecute();
        } catch (const std::exception&) {
            // The declined charge.
        }
        SetTaskDialogHook(previous);
        EXPECT_EQ(applied, !declined);
        const auto cardQuestion = std::find_if(asked.begin(), asked.end(),
                                               [](const auto& each) { return std::get<0>(each) == "CardDialog"; });
        if (declined) {
            EXPECT_EQ(cardQuestion, asked.end()) << "a declined card is not offered to be kept";
        } else {
            ASSERT_NE(cardQuestion, asked.end());
            EXPECT_EQ(std::get<1>(*cardQuestion), 1u) << "asked after the charge";
            EXPECT_EQ(std::get<2>(*cardQuestion), balanceBefore - 3000) << "asked once the payment is recorded";
        }
        EXPECT_EQ(merchant_->Merchant().ChargeLog().size() - chargedBefore, 1u);
        TibqCustomer stored;
        stored.QBConnectionString = AccountingSession().GetConnectionString();
        stored.GetByListId(customerId_);
        const std::string last4 = std::string(number).substr(12);
        EXPECT_EQ(stored.CreditCardNumber.size() >= 4 &&
                      stored.CreditCardNumber.compare(stored.CreditCardNumber.size() - 4, 4, last4) == 0,
                  !declined)
            << stored.CreditCardNumber;
        EXPECT_EQ(frame.ReceivedPayments().GetCount(), declined ? 0 : 1);
    }
}

TEST_F(ApplyPaymentsChargeTest, TheChargeFormAndQuestionsOfApplyTakeInput) {
    // Apply disables its window; what it asks meanwhile is not disabled with it.
    TApplyPaymentsFrame frame;
    ChooseCustomer(frame);
    EnterAmount(frame, "30");
    frame.ProcessCheckBox()->setChecked(true);
    std::vector<std::string> disabled;
    const TTaskDialogHook previous = SetTaskDialogHook([&](TTaskDialog& dialog) {
        if (!dialog.isEnabled())
            disabled.push_back(dialog.Options().Name + dialog.Options().Content);
        return dialog.DefaultResult();
    });
    // The missing method's warning, then the charge form and the card question.
    frame.MethodComboBox()->setCurrentText(QString());
    EXPECT_FALSE(frame.ApplyActionExecute());
    frame.MethodComboBox()->setCurrentText(QStringLiteral("Visa"));
    bool formEnabled = false;
    bool windowDisabled = false;
    frame.ExecChargeForm = [&](TChargeCardForm& form) {
        formEnabled = form.isEnabled() && form.NameOnCardEdit()->isEnabled();
        windowDisabled = !frame.window()->isEnabled();
        form.NameOnCardEdit()->setText(QStringLiteral("Dana Dues"));
        form.SetCardNumber("4111111111111111");
        form.MonthEdit()->setValue(7);
        form.YearEdit()->setValue(2031);
        return true;
    };
    EXPECT_TRUE(frame.ApplyActionExecute());
    SetTaskDialogHook(previous);
    EXPECT_TRUE(windowDisabled);
    EXPECT_TRUE(formEnabled);
    EXPECT_TRUE(disabled.empty()) << disabled.front();
    EXPECT_TRUE(frame.window()->isEnabled());
}

TEST_F(ApplyPaymentsChargeTest, AKeptChargeStaysWithItsCustomerAndAmount) {
    TibqCustomer other;
    other.QBConnectionString = AccountingSession().GetConnectionString();
    other.CustomerName = "Other & Co";
    other.Add();
    TApplyPaymentsFrame frame;
    ChooseCustomer(frame);
    EnterAmount(frame, "30");
    frame.MethodComboBox()->setCurrentText(QStringLiteral("Visa"));
    frame.CreditCardEdit()->SetCardNumber("4111111111111111");
    frame.ProcessCheckBox()->setChecked(true);
    Settings().WriteInteger("UpdateCard", 1);
    frame.ExecChargeForm = [this](TChargeCardForm& form) {
        form.MonthEdit()->setValue(7);
        form.YearEdit()->setValue(2031);
        RegisterQBLocalPackage(nullptr);
        return true;
    };
    TTaskDialogRecorder dialogs;
    EXPECT_FALSE(frame.ApplyActionExecute());
    RegisterQBLocalPackage(books_);
    ASSERT_TRUE(frame.HoldsKeptCharge());
    frame.ExecChargeForm = [](TChargeCardForm&) -> bool {
        ADD_FAILURE() << "charged again";
        return false;
    };

    // Another amount, then cash: refused with the charge named.
    dialogs.Clear();
    EnterAmount(frame, "45");
    EXPECT_FALSE(frame.ApplyActionExecute());
    EnterAmount(frame, "30");
    frame.MethodComboBox()->setCurrentText(QStringLiteral("Cash"));
    EXPECT_FALSE(frame.ApplyActionExecute());
    // Another customer: told at once, and the charge stays.
    frame.CustomerSelect()->ShowLetter("Other & Co");
    WaitForBackgroundWork();
    frame.CustomerSelect()->SelectCustomerById(other.CustomerId);
    frame.CustomerPopupEdit()->SetText(QStringLiteral("Other & Co"));
    frame.CustomerPopupEditPropertiesEditValueChanged();
    ASSERT_EQ(dialogs.Shown().size(), 3u);
    for (const auto& shown : dialogs.Shown())
        EXPECT_NE(shown.Options.Content.find("xxxxxxxxxxxx1111 was charged $30.00 for Dues & Sons"), std::string::npos)
            << shown.Options.Content;
    EXPECT_TRUE(frame.HoldsKeptCharge());
    EXPECT_EQ(frame.ReceivedPayments().GetCount(), 0);
    EXPECT_EQ(Balance(), 14000);

    // Back to the charged entry: recorded once, on the card.
    ChooseCustomer(frame);
    EnterAmount(frame, "30");
    frame.MethodComboBox()->setCurrentText(QStringLiteral("Visa"));
    dialogs.Clear();
    EXPECT_TRUE(frame.ApplyActionExecute());
    EXPECT_TRUE(dialogs.Shown().empty()) << dialogs.Shown().front().Options.Content;
    EXPECT_FALSE(frame.HoldsKeptCharge());
    EXPECT_EQ(Balance(), 11000);
    EXPECT_EQ(merchant_->Merchant().ChargeLog().size(), 1u);
}

TEST_F(ApplyPaymentsTest, TheNextStartTellsAboutAChargeWhosePaymentWasNotRecorded) {
    TCardChargeJournal journal;
    journal.Add(customerId_, "Dues & Sons", 3000, "4111111111111111");
    TTaskDialogRecorder dialogs;
    TellAboutUnrecordedCardCharges();
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_NE(dialogs.Shown()[0].Options.Content.find("$30.00 on the card ending in 1111 for Dues & Sons"),
              std::string::npos)
        << dialogs.Shown()[0].Options.Content;
    EXPECT_TRUE(journal.Entries().empty());
    TellAboutUnrecordedCardCharges();
    EXPECT_EQ(dialogs.Shown().size(), 1u) << "told once";

    // At start: once the main window shows.
    journal.Add(customerId_, "Dues & Sons", 4500, "5555555555554444");
    ScheduleUnrecordedCardChargesNotice();
    QTest::qWait(50);
    EXPECT_EQ(dialogs.Shown().size(), 1u) << "no main window yet";
    QMainWindow mainWindow;
    mainWindow.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialogs.Shown().size() == 2u; }, 5000));
    ASSERT_EQ(dialogs.Shown().size(), 2u);
    EXPECT_NE(dialogs.Shown()[1].Options.Content.find("$45.00 on the card ending in 4444"), std::string::npos);
    EXPECT_TRUE(journal.Entries().empty());
}

TEST_F(ApplyPaymentsTest, TheNextStartSaysNothingOfAChargeWhosePaymentThePackageHolds) {
    // The program ended after the package recorded the payment but before
    // its answer came: the journal still holds the charge.
    TibqReceivePayment held;
    held.QBConnectionString = AccountingSession().GetConnectionString();
    held.CustomerId = customerId_;
    held.Amount = 3000;
    held.ApplyTo = atFutureTransactions;
    held.QBXMLVersion = "4.1";
    held.CreditCardTxnInfo =
        "<CreditCardTxnResultInfo><ResultCode>0</ResultCode><CreditCardTransID>T-held</CreditCardTransID>"
        "</CreditCardTxnResultInfo>";
    held.Add();
    TCardChargeJournal journal;
    journal.Add(customerId_, "Dues & Sons", 3000, "4111111111111111", "T-held");
    journal.Add(customerId_, "Dues & Sons", 4500, "5555555555554444", "T-missing");
    TTaskDialogRecorder dialogs;
    TellAboutUnrecordedCardCharges();
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    const std::string& told = dialogs.Shown()[0].Options.Content;
    EXPECT_EQ(told.find("$30.00"), std::string::npos) << told;
    EXPECT_NE(told.find("A card charge was approved"), std::string::npos) << told;
    EXPECT_NE(told.find("$45.00 on the card ending in 4444"), std::string::npos) << told;
    EXPECT_TRUE(journal.Entries().empty());
}

TEST_F(ApplyPaymentsChargeTest, AChangedCardIsStoredOnTheCustomerWhenTheUserAgrees) {
    TApplyPaymentsFrame frame;
    ChooseCustomer(frame);
    EnterAmount(frame, "30");
    frame.MethodComboBox()->setCurrentText(QStringLiteral("Visa"));
    frame.ProcessCheckBox()->setChecked(true);
    frame.ExecChargeForm = [](TChargeCardForm& form) {
        form.NameOnCardEdit()->setText(QStringLiteral("Dana Dues"));
        form.SetCardNumber("4111111111111111");
        form.MonthEdit()->setValue(7);
        form.YearEdit()->setValue(31);
        form.VeriCodeEdit()->setValue(123);
        return true;
    };
    TTaskDialogRecorder dialogs;
    dialogs.Answer(mrYes, true);
    ClearRequests();
    ASSERT_TRUE(frame.ApplyActionExecute());
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].Options.Name, "CardDialog");
    ASSERT_EQ(RequestTexts("CustomerModRq").size(), 1u);
    EXPECT_EQ(RequestTexts("CustomerModRq")[0].find("CreditLimit"), std::string::npos)
        << "a customer without a limit gets none with the card";
    EXPECT_EQ(Settings().ReadInteger("UpdateCard", -1), 0);

    TibqCustomer stored;
    stored.QBConnectionString = AccountingSession().GetConnectionString();
    stored.GetByListId(customerId_);
    EXPECT_EQ(stored.NameOnCard, "Dana Dues");
    EXPECT_EQ(stored.CreditCardNumber.substr(stored.CreditCardNumber.size() - 4), "1111");
    EXPECT_EQ(S(frame.CreditCardEdit()->text()), "xxxxxxxxxxxx1111");
    EXPECT_EQ(frame.YearEdit()->value(), 2031);
    EXPECT_EQ(merchant_->Merchant().ChargeLog().size(), 1u);
}

TEST_F(ApplyPaymentsTest, ClosingAsksToApplyAndStaysOpenWhenNothingWasSaved) {
    TReceivePaymentsForm form;
    TApplyPaymentsFrame& frame = *form.Frame();
    TTaskDialogRecorder dialogs;
    // Nothing pending: the window closes without a question.
    EXPECT_EQ(frame.ConfirmSave(), 1);
    EXPECT_TRUE(dialogs.Shown().empty());

    ChooseCustomer(frame);
    EnterAmount(frame, "30");
    frame.MethodComboBox()->setCurrentText(QString());
    // "Apply" without a method: the warning, nothing saved, the window stays.
    dialogs.Answer(mrYes);
    EXPECT_FALSE(form.FormCloseQuery());
    ASSERT_EQ(dialogs.Shown().size(), 2u);
    EXPECT_EQ(dialogs.Shown()[0].Options.Name, "SaveDialog");
    EXPECT_EQ(dialogs.Shown()[1].Options.Content, kNoPaymentMethodWarning);

    // "Apply" whose charge form is cancelled: the window stays with the entry.
    frame.MethodComboBox()->setCurrentText(QStringLiteral("Visa"));
    frame.ProcessCheckBox()->setChecked(true);
    frame.ExecChargeForm = [](TChargeCardForm&) { return false; };
    dialogs.Answer(mrYes);
    EXPECT_FALSE(form.FormCloseQuery());
    EXPECT_EQ(S(frame.AmountEdit()->text()), "30.00");

    // "Cancel" stays, "Don't Apply" closes.
    dialogs.Answer(mrCancel);
    EXPECT_FALSE(form.FormCloseQuery());
    dialogs.Answer(mrNo);
    EXPECT_TRUE(form.FormCloseQuery());

    // "Apply" that saves closes.
    frame.ProcessCheckBox()->setChecked(false);
    dialogs.Answer(mrYes);
    EXPECT_TRUE(form.FormCloseQuery());
    EXPECT_EQ(Balance(), 11000);
}

TEST_F(ApplyPaymentsTest, ThePrintAnswerIsRememberedWhenTheBoxIsTicked) {
    Settings().WriteInteger("PrintPayment", -1);
    TApplyPaymentsFrame frame;
    ChooseCustomer(frame);
    EnterAmount(frame, "10");
    frame.MethodComboBox()->setCurrentText(QStringLiteral("Cash"));
    TTaskDialogRecorder dialogs;
    dialogs.Answer(mrNo, true);
    ASSERT_TRUE(frame.ApplyActionExecute());
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].Options.Name, "PrintDialog");
    EXPECT_EQ(Settings().ReadInteger("PrintPayment", -1), 2);
}

TEST_F(ApplyPaymentsTest, WindowWithInvoices) {
    TReceivePaymentsForm form;
    ChooseCustomer(*form.Frame());
    EnterAmount(*form.Frame(), "100");
    form.Frame()->MethodComboBox()->setCurrentText(QStringLiteral("Visa"));
    form.Frame()->CreditCardEdit()->SetCardNumber("4111111111111111");
    EXPECT_EQ(form.windowTitle(), "Receive Payments");
    EXPECT_FALSE(SaveWidgetShot(form, "receive-payments").empty());
}

} // namespace
} // namespace torvane::test
