#pragma once
// TScheduledTransactionFrame: the header of one sales document (a work
// order, estimate or invoice): customer, billing address, contact, date,
// number, P.O., terms, rep, ship date, class, message, tax and totals, over
// the line items it hosts. It loads a document by id or finds a work order by
// its number, and saves, converts and links documents through
// THeaderTransactionSaver.
#include <QFrame>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/remoting/ROTypes.h"
#include "sales/core/CustomerContact.h"
#include "sales/core/HeaderAddressText.h"
#include "sales/core/HeaderFieldValues.h"
#include "sales/core/HeaderTotals.h"
#include "sales/core/SalesTaxRates.h"
#include "sales/core/TransactionDocument.h"
#include "sales/core/TransactionKinds.h"
#include "sales/core/uQBCustomer.h"
#include "scheduling/core/AppointmentSaving.h"

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace torvane {

class ITransactionItems;
class TClassSelectPage;
class TCustomerSelectPage;
class THeaderTransactionSaver;
class TListComboBox;
class TListSelectFrame;
class TPopupEdit;
class TSalesRepSelectFrame;
class TSalesTaxSelectFrame;
class TSchedulerEvent;
class TTaxCodeSelectFrame;

class TScheduledTransactionFrame : public QFrame {
    Q_OBJECT
public:
    // The ids of the shown document, so an untouched field is written back
    // as it was loaded.
    class TQBTransaction {
    public:
        std::string CustomerId;
        std::string CustomerMessageId;
        std::string CustomerName;
        std::string RefNumber;
        std::string SalesRepId;
        std::string CustomerSalesTaxId;
        std::string TaxItemId;
        std::string TermsId;
        std::string ClassId;

        // Everything but the class id.
        void Assign(const TQBTransaction& source);
    };

    // Shows the work-order lookup; the chosen work order, or nothing when
    // the user cancelled.
    using TWorkOrderLookup = std::function<std::optional<TTransactionDocument>(QWidget* parent)>;

    explicit TScheduledTransactionFrame(QWidget* owner = nullptr);
    ~TScheduledTransactionFrame() override;

    // The line items shown under the header (owned by the frame); the
    // line-items frame unless replaced.
    void SetTransactionItems(std::unique_ptr<ITransactionItems> items);
    void SetWorkOrderLookup(TWorkOrderLookup lookup) { workOrderLookup_ = std::move(lookup); }

    // --- loading ---
    // Remembers the appointment and loads its work order, if it has one.
    void LoadFromEvent(TSchedulerEvent* event);
    // The host's word on whether the appointment will be stored as scheduled
    // (the editor's "associate an appointment" box), which decides, with the
    // shop's "UpdateWorkOrders", whether the schedule replaces the memo.
    // Until a host says, an appointment counts as scheduled when it says so
    // or is a stored one.
    void SetAppointmentScheduled(bool scheduled);
    void PopulateFromWorkOrderId(const std::string& txnId);
    void PopulateFromEstimateId(const std::string& txnId);
    void PopulateFromInvoiceId(const std::string& txnId);
    // Loads the shown document again; nothing for a new one.
    void RefreshTransaction();

    // --- type ---
    std::string TypeText() const;
    void SetTypeText(const std::string& typeText);
    void SetTypeChangeable(bool changeable);
    void SetWorkOrderOnly(bool workOrderOnly);
    void SetSearchPanelVisible(bool visible);
    // The document shows for reading only: no field, line or search takes
    // input.
    void SetReadOnly(bool readOnly);
    void InvoiceTypeComboBoxPropertiesEditValueChanged();

    // --- reading ---
    // The customer whose name the header shows (picked, or the stored
    // document's); empty for a name only typed.
    std::string GetCustomerId() const;
    bool HasData() const;
    // The item rows of the shown lines.
    int GetItemCount() const;
    Currency GetBalanceDue();
    void UpdateTotals();
    void SearchWorkOrder();
    void CustomerPopupEditPropertiesPopup();

    // --- saving ---
    // The desk's save path writes the header's document (TAppointmentSaving);
    // the frame fills its request and writes the document. These writes put
    // the appointment's customer and work order into the event only; the
    // editor stores the event as well.
    class TDeskWrites : public IDeskWrites {
    public:
        // Without a frame no document can be saved (the accounting package is
        // not set up).
        TDeskWrites(TScheduledTransactionFrame* frame, TSchedulerEvent* event);
        TSchedulingRights Rights() override;
        std::vector<std::string> CustomersNamed(const std::string& fullName) override;
        void StoreAppointment(const std::optional<std::string>& customerId) override;
        std::string ScheduleMemo() override;
        TTransactionDocument SaveDocument(TTransactionKind kind, const THeaderDocumentValues& values,
                                          const std::optional<std::vector<TTransactionLine>>& lines) override;
        void LinkAppointment(const std::string& workOrderId) override;
        void UpdateCustomerAddress(const std::string& customerId, const std::string& addressAggregate) override;
        std::int32_t AppointmentId() override;
        bool SavesNewDocument() override;
        std::optional<std::string> KeptAnswer(const std::string& messageSetId) override;
        void CheckSchedulingService() override;
        void RecordDocumentLink(const TTransactionLink& saved, const TTransactionLink& source) override;

    protected:
        TSchedulerEvent* Event() const { return event_; }

    private:
        TScheduledTransactionFrame* frame_;
        TSchedulerEvent* event_;
    };
    // The header as the desk's save request: the document's values, the
    // customer as shown, and, with an appointment, the work order it links
    // and whether the memo is its schedule. Raises EHeaderSaveRefused before
    // anything is written when the document's billing address holds more
    // lines than an address keeps.
    TDeskSaveRequest SaveRequest(TSchedulerEvent* event);
    // Before a save of the document: a billing address changed here is
    // offered for the customer (or the remembered answer taken); agreed, the
    // save stores it with the customer after the document.
    void AskAddressUpdate(TDeskSaveRequest& request);
    // The shop keeps work orders' memos up to date only when asked: the
    // saving window asks whether this work order's memo takes the
    // appointment's schedule.
    bool AsksScheduleMemo(TSchedulerEvent* event) const;
    // Saves the document through the desk's save path, the event (not
    // stored) taking its customer and work order. A refusal writes nothing
    // and is the outcome; errors reach the caller with the values kept.
    TDeskSaveOutcome SaveToEvent(TSchedulerEvent* event, bool reload);
    // The saved document shown: its number, tax item, reloaded when asked;
    // the billing address counts as unchanged again.
    void ShowSaved(const TDeskSaveOutcome& outcome, bool reload);
    // The shown document becomes the source of a new one (not saved yet).
    void ConvertToInvoice();
    void ConvertToWorkOrder();

    const std::string& CurrentTxnId() const;
    const TQBTransaction& Snapshot() const { return current_; }
    const TQBTransaction& InitialSnapshot() const { return initial_; }
    // The work order last found or saved.
    TTransactionDocument& LastWorkOrder() { return lastWorkOrder_; }
    Currency AppliedAmount() const { return appliedAmount_; }

    // The controls, for the editor and tests.
    QLineEdit* SearchEdit() const { return searchEdit_; }
    QAction* SearchAction() const { return searchAction_; }
    TPopupEdit* CustomerPopupEdit() const { return customerPopupEdit_; }
    TCustomerSelectPage* CustomerSelect() const { return customerSelect_; }
    TPopupEdit* ClassPopupEdit() const { return classPopupEdit_; }
    TClassSelectPage* ClassSelect() const { return classSelect_; }
    QComboBox* InvoiceTypeComboBox() const { return invoiceTypeComboBox_; }
    QLabel* TransactionLabel() const { return transactionLabel_; }
    QPlainTextEdit* BillingAddressMemo() const { return billingAddressMemo_; }
    QPlainTextEdit* ContactMemo() const { return contactMemo_; }
    QDateEdit* DateEdit() const { return dateEdit_; }
    QLabel* NumberPanel() const { return numberPanel_; }
    QLineEdit* RefNumberEdit() const { return refNumberEdit_; }
    QLineEdit* PONumberEdit() const { return poNumberEdit_; }
    TListComboBox* TermsComboBox() const { return termsComboBox_; }
    TPopupEdit* SalesRepPopupEdit() const { return salesRepPopupEdit_; }
    QDateEdit* ShipDateEdit() const { return shipDateEdit_; }
    TListComboBox* CustomerMessageComboBox() const { return customerMessageComboBox_; }
    TPopupEdit* SalesTaxPopupEdit() const { return salesTaxPopupEdit_; }
    TSalesTaxSelectFrame* SalesTaxSelect() const { return salesTaxSelect_; }
    TPopupEdit* TaxCodePopupEdit() const { return taxCodePopupEdit_; }
    TTaxCodeSelectFrame* TaxCodeSelect() const { return taxCodeSelect_; }
    TSalesRepSelectFrame* SalesRepSelect() const { return salesRepSelect_; }
    QLabel* TaxPercentLabel() const { return taxPercentLabel_; }
    QLabel* TaxLabel() const { return taxLabel_; }
    QLabel* TotalLabel() const { return totalLabel_; }
    QLabel* BalanceTitleLabel() const { return balanceTitleLabel_; }
    QLabel* BalanceLabel() const { return balanceLabel_; }
    QLineEdit* MemoEdit() const { return memoEdit_; }
    bool ShipDateEmpty() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A work order of a scheduled appointment takes the schedule text as its
    // memo when saved (if the shop keeps work orders up to date): the memo
    // box is then read-only, so nothing typed there is silently replaced.
    bool MemoIsScheduleText(TTransactionKind kind, TSchedulerEvent* event) const;
    void UpdateMemoEditable();
    void BuildControls();
    void BuildPickers();
    void ApplyClassVisibility();

    void Populate(const std::string& txnId, const char* operation, TTransactionKind kind);
    void FillFrom(const TTransactionDocument& document);
    void ShowContact();
    bool FindWorkOrderByNumber(const std::string& number);
    void ResetSearchEdit();

    void CustomerPicked();
    // The customer a typed name stands for (the held one while the header
    // still shows its name, else the customer of that full name) fills the
    // header as a pick does; true when it is another than the held one.
    bool TakeTypedCustomer();
    // What picking a customer shows: name, address, terms, rep, tax code,
    // sales tax, contact and totals, the customer's defaults from now on.
    void FillFromCustomer(const TQBCustomer& customer);
    // Raises EHeaderSaveRefused, the billing-address memo focused, when the
    // memo holds lines no address keeps: nothing is saved without them.
    void RefuseUnkeptAddressLines();
    void ClassPicked();
    void MarkChanged(QWidget* edit);
    void ShowPickerEntry(TPopupEdit* edit, TListSelectFrame* picker, const std::string& name, const std::string& id);
    void ClearChanged();
    THeaderEdit EditOf(QWidget* edit, bool hasText, const std::string& selectedId) const;

    double SalesTaxRate();
    // The tax, total and balance the header shows at that rate.
    THeaderTotals ShownTotals(double rate);
    TCustomerEditValue ShownCustomer() const;
    void Convert(TTransactionKind sourceKind, TTransactionKind newKind);
    void SetShipDate(const std::string& isoDate);
    // Tells that the save changed the document an earlier save added.
    void TellTakenEarlierSave();

    // State.
    Currency appliedAmount_;
    bool workOrderOnly_ = false;
    TTransactionDocument lastWorkOrder_;
    bool shownOnce_ = false;
    bool typeChangeable_ = true;
    TSchedulerEvent* event_ = nullptr;
    std::optional<bool> appointmentScheduled_;
    TQBTransaction current_;
    TQBTransaction initial_;
    std::optional<TQBCustomer> chosenCustomer_;
    TCustomerContactReader contactReader_;
    // The address the billing-address memo was filled from.
    THeaderAddress shownAddress_;
    std::unique_ptr<THeaderTransactionSaver> saver_;
    TSalesTaxRates taxRates_;
    std::unique_ptr<ITransactionItems> items_;
    QPointer<QWidget> itemsWidget_;
    TWorkOrderLookup workOrderLookup_;
    std::set<QWidget*> changed_;
    // The entry each picker edit stands for: set by a load, a pick or a
    // chosen customer, emptied by typing (typed text names no entry).
    std::map<TPopupEdit*, std::string> chosenIds_;
    bool searchTyped_ = false;

    // Controls.
    QFrame* searchPanel_;
    QLineEdit* searchEdit_;
    QToolButton* searchButton_;
    QAction* searchAction_;
    TPopupEdit* customerPopupEdit_;
    TCustomerSelectPage* customerSelect_;
    QLabel* classLabel_;
    TPopupEdit* classPopupEdit_;
    TClassSelectPage* classSelect_;
    QLabel* invoiceTypeLabel_;
    QComboBox* invoiceTypeComboBox_;
    QLabel* transactionLabel_;
    QPlainTextEdit* billingAddressMemo_;
    QPlainTextEdit* contactMemo_;
    QDateEdit* dateEdit_;
    QLabel* numberPanel_;
    QLineEdit* refNumberEdit_;
    QLineEdit* poNumberEdit_;
    TListComboBox* termsComboBox_;
    TPopupEdit* salesRepPopupEdit_;
    QDateEdit* shipDateEdit_;
    QWidget* itemsArea_;
    TListComboBox* customerMessageComboBox_;
    TPopupEdit* salesTaxPopupEdit_;
    QLabel* taxPercentLabel_;
    QLabel* taxLabel_;
    TPopupEdit* taxCodePopupEdit_;
    QLabel* totalLabel_;
    QLabel* balanceTitleLabel_;
    QLabel* balanceLabel_;
    QLineEdit* memoEdit_;
    TSalesTaxSelectFrame* salesTaxSelect_;
    TTaxCodeSelectFrame* taxCodeSelect_;
    TSalesRepSelectFrame* salesRepSelect_;
};

} // namespace torvane
