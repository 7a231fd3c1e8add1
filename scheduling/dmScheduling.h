#pragma once
// TSchedulingData: the scheduling data module, the scheduling feature's
// state. The application data module makes the one instance while it is
// created (after registration by the program, SchedulingModule.h) and frees
// it right after the log-off; SchedulingData points at it meanwhile.
//
// It owns the calendar storage every schedule view shares, the install bays
// as the storage's resources, the default installers per bay, the shop's
// scheduling options and how the calendar shows them, the month cache, the
// desk's task dialogs with their remembered answers, and the one-time offer
// of the weekly market report. The accounting package's connection and
// lists are the accounting session's (sales/core/AccountingSession.h). Every
// service call runs under the wait cursor on the session manager's location
// with the session id first; a failure goes to the caller.
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/kit/BackgroundWork.h"

#include "remote/scheduling/hvScheduling_Intf.h"
#include "scheduling/SchedulingCommands.h"
#include "scheduling/SchedulingDialogs.h"
#include "scheduling/TransactionEditor.h"
#include "scheduling/core/PendingDocumentAdds.h"
#include "scheduling/core/SchedulerStorage.h"
#include "scheduling/core/SchedulerViewSettings.h"
#include "scheduling/core/SchedulingModule.h"
#include "scheduling/core/hvScheduleCacher.h"

namespace torvane {

class ITransactionEditor;
class ThvSessionManager;
struct TAppointmentChangeOutcome;
struct TPreparedEvents;
class TkbxSettings;

class TSchedulingData : public ISchedulingModule, public ISchedulingCommands {
public:
    TSchedulingData();
    ~TSchedulingData() override;
    TSchedulingData(const TSchedulingData&) = delete;
    TSchedulingData& operator=(const TSchedulingData&) = delete;

    ThvSessionManager* GetSessionManager() const;
    TkbxSettings* GetSettings() const;

    TSchedulerStorage& SchedulerStorage() { return storage_; }
    // Clears a storage's custom fields and defines the appointment fields.
    static void DefineCustomFields(TSchedulerStorage& storage);

    // --- bays ---
    // The cached bays; empty until loaded.
    hvInstallBayArray& GetInstallBays();
    // Reads the bays again (the cache stays empty when the call fails).
    void LoadInstallBays();
    // Stores the bays on the service, then in the cache.
    void SetInstallBays(const hvInstallBayArray& bays);
    // The storage's resources rebuilt from the cached bays; an event whose bay
    // is gone stays on no bay.
    void LoadResources(TSchedulerStorage& storage);
    // Reads the bays, and the storage's resources from them, when the module
    // holds none yet.
    void EnsureInstallBays(TSchedulerStorage& storage);
    // What a report of the appointments names them by, whatever page was
    // opened before: when the storage holds no bay yet, the options (the
    // install labels' captions) with the bays, and the storage's resources
    // from them.
    void EnsureReportLookups(TSchedulerStorage& storage);
    static int BayImageIndex(std::int32_t bayImageIndex);
    std::string GetEventBayIds(const TSchedulerEvent& event) const;
    static void SetEventBayIds(TSchedulerEvent& event, const std::string& bayIds);
    static std::string BayIdsToNames(const std::string& bayIds, const std::vector<TSchedulerResource>& resources);

    // --- default installers per bay ---
    // Read on first use (and again after a failed read).
    hvBayInstallersArray& GetBayInstallers();
    void LoadBayInstallers();
    void SetBayInstallers(const hvBayInstallersArray& bayInstallers);

    // --- options ---
    // The cached options; an empty record until loaded.
    hvSchedulingOptions3& GetSchedulingOptions();
    // Reads the options (and the bays when asked), then applies them.
    void LoadSchedulingOptions(bool getBays);
    // Stores the options on the service, then in the cache, then applies them.
    void SetSchedulingOptions(const hvSchedulingOptions3& options);
    // How an options page stores its fields: under the wait cursor the record
    // is read again from the service (without bays), change alters its own
    // fields of a copy and the copy is stored, so fields another page or
    // computer changed meanwhile stay as they are.
    void ChangeSchedulingOptions(const std::function<void(hvSchedulingOptions3&)>& change);
    void ApplySchedulingOptions();
    void ApplyInstallLabels();
    void ApplyShowTimeAsCaptions();
    void ApplyStartOfWeek(TSchedulerViewSettings& view);
    void ApplyWorkDays(TSchedulerViewSettings& view);

    // --- month cache ---
    // Created on first use with the session manager and "ScheduleTimeOut".
    ThvSchedulerCacher& GetSchedulerCacher();
    // The cache's freshness from "ScheduleTimeOut" (milliseconds) again.
    void ApplyScheduleTimeOut();

