// TSchedulingData: appointments between the calendar storage and the
// scheduling service, the checks that guard a change, and the work order's
// memo in the accounting package that mirrors the schedule.
#include <QApplication>
#include <QTimer>

#include <memory>
#include <thread>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/TaskDialog.h"
#include "app/shell/ShellServices.h"
#include "app/shell/fMain.h"
#include "remote/users/hvSessionManager.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBConnectionText.h"
#include "scheduling/core/AppointmentChanges.h"
#include "scheduling/core/AppointmentFields.h"
#include "scheduling/core/AppointmentMapping.h"
#include "scheduling/core/SchedulingCall.h"
#include "scheduling/core/SchedulingRights.h"
#include "scheduling/core/StorageScopes.h"
#include "scheduling/dmScheduling.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

namespace {

void YearAndMonth(TDateTime date, int& year, int& month) {
    const TDecodedDateTime decoded = DecodeDateTime(date);
    year = decoded.year;
    month = decoded.month;
}

} // namespace

hvEmployeeArray& TSchedulingData::GetAppointmentInstallers() {
    if (!appointmentInstallers_)
        appointmentInstallers_ = std::make_unique<hvEmployeeArray>();
    return *appointmentInstallers_;
}

void TSchedulingData::EventToScheduledInstall(hvScheduledInstall5& install, const TSchedulerEvent& event) {
    torvane::EventToScheduledInstall(install, event, GetAppointmentInstallers());
}

void TSchedulingData::ScheduledInstallToEvent(const hvScheduledInstall5& install, TSchedulerEvent& event) {
    torvane::ScheduledInstallToEvent(install, event);
}

// --- month load ---------------------------------------------------------------------

void TSchedulingData::LoadMonth(bool force, TDateTime date) {
    monthRead_.Cancel();
    ++storageRebuild_;
    const TWaitScope wait;
    // The views show the month once, when the storage's update ends (no
    // lock of the main window: unlocking would repaint all of it for what
    // the day view alone shows).
    const TStorageUpdateScope update(storage_);
    ClearStorage();
    int year = 0;
    int month = 0;
    YearAndMonth(date, year, month);
    {
        const TQuietScope quiet(*this);
        GetSchedulerCacher().GetMonth(year, month, 1, 1, force);
    }
    FillStorageFromCache();
}

void TSchedulingData::ClearStorage() {
    const TQuietScope quiet(*this);
    const TStorageUpdateScope update(storage_);
    storage_.ClearEvents();
}

void TSchedulingData::FillStorageFromCache() {
    const TQuietScope quiet(*this);
    const TStorageUpdateScope update(storage_);
    AddCachedMonthEvents(storage_, GetSchedulerCacher().Months());
}

// --- month moves ---------------------------------------------------------------------

namespace {

// The worker's answer, the events it shows as (made on the worker too) and
// the thread that read it.
struct TMonthRead {
    std::shared_ptr<hvScheduledInstall5Array> Installs;
    std::shared_ptr<TPreparedEvents> Events;
    std::thread::id Thread;
};

// A rebuild now would free events a dialog, a drag or a fill holds.
bool StorageInUse(const TSchedulerStorage& storage) {
    return QApplication::activeModalWidget() || QApplication::mouseButtons() != Qt::NoButton || storage.Updating();
}

constexpr int kRebuildRetryMs = 100;

} // namespace

void TSchedulingData::MoveToMonth(TDateTime date) {
    int year = 0;
    int month = 0;
    YearAndMonth(date, year, month);
    if (!GetSchedulerCacher().NeedsRead(year, month, false)) {
        LoadMonth(false, date);
        return;
    }
    // The same month asked again while its read runs (the navigator and
    // the page both report one move): that read answers it.
    if (monthRead_.Busy() && pendingMonth_ == year * 12 + month)
        return;
    StartMonthRead(year, month, false);
}

