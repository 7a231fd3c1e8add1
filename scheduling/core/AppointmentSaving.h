#pragma once
// The one save of the desk's transaction editor. The window fills a request
// with what it shows and asks its questions before; this decides whether
// anything may be written, under which customer, and writes in one fixed
// order:
//   1. refusals, before any write: the login's edit right and the company's
//      scheduling switch, then the customer the header names;
//   2. the appointment (added or updated, with its customer); the storage
//      that stores it runs the memo step of the work order it links, unless
//      the document below is that work order;
//   3. the document (its memo, the schedule's text or the typed one, goes
//      with it: the work order's memo is written once);
//   4. the link: a work order new to the appointment is written into it;
//   5. the customer's billing address, when the user agreed to keep the
//      shown one before the save.
// A document tied to the scheduling service (saved with its appointment, or
// made from another document, whose link the service records) is written
// only once the service answered; a link that still fails after the
// document was written leaves the document saved (the outcome says so) and
// its entry in the journal, whose links are written later.
// With a journal of pending adds, a work order for a stored appointment that
// links none is added under a message set id written to the journal first
// and taken out with the link, so an add whose link was never written (the
// program ended in between) is found and linked when the appointment is
// opened next (LinkPendingWorkOrder).
// A step that raises stops the save there and reaches the caller; what the
// earlier steps wrote stays and is what the retry updates (the appointment
// by its id, the document by its id with its number kept).
#include <optional>
#include <string>
#include <vector>

#include "sales/core/HeaderTransactionSaving.h"
#include "sales/core/NamedCustomer.h"
#include "sales/core/TransactionDocument.h"
#include "sales/core/TransactionKinds.h"
#include "scheduling/core/PendingDocumentAdds.h"
#include "scheduling/core/SchedulingRights.h"

namespace torvane {

struct TDeskSaveRequest {
    // The appointment is stored (its box is checked).
    bool Appointment = false;
    // The header's document is saved.
    bool Document = false;
    TTransactionKind Kind = TTransactionKind::WorkOrder;
    // The header's customer edit and the customer picked or stored behind it.
    TCustomerEditValue Customer;
    // Everything but the customer, which the save resolves.
    THeaderDocumentValues Values;
    std::optional<std::vector<TTransactionLine>> Lines;
    // The work order's memo is the appointment's schedule.
    bool MemoFromSchedule = false;
    // The work order the appointment links now; empty when none.
    std::string LinkedWorkOrderId;
    // The address aggregate the document's customer keeps as its billing
    // address once the document is saved (the user agreed before the save);
    // none: the customer's stays.
    std::optional<std::string> CustomerBillingAddress;
    // The document the shown one was made from (an empty id when none): the
    // scheduling service records their link with every save of an invoice
    // or work order.
    TTransactionLink Source;
};

// What the save writes through; the window's side (the calendar storage,
// the header's document saver) or a test's recording one.
class IDeskWrites {
public:
    virtual ~IDeskWrites() = default;
    virtual TSchedulingRights Rights() = 0;
    // The ids of the customers whose full name is that (any case).
    virtual std::vector<std::string> CustomersNamed(const std::string& fullName) = 0;
    // Adds or updates the appointment, with that customer when one is given
    // (a save without a document keeps the appointment's).
    virtual void StoreAppointment(const std::optional<std::string>& customerId) = 0;
    // The appointment's schedule as a work order's memo.
    virtual std::string ScheduleMemo() = 0;
    virtual TTransactionDocument SaveDocument(TTransactionKind kind, const THeaderDocumentValues& values,
                                              const std::optional<std::vector<TTransactionLine>>& lines) = 0;
    // Writes the work order's id into the stored appointment.
    virtual void LinkAppointment(const std::string& workOrderId) = 0;
    // Stores the address aggregate as the customer's billing address.
    virtual void UpdateCustomerAddress(const std::string& customerId, const std::string& addressAggregate);
    // The appointment's id on the scheduling service; 0 while it is not
    // stored (then no add is journaled).
    virtual std::int32_t AppointmentId() { return 0; }
    // Whether SaveDocument adds the document (none is stored yet).
    virtual bool SavesNewDocument() { return true; }
    // The answer the accounting package kept for the message set of that id;
    // none when it never ran it. Raises when the package cannot be asked.
    virtual std::optional<std::string> KeptAnswer(const std::string& messageSetId);
    // Raises when the scheduling service does not answer now.
    virtual void CheckSchedulingService() {}
    // Records on the scheduling service that saved was made from source.
    virtual void RecordDocumentLink(const TTransactionLink& saved, const TTransactionLink& source);
};

enum class TDeskSaveResult { Saved, Refused, UnknownCustomer };

struct TDeskSaveOutcome {
    TDeskSaveResult Result = TDeskSaveResult::Saved;
    // Why nothing was written, one sentence for the window.
    std::string Message;
    // The customer the save used.
    std::string CustomerId;
    // The saved document, when one was saved.
    std::optional<TTransactionDocument> Document;
    // Saved, but a link could not be written yet: what the user is told.
    std::string Notice;
    // Refused because the source already has a linked document: that one
    // (an empty id when it could not be found).
    std::optional<TLinkedDocument> AlreadyLinked;

    bool Saved() const { return Result == TDeskSaveResult::Saved; }
};

enum class TPendingLinkResult {
    // Nothing was pending for the appointment.
    None,
    // The work order the unfinished save added is linked now.
    Linked,
    // The package never ran the add: the entry is gone.
    NeverAdded,
    // The package could not be asked: the entry stays, the user is told.
    Unknown,
};

struct TPendingLinkOutcome {
    TPendingLinkResult Result = TPendingLinkResult::None;
    // The work order linked to the appointment (Linked); empty when the
    // entries linked other documents only.
    std::string WorkOrderId;
    // What the user is told (Unknown).
    std::string Message;
};

class TAppointmentSaving {
public:
    // pending: the journal of work orders being added; none: adds are not
    // journaled.
    explicit TAppointmentSaving(IDeskWrites& writes, TPendingDocumentAdds* pending = nullptr)
        : writes_(writes), pending_(pending) {}

    TDeskSaveOutcome Save(const TDeskSaveRequest& request);

    // For an appointment being opened that links the work order given (empty
    // for none): finds the documents unfinished saves added for it and
    // writes their links.
    TPendingLinkOutcome LinkPendingWorkOrder(const std::string& linkedWorkOrderId);
    // The same for one journal entry of the appointment.
    TPendingLinkOutcome LinkPendingDocument(const TPendingDocumentAdd& entry, const std::string& linkedWorkOrderId);

private:
    TTransactionDocument SaveDocument(const TDeskSaveRequest& request, const THeaderDocumentValues& values,
                                      std::optional<TPendingDocumentAdd>& pending);
    // A link that failed after the document was written: the entry keeps
    // the document's id for the later link, and the outcome says so.
    void KeepPendingLink(const TDeskSaveRequest& request, const TTransactionDocument& saved,
                         std::optional<TPendingDocumentAdd>& pending, const std::string& reason,
                         TDeskSaveOutcome& outcome);

    IDeskWrites& writes_;
    TPendingDocumentAdds* pending_;
};

} // namespace torvane