    // --- dialogs ---
    // Shows the dialog with the owner of the module's dialogs; answers the
    // chosen result. verificationChecked (when given) receives the box.
    int ShowTaskDialog(const TTaskDialogOptions& options, bool* verificationChecked = nullptr);
    // A question the user may answer once for good: with the integer setting
    // at -1 the dialog is shown, and a ticked box with rememberedResult writes
    // 0; any other value skips the dialog and answers rememberedResult.
    int AskRemembered(TSchedulingTaskDialog dialog, const std::string& setting, int rememberedResult);
    // The progress dialog shown while the product codes are matched.
    void ShowUpcSynchDialog();
    void CloseUpcSynchDialog();

    // --- market report ---
    void PromptNPDParticipation() override;
    void AddNPDSubmission() override;

    // --- ISchedulingModule ---
    bool IsQuickBooksConfigured() override;
    bool RunQuickBooksWizard() override;
    void ShowSchedulingOptions(const char* pageClassName) override;

    // --- accounting package (SchedulingAccounting.cpp) ---
    // The package's program, as the accounting session answers.
    bool IsQuickBooksInstalled() override;
    bool IsQuickBooksRunning() override;
    void LaunchQuickBooks(bool wait) override;
    // Tries a company query on the text; first-access (611) and open-dialog
    // (608) errors ask the user to retry.
    bool TestCompanyFile(const std::string& text);
    std::int32_t GetScheduleTimeOut();
    // The accounting lists and the month cache take the settings' time-outs
    // again.
    void ApplyTimeOuts();
    // The inventory item carrying the UPC: from the session's map, else the
    // service, else after one synchronisation; empty when unknown.
    std::string GetUpcQBProduct(const std::string& upc);
    // Reads the items with their custom fields, adds their UPCs to the map
    // and uploads the pairs, with the progress dialog shown meanwhile.
    void SynchronizeProductUpcs();
    // Sends the (item, UPC) pairs of the loaded items to the service.
    void UploadProductUpcs();
    // Turns the kit's wrong-file (602), login (851) and item-in-use (809)
    // errors that reach the program's handler chain into the main window's
    // dialogs; not under "/Debug", where they reach the full report.
    void RegisterExceptionHandlers();
    // Frees the session's cached lists.
    void ResetQBLists() override;

    // --- appointments (SchedulingAppointments.cpp) ---
    // The installers of the appointment about to be stored (filled by
    // whoever changes it); empty at first.
    hvEmployeeArray& GetAppointmentInstallers();
    void EventToScheduledInstall(hvScheduledInstall5& install, const TSchedulerEvent& event);
    static void ScheduledInstallToEvent(const hvScheduledInstall5& install, TSchedulerEvent& event);
    // Rebuilds the storage from every cached month after asking the cache for
    // the date's month and its neighbours; storage notifications meanwhile
    // store nothing.
    // Drops a month read still on its way (the storage shows this month).
    void LoadMonth(bool force, TDateTime date);
    bool Loading() const { return loading_ > 0; }
    // Moves the storage to the date's month without holding the window's
    // thread for the service: a month the cache holds fresh is shown at once;
    // otherwise the storage keeps what it shows and takes in the month and
    // its neighbours when a worker's read arrives; the worker also makes
    // their events, so the window's thread only moves them in. A newer move
    // or LoadMonth drops a read on its way; a read that an appointment stored
    // here meanwhile may have missed is made again; a failed read is
    // reported once.
    void MoveToMonth(TDateTime date);
    bool MonthReadPending() const { return monthRead_.Busy(); }
    // The thread that made the last month read taken in (tests).
    std::thread::id LastMonthReadThread() const { return lastMonthReadThread_; }
    // While the desk's save path stores an appointment. When the document
    // it saves is the appointment's work order (documentWritesMemo), the
    // memo goes with that document, so the storage's notification neither
    // writes it again nor asks about it; with an estimate or an invoice the
    // notification runs the memo step of the work order the appointment
    // links, as any other change of the appointment does.
    class TDeskSaveScope {
    public:
        TDeskSaveScope(TSchedulingData* module, bool documentWritesMemo)
            : module_(documentWritesMemo ? module : nullptr) {
            if (module_)
                ++module_->memoWithDocument_;
        }
        ~TDeskSaveScope() {
            if (module_)
                --module_->memoWithDocument_;
        }
        TDeskSaveScope(const TDeskSaveScope&) = delete;
        TDeskSaveScope& operator=(const TDeskSaveScope&) = delete;

