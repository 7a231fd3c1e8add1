// TSchedulingData: the transaction editor opened for a new estimate, work
// order or invoice, for an existing one with its linked appointment, and for
// an appointment of the storage; the scheduler control's editor for the
// module's storage. The appointment is read-only in each of them when the
// login may not change appointments.
#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "remote/users/hvSessionManager.h"
#include "scheduling/calendar/EventEditorRegistry.h"
#include "scheduling/core/AppointmentFields.h"
#include "scheduling/core/SchedulingRights.h"
#include "scheduling/dmScheduling.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane {

namespace {

// The storage's appointment stored under that id; null when not shown.
TSchedulerEvent* StoredEvent(TSchedulerStorage& storage, std::int32_t installId) {
    // 0 means no appointment. An event without the id field also reads as 0 in the loop below, so
    // without this check a search for 0 would return the first such event.
    if (installId == 0)
        return nullptr;
    for (int i = 0; i < storage.EventCount(); ++i)
        if (storage.Event(i)->CustomInteger(kInstallIdField, 0) == installId)
            return storage.Event(i);
    return nullptr;
}

// The appointment read-only when the service would refuse this login's
// change of it. The rights are the signed-in login's, so the session is
// opened first when it is not yet.
void LockUnlessAllowed(ITransactionEditor& editor, ThvSessionManager* session) {
    // Without a session object the login is skipped and the rights are asked as they stand.
    if (session && !session->LoggedIn())
        session->GetSessionID();
    const TSchedulingRights rights = SchedulingRights();
    if (!rights.MayChangeAppointments())
        editor.SetAppointmentReadOnly(rights.AppointmentsRefusal());
}

} // namespace

// The event refers to storage_ but is owned by the caller and is not added to the storage here.
std::unique_ptr<TSchedulerEvent> TSchedulingData::NewAppointmentEvent() {
    auto event = std::make_unique<TSchedulerEvent>(storage_, 0);
    TSchedulerEventData data;
    data.Start = AppUi().Now();
    // Times count in days, so 1.0 / 24 is one hour: an appointment started at 14:30 ends at 15:30.
    data.Finish = data.Start + 1.0 / 24;
    // Every write to the editor's event in this part of the module is made under a TQuietScope,
    // which must therefore be created before the Assign.
    const TQuietScope quiet(*this);
    event->Assign(data);
    return event;
}

// Assigning the member destroys the previous editor event. Keeping the new one in the member lets
// it outlive this call and last while the editor is open. With no linked install it stays the
// blank hour from NewAppointmentEvent.
void TSchedulingData::NewEditorEvent(const hvScheduledInstall5* linked) {
    editorEvent_ = NewAppointmentEvent();
    if (!linked)
        return;
    const TQuietScope quiet(*this);
    ScheduledInstallToEvent(*linked, *editorEvent_);
    GetAppointmentInstallers().Assign(const_cast<hvScheduledInstall5*>(linked)->GetInstallers());
}

// The inner block ends the wait scope before ShowModal, so the wait state does not last while the
// user works; the editor is declared outside it to survive.
void TSchedulingData::CreateTransaction(const std::string& typeText, bool showPageTabs) {
    std::unique_ptr<ITransactionEditor> editor;
    {
        const TWaitScope wait;
        // The editor's bay list comes from the storage's resources.
        EnsureInstallBays(storage_);
        NewEditorEvent(nullptr);
        editor = CreateTransactionEditor(storage_, nullptr, editorEvent_->Data(), DialogOwner());
        // When QuickBooks is configured, an editor without its header frame is dropped unshown and
        // the caller is not told.
        if (IsQuickBooksConfigured() && !editor->HasHeaderFrame())
            return;
        editor->SetTransactionType(typeText);
        if (showPageTabs)
            editor->SetPageTabsVisible(true);
        LockUnlessAllowed(*editor, GetSessionManager());
        // Comes last in the setup, so that the values filled in above do not count as the user's
        // changes.
        editor->ResetModified();
    }
    editor->ShowModal();
}

void TSchedulingData::CreateEstimate() { CreateTransaction("Estimate", false); }

void TSchedulingData::CreateWorkOrder() { CreateTransaction("Work Order", true); }

void TSchedulingData::CreateInvoice() { CreateTransaction("Invoice", false); }