void TSchedulingData::StartMonthRead(int year, int month, bool signedInAgain) {
    monthRead_.Cancel();
    // Taken here: the session id may need a sign-in, which asks the user.
    const TSchedulingCall call = BeginWorkerSchedulingCall(GetSessionManager());
    const TScheduleSpan span = MonthSpan(year, month, 1, 1);
    const std::uint64_t writes = GetSchedulerCacher().Writes();
    pendingMonth_ = year * 12 + month;
    monthRead_.Start(
        [call, span, fields = storage_.CustomFields()] {
            std::unique_ptr<hvScheduledInstall5Array> installs;
            call.Service->GetScheduledInstalls5(call.SessionId, span.Start, span.End, installs);
            std::shared_ptr<TPreparedEvents> events;
            if (installs)
                events = std::make_shared<TPreparedEvents>(PrepareEvents(*installs, fields));
            return TMonthRead{std::shared_ptr<hvScheduledInstall5Array>(std::move(installs)), std::move(events),
                              std::this_thread::get_id()};
        },
        [this, year, month, span, writes](const TMonthRead& read) {
            lastMonthReadThread_ = read.Thread;
            // An appointment stored, changed or deleted here meanwhile may
            // be missing from the read or older in it: read again rather
            // than show the older state.
            if (GetSchedulerCacher().Writes() != writes) {
                StartMonthRead(year, month, false);
                return;
            }
            if (GetSchedulerCacher().TakeMonthRead(year, month, span, read.Installs.get()))
                ShowSpanWhenFree(span, storageRebuild_, read.Events, writes);
        },
        [this, year, month, call, signedInAgain](std::exception_ptr error) {
            // A server that had forgotten the session: signed in again, the
            // read is made once more, as a call on the shared channel would be.
            if (!signedInAgain) {
                try {
                    if (SignedInAgainAfter(GetSessionManager(), call, error)) {
                        StartMonthRead(year, month, true);
                        return;
                    }
                } catch (...) {
                    error = std::current_exception();
                }
            }
            HandleException(error);
        });
}

void TSchedulingData::ShowSpanWhenFree(const TScheduleSpan& span, unsigned rebuild,
                                       const std::shared_ptr<TPreparedEvents>& events, std::uint64_t writes) {
    // A load since rebuilt the whole storage from the cache.
    if (rebuild != storageRebuild_)
        return;
    if (StorageInUse(storage_)) {
        if (!rebuildContext_)
            rebuildContext_ = std::make_unique<QObject>();
        QTimer::singleShot(kRebuildRetryMs, rebuildContext_.get(),
                           [this, span, rebuild, events, writes] { ShowSpanWhenFree(span, rebuild, events, writes); });
        return;
    }
    // No lock of the main window's updates: the storage's update scope has
    // the views draw the span once, and unlocking would repaint the whole
    // window for a span the day view alone shows.
    const TQuietScope quiet(*this);
    const TStorageUpdateScope update(storage_);
    // After a change of an appointment the cache holds what the read's
    // events no longer show: every event is then made from the cache.
    TPreparedEvents* prepared = GetSchedulerCacher().Writes() == writes ? events.get() : nullptr;
    ReplaceSpanEvents(storage_, GetSchedulerCacher().Months(), span, prepared);
}

// --- storage notifications ----------------------------------------------------------

namespace {

// A change of the storage's appointment through the desk's gate: the
// module's questions, the month cache's writes and the work order's memo.
class TStorageAppointmentWrites : public IAppointmentWrites {
public:
    TStorageAppointmentWrites(TSchedulingData& module, TSchedulerEvent& event, hvScheduledInstall5& install,
                              bool checkBays = false)
        : module_(module), event_(event), install_(install), checkBays_(checkBays) {}

