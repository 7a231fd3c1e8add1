/*
 * Holds the scheduling desk's shared data: bays, default installers, options, the calendar storage
 * and the month cache. Loads fetch from the service through CallSchedulingService. Setters write
 * to the service first and then update the held copy, so an exception from the call leaves that
 * copy as it was. Options are then pushed into labels and state texts, while bays reach a storage
 * only through LoadResources. The desk's dialogs and prompts also run from here, and the live
 * module is reached through SchedulingData.
 */
#include "dmScheduling.h"

#include <QApplication>
#include <cmath>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/AppHelp.h"
#include "app/kit/TaskDialog.h"
#include "app/shell/ShellServices.h"
#include "remote/users/hvSessionManager.h"
#include "remote/users/hvUsers_Intf.h"
#include "sales/core/AccountingSession.h"
#include "scheduling/DeskAccounting.h"
#include "scheduling/SchedulingViews.h"
#include "scheduling/SchedulingWindows.h"
#include "scheduling/core/AppointmentFields.h"
#include "scheduling/core/DeskCommandRights.h"
#include "scheduling/core/DeskPromptDefaults.h"
#include "scheduling/core/SchedulerLabels.h"
#include "scheduling/core/SchedulingCall.h"
#include "scheduling/core/SchedulingChecks.h"
#include "scheduling/core/SchedulingRules.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"

