#include "scheduling/core/AppointmentSaving.h"

#include "platform/SysUtils.h"
#include "sales/core/ibqMessageSetRecovery.h"

namespace torvane {

namespace {

TDeskSaveOutcome Refusal(TDeskSaveResult result, std::string message) {
    TDeskSaveOutcome outcome;
    outcome.Result = result;
    outcome.Message = std::move(message);
    return outcome;
}

bool LinksNewWorkOrder(const TDeskSaveRequest& request) {
    return request.Appointment && request.Kind == TTransactionKind::WorkOrder;
}

} // namespace

std::optional<std::string> IDeskWrites::KeptAnswer(const std::string&) {
    throw Exception("The accounting package cannot be asked about an earlier save.");
}

void IDeskWrites::UpdateCustomerAddress(const std::string&, const std::string&) {
    throw Exception("The customer's address cannot be changed from here.");
}

std::string ResolveShownCustomer(const THeaderCustomer& shown, IDeskWrites& writes) {
    const std::string name = Trim(shown.Name);
    if (name.empty())
        return {};
    if (!shown.HeldId.empty() && SameTextAscii(name, Trim(shown.HeldName)))
        return shown.HeldId;
    return writes.FindCustomerId(name);
}

TDeskSaveOutcome TAppointmentSaving::Save(const TDeskSaveRequest& request) {
    if (!request.Appointment && !request.Document)
        return {};
    // The scheduling service would refuse the appointment; the document is
    // the desk's record as much as the appointment is, so neither is
    // written.
    const TSchedulingRights rights = writes_.Rights();
    if (!rights.MayChangeAppointments())
        return Refusal(TDeskSaveResult::Refused, rights.AppointmentsRefusal());

    std::optional<std::string> customerId;
    if (request.Document) {
        customerId = ResolveShownCustomer(request.Customer, writes_);
        if (customerId->empty()) {
            const std::string name = Trim(request.Customer.Name);
            return Refusal(TDeskSaveResult::UnknownCustomer,
                           name.empty() ? "Choose the customer of this " +
                                              LowerCaseAscii(TransactionTypeText(request.Kind)) + " before saving it."
                                        : "No customer is named \"" + name + "\".");
        }
    }

    if (request.Appointment)
        writes_.StoreAppointment(customerId);

    TDeskSaveOutcome outcome;
    outcome.CustomerId = customerId.value_or(std::string());
    if (!request.Document)
        return outcome;
    THeaderDocumentValues values = request.Values;
    values.CustomerId = *customerId;
    if (request.MemoFromSchedule)
        values.Memo = writes_.ScheduleMemo();
    std::optional<TPendingDocumentAdd> pending;
    outcome.Document = SaveDocument(request, values, pending);

    if (LinksNewWorkOrder(request) && !SameTextAscii(outcome.Document->TxnId, request.LinkedWorkOrderId))
        writes_.LinkAppointment(outcome.Document->TxnId);
    if (pending)
        pending_->Remove(pending->InstallId);
    if (request.CustomerBillingAddress)
        writes_.UpdateCustomerAddress(*customerId, *request.CustomerBillingAddress);
    return outcome;
}

TTransactionDocument TAppointmentSaving::SaveDocument(const TDeskSaveRequest& request,
                                                      const THeaderDocumentValues& values,
                                                      std::optional<TPendingDocumentAdd>& pending) {
    const std::int32_t installId =
        pending_ && LinksNewWorkOrder(request) && request.LinkedWorkOrderId.empty() ? writes_.AppointmentId() : 0;
    if (installId == 0)
        return writes_.SaveDocument(request.Kind, values, request.Lines);
    if (!writes_.SavesNewDocument()) {
        // The add was answered in this run and only its link is missing: the
        // entry goes with the link, its id is not reused for a change (the
        // package would answer the change with the add's kept answer).
        pending = pending_->Find(installId);
        return writes_.SaveDocument(request.Kind, values, request.Lines);
    }
    pending = pending_->Begin(installId);
    // The document's first write travels under the journaled id.
    const TQBMessageSetIdScope messageSet(pending->MessageSetId);
    return writes_.SaveDocument(request.Kind, values, request.Lines);
}

TPendingLinkOutcome TAppointmentSaving::LinkPendingWorkOrder(const std::string& linkedWorkOrderId) {
    TPendingLinkOutcome outcome;
    // Linking writes the appointment: a login that may not leaves it to one
    // that may.
    const std::int32_t installId = pending_ ? writes_.AppointmentId() : 0;
    if (installId == 0 || !writes_.Rights().MayChangeAppointments())
        return outcome;
    const std::optional<TPendingDocumentAdd> pending = pending_->Find(installId);
    if (!pending)
        return outcome;
    if (!linkedWorkOrderId.empty()) {
        // Linked after all (the save's last step ran, its journal write not).
        pending_->Remove(installId);
        return outcome;
    }
    std::optional<std::string> answer;
    try {
        answer = writes_.KeptAnswer(pending->MessageSetId);
    } catch (const std::exception& error) {
        outcome.Result = TPendingLinkResult::Unknown;
        outcome.Message = std::string("A work order may have been saved for this appointment without being linked to "
                                      "it: QuickBooks could not be asked (") +
                          error.what() +
                          "). Open the appointment again once QuickBooks can be reached before creating a work order.";
        return outcome;
    }
    const std::string txnId = answer ? AnsweredDocumentTxnId(*answer) : std::string();
    if (!txnId.empty()) {
        writes_.LinkAppointment(txnId);
        outcome.Result = TPendingLinkResult::Linked;
        outcome.WorkOrderId = txnId;
    } else {
        outcome.Result = TPendingLinkResult::NeverAdded;
    }
    pending_->Remove(installId);
    return outcome;
}

} // namespace torvane
