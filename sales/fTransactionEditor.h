#pragma once
// TTransactionEditorForm: the one window in which the shop edits an
// installation appointment together with its estimate, work order or
// invoice, the job's vehicle and the installers. It is the appointment
// editor base with its controls laid out on the "Appointment Details" page,
// beside the transaction header ("Transaction Details", only with a
// configured accounting package) and the job frame ("Installation
// Details"); the apply-payments frame covers the window while payments are
// taken. The button row creates invoices and work orders from the shown
// document, prints it and takes payments for it.
//
// What OK confirms ends in two places: the appointment goes into the
// storage (whose handlers store it on the scheduling service) and the
// document into the accounting package, written only by the save steps.
#include <QPointer>
#include <functional>
#include <memory>
#include <string>

#include "scheduling/calendar/cxSchedulerEventEditor.h"
#include "scheduling/core/AppointmentSaving.h"
#include "scheduling/core/TransactionEditorSlot.h"

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QStackedLayout;
class QTabWidget;
class QToolButton;

namespace torvane {

class TApplyPaymentsFrame;
class TScheduledJobFrame;
class TScheduledTransactionFrame;
class TTaskDialog;

// Help contexts of the pages.
inline constexpr int kWorkOrderSheetHelpContext = 39;
inline constexpr int kSchedulingSheetHelpContext = 38;
inline constexpr int kVehicleSheetHelpContext = 40;

class TTransactionEditorForm : public TcxSchedulerEventEditorForm {
    Q_OBJECT
public:
    // Edits a copy of source (null: a new appointment that starts from
    // data). Call Initialize afterwards, as with the base.
    TTransactionEditorForm(TSchedulerStorage& storage, TSchedulerEvent* source, const TSchedulerEventData& data,
                           QWidget* parent = nullptr);
    ~TTransactionEditorForm() override;

    void SetAppointmentMode(bool value);
    bool AppointmentMode() const { return appointmentMode_; }
    // Brings the window into line with the header's type.
    void ApplyTransactionType();
    void SetPageTabsVisible(bool visible);
    bool PageTabsVisible() const;
    // Whether the "Transaction Details" page and its tab are shown.
    bool WorkOrderSheetVisible() const;

    // The checks that guard saving and creating; each answers whether to go
    // on.
    bool CheckRequiredInformation();
    bool ConfirmInstallers();
    bool ConfirmAnotherInvoice();
    bool CheckPaidInvoice();
    bool ConfirmScheduleChanges();
    bool IsNewAppointment() const;
    // Saves through the desk's save path with the header showing the
    // document again; false when the save was refused (nothing written).
    bool SaveAll();
    // The login may not change the desk's records: the appointment is locked
    // and nothing that saves is offered (OK, Create, Payments, the save
    // before printing); the reason shows.
    void LockEditor(const std::string& reason);

    // The actions of the button row and the appointment page.
    void OkActionExecute();
    void CreateInvoiceActionExecute();
    void CreateWorkOrderActionExecute();
    void PrintActionExecute();
    void QuickPrintActionExecute();
    void PaymentsActionExecute();
    void CancelButtonClick();
    void CheckScheduleActionExecute();
    void RefreshAfterPayments();
    // The enabled state of every action, from the window's state now.
    void UpdateActions();

    // Overrides of the base.
    QColor GetEditorColor() const override;
    void ShowAppointment() override;
    void CollectAppointment() override;
    bool HasBayPanel() const override { return true; }
    void StoreAppointment() override;
    void ResetModified() override;

    // Parts the launchers and tests reach.
    TScheduledTransactionFrame* TransactionFrame() const { return transactionFrame_; }
    TScheduledJobFrame* JobFrame() const { return jobFrame_; }
    TApplyPaymentsFrame* ApplyPayments() const { return applyPayments_; }
    QCheckBox* AppointmentCheckbox() const { return appointmentCheckbox_; }
    QWidget* AssociatePanel() const { return associatePanel_; }
    QTabWidget* PageControl() const { return pageControl_; }
    QWidget* WorkOrderSheet() const { return workOrderSheet_; }
    QWidget* SchedulingSheet() const { return schedulingSheet_; }
    QWidget* VehicleSheet() const { return vehicleSheet_; }
    QLabel* HeaderText() const { return headerText_; }
    QAction* PrintAction() const { return printAction_; }
    QAction* QuickPrintAction() const { return quickPrintAction_; }
    QAction* CreateWorkOrderAction() const { return createWorkOrderAction_; }
    QAction* CreateInvoiceAction() const { return createInvoiceAction_; }
    QAction* PaymentsAction() const { return paymentsAction_; }
    QAction* CheckScheduleAction() const { return checkScheduleAction_; }
    QAction* OkAction() const { return okAction_; }
    QToolButton* CreateButton() const { return createButton_; }
    QPushButton* OkButton() const { return btnOk; }
    QPushButton* CancelButton() const { return btnCancel; }
    QListWidget* BayList() const { return cbResources; }
    QLineEdit* SubjectEdit() const { return teSubject; }
    QLineEdit* LocationEdit() const { return teLocation; }
    QPlainTextEdit* NotesMemo() const { return meMessage; }
    QDateEdit* StartDateEdit() const { return deStart; }
    QTimeEdit* StartTimeEdit() const { return teStart; }
    QDateEdit* EndDateEdit() const { return deEnd; }
    QTimeEdit* EndTimeEdit() const { return teEnd; }
    QComboBox* ShowTimeAsBox() const { return icbShowTimeAs; }
    QComboBox* LabelBox() const { return icbLabel; }
    bool Saving() const { return saving_; }
    // The appointment the frames read and write (the copy's working event).
    TSchedulerEvent& WorkEvent() const { return *work_; }

protected:
    void FormActivate() override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ArrangePanels();
    void BuildHeaderText();
    void BuildActions();
    void CreateJobFrame();
    void CreateTransactionFrame();
    void HookEditChanges(QWidget* container);
    void UpdateAppointmentControls();
    void UpdateInstallControls();
    void AppointmentCheckboxClick();
    void TransactionTypeChanged();
    void ApplyType();
    // The Create button runs action; with a menu it is a split button whose
    // arrow offers the menu, without one a plain button.
    void SetCreateButton(QAction* action, QMenu* menu);
    void PlaceSheet(QWidget* sheet, int index);
    void SetSheetVisible(QWidget* sheet, bool visible);
    bool SheetVisible(QWidget* sheet) const;
    void ActivateVehicleSheet();
    void BaysChanged();
    void CustomerPopupOpened();
    void CustomerPopupCloseUp();
    void SearchButtonClick();
    void HelpButtonClick();
    void DeleteButtonClick();
    void ApplyPaymentsCustomerChanged();

