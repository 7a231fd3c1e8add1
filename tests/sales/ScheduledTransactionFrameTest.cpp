// The transaction header frame against the in-process package and scheduling
// service: loading with its totals and captions, the work-order search, and
// saving, converting and linking documents.
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/kit/BackgroundWork.h"
#include "app/kit/PopupEdit.h"
#include "app/kit/TaskDialog.h"
#include "books/BooksCompanyFile.h"
#include "sales/ListSelectFrame.h"
#include "sales/TransactionItems.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/HeaderAddressText.h"
#include "sales/core/HeaderTransactionSaving.h"
#include "sales/core/QBSettleQuestion.h"
#include "sales/core/QBUndecidedWrites.h"
#include "sales/core/TransactionDocument.h"
#include "sales/core/ibqAddress.h"
#include "sales/core/ibqCustomer.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/ibqEstimate.h"
#include "sales/core/ibqInvoice.h"
#include "sales/core/ibqReceivePayment.h"
#include "sales/core/ibqSalesOrder.h"
#include "sales/core/uPaymentApplication.h"
#include "sales/fCustomerSelect.h"
#include "sales/fScheduledTransaction.h"
#include "scheduling/core/AppointmentFields.h"
#include "scheduling/core/SchedulerStorage.h"
#include "server/ServerDatabase.h"
#include "tests/books/BooksSampleListIds.h"
#include "tests/books/BooksTestSupport.h"
#include "tests/sales/SalesPackageFixture.h"
#include "tests/support/WidgetShot.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"
#include "utils/widgets/QtText.h"

namespace torvane::test {
namespace {

constexpr const char* kBrightwaterTerms = "80000023-1250000103";
constexpr const char* kSixPercent = "80000E09-1251000009";

// Line items with set amounts; a save writes one labor line of the subtotal.
class TStubItems : public ITransactionItems {
public:
    QWidget* Widget() override { return new QLabel(QStringLiteral("(line items)")); }
    Currency GetSubtotal() override { return Subtotal; }
    Currency GetTaxableSubtotal() override { return Taxable; }
    int GetItemCount() override { return Count; }
    void SetDefaultClassId(const std::string&) override {}
    void SetCustomerTaxCode(const std::string& taxCodeId) override { TaxCode = taxCodeId; }
    void SetReadOnly(bool) override {}
    void SetSuppressStockWarning(bool suppress) override { Suppressed = suppress; }
    void SetChangeHandler(std::function<void()>) override {}
    void LoadLines(const std::vector<TTransactionLine>& lines, TTransactionKind) override {
        Count = static_cast<int>(lines.size());
    }
    std::vector<TTransactionLine> Lines() override {
        if (Subtotal.Value == 0)
            return {};
        TTransactionLine labor;
        labor.ItemId = kLabor;
        labor.Quantity = 1;
        labor.Rate = Subtotal;
        labor.Amount = Subtotal;
        labor.TaxCodeId = LineTaxCode;
        return {labor};
    }

    Currency Subtotal, Taxable;
    std::string LineTaxCode = kNotTaxable;
    int Count = 0;
    std::string TaxCode;
    bool Suppressed = false;
};

// What the header shows of its customer: name, address, contact, terms,
// rep, tax code, sales tax and the totals.
struct THeaderShown {
    std::string Customer, Address, Contact, Terms, Rep, TaxCode, SalesTax, TaxPercent, Tax, Total, Balance;
    bool operator==(const THeaderShown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const THeaderShown& shown) {
    return out << "{" << shown.Customer << " | " << shown.Address << " | " << shown.Contact << " | " << shown.Terms
               << " | " << shown.Rep << " | " << shown.TaxCode << " | " << shown.SalesTax << " " << shown.TaxPercent
               << " | " << shown.Tax << " | " << shown.Total << " | " << shown.Balance << "}";
}

THeaderShown ShownBy(const TScheduledTransactionFrame& frame) {
    return {S(frame.CustomerPopupEdit()->Text()),  S(frame.BillingAddressMemo()->toPlainText()),
            S(frame.ContactMemo()->toPlainText()), S(frame.TermsComboBox()->currentText()),
            S(frame.SalesRepPopupEdit()->Text()),  S(frame.TaxCodePopupEdit()->Text()),
            S(frame.SalesTaxPopupEdit()->Text()),  S(frame.TaxPercentLabel()->text()),
            S(frame.TaxLabel()->text()),           S(frame.TotalLabel()->text()),
            S(frame.BalanceLabel()->text())};
}

class ScheduledTransactionFrameTest : public SalesPackageTest {
protected:
    void SetUp() override {
        SalesPackageTest::SetUp();
        DefineAppointmentFields(storage_);
        // After the application's set-up, so every dialog reaches it.
        recorder_ = std::make_unique<TTaskDialogRecorder>();
    }
    void TearDown() override {
        recorder_.reset();
        SalesPackageTest::TearDown();
    }

    std::unique_ptr<TScheduledTransactionFrame> NewFrame() {
        auto frame = std::make_unique<TScheduledTransactionFrame>();
        auto items = std::make_unique<TStubItems>();
        items_ = items.get();
        frame->SetTransactionItems(std::move(items));
        frame->resize(900, 620);
        return frame;
    }

    std::string Connection() { return AccountingSession().GetConnectionString(); }

    // A document of kind for a customer, with one labor line of amount.
    template <class Document> std::string AddDocument(const std::string& customer, std::int32_t cents) {
        Document document;
        document.QBConnectionString = Connection();
        document.CustomerId = customer;
        SetOneLine(document, kLabor, cents, kNotTaxable);
        Configure(document);
        document.Add();
        return document.TxnId();
    }
    std::function<void(TibqSalesTxn&)> Configure = [](TibqSalesTxn&) {};

    void AddSixPercentTax() {
        books::OpenCompanyFile(companyFile_)
            ->ExecuteFixed("INSERT INTO items (list_id, kind, name, full_name, is_active, sales_desc, tax_rate, "
                           "tax_vendor_name, time_created, time_modified, edit_sequence) VALUES ('" +
                           std::string(kSixPercent) +
                           "', 'SalesTax', 'Six', 'Six', 1, 'Six percent', 6.0, 'State', '2015-03-02T09:00:00', "
                           "'2015-03-02T09:00:00', '1425286800')");
    }