    private:
        TSchedulingData* module_;
    };
    // The storage's notifications: a new or changed appointment is stored
    // (with the work order's memo), a deleted one deleted, an insertion
    // logged. Changes and deletions pass the desk's gate
    // (scheduling/core/AppointmentChanges.h): a login that may not change
    // appointments is refused (an error, the storage as the service holds
    // it) and every question is asked before the first write. A memo that
    // could not be written leaves the change stored and is told.
    void SchedulerStorageEventModified(TSchedulerEvent& event, bool& handled);
    void SchedulerStorageEventDeleted(TSchedulerEvent& event, bool& handled);
    void SchedulerStorageEventInserted(TSchedulerEvent& event, bool& handled);
    // The stored appointment of an event (null without "InstallId"); owned
    // by the month cache or the module.
    hvScheduledInstall5* FindScheduledInstall(const TSchedulerEvent& event, bool force);
    // Kept answers: the same id (transaction without case) without force is
    // not asked again; a kept nil is.
    hvScheduledInstall5* GetScheduledInstallForTransaction(const std::string& transactionId, bool force);
    hvScheduledInstall5* GetScheduledInstall(std::int32_t installId, bool force);
    // Arms the one-shot check whether the next modification moved the
    // appointment to other bays (then 0x801 is posted).
    void SetCheckBaysChanged(bool check) { checkBaysChanged_ = check; }
    bool BaysChanged(const TSchedulerEvent& event);
    bool SkipInstallerAdjustment() override;
    // False when the user keeps an invoiced appointment where it was.
    bool ConfirmRescheduleInvoiced(const TSchedulerEvent& event);
    // The work-order memo that lists the appointment's schedule.
    std::string FormatScheduleMemo(const TSchedulerEvent& event);
    // Whether the work order's memo follows the schedule (cleared: is
    // blanked): the package takes memos and the shop updates them, or the
    // user agrees.
    bool ConfirmWorkOrderMemo(bool cleared);
    // The schedule's memo into the work order; a work order the package no
    // longer has offers to drop the association.
    void WriteWorkOrderMemo(const std::string& workOrderId, TSchedulerEvent& event);
    void UpdateWorkOrderMemo(const std::string& workOrderId, TSchedulerEvent& event);
    void ClearWorkOrderMemo(const std::string& workOrderId);
    void PromptUnfoundWorkOrder(TSchedulerEvent& event);
    // The "/Debug" safeguards; without the switch they let everything pass.
    void ConfirmDebugDelete(const TSchedulerEvent& event, bool& handled);
    bool ConfirmDebugDuplicate(const TSchedulerEvent& event);
    bool ConfirmDebugWorkOrderChange(std::int32_t installId, const std::string& workOrderId);

    // --- linked transactions (SchedulingAppointments.cpp) ---
    // A copy of the first appointment of the work order; null when none.
    std::unique_ptr<hvScheduledInstall5> FindScheduledInstallForWorkOrder(const std::string& workOrderId);
    void AddLinkedTransaction(const hvLinkedTransaction& transaction, const hvLinkedTransaction& linked);
    // Raises when the scheduling service does not answer now (one small
    // read).
    void CheckServiceAnswers();
    // The journal of pending document adds of this scheduling server and
    // company file.
    TPendingDocumentAdds PendingDocumentAdds() const;

    // --- pending links (SchedulingPendingLinks.cpp) ---
    // Records on the service that saved was made from source.
    void RecordDocumentLink(const TTransactionLink& saved, const TTransactionLink& source);
    // Writes the work order into the stored appointment (and the calendar's
    // copy). Raises when the appointment is gone or the service fails.
    void LinkStoredAppointment(std::int32_t installId, const std::string& workOrderId);
    // Writes the links the journal of this server and company still owes
    // while the service answers; what the user is told of those left
    // (empty: nothing left).
    std::string LinkPendingDocuments();
    // The same after the start, the message shown once.
    void LinkPendingDocumentsAtStart() override;
    // Null when the service holds no vehicle for the customer.
    std::unique_ptr<hvScheduledVehicle3> GetCustomerVehicle(const std::string& customerId) override;

    // --- transaction editor (SchedulingEditorLaunch.cpp) ---
    // A new appointment from now to one hour later, in no storage.
    std::unique_ptr<TSchedulerEvent> NewAppointmentEvent();
    void CreateEstimate() override;
    void CreateWorkOrder() override;
    void CreateInvoice() override;
    // The editor on the stored appointment in appointment mode; true when
    // the user confirmed it.
    bool EditAppointment(TSchedulerEvent& event);
    void EditEstimate(const std::string& transactionId) override;
    void EditInvoice(const std::string& transactionId) override;
    void EditWorkOrder(const std::string& workOrderId) override;
    // The appointment the editor works on (null: none yet).
    TSchedulerEvent* EditorEvent() const { return editorEvent_.get(); }

