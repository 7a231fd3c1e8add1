#pragma once
// The work orders the desk began to add for stored appointments and has not
// linked yet. An entry (the appointment's id on the scheduling service and
// the message set id the add travels with) is written before the add and
// taken out once the appointment links the work order, so a program ended
// in between leaves the entry behind: when the appointment is opened next,
// the accounting package is asked for that message set's kept answer, and
// the work order it added is linked (TAppointmentSaving::LinkPendingWorkOrder).
// The file holds ids only and is written as JournalFile.h says.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace torvane {

struct TPendingDocumentAdd {
    std::int32_t InstallId = 0;
    std::string MessageSetId;
};

class TPendingDocumentAdds {
public:
    // The journal in the user's configuration folder.
    TPendingDocumentAdds();
    explicit TPendingDocumentAdds(std::string file);

    const std::string& File() const { return file_; }

    std::optional<TPendingDocumentAdd> Find(std::int32_t installId) const;
    // The appointment's entry: the one written before (a save that did not
    // finish) or a new one with a fresh message set id. Raises
    // torvane::Exception when the file cannot be written.
    TPendingDocumentAdd Begin(std::int32_t installId);
    // Takes the appointment's entry out; nothing when there is none.
    void Remove(std::int32_t installId);

private:
    std::vector<TPendingDocumentAdd> Entries() const;
    void Write(const std::vector<TPendingDocumentAdd>& entries) const;

    std::string file_;
};

// The journal in the user's configuration folder.
std::string PendingDocumentAddsFile();

// The TxnID of the document a kept answer of an add (or change) holds; empty
// when the answer holds none (the package refused the request).
std::string AnsweredDocumentTxnId(const std::string& answer);

} // namespace torvane
