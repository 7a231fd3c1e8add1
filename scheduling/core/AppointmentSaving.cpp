#include "scheduling/core/AppointmentSaving.h"

#include "platform/SysUtils.h"

namespace torvane {

namespace {

TDeskSaveOutcome Refusal(TDeskSaveResult result, std::string message) {
    TDeskSaveOutcome outcome;
    outcome.Result = result;
    outcome.Message = std::move(message);
    return outcome;
}

} // namespace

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
    outcome.Document = writes_.SaveDocument(request.Kind, values, request.Lines);

    if (request.Appointment && request.Kind == TTransactionKind::WorkOrder &&
        !SameTextAscii(outcome.Document->TxnId, request.LinkedWorkOrderId))
        writes_.LinkAppointment(outcome.Document->TxnId);
    return outcome;
}

} // namespace torvane