    // --- ISchedulingCommands ---
    void EditAppointment(std::intptr_t event) override;
    int ExecuteDialog(TSchedulingDialog dialog, QWidget* parent) override;
    // Every view of the storage draws it again.
    void RefreshSchedulerStorage() override { storage_.Refresh(); }

protected:
    // Queues 0x801 for the event on the main window (tests watch it).
    virtual void PostAppointmentChanged(TSchedulerEvent& event);

private:
    // Storage notifications raised while the module itself fills the storage
    // or an event are ignored.
    class TQuietScope {
    public:
        explicit TQuietScope(TSchedulingData& module) : module_(module) { ++module_.loading_; }
        ~TQuietScope() { --module_.loading_; }
        TQuietScope(const TQuietScope&) = delete;
        TQuietScope& operator=(const TQuietScope&) = delete;

    private:
        TSchedulingData& module_;
    };
    bool Debugging() const;
    // Writes an added appointment's id into its event without storing it again.
    void TakeAddedId(TSchedulerEvent& event, std::int32_t installId);
    // Shows the notice of a change whose work order's memo was not written.
    void TellUnwrittenMemo(const TAppointmentChangeOutcome& outcome);
    // Empties the storage; then, as one update, fills it from every cached month.
    void ClearStorage();
    void FillStorageFromCache();
    // Starts the worker's read of the month and its neighbours.
    void StartMonthRead(int year, int month, bool signedInAgain);
    // Shows the cache's appointments of a span just read in the storage
    // (the rest of it shows the cache already) unless a load rebuilt it all
    // since; waits while the storage is in use. The read's events, made on
    // the worker, are used while the cache has seen no write since `writes`.
    void ShowSpanWhenFree(const TScheduleSpan& span, unsigned rebuild, const std::shared_ptr<TPreparedEvents>& events,
                          std::uint64_t writes);
    // The active window, else the main window.
    static QWidget* DialogOwner();
    // A new transaction of the type in the editor with a new appointment.
    void CreateTransaction(const std::string& typeText, bool showPageTabs);
    // The editor event made new and, when an appointment is linked, filled
    // from it with its installers.
    void NewEditorEvent(const hvScheduledInstall5* linked);
    // An existing estimate or invoice in the editor, with the appointment
    // linked to it when there is one; the type cannot be changed.
    void EditLinkedTransaction(const std::string& transactionId, const char* typeText,
                               void (ITransactionEditor::*populate)(const std::string&));
    // Hands an error with the message and details to the program's report.
    void ReportDebugError(const std::string& message, const std::string& details);
    // The dialog's answer with the details shown expanded.
    int ShowDebugDialog(TSchedulingTaskDialog dialog, const std::string& details);

    // Freed last: the module's other parts may still refer to it.
    std::unique_ptr<ThvSchedulerCacher> cacher_;
    TSchedulerStorage storage_;
    std::unique_ptr<hvInstallBayArray> installBays_;
    std::unique_ptr<hvSchedulingOptions3> options_;
    std::unique_ptr<hvBayInstallersArray> bayInstallers_; // null: read on next use
    // Its owner window may free it first.
    QPointer<TTaskDialog> upcSynchDialog_;
    std::vector<int> exceptionHandlers_;
    int loading_ = 0;
    bool checkBaysChanged_ = false;
    std::unique_ptr<hvEmployeeArray> appointmentInstallers_;
    // The last transaction asked for and its appointment (null: none kept).
    std::string keptTransactionId_;
    // Desk saves under way whose document writes the work order's memo.
    int memoWithDocument_ = 0;
    std::unique_ptr<hvScheduledInstall5> keptTransactionInstall_;
    std::unique_ptr<hvScheduledInstall5> keptInstall_;
    std::unique_ptr<TSchedulerEvent> editorEvent_;
    std::thread::id lastMonthReadThread_;
    int pendingMonth_ = 0; // year * 12 + month of the read on its way
    unsigned storageRebuild_ = 0;
    // The context of a rebuild's wait: goes with the module.
    std::unique_ptr<QObject> rebuildContext_;
    // Last: goes first, dropping a read on its way.
    TBackgroundWork monthRead_;
};

// The one scheduling data module (null outside its lifetime).
extern TSchedulingData* SchedulingData;

// Registers the module's factory with the application core and the desk's
// post-start checks, desktop alert items, message handlers and views; the
// program calls it once before the main window is created.
void RegisterSchedulingModule();
// Has the scheduler control open the module's editor for the appointments
// of the module's storage.
void RegisterSchedulingEventEditor();

} // namespace torvane