// The editor gets both the stored event and a copy of its data held in editorEvent_. The answer is
// that of ShowModal.
bool TSchedulingData::EditAppointment(TSchedulerEvent& event) {
    editorEvent_ = NewAppointmentEvent();
    {
        const TQuietScope quiet(*this);
        editorEvent_->Assign(event.Data());
    }
    std::unique_ptr<ITransactionEditor> editor =
        CreateTransactionEditor(storage_, &event, editorEvent_->Data(), DialogOwner());
    editor->SetAppointmentMode(true);
    // Without QuickBooks the editor keeps its own transaction type; with it, the type is fixed to
    // a work order and applied once the settings before it are made.
    if (IsQuickBooksConfigured()) {
        editor->SetTransactionType("Work Order");
        editor->SetWorkOrderOnly(true);
        editor->SetSearchPanelVisible(true);
        editor->ApplyTransactionType();
    }
    LockUnlessAllowed(*editor, GetSessionManager());
    editor->ResetModified();
    return editor->ShowModal();
}

// Shared by estimates and invoices, which differ only in the type text and in the member function
// that loads the transaction.
void TSchedulingData::EditLinkedTransaction(const std::string& transactionId, const char* typeText,
                                            void (ITransactionEditor::*populate)(const std::string&)) {
    std::unique_ptr<ITransactionEditor> editor;
    {
        const TWaitScope wait;
        const TLockUpdateScope lock;
        const hvScheduledInstall5* linked = GetScheduledInstallForTransaction(transactionId, false);
        NewEditorEvent(linked);
        // The linked appointment may be missing from the storage; the editor then gets null for
        // the event but still the linked data through editorEvent_.
        editor = CreateTransactionEditor(storage_, linked ? StoredEvent(storage_, linked->InstallId) : nullptr,
                                         editorEvent_->Data(), DialogOwner());
        editor->SetAppointmentChecked(linked != nullptr);
        editor->SetTransactionType(typeText);
        ((*editor).*populate)(transactionId);
        // The type is locked only after it has been set and the transaction loaded.
        editor->SetTypeChangeable(false);
        LockUnlessAllowed(*editor, GetSessionManager());
        editor->ResetModified();
    }
    editor->ShowModal();
}

void TSchedulingData::EditEstimate(const std::string& transactionId) {
    EditLinkedTransaction(transactionId, "Estimate", &ITransactionEditor::PopulateFromEstimateId);
}

void TSchedulingData::EditInvoice(const std::string& transactionId) {
    EditLinkedTransaction(transactionId, "Invoice", &ITransactionEditor::PopulateFromInvoiceId);
}

// Kept apart from EditLinkedTransaction because the install is found by work order, is owned here
// until the block ends, and decides how the work order is loaded.
void TSchedulingData::EditWorkOrder(const std::string& workOrderId) {
    std::unique_ptr<ITransactionEditor> editor;
    {
        const TWaitScope wait;
        const TLockUpdateScope lock;
        const std::unique_ptr<hvScheduledInstall5> found = FindScheduledInstallForWorkOrder(workOrderId);
        NewEditorEvent(found.get());
        editor = CreateTransactionEditor(storage_, found ? StoredEvent(storage_, found->InstallId) : nullptr,
                                         editorEvent_->Data(), DialogOwner());
        // An existing link is shown as fixed: the appointment is checked, the check cannot be
        // cleared and the associate panel is hidden.
        if (found) {
            editor->SetAppointmentChecked(true);
            editor->SetAppointmentCheckEnabled(false);
            editor->SetAssociatePanelVisible(false);
        }
        editor->SetTransactionType("Work Order");
        editor->SetPageTabsVisible(true);
        // With an appointment the editor loads the work order from it.
        if (!found)
            editor->PopulateFromWorkOrderId(workOrderId);
        editor->SetTypeChangeable(false);
        LockUnlessAllowed(*editor, GetSessionManager());
        editor->ResetModified();
    }
    editor->ShowModal();
}

void RegisterSchedulingEventEditor() {
    RegisterEventEditor([](TSchedulerEvent& event, QWidget* parent) {
        // Storages are compared by address. An event of any other storage, or one edited while the
        // module does not exist, gets a plain editor without the work order setup and the rights
        // check. The given parent is used only on that path, as the module takes its own
        // DialogOwner.
        if (SchedulingData && &event.Storage() == &SchedulingData->SchedulerStorage())
            return SchedulingData->EditAppointment(event);
        return CreateTransactionEditor(event.Storage(), &event, event.Data(), parent)->ShowModal();
    });
}

} // namespace torvane