    // The one save of the editor: the appointment box's field and the job go
    // into the working copy, then TAppointmentSaving refuses or writes the
    // appointment, the document (with the "Transaction Details" page) and
    // their link. A refusal is reported here and is the outcome.
    TDeskSaveOutcome SaveEditorContent(bool reload);
    void ReportRefusedSave(const TDeskSaveOutcome& outcome);
    // Whether the save's document is the work order whose memo it writes.
    static bool DocumentWritesMemo(const TDeskSaveRequest& request);
    // The document another is linked to, in an editor of its own.
    void OpenLinkedDocument(const TLinkedDocument& linked);
    // The journal of pending document adds of this server and company.
    TPendingDocumentAdds PendingAdds() const;
    // A work order an unfinished save added for the shown appointment is
    // linked to it (then shown), or the user is told it may be unlinked.
    void LinkPendingWorkOrder();
    // The notes' vehicle line follows the job's vehicle.
    void RenewNotedVehicle();
    // One edit of the working copy; the copy takes what it wrote, also when
    // it raises.
    void EditWork(const std::function<void()>& edit);
    // The custom fields the frames wrote, into the base's copy.
    void TakeWorkFields();
    bool CloseQuery(int& result);
    int AskSaveBeforeCreate(const std::string& currentType, const std::string& newType);
    bool AskSaveBeforePrint();
    bool AskSaveBeforePayments();
    // Each false when the user or the save stopped it.
    bool CreateInvoiceFromEstimate();
    bool CreateInvoiceFromWorkOrder();
    bool ConvertShown(bool toInvoice);
    void Print(bool preview);
    int ShowDialog(TTaskDialog& dialog);
    bool HasHeaderData() const;
    std::string TypeText() const;
    bool TypeIs(const char* text) const;
    bool Configured() const { return configured_; }
    bool TimesEdited() const;

    TSchedulerStorage workStorage_;
    TSchedulerEvent* work_ = nullptr;
    bool configured_ = false;
    bool appointmentMode_ = false;
    bool saving_ = false;
    bool associateLocked_ = false;
    // The vehicle the notes' first line names (the job's when shown).
    std::string notedVehicle_;
    bool baysEdited_ = false;
    std::string popupCustomerId_;
    // What the time controls showed after the last reset.
    TSchedulerEventData shownTimes_;
    TSchedulerEvent* storageEvent_ = nullptr;

    TScheduledTransactionFrame* transactionFrame_ = nullptr;
    TScheduledJobFrame* jobFrame_ = nullptr;
    TApplyPaymentsFrame* applyPayments_ = nullptr;
    QStackedLayout* clientStack_ = nullptr;
    QWidget* mainHolderPanel_ = nullptr;
    QWidget* headerPanel_ = nullptr;
    QLabel* headerText_ = nullptr;
    QTabWidget* pageControl_ = nullptr;
    QWidget* workOrderSheet_ = nullptr;
    QWidget* schedulingSheet_ = nullptr;
    QWidget* vehicleSheet_ = nullptr;
    QWidget* workOrderHolder_ = nullptr;
    QWidget* schedulingHolder_ = nullptr;
    QWidget* vehicleHolder_ = nullptr;
    QWidget* associatePanel_ = nullptr;
    QCheckBox* appointmentCheckbox_ = nullptr;
    QPushButton* helpButton_ = nullptr;
    QWidget* printPanel_ = nullptr;
    QPushButton* printButton_ = nullptr;
    QPushButton* quickPrintButton_ = nullptr;
    QToolButton* createButton_ = nullptr;
    QMenu* createMenu_ = nullptr;
    QPushButton* paymentsButton_ = nullptr;
    QPushButton* checkScheduleButton_ = nullptr;
    QAction* printAction_ = nullptr;
    QAction* quickPrintAction_ = nullptr;
    QAction* createWorkOrderAction_ = nullptr;
    QAction* createInvoiceAction_ = nullptr;
    QAction* paymentsAction_ = nullptr;
    QAction* checkScheduleAction_ = nullptr;
    QAction* okAction_ = nullptr;
};

// The program's start for the editor, once: the calendar's texts in the
// shop's words, the seven job-category labels, and the editor registered
// as the one the scheduling desk opens.
void InitializeTransactionEditor();
// The labels cut to the seven job categories with their captions.
void SetDefaultLabels();

} // namespace torvane