    void Pay(const std::string& customer, const std::string& invoice, std::int32_t due, std::int32_t cents) {
        TPaymentApplication application;
        application.AddInvoice({invoice, "", "2026-03-01", due, due});
        application.EnterAmount(cents);
        TibqReceivePayment payment;
        payment.QBConnectionString = Connection();
        payment.CustomerId = customer;
        payment.Amount = cents;
        payment.Config(application.ApplicationDetails());
        payment.Add();
    }

    // What a pick in the customer tree does.
    void ChooseCustomer(TScheduledTransactionFrame& frame, const std::string& name, const std::string& id) {
        frame.CustomerSelect()->ShowLetter(name);
        WaitForBackgroundWork();
        frame.CustomerSelect()->SelectCustomerById(id);
        frame.CustomerPopupEdit()->SetText(Q(frame.CustomerSelect()->GetSelectedFullName()));
        emit frame.CustomerPopupEdit()->Picked(frame.CustomerPopupEdit()->Text());
    }

    // What typing a name into the customer edit and leaving it with Tab
    // does.
    static void TypeCustomerAndTab(TScheduledTransactionFrame& frame, const char* name) {
        frame.show();
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
        QLineEdit* edit = frame.CustomerPopupEdit()->Edit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromUtf8(name));
        WaitForBackgroundWork();
        QTest::keyClick(edit, Qt::Key_Tab);
        EXPECT_FALSE(edit->hasFocus());
    }

    // The document saved, read back from the package, as the header would
    // show it.
    THeaderShown Stored(const TDeskSaveOutcome& saved, const THeaderShown& screen) {
        EXPECT_TRUE(saved.Saved()) << saved.Message;
        if (!saved.Document)
            return {};
        const TTransactionDocument stored =
            ReadTransactionDocument(Connection(), saved.Document->Kind, saved.Document->TxnId);
        THeaderShown shown = screen;
        shown.Customer = stored.CustomerName;
        shown.Address = AddressMemoText(stored.BillingAddress);
        shown.Terms = stored.TermsName;
        shown.Rep = stored.SalesRepName;
        shown.SalesTax = stored.TaxItemName;
        shown.Tax = FormatDollars(stored.SalesTaxTotalCents);
        shown.Total = FormatDollars(stored.SubtotalCents + stored.SalesTaxTotalCents);
        shown.Balance =
            FormatDollars(stored.Kind == TTransactionKind::Invoice ? stored.BalanceRemainingCents
                                                                   : stored.SubtotalCents + stored.SalesTaxTotalCents);
        return shown;
    }

    // A customer's address as the header shows it (no country line) with
    // the country the document saved keeps.
    static THeaderShown WithCountry(THeaderShown shown, const char* country) {
        shown.Address += std::string("\n") + country;
        return shown;
    }

    // What typing a new address does.
    static void TypeAddress(TScheduledTransactionFrame& frame, const char* text) {
        frame.BillingAddressMemo()->setPlainText(QString::fromUtf8(text));
        frame.BillingAddressMemo()->document()->setModified(true);
    }

    TSchedulerEvent& NewEvent() {
        TSchedulerEventData data;
        data.Start = 46100 + 9.0 / 24;
        data.Finish = data.Start + 1.0 / 24;
        return *storage_.AddEvent(data);
    }

    std::string LastText(const std::string& request) {
        const std::vector<std::string> texts = RequestTexts(request);
        return texts.empty() ? std::string() : texts.back();
    }