    TSchedulingRights Rights() override { return SchedulingRights(); }
    bool ConfirmChange(const TAppointmentChange& change) override {
        // Read before anything is stored.
        baysMoved_ = checkBays_ && module_.BaysChanged(event_);
        if (module_.ConfirmDebugDuplicate(event_))
            return false;
        return change.InstallId == 0 || module_.ConfirmDebugWorkOrderChange(change.InstallId, install_.WorkOrderId);
    }
    bool ConfirmDelete(const TAppointmentChange&) override {
        if (module_.AskRemembered(TSchedulingTaskDialog::Delete, "DeleteAppointment", mrYes) != mrYes)
            return false;
        bool handled = false;
        module_.ConfirmDebugDelete(event_, handled);
        return !handled;
    }
    bool MemoFollows(bool cleared) override { return module_.ConfirmWorkOrderMemo(cleared); }
    std::int32_t AddAppointment() override {
        addedId_ = module_.GetSchedulerCacher().AddInstall(install_);
        stored_ = true;
        return addedId_;
    }
    void UpdateAppointment(std::int32_t installId) override {
        install_.InstallId = installId;
        module_.GetSchedulerCacher().UpdateInstall(install_);
        stored_ = true;
    }
    void DeleteAppointment(std::int32_t installId) override {
        module_.GetSchedulerCacher().DeleteInstall(installId);
        stored_ = true;
    }
    void WriteWorkOrderMemo(const std::string& workOrderId, bool cleared) override {
        if (cleared)
            AccountingSession().SetWorkOrderMemo(workOrderId, " ");
        else
            module_.WriteWorkOrderMemo(workOrderId, event_);
    }

    // The appointment's change reached the service.
    bool Stored() const { return stored_; }
    bool BaysMoved() const { return baysMoved_; }
    // The id the service gave an added appointment; 0 when none was added.
    std::int32_t AddedId() const { return addedId_; }

private:
    TSchedulingData& module_;
    TSchedulerEvent& event_;
    hvScheduledInstall5& install_;
    bool checkBays_;
    bool baysMoved_ = false;
    bool stored_ = false;
    std::int32_t addedId_ = 0;
};

// A change the gate refused reaches the caller as an error; the storage
// keeps what the service holds.
[[noreturn]] void RaiseRefusal(const TAppointmentChangeOutcome& outcome, bool& handled) {
    handled = true;
    throw Exception(outcome.Message);
}

} // namespace

void TSchedulingData::SchedulerStorageEventModified(TSchedulerEvent& event, bool& handled) {
    if (Loading())
        return;
    const TWaitScope wait;
    hvScheduledInstall5 install;
    // The bay check is disarmed whatever happens below.
    TStorageAppointmentWrites writes(*this, event, install, std::exchange(checkBaysChanged_, false));
    TAppointmentChangeOutcome outcome;
    try {
        EventToScheduledInstall(install, event);
        TAppointmentChange change;
        change.InstallId = event.CustomInteger(kInstallIdField, 0);
        change.WorkOrderId = install.WorkOrderId;
        // A save of the work order itself writes its memo with it. A company
        // file that cannot be reached now is the memo's failure, told.
        change.WorkOrderMemo = memoWithDocument_ == 0 && AccountingSession().IsCompanyFileChosen();
        outcome = TAppointmentChanges(writes).Store(change);
    } catch (...) {
        // Nothing was stored: the calendar goes back to what the service
        // holds, and the error is reported by the caller.
        if (!writes.Stored())
            handled = true;
        TakeAddedId(event, writes.AddedId());
        throw;
    }
    if (outcome.Result == TAppointmentChangeResult::Refused)
        RaiseRefusal(outcome, handled);
    if (outcome.Result == TAppointmentChangeResult::Declined) {
        handled = true;
        return;
    }
    TakeAddedId(event, outcome.AddedInstallId);
    if (keptTransactionInstall_ && SameTextAscii(event.CustomText(kWorkOrderIdField), keptTransactionId_)) {
        keptTransactionInstall_.reset();
        keptTransactionId_.clear();
    }
    if (writes.BaysMoved())
        PostAppointmentChanged(event);
    TellUnwrittenMemo(outcome);
}

void TSchedulingData::TellUnwrittenMemo(const TAppointmentChangeOutcome& outcome) {
    // The appointment's change stands; the user learns that the work order
    // still shows what it showed.
    if (!outcome.Notice.empty())
        MessageDlg(outcome.Notice, TMsgDlgType::mtWarning, tcbOk);
}