namespace torvane {

// Set by the constructor and cleared by the destructor, so it is null while no module exists;
// callers must check it.
TSchedulingData* SchedulingData = nullptr;

// Null without a scheduling module, even though the accounting session itself is reached
// separately.
TAccountingSession* DeskAccounting() { return SchedulingData ? &AccountingSession() : nullptr; }

namespace {

// The freshness of a cached month: "ScheduleTimeOut" in milliseconds, as
// whole seconds, rounded.
int ScheduleFreshSeconds(TkbxSettings& settings) {
    const std::int32_t milliseconds = settings.ReadInteger("ScheduleTimeOut", 60000);
    // Halves round away from zero: 1500 ms gives 2 s. Anything from 0 to 499 ms gives 0, which the
    // cacher takes as never fresh, so every request reads again.
    return static_cast<int>(std::lround(milliseconds / 1000.0));
}

} // namespace

TSchedulingData::TSchedulingData() {
    // Set first, so that code called during the rest of the construction can already find the
    // module.
    SchedulingData = this;
    const TWaitScope wait;
    // The resources' pictures are indices of the shared image list the views
    // draw from.
    DefineCustomFields(storage_);
    // These handlers capture this, so the destructor has to take them off again.
    storage_.OnEventModified = [this](TSchedulerEvent& event, bool& handled) {
        SchedulerStorageEventModified(event, handled);
    };
    storage_.OnEventDeleted = [this](TSchedulerEvent& event, bool& handled) {
        SchedulerStorageEventDeleted(event, handled);
    };
    storage_.OnEventInserted = [this](TSchedulerEvent& event, bool& handled) {
        SchedulerStorageEventInserted(event, handled);
    };
    RegisterExceptionHandlers();
}

TSchedulingData::~TSchedulingData() {
    // Detached before anything else is torn down, so a late storage event cannot reach a module
    // that is going away.
    storage_.OnEventModified = nullptr;
    storage_.OnEventDeleted = nullptr;
    storage_.OnEventInserted = nullptr;
    CloseUpcSynchDialog();
    // The handlers registered by the constructor are removed one by one, so none is called after
    // the module is gone.
    for (const int handler : exceptionHandlers_)
        RemoveExceptionHandler(handler);
    // Cleared only if it still points here; a newer module that has taken the place is left alone.
    if (SchedulingData == this)
        SchedulingData = nullptr;
}

// The active window, else the main window (else none: the application).
QWidget* TSchedulingData::DialogOwner() {
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return MainWindowWidget();
}

ThvSessionManager* TSchedulingData::GetSessionManager() const { return AppSessionManager(); }

TkbxSettings* TSchedulingData::GetSettings() const { return AppSettings(); }

void TSchedulingData::DefineCustomFields(TSchedulerStorage& storage) { DefineAppointmentFields(storage); }

// --- bays -------------------------------------------------------------------------

hvInstallBayArray& TSchedulingData::GetInstallBays() {
    // Does not ask the service: before a load, or after one that answered nothing, the caller gets
    // an empty array, so the reference is valid in either case.
    if (!installBays_)
        installBays_ = std::make_unique<hvInstallBayArray>();
    return *installBays_;
}

void TSchedulingData::LoadInstallBays() {
    // Dropped before the call, so a failed load leaves no bays instead of outdated ones.
    installBays_.reset();
    installBays_ =
        CallSchedulingService(GetSessionManager(), [](IhvSchedulingServices& service, const std::string& session) {
            std::unique_ptr<hvInstallBayArray> bays;
            service.GetInstallBays(session, bays);
            return bays;
        });
}

// Resources already in a storage are not touched; LoadResources must follow for the calendar to
// show the change.
void TSchedulingData::SetInstallBays(const hvInstallBayArray& bays) {
    CallSchedulingService(GetSessionManager(), [&](IhvSchedulingServices& service, const std::string& session) {
        // The proxy only writes the array.
        service.SetInstallBays(session, const_cast<hvInstallBayArray*>(&bays));
    });
    GetInstallBays().Assign(&bays);
}

void TSchedulingData::LoadResources(TSchedulerStorage& storage) {
    storage.BeginUpdate();
    storage.ClearResources();
    hvInstallBayArray& bays = GetInstallBays();
    // The position counts array slots, skipped null entries included: an uncaptioned bay in slot 3
    // is named with #3 even when slot 2 is null.
    for (int i = 0; i < bays.Count(); ++i)
        if (const hvInstallBay* bay = bays.GetItems(i))
            storage.AddResource(BayResource(*bay, i + 1));
    // Has to come after the new resources are in; checked against the list just cleared, every id
    // would count as unknown.
    storage.DropUnknownResourceIds();
    storage.EndUpdate();
}

void TSchedulingData::EnsureInstallBays(TSchedulerStorage& storage) {
    // An empty array counts as not loaded, because GetInstallBays may have created it. A shop
    // without bays is therefore asked for again on each call.
    if (installBays_ && installBays_->Count() > 0)
        return;
    LoadInstallBays();
    LoadResources(storage);
}

void TSchedulingData::EnsureReportLookups(TSchedulerStorage& storage) {
    // Judged by the storage's resources, not by the held bays. The load below brings options and
    // bays in one service call.
    if (!storage.Resources().empty())
        return;
    LoadSchedulingOptions(true);
    LoadResources(storage);
}

// The namespace is spelled out because the plain name would find this member and call itself
// without end.
int TSchedulingData::BayImageIndex(std::int32_t bayImageIndex) { return torvane::BayImageIndex(bayImageIndex); }

std::string TSchedulingData::GetEventBayIds(const TSchedulerEvent& event) const {
    // Uses the event's own storage, which need not be this module's.
    return EventBayIds(event.Storage(), event);
}

void TSchedulingData::SetEventBayIds(TSchedulerEvent& event, const std::string& bayIds) {
    // Ids are only added; bays the event already has stay on it.
    AddEventBayIds(event, bayIds);
}

std::string TSchedulingData::BayIdsToNames(const std::string& bayIds,
                                           const std::vector<TSchedulerResource>& resources) {
    return torvane::BayIdsToNames(bayIds, resources);
}

// --- default installers -------------------------------------------------------------

hvBayInstallersArray& TSchedulingData::GetBayInstallers() {
    // Unlike the bays, these are loaded at first use. If the service answers nothing, an empty
    // array takes their place and later calls do not ask again.
    if (!bayInstallers_)
        LoadBayInstallers();
    if (!bayInstallers_)
        bayInstallers_ = std::make_unique<hvBayInstallersArray>();
    return *bayInstallers_;
}

void TSchedulingData::LoadBayInstallers() {
    bayInstallers_.reset();
    bayInstallers_ =
        CallSchedulingService(GetSessionManager(), [](IhvSchedulingServices& service, const std::string& session) {
            std::unique_ptr<hvBayInstallersArray> installers;
            service.GetBayInstallers(session, installers);
            return installers;
        });
}

void TSchedulingData::SetBayInstallers(const hvBayInstallersArray& bayInstallers) {
    CallSchedulingService(GetSessionManager(), [&](IhvSchedulingServices& service, const std::string& session) {
        service.SetBayInstallers(session, const_cast<hvBayInstallersArray*>(&bayInstallers));
    });
    // Made empty here and not through GetBayInstallers, which would fetch from the service only to
    // be overwritten.
    if (!bayInstallers_)
        bayInstallers_ = std::make_unique<hvBayInstallersArray>();
    bayInstallers_->Assign(&bayInstallers);
}

// --- options ------------------------------------------------------------------------

hvSchedulingOptions3& TSchedulingData::GetSchedulingOptions() {
    // Gives default options until a load has succeeded; it does not load them itself.
    if (!options_)
        options_ = std::make_unique<hvSchedulingOptions3>();
    return *options_;
}

// Without getBays the held bays stay as they are. With it they are dropped before the call, as the
// options are, so a failure leaves neither.
void TSchedulingData::LoadSchedulingOptions(bool getBays) {
    if (getBays)
        installBays_.reset();
    options_.reset();
    // Filled by the call as a second result and moved into the member only once the call has
    // returned.
    std::unique_ptr<hvInstallBayArray> bays;
    options_ =
        CallSchedulingService(GetSessionManager(), [&](IhvSchedulingServices& service, const std::string& session) {
            std::unique_ptr<hvSchedulingOptions3> options;
            service.GetSchedulingOptions3(session, getBays, options, bays);
            return options;
        });
    if (getBays)
        installBays_ = std::move(bays);
    // Also runs when the service gave no options; the defaults from GetSchedulingOptions are
    // applied then.
    ApplySchedulingOptions();
}

void TSchedulingData::SetSchedulingOptions(const hvSchedulingOptions3& options) {
    CallSchedulingService(GetSessionManager(), [&](IhvSchedulingServices& service, const std::string& session) {
        service.SetSchedulingOptions3(session, const_cast<hvSchedulingOptions3*>(&options));
    });
    GetSchedulingOptions().Assign(&options);
    ApplySchedulingOptions();
}

// Reads the options again first, so the change is made on the service's current state and not on
// an old copy. The change works on a separate copy: if it or the write throws, the held options
// stay as just loaded.
void TSchedulingData::ChangeSchedulingOptions(const std::function<void(hvSchedulingOptions3&)>& change) {
    const TWaitScope wait;
    LoadSchedulingOptions(false);
    hvSchedulingOptions3 copy;
    copy.Assign(&GetSchedulingOptions());
    change(copy);
    SetSchedulingOptions(copy);
}

// Covers only the texts shared by all views. First day and work days belong to a single view and
// are set through ApplyStartOfWeek and ApplyWorkDays.
void TSchedulingData::ApplySchedulingOptions() {
    ApplyInstallLabels();
    ApplyShowTimeAsCaptions();
}

void TSchedulingData::ApplyInstallLabels() { ApplyInstallLabelCaptions(GetSchedulingOptions(), EventLabels()); }

void TSchedulingData::ApplyShowTimeAsCaptions() { ApplyShowTimeAsTexts(GetSchedulingOptions()); }

void TSchedulingData::ApplyStartOfWeek(TSchedulerViewSettings& view) {
    view.FirstDayOfWeek = FirstDayOfWeekFor(GetSchedulingOptions().StartOfWeek);
}

void TSchedulingData::ApplyWorkDays(TSchedulerViewSettings& view) {
    view.WorkDays = WorkDaysFor(*GetSchedulingOptions().GetWorkDays());
}

// --- month cache --------------------------------------------------------------------

ThvSchedulerCacher& TSchedulingData::GetSchedulerCacher() {
    if (!cacher_) {
        cacher_ = std::make_unique<ThvSchedulerCacher>();
        cacher_->SetSessionManager(GetSessionManager());
        // Must follow the creation, since it does nothing while there is no cacher.
        ApplyScheduleTimeOut();
    }
    return *cacher_;
}

void TSchedulingData::ApplyScheduleTimeOut() {
    // Without a cacher there is nothing to set; GetSchedulerCacher reads the setting when it
    // creates one.
    if (cacher_)
        cacher_->SetFreshSeconds(ScheduleFreshSeconds(*GetSettings()));
}

// --- dialogs ------------------------------------------------------------------------

int TSchedulingData::ShowTaskDialog(const TTaskDialogOptions& options, bool* verificationChecked) {
    TTaskDialog dialog(options, DialogOwner());
    const int result = dialog.Execute();
    // The pointer may be null when the caller has no use for the check box.
    if (verificationChecked)
        *verificationChecked = dialog.VerificationChecked();
    return result;
}

// A setting of -1 or a missing one means ask. Any other value returns rememberedResult without a
// dialog; the stored number itself is not the answer.
int TSchedulingData::AskRemembered(TSchedulingTaskDialog dialog, const std::string& setting, int rememberedResult) {
    TkbxSettings* settings = GetSettings();
    if (settings->ReadInteger(setting, -1) != -1)
        return rememberedResult;
    bool remember = false;
    const int result = ShowTaskDialog(SchedulingDialogOptions(dialog), &remember);
    // Only the answer that is remembered is written; the other one is asked
    // again next time.
    if (remember && result == rememberedResult) {
        settings->WriteInteger(setting, 0);
        CommitAppSettings();
    }
    return result;
}

void TSchedulingData::ShowUpcSynchDialog() {
    // Closes an earlier one first, so at most one is open and the pointer is not overwritten while
    // it still owns a window.
    CloseUpcSynchDialog();
    upcSynchDialog_ = new TTaskDialog(SchedulingDialogOptions(TSchedulingTaskDialog::UpcSynch), DialogOwner());
    upcSynchDialog_->ShowModeless();
}

void TSchedulingData::CloseUpcSynchDialog() {
    // Does nothing when no dialog is open, so the destructor and ShowUpcSynchDialog call it
    // without checking.
    if (!upcSynchDialog_)
        return;
    upcSynchDialog_->Close();
    delete upcSynchDialog_.data();
}

int TSchedulingData::ExecuteDialog(TSchedulingDialog dialog, QWidget* parent) {
    // Starting value for a dialog value outside the four cases.
    TSchedulingTaskDialog shown = TSchedulingTaskDialog::WrongCompanyFile;
    switch (dialog) {
    case TSchedulingDialog::WrongCompanyFile:
        shown = TSchedulingTaskDialog::WrongCompanyFile;
        break;
    case TSchedulingDialog::EnableUAC:
        shown = TSchedulingTaskDialog::EnableUAC;
        break;
    case TSchedulingDialog::AutoLogin:
        shown = TSchedulingTaskDialog::AutoLogin;
        break;
    case TSchedulingDialog::ItemInUse:
        shown = TSchedulingTaskDialog::ItemInUse;
        break;
    }
    TTaskDialog taskDialog(SchedulingDialogOptions(shown), parent ? parent : DialogOwner());
    return taskDialog.Execute();
}

// --- market report ------------------------------------------------------------------

void TSchedulingData::PromptNPDParticipation() {
    if (!IsQuickBooksConfigured())
        return;
    TkbxSettings* settings = GetSettings();
    // Either a stored id or an earlier prompt ends the matter.
    if (!settings->ReadString("NPDId", "").empty() || settings->ReadBool("NPDPrompted", false))
        return;
    // Not offered to a login that may not submit it; offered once it may.
    if (!SignedInMayRun(TDeskCommand::SubmitWeeklyReport))
        return;
    const int result = ShowTaskDialog(SchedulingDialogOptions(TSchedulingTaskDialog::NPDPrompt));
    // Written before the answer is acted on, so the offer never comes twice.
    settings->WriteBool("NPDPrompted", true);
    CommitAppSettings();
    // Any other answer, closing the dialog included, does nothing more but still counts as
    // prompted.
    if (result == mrYes)
        AppUi().ExecuteAction("NpdReportAction");
}

void TSchedulingData::AddNPDSubmission() {
    CallSchedulingService(GetSessionManager(), [](IhvSchedulingServices& service, const std::string& session) {
        service.AddNPDSubmission(session);
    });
    // Runs only after the service accepted the submission, and keeps the login's date in step
    // without a new login.
    GetSessionManager()->LoginResult()->LastNPDSubmission = AppUi().Now();
}

// --- accounting package and windows ---------------------------------------------------

bool TSchedulingData::IsQuickBooksConfigured() { return AccountingSession().IsQuickBooksConfigured(); }

bool TSchedulingData::RunQuickBooksWizard() {
    const auto& wizard = SchedulingWindows().RunQuickBooksWizard;
    // Empty when no wizard window is registered; that reads as not completed.
    if (!wizard)
        return false;
    const bool ok = wizard(DialogOwner());
    if (ok)
        ApplyShellSettings();
    return ok;
}

void TSchedulingData::ShowSchedulingOptions(const char* pageClassName) {
    const auto& show = SchedulingWindows().ShowSchedulingOptions;
    if (!show)
        return;
    TkbxSettings* settings = GetSettings();
    // Taken before the window opens, because the test at the end compares the state before and
    // after it.
    const bool wasConfigured = IsQuickBooksConfigured();
    const std::int32_t promptBefore = settings->ReadInteger("QBPrompt", 0);
    show(DialogOwner(), pageClassName ? pageClassName : "");
    std::int32_t promptAfter = 0;
    {
        const TWaitScope wait;
        promptAfter = settings->ReadInteger("QBPrompt", 0);
    }
    // Checks when the accounting package has just become configured, or when QBPrompt changed to
    // 0: from 1 to 0 checks, from 0 to 0 or from 0 to 1 does not by itself.
    if ((!wasConfigured && IsQuickBooksConfigured()) || (promptAfter != promptBefore && promptAfter == 0))
        CheckQuickBooksRunning();
}

// The number is an event's address. It is only compared with the addresses the storage holds and
// never dereferenced, so a stale one simply matches nothing.
void TSchedulingData::EditAppointment(std::intptr_t event) {
    // The message may come after the event is gone: only an event the storage
    // still holds is opened.
    for (int i = 0; i < storage_.EventCount(); ++i)
        if (reinterpret_cast<std::intptr_t>(storage_.Event(i)) == event) {
            // Returns right after editing, as the edit may add or remove events and the loop's
            // index would no longer fit.
            EditAppointment(*storage_.Event(i));
            return;
        }
}

// Only registers; the data module itself is built when the factory is run.
void RegisterSchedulingModule() {
    RegisterSchedulingDataFactory([] { return std::make_unique<TSchedulingData>(); });
    ContributeSchedulingChecks();
    ContributeSchedulingMessages();
    RegisterSchedulingEventEditor();
    RegisterSchedulingViews();
    ContributeDeskPromptDefaults();
}

} // namespace torvane