    TSchedulerStorage storage_;
    TStubItems* items_ = nullptr;
    std::unique_ptr<TTaskDialogRecorder> recorder_;
    TTaskDialogRecorder& Dialogs() { return *recorder_; }
};

TEST_F(ScheduledTransactionFrameTest, ALoadedInvoiceShowsItsTaxTotalAndBalance) {
    AddSixPercentTax();
    const std::string invoice = AddDocument<TibqInvoice>(kHollis, 2500);
    Pay(kHollis, invoice, 2500, 2000);
    auto frame = NewFrame();
    frame->SetTypeText("Invoice");
    frame->PopulateFromInvoiceId(invoice);
    EXPECT_EQ(frame->AppliedAmount(), Currency::FromRaw(200000));
    EXPECT_EQ(frame->CurrentTxnId(), invoice);
    std::string exe;
    GetExeBaseName(exe);
    EXPECT_EQ(logged_.back(), exe + ":ScheduledTransactionFrame.PopulateFromInvoiceId");

    items_->Taxable = Currency::FromDouble(12.34);
    items_->Subtotal = Currency::FromDouble(25.00);
    // Picked from the drop-down.
    frame->SalesTaxSelect()->FillOnDropDown();
    frame->SalesTaxSelect()->SelectById(kSixPercent);
    frame->SalesTaxPopupEdit()->SetText(QStringLiteral("Six"));
    emit frame->SalesTaxPopupEdit()->Picked(QStringLiteral("Six"));
    emit frame->SalesTaxPopupEdit()->EditValueChanged();
    EXPECT_EQ(frame->TaxPercentLabel()->text(), "(6.0%)");
    EXPECT_EQ(frame->TaxLabel()->text(), "$0.74");
    EXPECT_EQ(frame->TotalLabel()->text(), "$25.74");
    EXPECT_EQ(frame->BalanceLabel()->text(), "$5.74");
    EXPECT_EQ(frame->GetBalanceDue(), Currency::FromDouble(5.74));
    EXPECT_FALSE(frame->BalanceLabel()->isHidden());

    // A name without a chosen entry counts as no rate.
    auto fresh = NewFrame();
    fresh->SalesTaxPopupEdit()->SetText(QStringLiteral("Typed"));
    fresh->UpdateTotals();
    EXPECT_EQ(fresh->TaxPercentLabel()->text(), "(0.0%)");
}

// The sample customers' sales tax item is a group of the state's and the
// county's taxes: the header charges their combined rate.
TEST_F(ScheduledTransactionFrameTest, ACustomersSalesTaxGroupChargesItsCombinedRate) {
    auto frame = NewFrame();
    ChooseCustomer(*frame, "Hollis, Grant", kHollis);
    items_->Taxable = Currency::FromDouble(100.00);
    items_->Subtotal = Currency::FromDouble(120.00);
    frame->UpdateTotals();
    EXPECT_EQ(frame->SalesTaxPopupEdit()->Text(), "Springfield");
    EXPECT_EQ(frame->TaxPercentLabel()->text(), "(7.25%)");
    EXPECT_EQ(frame->TaxLabel()->text(), "$7.25");
    EXPECT_EQ(frame->TotalLabel()->text(), "$127.25");
}

TEST_F(ScheduledTransactionFrameTest, TheLineItemsOfALoadedInvoiceGiveTheSameTotals) {
    AddSixPercentTax();
    Configure = [](TibqSalesTxn& document) {
        document.TaxItemId = kSixPercent;
        document.SetItemCount(2);
        document.Item(1).ItemId = kHeadUnit;
        document.Config("Items[1].Quantity=1");
        document.Item(1).ItemRate = 1234;
        document.Item(1).ItemAmount = 1234;
        document.Item(1).ItemTaxCodeId = kTaxable;
        document.Item(0).ItemRate = 1266;
        document.Item(0).ItemAmount = 1266;
    };
    const std::string invoice = AddDocument<TibqInvoice>(kHollis, 1266);
    Pay(kHollis, invoice, 2574, 2000);
    // The frame with its own line-items frame.
    TScheduledTransactionFrame frame;
    frame.SetTypeText("Invoice");
    frame.PopulateFromInvoiceId(invoice);
    frame.UpdateTotals();
    EXPECT_EQ(frame.TaxPercentLabel()->text(), "(6.0%)");
    EXPECT_EQ(frame.TaxLabel()->text(), "$0.74");
    EXPECT_EQ(frame.TotalLabel()->text(), "$25.74");
    EXPECT_EQ(frame.BalanceLabel()->text(), "$5.74");
    EXPECT_EQ(frame.GetBalanceDue(), Currency::FromDouble(5.74));
}

TEST_F(ScheduledTransactionFrameTest, EachTypeShowsItsNumberCaptionAndBalanceLine) {
    auto frame = NewFrame();
    const struct {
        const char* Type;
        const char* Caption;
        bool Balance;
        bool Suppressed;
    } cases[] = {{"Work Order", "W.O. No.", false, false},
                 {"Invoice", "Invoice No.", true, false},
                 {"Estimate", "Estimate No.", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Type);
        frame->SetTypeText(c.Type);
        EXPECT_EQ(frame->NumberPanel()->text(), c.Caption);
        EXPECT_EQ(!frame->BalanceLabel()->isHidden(), c.Balance);
        EXPECT_EQ(!frame->BalanceTitleLabel()->isHidden(), c.Balance);
        EXPECT_EQ(items_->Suppressed, c.Suppressed);
        EXPECT_EQ(frame->TransactionLabel()->text(), c.Type);
    }
}

TEST_F(ScheduledTransactionFrameTest, AnEstimateClearsTheShipDateAndAWorkOrderShowsItsOwn) {
    Configure = [](TibqSalesTxn& document) { document.ShipDate = "2026-04-10"; };
    const std::string order = AddDocument<TibqSalesOrder>(kHollis, 1000);
    Configure = [](TibqSalesTxn&) {};
    const std::string estimate = AddDocument<TibqEstimate>(kHollis, 1000);
    auto frame = NewFrame();
    frame->PopulateFromWorkOrderId(order);
    EXPECT_EQ(frame->ShipDateEdit()->date(), QDate(2026, 4, 10));
    EXPECT_TRUE(frame->InvoiceTypeComboBox()->isHidden());
    const std::string orderNumber = frame->Snapshot().RefNumber;
    frame->PopulateFromEstimateId(estimate);
    EXPECT_TRUE(frame->ShipDateEmpty());
    // The first document loaded stays the initial one.
    EXPECT_EQ(frame->InitialSnapshot().RefNumber, orderNumber);
    EXPECT_EQ(frame->CurrentTxnId(), estimate);
}

TEST_F(ScheduledTransactionFrameTest, AnAddressWithoutCityKeepsTheEmptyCityLineBeforeTheCountry) {
    TibqAddress address;
    address.Line1 = "Grant Hollis";
    address.Country = "US";
    Configure = [&](TibqSalesTxn& document) { document.BillingAddress = address.Aggregate(); };
    const std::string order = AddDocument<TibqSalesOrder>(kHollis, 1000);
    auto frame = NewFrame();
    frame->PopulateFromWorkOrderId(order);
    EXPECT_EQ(frame->BillingAddressMemo()->toPlainText(), "Grant Hollis\n\nUS");
    EXPECT_FALSE(frame->BillingAddressMemo()->document()->isModified());
    EXPECT_EQ(frame->ContactMemo()->toPlainText(), "\nPhone: 217-555-0198\nFax: ");
}

TEST_F(ScheduledTransactionFrameTest, SearchingFindsByNumberOrOpensTheLookup) {
    const std::string order = AddDocument<TibqSalesOrder>(kHollis, 1000);
    TibqSalesOrder read;
    read.QBConnectionString = Connection();
    read.GetByTxnId(order);
    auto frame = NewFrame();
    int lookups = 0;
    frame->SetWorkOrderLookup([&](QWidget*) -> std::optional<TTransactionDocument> {
        ++lookups;
        return TransactionDocumentOf(read, TTransactionKind::WorkOrder);
    });

    // Nothing typed: the lookup at once, no search.
    ClearRequests();
    frame->SearchAction()->trigger();
    EXPECT_EQ(lookups, 1);
    for (const std::string& request : Requests())
        EXPECT_EQ(request.find("SalesOrderQuery"), std::string::npos) << request;
    EXPECT_EQ(frame->CurrentTxnId(), order);
    EXPECT_EQ(frame->LastWorkOrder().TxnId, order);

    // A typed number that exists fills the frame without the lookup.
    auto second = NewFrame();
    second->SetWorkOrderLookup([&](QWidget*) -> std::optional<TTransactionDocument> {
        ++lookups;
        return std::nullopt;
    });
    second->SearchEdit()->setText(Q(read.RefNumber));
    emit second->SearchEdit()->textEdited(second->SearchEdit()->text());
    second->SearchWorkOrder();
    EXPECT_EQ(second->CurrentTxnId(), order);
    EXPECT_EQ(lookups, 1);
    EXPECT_TRUE(second->SearchEdit()->text().isEmpty());

    // One that does not: asked, and No ends the search.
    Dialogs().Answer(mrNo);
    second->SearchEdit()->setText(QStringLiteral("no-such-number"));
    emit second->SearchEdit()->textEdited(second->SearchEdit()->text());
    second->SearchWorkOrder();
    ASSERT_EQ(Dialogs().Shown().size(), 1u);
    EXPECT_EQ(Dialogs().Shown()[0].Options.Content,
              "The specified work order could not be found. Would you like to search existing work orders?");
    EXPECT_EQ(lookups, 1);
}

TEST_F(ScheduledTransactionFrameTest, ANewWorkOrderIsAddedThenUpdatedAndItsIdReachesTheAppointment) {
    auto frame = NewFrame();
    frame->SetWorkOrderOnly(true);
    ChooseCustomer(*frame, "Hollis, Grant", kHollis);
    items_->Subtotal = Currency::FromDouble(40.00);
    frame->MemoEdit()->setText(QStringLiteral("Bring <keys> & fob"));
    TSchedulerEvent& event = NewEvent();
    Dialogs().Answer(mrCancel);
    frame->SaveToEvent(&event, true);
    const std::string id = frame->CurrentTxnId();
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(event.CustomText(kWorkOrderIdField), id);
    EXPECT_EQ(event.CustomText(kCustomerIdField), kHollis);
    EXPECT_EQ(frame->TotalLabel()->text(), "$40.00");

    frame->SaveToEvent(&event, true);
    EXPECT_EQ(frame->CurrentTxnId(), id);
    EXPECT_EQ(RequestTexts("SalesOrderAddRq").size(), 1u);
    EXPECT_EQ(RequestTexts("SalesOrderModRq").size(), 1u);
    TibqSalesOrder stored;
    stored.QBConnectionString = Connection();
    stored.GetByTxnId(id);
    EXPECT_EQ(stored.Memo, "Bring <keys> & fob");
    EXPECT_EQ(stored.CustomerId, kHollis);
    EXPECT_EQ(stored.TermsId, "80000021-1250000101") << "the chosen customer's terms";
    EXPECT_EQ(Calls("AddLinkedTransaction"), 0);
}

// The document goes to the customer whose name the header shows, never to
// the customer tree's focused row: a typed name is matched to a customer's
// full name in any case, and a name nobody has is refused before anything
// is written.
TEST_F(ScheduledTransactionFrameTest, ATypedCustomerNameSavesUnderThatCustomerOrNothing) {
    const auto typeCustomer = [this](TScheduledTransactionFrame& frame, const char* name) {
        // The tree's focused row is another customer.
        frame.CustomerSelect()->ShowLetter("Brightwater Realty");
        WaitForBackgroundWork();
        frame.CustomerSelect()->SelectCustomerById(kBrightwater);
        frame.CustomerPopupEdit()->SetText(QString::fromUtf8(name));
        emit frame.CustomerPopupEdit()->Edit()->textEdited(frame.CustomerPopupEdit()->Text());
    };
    auto estimate = NewFrame();
    estimate->SetTypeText("Estimate");
    typeCustomer(*estimate, " hollis, GRANT");
    const TDeskSaveOutcome saved = estimate->SaveToEvent(nullptr, false);
    ASSERT_TRUE(saved.Saved()) << saved.Message;
    EXPECT_EQ(saved.CustomerId, kHollis);
    const std::string add = LastText("EstimateAddRq");
    EXPECT_NE(add.find(kHollis), std::string::npos) << add;
    EXPECT_EQ(add.find(kBrightwater), std::string::npos);

    for (const char* type : {"Invoice", "Estimate"}) {
        auto walkIn = NewFrame();
        walkIn->SetTypeText(type);
        typeCustomer(*walkIn, "Cash Customer");
        items_->Subtotal = Currency::FromDouble(85.00);
        const TDeskSaveOutcome refused = walkIn->SaveToEvent(nullptr, false);
        EXPECT_EQ(refused.Result, TDeskSaveResult::UnknownCustomer) << type;
        EXPECT_EQ(refused.Message, "No customer is named \"Cash Customer\".");
        EXPECT_TRUE(walkIn->CurrentTxnId().empty());
    }
    EXPECT_TRUE(RequestTexts("InvoiceAddRq").empty());
    EXPECT_EQ(RequestTexts("EstimateAddRq").size(), 1u);
}

// A name typed and left with Tab fills the header exactly as picking that
// customer does (address, contact, terms, rep, taxes, totals), and the
// document saved is the one shown: the customer's tax at 7.25 %, not a
// screen at no tax over a document the package taxed.
TEST_F(ScheduledTransactionFrameTest, ATypedCustomerFillsTheHeaderAsAPickAndTheSavedEstimateIsTheShownOne) {
    // Each case saves the very same document, a sale of its own.
    const TEveryAddAnotherSale another;
    const auto estimate = [this] {
        auto frame = NewFrame();
        frame->SetTypeText("Estimate");
        items_->Taxable = items_->Subtotal = Currency::FromDouble(89.00);
        items_->LineTaxCode = kTaxable;
        return frame;
    };
    auto picked = estimate();
    ChooseCustomer(*picked, "Hollis, Grant", kHollis);
    const THeaderShown pick = ShownBy(*picked);
    EXPECT_EQ(pick.TaxPercent, "(7.25%)");
    EXPECT_EQ(pick.Total, "$95.45");
    EXPECT_NE(pick.Address.find("418 Elm Street"), std::string::npos) << pick;

    for (const char* typed : {"Hollis, Grant", "hollis, GRANT"}) {
        SCOPED_TRACE(typed);
        auto frame = estimate();
        TypeCustomerAndTab(*frame, typed);
        const THeaderShown screen = ShownBy(*frame);
        EXPECT_EQ(screen, pick);
        EXPECT_EQ(frame->GetCustomerId(), kHollis);
        EXPECT_EQ(Stored(frame->SaveToEvent(nullptr, false), screen), WithCountry(screen, "US"));
    }
}

// A customer retyped over a stored invoice's brings its own address, terms
// and taxes, and the invoice is saved with them, not with the first
// customer's address.
TEST_F(ScheduledTransactionFrameTest, ARetypedCustomerBringsAndSavesItsOwnAddress) {
    const std::string invoice = AddDocument<TibqInvoice>(kHollis, 8900);
    auto frame = NewFrame();
    frame->SetTypeText("Invoice");
    frame->PopulateFromInvoiceId(invoice);
    ASSERT_NE(S(frame->BillingAddressMemo()->toPlainText()).find("418 Elm Street"), std::string::npos);
    items_->Subtotal = Currency::FromDouble(89.00);
    TypeCustomerAndTab(*frame, "Brightwater Realty");
    const THeaderShown screen = ShownBy(*frame);
    EXPECT_EQ(screen.Address, "Brightwater Realty\n2200 S 6th Street\nSpringfield, IL 62703");
    EXPECT_EQ(frame->GetCustomerId(), kBrightwater);
    const TDeskSaveOutcome saved = frame->SaveToEvent(nullptr, false);
    EXPECT_EQ(saved.CustomerId, kBrightwater);
    EXPECT_EQ(Stored(saved, screen), WithCountry(screen, "US"));
    // The address is the customer's own: nothing is offered for its record.
    EXPECT_TRUE(Dialogs().Shown().empty());

    // Saved at once after typing, without leaving the edit, the header takes
    // the customer all the same before it saves.
    auto typedOnly = NewFrame();
    typedOnly->SetTypeText("Invoice");
    typedOnly->PopulateFromInvoiceId(invoice);
    typedOnly->CustomerPopupEdit()->SetText(QStringLiteral("Brightwater Realty"));
    emit typedOnly->CustomerPopupEdit()->Edit()->textEdited(typedOnly->CustomerPopupEdit()->Text());
    const TDeskSaveOutcome direct = typedOnly->SaveToEvent(nullptr, false);
    const THeaderShown after = ShownBy(*typedOnly);
    EXPECT_EQ(after.Address, WithCountry(screen, "US").Address) << "the saved invoice's address, read again";
    EXPECT_EQ(after.Terms, screen.Terms);
    EXPECT_EQ(Stored(direct, after), after);
}

// A new invoice keeps the address of the customer picked as that customer
// keeps it: its city line goes back as city, state and ZIP code, not as an
// address line, its country with it, and read again the invoice shows what
// the header showed and that country.
TEST_F(ScheduledTransactionFrameTest, ANewInvoiceKeepsItsCustomersCityStateAndZipAsFields) {
    auto frame = NewFrame();
    frame->SetTypeText("Invoice");
    ChooseCustomer(*frame, "Hollis, Grant", kHollis);
    items_->Subtotal = Currency::FromDouble(25.00);
    const std::string shown = S(frame->BillingAddressMemo()->toPlainText());
    ASSERT_EQ(shown, "Grant Hollis\n418 Elm Street\nSpringfield, IL 62702");
    const TDeskSaveOutcome saved = frame->SaveToEvent(nullptr, false);
    ASSERT_TRUE(saved.Document);
    const TTransactionDocument stored =
        ReadTransactionDocument(Connection(), TTransactionKind::Invoice, saved.Document->TxnId);
    TibqAddress address;
    address.SetAggregate(stored.BillingAddress);
    EXPECT_EQ(address.Line3, "");
    EXPECT_EQ(address.City, "Springfield");
    EXPECT_EQ(address.State, "IL");
    EXPECT_EQ(address.PostalCode, "62702");
    EXPECT_EQ(address.Country, "US") << "the customer's country, which the header does not show";
    EXPECT_EQ(AddressMemoText(stored.BillingAddress), shown + "\nUS");
}

// A new invoice's address edited and offered for its customer: agreed, the
// customer keeps the city, state, ZIP code and country the header showed or
// that the user typed in the shape shown, and "US" typed after the city line
// stays the country, never an address line.
TEST_F(ScheduledTransactionFrameTest, ANewInvoicesAddressUpdateKeepsTheCustomersCityStateZipAndCountry) {
    // Each case saves the very same document, a sale of its own.
    const TEveryAddAnotherSale another;
    const struct {
        const char* Name;
        const char* Typed;
        TibqAddress Kept;
    } cases[] = {
        {"the street changed",
         "Grant Hollis\n12 Oak Street\nSpringfield, IL 62702",
         {"Grant Hollis", "12 Oak Street", "", "", "Springfield", "IL", "62702", "US"}},
        {"a new city line and a country",
         "Grant Hollis\n12 Oak Street\nChatham, IL 62629-1234\nUS",
         {"Grant Hollis", "12 Oak Street", "", "", "Chatham", "IL", "62629-1234", "US"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto frame = NewFrame();
        frame->SetTypeText("Invoice");
        ChooseCustomer(*frame, "Hollis, Grant", kHollis);
        ASSERT_NE(S(frame->BillingAddressMemo()->toPlainText()).find("\nSpringfield, IL 62702"), std::string::npos);
        items_->Subtotal = Currency::FromDouble(25.00);
        TypeAddress(*frame, c.Typed);
        Dialogs().Answer(100); // Update Customer Information
        const TDeskSaveOutcome saved = frame->SaveToEvent(nullptr, false);
        ASSERT_TRUE(saved.Saved()) << saved.Message;
        TibqCustomer customer;
        customer.QBConnectionString = Connection();
        customer.GetByListId(kHollis);
        TibqAddress kept;
        kept.SetAggregate(customer.BillingAddress);
        EXPECT_EQ(kept.Aggregate(), c.Kept.Aggregate());
    }
}

TEST_F(ScheduledTransactionFrameTest, AnInvoiceFromAWorkOrderIsLinkedAndRecordedOnce) {
    const std::string order = AddDocument<TibqSalesOrder>(kHollis, 1500);
    auto frame = NewFrame();
    frame->PopulateFromWorkOrderId(order);
    frame->SetTypeText("Work Order");
    frame->ConvertToInvoice();
    EXPECT_EQ(frame->TypeText(), "Invoice");
    EXPECT_TRUE(frame->RefNumberEdit()->text().isEmpty());
    EXPECT_TRUE(frame->CurrentTxnId().empty());
    items_->Subtotal = Currency::FromDouble(15.00);
    frame->SaveToEvent(nullptr, true);

    const std::string add = LastText("InvoiceAddRq");
    EXPECT_NE(add.find("<LinkToTxnID>" + order + "</LinkToTxnID>"), std::string::npos);
    EXPECT_EQ(RequestTexts("InvoiceModRq").size(), 1u);
    EXPECT_EQ(Calls("AddLinkedTransaction"), 1);
    EXPECT_FALSE(frame->CurrentTxnId().empty());

    // A second invoice from the same work order.
    auto second = NewFrame();
    second->PopulateFromWorkOrderId(order);
    second->SetTypeText("Work Order");
    second->ConvertToInvoice();
    second->PONumberEdit()->setText(QStringLiteral("kept"));
    // The active window is disabled while saving and enabled again.
    second->show();
    second->activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), second.get());
    // Refused, naming the invoice the work order has.
    const TDeskSaveOutcome refused = second->SaveToEvent(nullptr, false);
    EXPECT_EQ(refused.Result, TDeskSaveResult::Refused);
    EXPECT_FALSE(refused.Document);
    ASSERT_TRUE(refused.AlreadyLinked);
    EXPECT_EQ(refused.AlreadyLinked->TxnId, frame->CurrentTxnId());
    EXPECT_EQ(refused.Message, "The specified work already has a linked invoice. It is invoice " +
                                   S(frame->RefNumberEdit()->text()) + ".");
    EXPECT_EQ(second->PONumberEdit()->text(), "kept");
    EXPECT_TRUE(second->isEnabled());
    EXPECT_EQ(WaitCount(), 0);
    EXPECT_EQ(Calls("AddLinkedTransaction"), 1);
}

TEST_F(ScheduledTransactionFrameTest, AnOlderPackageAddsTheInvoiceUnlinkedButTheLinkIsRecorded) {
    books_->Package().SetHighestVersion("5.0");
    const std::string order = AddDocument<TibqSalesOrder>(kHollis, 1500);
    auto frame = NewFrame();
    frame->PopulateFromWorkOrderId(order);
    frame->SetTypeText("Work Order");
    frame->ConvertToInvoice();
    frame->SaveToEvent(nullptr, false);
    EXPECT_EQ(LastText("InvoiceAddRq").find("LinkToTxnID"), std::string::npos);
    EXPECT_EQ(Calls("AddLinkedTransaction"), 1);
}

TEST_F(ScheduledTransactionFrameTest, APackageWithoutQbXml30IsRefusedAndTheAppointmentKeepsNoId) {
    books_->Package().SetHighestVersion("2.1");
    auto frame = NewFrame();
    frame->SetWorkOrderOnly(true);
    ChooseCustomer(*frame, "Hollis, Grant", kHollis);
    TSchedulerEvent& event = NewEvent();
    EXPECT_THROW(frame->SaveToEvent(&event, false), EHeaderSaveRefused);
    EXPECT_TRUE(RequestTexts("SalesOrderAddRq").empty());
    EXPECT_EQ(event.CustomText(kWorkOrderIdField), "");
    EXPECT_EQ(WaitCount(), 0);
}

TEST_F(ScheduledTransactionFrameTest, UntouchedTermsAfterAChosenCustomerSendThatCustomersTerms) {
    const std::string order = AddDocument<TibqSalesOrder>(kHollis, 1000);
    auto frame = NewFrame();
    frame->PopulateFromWorkOrderId(order);
    frame->SetTypeText("Work Order");
    Dialogs().Answer(mrCancel);
    ChooseCustomer(*frame, "Brightwater Realty", kBrightwater);
    frame->SaveToEvent(nullptr, false);
    const std::string update = LastText("SalesOrderModRq");
    EXPECT_NE(update.find(kBrightwaterTerms), std::string::npos) << update;
    EXPECT_NE(update.find(kBrightwater), std::string::npos);
}

// The address question follows the user's own edit of the address, never a
// chosen customer's address on file or a loaded document's.
TEST_F(ScheduledTransactionFrameTest, TheAddressQuestionComesOnlyAfterTheAddressWasEdited) {
    const std::string order = AddDocument<TibqSalesOrder>(kHollis, 1000);
    auto loaded = NewFrame();
    loaded->PopulateFromWorkOrderId(order);
    loaded->SetTypeText("Work Order");
    loaded->PONumberEdit()->setText(QStringLiteral("PO-3"));
    loaded->SaveToEvent(nullptr, false);
    EXPECT_TRUE(Dialogs().Shown().empty()) << "a loaded document";

    auto fresh = NewFrame();
    fresh->SetWorkOrderOnly(true);
    ChooseCustomer(*fresh, "Hollis, Grant", kHollis);
    items_->Subtotal = Currency::FromDouble(40.00);
    fresh->SaveToEvent(&NewEvent(), true);
    EXPECT_TRUE(Dialogs().Shown().empty()) << "a chosen customer's address";

    TypeAddress(*fresh, "Grant Hollis\n9 Typed Road");
    Dialogs().Answer(mrCancel);
    fresh->SaveToEvent(nullptr, false);
    ASSERT_EQ(Dialogs().Shown().size(), 1u);
    EXPECT_EQ(Dialogs().Shown()[0].Options.Name, "AddressDialog");
}

TEST_F(ScheduledTransactionFrameTest, DoNotUpdateRememberedKeepsLaterAddressesFromTheCustomer) {
    const std::string order = AddDocument<TibqSalesOrder>(kHollis, 1000);
    auto frame = NewFrame();
    frame->PopulateFromWorkOrderId(order);
    frame->SetTypeText("Work Order");
    ChooseCustomer(*frame, "Hollis, Grant", kHollis);
    TypeAddress(*frame, "Grant Hollis\n1 New Road");
    Dialogs().Answer(mrCancel, true);
    frame->SaveToEvent(nullptr, false);
    ASSERT_EQ(Dialogs().Shown().size(), 1u);
    EXPECT_EQ(Dialogs().Shown()[0].Options.Name, "AddressDialog");
    EXPECT_EQ(Settings().ReadInteger("UpdateAddress", -1), 1);
    EXPECT_FALSE(frame->BillingAddressMemo()->document()->isModified());

    TypeAddress(*frame, "Grant Hollis\n2 Other Road");
    frame->SaveToEvent(nullptr, false);
    EXPECT_EQ(Dialogs().Shown().size(), 1u);
    EXPECT_TRUE(RequestTexts("CustomerModRq").empty());

    // Asked again and answered Update: the customer keeps the new address.
    Settings().WriteInteger("UpdateAddress", -1);
    TypeAddress(*frame, "Grant Hollis\n3 Third Road");
    Dialogs().Answer(100);
    frame->SaveToEvent(nullptr, false);
    TibqCustomer customer;
    customer.QBConnectionString = Connection();
    customer.GetByListId(kHollis);
    TibqAddress stored;
    stored.SetAggregate(customer.BillingAddress);
    EXPECT_EQ(stored.Line2, "3 Third Road");
}

TEST_F(ScheduledTransactionFrameTest, AScheduledAppointmentsWorkOrderCarriesTheMemoEditWhenNotKeptUpToDate) {
    const struct {
        bool UpdateWorkOrders;
        bool MemoEditSent;
    } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.UpdateWorkOrders);
        Settings().WriteBool("UpdateWorkOrders", c.UpdateWorkOrders);
        auto frame = NewFrame();
        frame->SetWorkOrderOnly(true);
        ChooseCustomer(*frame, "Hollis, Grant", kHollis);
        // An edited address makes the save ask its question.
        TypeAddress(*frame, "Grant Hollis\n9 Typed Road");
        frame->MemoEdit()->setText(QStringLiteral("typed memo"));
        TSchedulerEvent& event = NewEvent();
        event.SetCustomFieldValue(kEventScheduledField, true);
        // A question the save asks shows over painted fields, never a blank frame.
        int asked = 0;
        bool painted = true;
        const TTaskDialogHook previous = SetTaskDialogHook([&](TTaskDialog&) {
            ++asked;
            painted = painted && frame->updatesEnabled();
            return mrCancel;
        });
        frame->SaveToEvent(&event, false);
        SetTaskDialogHook(previous);
        EXPECT_GT(asked, 0);
        EXPECT_TRUE(painted);
        TibqSalesOrder stored;
        stored.QBConnectionString = Connection();
        stored.GetByTxnId(frame->CurrentTxnId());
        EXPECT_EQ(stored.Memo == "typed memo", c.MemoEditSent) << stored.Memo;
        // The box tells beforehand: read-only while the schedule replaces it.
        auto shown = NewFrame();
        shown->SetWorkOrderOnly(true);
        EXPECT_FALSE(shown->MemoEdit()->isReadOnly()) << "no appointment yet";
        shown->LoadFromEvent(&event);
        EXPECT_EQ(shown->MemoEdit()->isReadOnly(), !c.MemoEditSent);
        EXPECT_EQ(shown->MemoEdit()->toolTip().isEmpty(), c.MemoEditSent);
    }
}