void TSchedulingData::TakeAddedId(TSchedulerEvent& event, std::int32_t installId) {
    // The next change updates the added appointment rather than add another.
    if (installId == 0)
        return;
    const TQuietScope quiet(*this);
    event.SetCustomFieldValue(kInstallIdField, installId);
}

void TSchedulingData::SchedulerStorageEventDeleted(TSchedulerEvent& event, bool& handled) {
    if (Loading())
        return;
    // An appointment never stored (a new one the user did not confirm) has
    // nothing on the service to delete.
    if (!HasInstallId(event))
        return;
    hvScheduledInstall5 install;
    TStorageAppointmentWrites writes(*this, event, install);
    TAppointmentChange change;
    change.InstallId = event.CustomInteger(kInstallIdField, 0);
    change.WorkOrderId = event.CustomText(kWorkOrderIdField);
    change.WorkOrderMemo = AccountingSession().IsCompanyFileChosen();
    const TWaitScope wait;
    const TAppointmentChangeOutcome outcome = TAppointmentChanges(writes).Delete(change);
    if (outcome.Result == TAppointmentChangeResult::Refused)
        RaiseRefusal(outcome, handled);
    if (outcome.Result == TAppointmentChangeResult::Declined)
        handled = true;
    TellUnwrittenMemo(outcome);
}

void TSchedulingData::SchedulerStorageEventInserted(TSchedulerEvent&, bool&) {
    if (Loading())
        return;
    LogAppMethodCall("SchedulerStorage:EventInserted", 0, 0);
}

void TSchedulingData::PostAppointmentChanged(TSchedulerEvent& event) {
    PostShellMessage(WM_APPOINTMENTCHANGED, reinterpret_cast<std::intptr_t>(&event));
}

// --- stored appointments ------------------------------------------------------------

hvScheduledInstall5* TSchedulingData::FindScheduledInstall(const TSchedulerEvent& event, bool force) {
    const std::int32_t installId = event.CustomInteger(kInstallIdField, 0);
    if (!HasInstallId(event))
        return nullptr;
    if (!force) {
        const ThvSchedulerCacher& cacher = GetSchedulerCacher();
        const ThvCachedScheduleList& months = cacher.Months();
        for (int m = 0; m < months.Count(); ++m) {
            const ThvCachedSchedule& month = *months.Items(m);
            if (!cacher.IsFresh(month))
                continue;
            for (int i = 0; i < month.Installs.Count(); ++i)
                if (hvScheduledInstall5* install = month.Installs.GetItems(i);
                    install && install->InstallId == installId)
                    return install;
        }
    }
    return GetScheduledInstall(installId, force);
}

hvScheduledInstall5* TSchedulingData::GetScheduledInstallForTransaction(const std::string& transactionId, bool force) {
    if (keptTransactionInstall_ && !force && SameTextAscii(keptTransactionId_, transactionId))
        return keptTransactionInstall_.get();
    keptTransactionInstall_.reset();
    keptTransactionId_.clear();
    keptTransactionInstall_ =
        CallSchedulingService(GetSessionManager(), [&](IhvSchedulingServices& service, const std::string& session) {
            std::unique_ptr<hvScheduledInstall5> install;
            service.GetScheduledInstallForTransaction3(session, transactionId, install);
            return install;
        });
    keptTransactionId_ = transactionId;
    return keptTransactionInstall_.get();
}

hvScheduledInstall5* TSchedulingData::GetScheduledInstall(std::int32_t installId, bool force) {
    if (keptInstall_ && !force && keptInstall_->InstallId == installId)
        return keptInstall_.get();
    keptInstall_.reset();
    keptInstall_ =
        CallSchedulingService(GetSessionManager(), [&](IhvSchedulingServices& service, const std::string& session) {
            std::unique_ptr<hvScheduledInstall5> install;
            service.GetScheduledInstall5(session, installId, install);
            return install;
        });
    return keptInstall_.get();
}

// --- checks -------------------------------------------------------------------------

