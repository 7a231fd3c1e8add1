/*
 * Saves an appointment and its sales document in a fixed order: rights, customer and service are
 * checked, then the appointment is stored, then the document, then the links. Where a journal
 * (pending_) is given, an entry is begun before a new document that needs a link is sent, and
 * removed once the link is written. If a link fails, KeepPendingLink leaves the entry with the
 * document's id, and LinkPendingWorkOrder later finishes the appointment's entries. Without a
 * journal, a failed link is raised to the caller.
 */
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

// The scheduling service records the document's link to its source.
bool RecordsSourceLink(const TDeskSaveRequest& request) {
    return !request.Source.TxnId.empty() && request.Kind != TTransactionKind::Estimate;
}

std::string DocumentName(TTransactionKind kind, const std::string& refNumber) {
    return LowerCaseAscii(TransactionTypeText(kind)) + (refNumber.empty() ? std::string() : " " + refNumber);
}

} // namespace

// A writer that does not override this makes LinkPendingDocument report Unknown and keep the
// entry, because the raise is caught there. Answering nothing instead would count as never added
// and drop the entry.
std::optional<std::string> IDeskWrites::KeptAnswer(const std::string&) {
    throw Exception("The accounting package cannot be asked about an earlier save.");
}

void IDeskWrites::UpdateCustomerAddress(const std::string&, const std::string&) {
    throw Exception("The customer's address cannot be changed from here.");
}

// Raised inside LinkPendingDocument, this leaves the entry in the journal for a later attempt.
void IDeskWrites::RecordDocumentLink(const TTransactionLink&, const TTransactionLink&) {
    throw Exception("The scheduling service cannot be asked to record a document's link.");
}

TDeskSaveOutcome TAppointmentSaving::Save(const TDeskSaveRequest& request) {
    // With neither part to save, the default outcome is returned before the rights are even asked.
    if (!request.Appointment && !request.Document)
        return {};
    // The scheduling service would refuse the appointment; the document is
    // the desk's record as much as the appointment is, so neither is
    // written.
    const TSchedulingRights rights = writes_.Rights();
    if (!rights.MayChangeAppointments())
        return Refusal(TDeskSaveResult::Refused, rights.AppointmentsRefusal());

    // Stays unset when there is no document, which StoreAppointment is told apart from a customer
    // that was found.
    std::optional<std::string> customerId;
    if (request.Document) {
        const TNamedCustomer named = NamedCustomer(
            request.Customer, [this](const std::string& fullName) { return writes_.CustomersNamed(fullName); });
        customerId = named.Id;
        // Past this point a document always has a customer id, which is why customerId is
        // dereferenced below without a test.
        if (customerId->empty())
            return Refusal(TDeskSaveResult::UnknownCustomer,
                           named.Refusal.empty()
                               ? "Choose the customer of this " + LowerCaseAscii(TransactionTypeText(request.Kind)) +
                                     " before saving it."
                               : named.Refusal);
    }

    // A document tied to the scheduling service is written only while the
    // service answers, so a save that fails there leaves nothing behind in
    // the package that the schedule does not know.
    if (request.Document && (request.Appointment || RecordsSourceLink(request))) {
        try {
            writes_.CheckSchedulingService();
        } catch (const std::exception& error) {
            return Refusal(TDeskSaveResult::Refused, "Nothing was saved: the scheduling service cannot be reached (" +
                                                         std::string(error.what()) + "). Save again once it answers.");
        }
    }

    if (request.Appointment)
        writes_.StoreAppointment(customerId);

    TDeskSaveOutcome outcome;
    outcome.CustomerId = customerId.value_or(std::string());
    if (!request.Document)
        return outcome;
    // A copy, because the request is const: the customer found above, and the schedule's memo if
    // asked for, replace what the request carried.
    THeaderDocumentValues values = request.Values;
    values.CustomerId = *customerId;
    if (request.MemoFromSchedule)
        values.Memo = writes_.ScheduleMemo();
    // Handed to SaveDocument by reference rather than returned, so the entry begun there is still
    // known here when the save raises.
    std::optional<TPendingDocumentAdd> pending;
    try {
        outcome.Document = SaveDocument(request, values, pending);
    } catch (const EAlreadyLinked& error) {
        // Nothing was added: the source's document is named instead.
        if (pending)
            pending_->Remove(*pending);
        TDeskSaveOutcome refused = Refusal(TDeskSaveResult::Refused, error.what());
        refused.CustomerId = outcome.CustomerId;
        refused.AlreadyLinked = error.Linked();
        return refused;
    } catch (const ELinkNotRecorded& error) {
        // The document exists although its link failed, so the save goes on with the document the
        // error carries. Treating this as a failed save would invite a second one.
        outcome.Document = error.Document();
        if (!pending_)
            throw;
        KeepPendingLink(request, *outcome.Document, pending, error.what(), outcome);
    }

    // Saving a change to the work order the appointment already links needs no new link, so the
    // appointment is not written again.
    if (LinksNewWorkOrder(request) && !SameTextAscii(outcome.Document->TxnId, request.LinkedWorkOrderId)) {
        try {
            writes_.LinkAppointment(outcome.Document->TxnId);
        } catch (const std::exception& error) {
            if (!pending_)
                throw;
            KeepPendingLink(request, *outcome.Document, pending, error.what(), outcome);
        }
    }
    // An empty notice means no link was left open. With a notice the entry must stay, since it is
    // what LinkPendingWorkOrder works from.
    if (pending && outcome.Notice.empty())
        pending_->Remove(*pending);
    // Comes last, so the customer's address is changed only after the document has been saved.
    if (request.CustomerBillingAddress)
        writes_.UpdateCustomerAddress(*customerId, *request.CustomerBillingAddress);
    return outcome;
}