// Typing in the memo box is never thrown away: whenever the schedule will
// replace a work order's memo (the shop keeps work orders up to date and the
// appointment is, or is about to be, stored as scheduled), the box is
// read-only, for a stored appointment that carries no scheduled flag as for
// a new one the host says it will store.
TEST_F(ScheduledTransactionFrameTest, TheMemoBoxIsReadOnlyWheneverTheScheduleWillReplaceIt) {
    const struct {
        const char* Name;
        bool Stored;
        std::optional<bool> HostSays;
        bool UpdateWorkOrders;
        bool ReadOnly;
    } cases[] = {
        {"stored appointment", true, std::nullopt, true, true},
        {"stored appointment, not kept up to date", true, std::nullopt, false, false},
        {"new appointment the editor will store", false, true, true, true},
        {"new appointment, not kept up to date", false, true, false, false},
        {"appointment the editor will not store", true, false, true, false},
        {"new appointment nobody scheduled", false, std::nullopt, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Settings().WriteBool("UpdateWorkOrders", c.UpdateWorkOrders);
        TSchedulerEvent& event = NewEvent();
        if (c.Stored)
            event.SetCustomFieldValue(kInstallIdField, std::int32_t{12});
        auto frame = NewFrame();
        frame->SetWorkOrderOnly(true);
        if (c.HostSays)
            frame->SetAppointmentScheduled(*c.HostSays);
        frame->LoadFromEvent(&event);
        EXPECT_EQ(frame->MemoEdit()->isReadOnly(), c.ReadOnly);
    }
}

// A customer made with the picker's New Customer is taken into the document
// as a pick of it would be.
TEST_F(ScheduledTransactionFrameTest, ACustomerMadeInThePickerIsTakenIntoTheDocument) {
    auto frame = NewFrame();
    frame->SetWorkOrderOnly(true);
    EXPECT_TRUE(frame->CustomerPopupEdit()->Text().isEmpty());
    frame->CustomerSelect()->ShowLetter("Hollis");
    WaitForBackgroundWork();
    frame->CustomerSelect()->SelectCustomerById(kHollis);
    emit frame->CustomerSelect()->CustomerCreated();
    EXPECT_EQ(frame->CustomerPopupEdit()->Text(), "Hollis, Grant");
    EXPECT_TRUE(frame->CustomerPopupEdit()->IsModified());
    EXPECT_FALSE(frame->BillingAddressMemo()->toPlainText().isEmpty()) << "the customer's address comes with it";
}

TEST_F(ScheduledTransactionFrameTest, LoadingErrorsReachTheCallerAndAreLogged) {
    auto frame = NewFrame();
    logged_.clear();
    EXPECT_THROW(frame->PopulateFromWorkOrderId("NO-SUCH-TXN"), Exception);
    ASSERT_EQ(logged_.size(), 1u);
    EXPECT_NE(logged_[0].find(":ScheduledTransactionFrame.PopulateFromWorkOrderId"), std::string::npos);
    EXPECT_EQ(WaitCount(), 0);

    // Without a package set up, the connection's own error passes unchanged.
    Settings().WriteString("QBFileName", "");
    std::string expected;
    try {
        AccountingSession().GetConnectionString();
    } catch (const Exception& error) {
        expected = error.what();
    }
    ASSERT_FALSE(expected.empty());
    try {
        frame->PopulateFromInvoiceId("ANY");
        FAIL();
    } catch (const Exception& error) {
        EXPECT_EQ(error.what(), expected);
    }
}

TEST_F(ScheduledTransactionFrameTest, AnAppointmentLoadsItsWorkOrderAndARefreshRereadsByType) {
    const std::string order = AddDocument<TibqSalesOrder>(kHollis, 1000);
    const std::string invoice = AddDocument<TibqInvoice>(kHollis, 2000);
    auto frame = NewFrame();
    EXPECT_FALSE(frame->HasData());
    TSchedulerEvent& event = NewEvent();
    event.SetCustomFieldValue(kWorkOrderIdField, order);
    frame->LoadFromEvent(&event);
    EXPECT_EQ(frame->CurrentTxnId(), order);
    EXPECT_EQ(frame->GetCustomerId(), kHollis);
    EXPECT_TRUE(frame->HasData());

    auto other = NewFrame();
    other->SetTypeText("Invoice");
    other->PopulateFromInvoiceId(invoice);
    logged_.clear();
    other->RefreshTransaction();
    ASSERT_EQ(logged_.size(), 1u);
    EXPECT_NE(logged_[0].find(":ScheduledTransactionFrame.PopulateFromInvoiceId"), std::string::npos);

    // An empty work order stores nothing and leaves the appointment without one.
    auto empty = NewFrame();
    empty->SetWorkOrderOnly(true);
    TSchedulerEvent& blank = NewEvent();
    ClearRequests();
    empty->SaveToEvent(&blank, false);
    EXPECT_TRUE(RequestTexts("SalesOrderAddRq").empty());
    EXPECT_EQ(blank.CustomText(kWorkOrderIdField), "");
    EXPECT_TRUE(empty->InvoiceTypeComboBox()->isHidden());
}

// The pickers read the customer's balance from the customer cache: an invoice
// just saved for the customer shows in it at once, not 0.00 until the list
// goes stale.
TEST_F(ScheduledTransactionFrameTest, ASavedInvoiceShowsInTheCachedCustomersBalance) {
    auto frame = NewFrame();
    frame->SetTypeText("Invoice");
    ChooseCustomer(*frame, "Hollis, Grant", kHollis);
    const TQBCustomer* cached = AccountingSession().GetCustomerCache()->FindCustomer(kHollis);
    ASSERT_NE(cached, nullptr);
    const std::int64_t before = cached->Balance;
    items_->Subtotal = Currency::FromDouble(687.80);
    frame->SaveToEvent(nullptr, false);
    ASSERT_FALSE(frame->CurrentTxnId().empty());
    TibqCustomer stored;
    stored.QBConnectionString = Connection();
    stored.GetByListId(kHollis);
    EXPECT_EQ(stored.Balance, before + 68780);
    EXPECT_EQ(AccountingSession().GetCustomerCache()->FindCustomer(kHollis)->Balance, stored.Balance);
}

// One amount per document: the questions about an invoice the header saved
// name the total it showed (tax included), as their choices name the invoice
// found and the header shows it: the same sale entered again, and a save
// QuickBooks cannot tell.
TEST_F(ScheduledTransactionFrameTest, TheQuestionsAboutASaveNameTheTotalTheHeaderShowed) {
    const auto invoice = [this](const char* memo) {
        auto frame = NewFrame();
        frame->SetTypeText("Invoice");
        items_->Taxable = items_->Subtotal = Currency::FromDouble(148.99);
        items_->LineTaxCode = kTaxable;
        ChooseCustomer(*frame, "Hollis, Grant", kHollis);
        frame->MemoEdit()->setText(QString::fromUtf8(memo));
        return frame;
    };
    auto first = invoice("Remote start");
    ASSERT_EQ(S(first->TotalLabel()->text()), "$159.79");
    ASSERT_TRUE(first->SaveToEvent(nullptr, false).Saved());
    std::vector<TQBSameSale> asked;
    SetQBSameSaleQuestion([&](const TQBSameSale& sale) {
        asked.push_back(sale);
        return TQBSameSaleAnswer{TQBSameSaleChoice::KeepEarlier, sale.Earlier.at(0).Id};
    });
    invoice("Remote start")->SaveToEvent(nullptr, false);
    SetQBSameSaleQuestion({});

    // Its answer and the question about it lost, and the answer QuickBooks
    // kept no longer opens: it finds the invoice by its content.
    books_->Package().LoseAnswers("*", 2);
    EXPECT_THROW(invoice("Dash camera")->SaveToEvent(nullptr, false), EIBizQB);
    books::OpenCompanyFile(companyFile_)->ExecuteFixed("UPDATE message_sets SET answer = 'x'");
    const std::vector<TQBUndecidedWrite> undecided = TQBUndecidedWrites(Connection()).Ask();

    ASSERT_EQ(asked.size(), 1u);
    ASSERT_EQ(asked[0].Earlier.size(), 1u);
    ASSERT_EQ(undecided.size(), 1u);
    ASSERT_EQ(undecided[0].Candidates.size(), 1u);
    const struct {
        const char* Case;
        std::string Amount;
        std::string Choice;
        std::string Text;
    } questions[] = {
        {"the same sale", asked[0].Amount, asked[0].Earlier[0].Document.Amount, QBSameSaleText(asked[0])},
        {"undecided", undecided[0].Amount, undecided[0].Candidates[0].Amount, QBUndecidedWriteText(undecided[0])},
    };
    for (const auto& q : questions) {
        SCOPED_TRACE(q.Case);
        EXPECT_EQ(q.Amount, "159.79");
        EXPECT_EQ(q.Choice, "159.79");
        EXPECT_NE(q.Text.find(" of 159.79"), std::string::npos) << q.Text;
    }
}

TEST_F(ScheduledTransactionFrameTest, Screenshots) {
    const std::string order = AddDocument<TibqSalesOrder>(kHollis, 4999);
    // With the real line items: the loaded lines give the same total.
    auto loaded = std::make_unique<TScheduledTransactionFrame>();
    loaded->resize(900, 620);
    loaded->SetWorkOrderOnly(true);
    loaded->PopulateFromWorkOrderId(order);
    loaded->UpdateTotals();
    EXPECT_EQ(loaded->TotalLabel()->text(), "$49.99");
    loaded->show();
    QApplication::processEvents();
    SaveWidgetShot(*loaded, "transaction-header-work-order");

    auto invoice = std::make_unique<TScheduledTransactionFrame>();
    invoice->resize(900, 620);
    invoice->SetTypeText("Invoice");
    invoice->show();
    QApplication::processEvents();
    SaveWidgetShot(*invoice, "transaction-header-new-invoice");
}

} // namespace
} // namespace torvane::test