bool TSchedulingData::BaysChanged(const TSchedulerEvent& event) {
    const hvScheduledInstall5* stored = FindScheduledInstall(event, true);
    return stored && !SameTextAscii(GetEventBayIds(event), stored->Bays);
}

bool TSchedulingData::SkipInstallerAdjustment() {
    return AskRemembered(TSchedulingTaskDialog::ChangeInstallers, "ChangeInstallers", mrNo) != mrYes;
}

bool TSchedulingData::ConfirmRescheduleInvoiced(const TSchedulerEvent& event) {
    hvScheduledInstall5* stored = FindScheduledInstall(event, true);
    if (!stored)
        return true;
    const hvLinkedTransactionArray& links = *stored->GetLinkedTransactions();
    bool invoiced = false;
    for (int i = 0; i < links.Count(); ++i)
        invoiced = invoiced || (links.GetItems(i) && links.GetItems(i)->TransactionType == ttInvoice);
    if (!invoiced)
        return true;
    return AskRemembered(TSchedulingTaskDialog::Reschedule, "RescheduleInvoice", mrYes) != mrNo;
}

// --- work-order memo ----------------------------------------------------------------

std::string TSchedulingData::FormatScheduleMemo(const TSchedulerEvent& event) {
    return torvane::FormatScheduleMemo(event, GetAppointmentInstallers());
}

bool TSchedulingData::ConfirmWorkOrderMemo(bool cleared) {
    if (!AccountingSession().GetQBConnection().SupportsQBXML30())
        return false;
    if (GetSettings()->ReadBool("UpdateWorkOrders", true))
        return true;
    return MessageDlg(cleared ? "Update QuickBooks work order memo removing schedule information?"
                              : "Update QuickBooks work order memo with schedule information?",
                      TMsgDlgType::mtConfirmation, tcbYes | tcbNo) == mrYes;
}

void TSchedulingData::WriteWorkOrderMemo(const std::string& workOrderId, TSchedulerEvent& event) {
    try {
        AccountingSession().SetWorkOrderMemo(workOrderId, FormatScheduleMemo(event));
    } catch (const EibqSalesOrder& error) {
        if (error.Code() != qb_codes::kNotFound)
            throw;
        PromptUnfoundWorkOrder(event);
    }
}

void TSchedulingData::UpdateWorkOrderMemo(const std::string& workOrderId, TSchedulerEvent& event) {
    if (ConfirmWorkOrderMemo(false))
        WriteWorkOrderMemo(workOrderId, event);
}

void TSchedulingData::ClearWorkOrderMemo(const std::string& workOrderId) {
    if (ConfirmWorkOrderMemo(true))
        AccountingSession().SetWorkOrderMemo(workOrderId, " ");
}

void TSchedulingData::PromptUnfoundWorkOrder(TSchedulerEvent& event) {
    if (ShowTaskDialog(SchedulingDialogOptions(TSchedulingTaskDialog::Unfound)) != mrNo)
        return;
    // Only the event changes: the service drops the link with the next store.
    const TQuietScope quiet(*this);
    const TEventEditScope edit(event);
    event.SetCustomFieldValue(kWorkOrderIdField, std::string());
    event.SetCustomFieldValue(kCustomerIdField, std::string());
}

// --- debug safeguards ---------------------------------------------------------------

bool TSchedulingData::Debugging() const { return AppHasSwitch(kSwitchDebug); }

void TSchedulingData::ReportDebugError(const std::string& message, const std::string& details) {
    HandleException(std::make_exception_ptr(Exception(message + "\n\n" + details)));
}

int TSchedulingData::ShowDebugDialog(TSchedulingTaskDialog dialog, const std::string& details) {
    TTaskDialogOptions options = SchedulingDialogOptions(dialog);
    options.ExpandedText = details;
    return ShowTaskDialog(options);
}

void TSchedulingData::ConfirmDebugDelete(const TSchedulerEvent& event, bool& handled) {
    if (!Debugging())
        return;
    const std::string details = "Appointment details: " + EventDetails(event);
    const int answer = ShowDebugDialog(TSchedulingTaskDialog::DebugDelete, details);
    if (answer == mrYes)
        return;
    if (answer == mrAbort)
        ReportDebugError("Unauthorized scheduled appointment deletion.", details);
    handled = true;
}