void TAppointmentSaving::KeepPendingLink(const TDeskSaveRequest& request, const TTransactionDocument& saved,
                                         std::optional<TPendingDocumentAdd>& pending, const std::string& reason,
                                         TDeskSaveOutcome& outcome) {
    // No entry exists yet when SaveDocument saved without the journal, for instance a change to an
    // existing document, or when Find had none. One is begun now, with install id 0 if no
    // appointment is part of the save.
    if (!pending)
        pending = pending_->Begin(request.Appointment ? writes_.AppointmentId() : 0, request.Kind,
                                  RecordsSourceLink(request) ? request.Source : TTransactionLink{});
    // With the id in the journal, a later attempt goes straight to the link and need not ask the
    // package what became of the add.
    pending->TxnId = saved.TxnId;
    if (RecordsSourceLink(request))
        pending->Source = request.Source;
    pending_->Update(*pending);
    // Both the source link and the appointment link can fail in one save. The second call still
    // updates the entry, but the user keeps the first notice.
    if (!outcome.Notice.empty())
        return;
    const std::string name = DocumentName(request.Kind, saved.RefNumber);
    outcome.Notice = "The " + name + " was saved, but its link to the schedule could not be written yet (" + reason +
                     "). It is written when the appointment is opened again once the scheduling service answers.";
}

TTransactionDocument TAppointmentSaving::SaveDocument(const TDeskSaveRequest& request,
                                                      const THeaderDocumentValues& values,
                                                      std::optional<TPendingDocumentAdd>& pending) {
    // Not 0 only when a work order is to be linked to an appointment that has none yet. That picks
    // the route: 0 leads to a plain save or one journaled for its source link, any other id to an
    // entry under the appointment.
    const std::int32_t installId =
        pending_ && LinksNewWorkOrder(request) && request.LinkedWorkOrderId.empty() ? writes_.AppointmentId() : 0;
    if (installId == 0) {
        // Nothing to journal: there is no journal, no link to a source, or the document already
        // exists, so sending it again would not add a second one.
        if (!pending_ || !RecordsSourceLink(request) || !writes_.SavesNewDocument())
            return writes_.SaveDocument(request.Kind, values, request.Lines);
        // A document made from another: its add is journaled until the
        // service recorded the link.
        pending = pending_->Begin(request.Appointment ? writes_.AppointmentId() : 0, request.Kind, request.Source);
        // The scope lasts until the function returns and so covers the save below. The entry is
        // begun before sending, so if the answer is lost the journal still holds the id to ask
        // about.
        const TQBMessageSetIdScope messageSet(pending->MessageSetId);
        return writes_.SaveDocument(request.Kind, values, request.Lines);
    }
    if (!writes_.SavesNewDocument()) {
        // The add was answered in this run and only its link is missing: the
        // entry goes with the link, its id is not reused for a change (the
        // package would answer the change with the add's kept answer).
        pending = pending_->Find(installId);
        return writes_.SaveDocument(request.Kind, values, request.Lines);
    }
    // Begun before the write for the same reason: an entry made afterwards could not tell of an
    // add whose answer never came.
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
    // Carried from entry to entry: once one of them has linked a work order, the later ones see
    // the appointment as linked and do not replace it.
    std::string linked = linkedWorkOrderId;
    for (const TPendingDocumentAdd& entry : pending_->All()) {
        if (entry.InstallId != installId)
            continue;
        const TPendingLinkOutcome one = LinkPendingDocument(entry, linked);
        // None means the entry had nothing left to report, so it must not affect the combined
        // result.
        if (one.Result == TPendingLinkResult::None)
            continue;
        if (!one.WorkOrderId.empty())
            linked = outcome.WorkOrderId = one.WorkOrderId;
        // An entry that could not be settled is told about (the first);
        // else a link written; else an add the package never ran.
        if (one.Result == TPendingLinkResult::Unknown) {
            if (outcome.Result != TPendingLinkResult::Unknown)
                outcome.Message = one.Message;
            outcome.Result = TPendingLinkResult::Unknown;
        } else if (outcome.Result != TPendingLinkResult::Unknown &&
                   (one.Result == TPendingLinkResult::Linked || outcome.Result == TPendingLinkResult::None)) {
            outcome.Result = one.Result;
        }
    }
    return outcome;
}

