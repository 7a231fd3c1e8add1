#pragma once
// The documents the desk began to add for appointments and whose links it
// has not written yet: a work order new to a stored appointment (the link is
// the appointment's work order), and a document made from another (the link
// is the scheduling service's record of the two, an invoice made from a work
// order say). An entry (the appointment's id on the scheduling service, the
// message set id the add travels with, the document's kind, its source, and
// its id once the package answered) is written before the add and taken out
// once the links are written, so a program ended in between, or a service
// that stopped answering, leaves the entry behind: when the appointment is
// opened next, the accounting package is asked for
// that message set's kept answer and the links of the document it added are
// written (TAppointmentSaving::LinkPendingWorkOrder).
//
// Entries belong to one scheduling server and one company file (keys that
// hold digests of their addresses, never the addresses themselves); the
// journal object reads and writes those of its keys and keeps the others as
// they are. Entries of the first version of the file have no keys: they are
// taken as the keys' of whoever reads them.
// The file holds ids only and is written as JournalFile.h says; each
// change holds its lock, so programs sharing the profile lose no entry.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sales/core/HeaderTransactionSaving.h"
#include "sales/core/TransactionKinds.h"

namespace torvane {

struct TPendingDocumentAdd {
    // 0: a document made from another with no stored appointment.
    std::int32_t InstallId = 0;
    std::string MessageSetId;
    TTransactionKind Kind = TTransactionKind::WorkOrder;
    // The document's id once the package answered its add; empty before.
    std::string TxnId;
    // The document it was made from; an empty id when none.
    TTransactionLink Source;
};

// Whose entries a journal object reads and writes.
struct TPendingDocumentKeys {
    // The scheduling service's address and the company file's (or the
    // package's), as the user's settings name them.
    std::string Server;
    std::string Company;
};

class TPendingDocumentAdds {
public:
    // The journal in the user's configuration folder, unkeyed (tests).
    TPendingDocumentAdds();
    explicit TPendingDocumentAdds(std::string file);
    TPendingDocumentAdds(std::string file, const TPendingDocumentKeys& keys);

    const std::string& File() const { return file_; }

    // The appointment's first entry.
    std::optional<TPendingDocumentAdd> Find(std::int32_t installId) const;
    // Every entry of these keys, oldest first.
    std::vector<TPendingDocumentAdd> All() const;
    // The appointment's work order entry: the one written before (a save
    // that did not finish) or a new one with a fresh message set id. Raises
    // torvane::Exception when the file cannot be written.
    TPendingDocumentAdd Begin(std::int32_t installId);
    // The entry of a document of that kind made from source for the
    // appointment: the one written before or a new one.
    TPendingDocumentAdd Begin(std::int32_t installId, TTransactionKind kind, const TTransactionLink& source);
    // Writes what the entry of that message set knows now (its TxnId).
    void Update(const TPendingDocumentAdd& entry);
    // Takes the appointment's entries out; nothing when there are none.
    void Remove(std::int32_t installId);
    // Takes the entry of that message set out.
    void Remove(const TPendingDocumentAdd& entry);

private:
    struct TLine;
    std::vector<TLine> Lines() const;
    void Write(const std::vector<TLine>& lines) const;
    bool Ours(const TLine& line) const;

    std::string file_;
    // Digests of the keys; empty: unkeyed.
    std::string server_;
    std::string company_;
};

// The journal in the user's configuration folder.
std::string PendingDocumentAddsFile();

// The TxnID of the document a kept answer of an add (or change) holds; empty
// when the answer holds none (the package refused the request).
std::string AnsweredDocumentTxnId(const std::string& answer);

} // namespace torvane
