// TSchedulingData: the links the journal of pending document adds still
// owes, written at the program's start (scheduling/core/PendingLinksAtStart.h),
// and the scheduling service's record of a document made from another.
#include <exception>
#include <memory>

#include "app/kit/TaskDialog.h"
#include "remote/users/hvSessionManager.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/ibqTransport.h"
#include "scheduling/core/AppointmentFields.h"
#include "scheduling/core/PendingLinksAtStart.h"
#include "scheduling/core/SchedulingRights.h"
#include "scheduling/dmScheduling.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane {

namespace {

// The return after the switch serves Estimate, and would also serve a value outside the three
// enumerators. With no default label, the compiler can still warn when a new kind is added and not
// handled.
hvTransactionType ServiceTypeOf(TTransactionKind kind) {
    switch (kind) {
    case TTransactionKind::WorkOrder:
        return ttWorkOrder;
    case TTransactionKind::Invoice:
        return ttInvoice;
    case TTransactionKind::Estimate:
        break;
    }
    return ttEstimate;
}

// One appointment's links with no editor open: the stored appointment is
// read and written on the service; nothing else is saved from here.
class TStartLinkWrites : public IDeskWrites {
public:
    TStartLinkWrites(TSchedulingData& module, std::int32_t installId) : module_(module), installId_(installId) {}

    TSchedulingRights Rights() override { return SchedulingRights(); }
    std::vector<std::string> CustomersNamed(const std::string&) override { return {}; }
    // Throws instead of returning quietly, so a caller that tries to save here gets an error and
    // cannot go on as if the appointment had been stored. SaveDocument keeps the same rule for
    // documents.
    void StoreAppointment(const std::optional<std::string>&) override {
        throw Exception("No appointment is saved while pending links are written.");
    }
    std::string ScheduleMemo() override { return {}; }
    TTransactionDocument SaveDocument(TTransactionKind, const THeaderDocumentValues&,
                                      const std::optional<std::vector<TTransactionLine>>&) override {
        throw Exception("No document is saved while pending links are written.");
    }
    // The interface passes no appointment, so the link goes to the one given at construction: one
    // writer serves one installId_.
    void LinkAppointment(const std::string& workOrderId) override {
        module_.LinkStoredAppointment(installId_, workOrderId);
    }
    std::int32_t AppointmentId() override { return installId_; }
    std::optional<std::string> KeptAnswer(const std::string& messageSetId) override {
        return KeptQBMessageSetAnswer(AccountingSession().GetConnectionString(), messageSetId);
    }
    void CheckSchedulingService() override { module_.CheckServiceAnswers(); }
    void RecordDocumentLink(const TTransactionLink& saved, const TTransactionLink& source) override {
        module_.RecordDocumentLink(saved, source);
    }

private:
    TSchedulingData& module_;
    std::int32_t installId_;
};

class TStartLinkService : public IPendingLinkService {
public:
    // Keeps a reference, so neither this object nor the writers it hands out may outlive the
    // module.
    explicit TStartLinkService(TSchedulingData& module) : module_(module) {}

    void CheckSchedulingService() override { module_.CheckServiceAnswers(); }
    std::string LinkedWorkOrder(std::int32_t installId) override {
        const hvScheduledInstall5* stored = module_.GetScheduledInstall(installId, true);
        // An appointment deleted since the link was put in the journal ends in this error, which
        // keeps it apart from an appointment that exists with an empty work order id.
        if (!stored)
            throw Exception("The appointment is no longer on the schedule.");
        return stored->WorkOrderId;
    }
    std::unique_ptr<IDeskWrites> WritesFor(std::int32_t installId) override {
        return std::make_unique<TStartLinkWrites>(module_, installId);
    }

private:
    TSchedulingData& module_;
};

} // namespace

// The direction matters: the new document is the transaction and the one it was made from is the
// linked side. An invoice made from an estimate gives the invoice's TxnId with ttInvoice first,
// then the estimate's TxnId with ttEstimate.
void TSchedulingData::RecordDocumentLink(const TTransactionLink& saved, const TTransactionLink& source) {
    hvLinkedTransaction transaction;
    transaction.TransactionId = saved.TxnId;
    transaction.TransactionType = ServiceTypeOf(saved.Kind);
    hvLinkedTransaction linked;
    linked.TransactionId = source.TxnId;
    linked.TransactionType = ServiceTypeOf(source.Kind);
    AddLinkedTransaction(transaction, linked);
}

void TSchedulingData::LinkStoredAppointment(std::int32_t installId, const std::string& workOrderId) {
    const hvScheduledInstall5* stored = GetScheduledInstall(installId, true);
    if (!stored)
        throw Exception("The appointment is no longer on the schedule.");
    // The stored record is const, so the change is made on a copy. Assign comes before WorkOrderId
    // is set; the other way round it would overwrite the new id with the old one.
    hvScheduledInstall5 install;
    install.Assign(stored);
    install.WorkOrderId = workOrderId;
    GetSchedulerCacher().UpdateInstall(install);
    // Reset only after the update has gone through: if UpdateInstall throws, neither the kept
    // record nor the calendar's events are touched.
    keptInstall_.reset();
    // The calendar's copy, when it shows the appointment.
    const TQuietScope quiet(*this);
    // The loop does not stop at the first match, so each event carrying this appointment's id gets
    // the work order. An event without the field reads as 0. When no event matches, the service
    // alone has been changed.
    for (int i = 0; i < storage_.EventCount(); ++i) {
        TSchedulerEvent* event = storage_.Event(i);
        if (event->CustomInteger(kInstallIdField, 0) == installId)
            event->SetCustomFieldValue(kWorkOrderIdField, workOrderId);
    }
}

// Returns the text to show the user, empty when there is nothing to tell. Both early returns come
// before the wait scope and the service object, so a start without QuickBooks or without pending
// adds makes no call to the scheduling service from here.
std::string TSchedulingData::LinkPendingDocuments() {
    if (!IsQuickBooksConfigured())
        return {};
    TPendingDocumentAdds pending = PendingDocumentAdds();
    if (pending.All().empty())
        return {};
    const TWaitScope wait;
    TStartLinkService service(*this);
    // The qualified name is needed: inside the class, the plain name would find this member, which
    // takes no arguments.
    return torvane::LinkPendingDocuments(service, pending).Message;
}

// The run's own message and the text of an error share one string, so the user sees at most one
// warning, and none when the string is empty.
void TSchedulingData::LinkPendingDocumentsAtStart() {
    std::string message;
    // The journal that cannot be read is told too, without ending the
    // checks after this one.
    try {
        message = LinkPendingDocuments();
    } catch (const std::exception& error) {
        message = error.what();
    }
    if (!message.empty())
        MessageDlg(message, TMsgDlgType::mtWarning, tcbOk, DialogOwner());
}

} // namespace torvane