TPendingLinkOutcome TAppointmentSaving::LinkPendingDocument(const TPendingDocumentAdd& entry,
                                                            const std::string& linkedWorkOrderId) {
    TPendingLinkOutcome outcome;
    if (!pending_)
        return outcome;
    // The appointment is linked only for a work order entry without a source; an entry with a
    // source has that link recorded instead.
    const bool linksAppointment =
        entry.InstallId != 0 && entry.Kind == TTransactionKind::WorkOrder && entry.Source.TxnId.empty();
    if (linksAppointment && !linkedWorkOrderId.empty() && entry.TxnId.empty()) {
        // Linked after all (the save's last step ran, its journal write not).
        pending_->Remove(entry);
        return outcome;
    }
    std::string txnId = entry.TxnId;
    if (txnId.empty()) {
        std::optional<std::string> answer;
        try {
            // Asks under the id the add was sent with. If the question itself fails, the entry
            // stays untouched, because the document may or may not exist.
            answer = writes_.KeptAnswer(entry.MessageSetId);
        } catch (const std::exception& error) {
            outcome.Result = TPendingLinkResult::Unknown;
            outcome.Message = std::string("A ") + LowerCaseAscii(TransactionTypeText(entry.Kind)) +
                              " may have been saved for this appointment without being linked to it: QuickBooks "
                              "could not be asked (" +
                              error.what() +
                              "). Open the appointment again once QuickBooks can be reached before creating "
                              "another.";
            return outcome;
        }
        txnId = answer ? AnsweredDocumentTxnId(*answer) : std::string();
        // No kept answer, or one without a document id, means that nothing was added, so the entry
        // has no link to wait for and is dropped.
        if (txnId.empty()) {
            pending_->Remove(entry);
            outcome.Result = TPendingLinkResult::NeverAdded;
            return outcome;
        }
        // The id is journaled before the links are tried. If they fail, the next attempt finds
        // TxnId filled and skips the question.
        TPendingDocumentAdd known = entry;
        known.TxnId = txnId;
        pending_->Update(known);
    }
    try {
        if (!entry.Source.TxnId.empty())
            writes_.RecordDocumentLink({txnId, entry.Kind}, entry.Source);
        if (linksAppointment && linkedWorkOrderId.empty()) {
            writes_.LinkAppointment(txnId);
            // Set only after LinkAppointment has returned, so the caller never takes a work order
            // as linked when the write raised.
            outcome.WorkOrderId = txnId;
        }
    } catch (const std::exception& error) {
        outcome.Result = TPendingLinkResult::Unknown;
        outcome.Message = "The " + LowerCaseAscii(TransactionTypeText(entry.Kind)) +
                          " saved earlier is not linked to the schedule yet (" + error.what() +
                          "). It is linked once the scheduling service answers.";
        return outcome;
    }
    // Reached only when no link write raised. Removing the entry earlier would lose the only
    // record of a link still to be made.
    pending_->Remove(entry);
    outcome.Result = TPendingLinkResult::Linked;
    return outcome;
}

} // namespace torvane