bool TSchedulingData::ConfirmDebugDuplicate(const TSchedulerEvent& event) {
    if (!Debugging())
        return false;
    const TSchedulerEvent* duplicate = FindDuplicateEvent(event);
    if (!duplicate)
        return false;
    const std::string details = "New/updated appointment details: " + EventDetails(event) +
                                "\nExisting appointment details: " + EventDetails(*duplicate);
    const int answer = ShowDebugDialog(TSchedulingTaskDialog::DebugDupe, details);
    if (answer == mrYes)
        return false;
    if (answer == mrAbort)
        ReportDebugError("Unauthorized scheduling of duplicate appointment.", details);
    return true;
}

bool TSchedulingData::ConfirmDebugWorkOrderChange(std::int32_t installId, const std::string& workOrderId) {
    if (!Debugging())
        return true;
    const hvScheduledInstall5* stored = GetScheduledInstall(installId, false);
    if (!stored || SameTextAscii(stored->WorkOrderId, workOrderId))
        return true;
    const std::string details =
        "New/updated work order id: " + workOrderId + "\nExisting work order id: " + stored->WorkOrderId;
    const int answer = ShowDebugDialog(TSchedulingTaskDialog::DebugUpdate, details);
    if (answer == mrYes)
        return true;
    if (answer == mrAbort)
        ReportDebugError("Unauthorized updating of an associated work order.", details);
    return false;
}

// --- linked transactions ------------------------------------------------------------

std::unique_ptr<hvScheduledInstall5> TSchedulingData::FindScheduledInstallForWorkOrder(const std::string& workOrderId) {
    std::unique_ptr<hvScheduledInstall5Array> found =
        CallSchedulingService(GetSessionManager(), [&](IhvSchedulingServices& service, const std::string& session) {
            hvStringArray terms;
            terms.Add(workOrderId);
            std::unique_ptr<hvScheduledInstall5Array> results;
            service.SearchForScheduledInstalls5(session, sbWorkOrderId, &terms, results);
            return results;
        });
    if (!found || found->Count() == 0 || !found->GetItems(0))
        return nullptr;
    auto copy = std::make_unique<hvScheduledInstall5>();
    copy->Assign(found->GetItems(0));
    return copy;
}

void TSchedulingData::AddLinkedTransaction(const hvLinkedTransaction& transaction, const hvLinkedTransaction& linked) {
    CallSchedulingService(GetSessionManager(), [&](IhvSchedulingServices& service, const std::string& session) {
        // The proxy only writes the records.
        service.AddLinkedTransaction(session, const_cast<hvLinkedTransaction*>(&transaction),
                                     const_cast<hvLinkedTransaction*>(&linked));
    });
}

void TSchedulingData::CheckServiceAnswers() {
    CallSchedulingService(GetSessionManager(), [&](IhvSchedulingServices& service, const std::string& session) {
        std::unique_ptr<hvInstallBayArray> bays;
        service.GetInstallBays(session, bays);
    });
}

TPendingDocumentAdds TSchedulingData::PendingDocumentAdds() const {
    const ThvSessionManager* session = GetSessionManager();
    TkbxSettings* settings = GetSettings();
    return TPendingDocumentAdds(PendingDocumentAddsFile(),
                                {session ? session->Location() : std::string(),
                                 settings ? settings->ReadString(kQBFileNameSetting, "") : std::string()});
}

std::unique_ptr<hvScheduledVehicle3> TSchedulingData::GetCustomerVehicle(const std::string& customerId) {
    return CallSchedulingService(GetSessionManager(), [&](IhvSchedulingServices& service, const std::string& session) {
        std::unique_ptr<hvScheduledVehicle3> vehicle;
        service.GetCustomerVehicle3(session, customerId, vehicle);
        return vehicle;
    });
}

} // namespace torvane
