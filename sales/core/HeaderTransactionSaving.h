#pragma once
// Writing the header's document to the package: a work order, estimate or
// invoice added when new and updated when it has an id, a new invoice linked
// to the work order it was made from, and the link between a document and
// its source handed on to be recorded.
//
// A package that does not take qbXML 3.0 cannot store the header's fields,
// so every save there is refused before anything is sent.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/SysUtils.h"
#include "sales/core/BooksWrites.h"
#include "sales/core/TransactionDocument.h"
#include "sales/core/TransactionKinds.h"
#include "sales/core/ibqSalesTxn.h"

namespace torvane {

class TQBConnection;
class TQBCustomerCacheList;

// The values a save sends, each already the effective one.
struct THeaderDocumentValues {
    std::string CustomerId;
    // The customer's full name, sent when a new document is linked to its
    // source.
    std::string CustomerName;
    std::string ClassId;
    // "yyyy-mm-dd"; ShipDate may be empty and is not sent for estimates.
    std::string TransactionDate;
    std::string ShipDate;
    std::string RefNumber;
    std::string PONumber;
    std::string TermsId;
    std::string SalesRepId;
    // An address aggregate.
    std::string BillingAddress;
    std::string CustomerSalesTaxId;
    std::string CustomerMessageId;
    std::string TaxItemId;
    std::string Memo;
    // The document's total as the header shows it (tax included), in
    // cents: a question about this save names it. None: the lines' sum.
    std::optional<std::int64_t> TotalCents;
};

struct TTransactionLink {
    std::string TxnId;
    TTransactionKind Kind = TTransactionKind::Estimate;
};

// The package cannot store the document.
class EHeaderSaveRefused : public Exception {
public:
    using Exception::Exception;
};

extern const char* const kAlreadyLinkedMessage;

// A document the package links to another (the invoice made from a work
// order).
struct TLinkedDocument {
    std::string TxnId;
    std::string RefNumber;
    TTransactionKind Kind = TTransactionKind::Invoice;
};

// The source already has a linked document of the kind being made, so none
// was added; Linked names it (an empty id when it could not be read).
class EAlreadyLinked : public Exception {
public:
    EAlreadyLinked(const std::string& message, TLinkedDocument linked)
        : Exception(message), linked_(std::move(linked)) {}
    const TLinkedDocument& Linked() const { return linked_; }

private:
    TLinkedDocument linked_;
};

// The document was written, but recording its link to its source failed:
// the document is the saved one.
class ELinkNotRecorded : public Exception {
public:
    ELinkNotRecorded(const std::string& message, TTransactionDocument document)
        : Exception(message), document_(std::move(document)) {}
    const TTransactionDocument& Document() const { return document_; }

private:
    TTransactionDocument document_;
};

class THeaderTransactionSaver {
public:
    using ConnectionStringFn = std::function<std::string()>;
    // Records that saved was made from source (the scheduling service).
    using RecordLinkFn = std::function<void(const TTransactionLink& saved, const TTransactionLink& source)>;

    THeaderTransactionSaver(TQBConnection& connection, ConnectionStringFn connectionString, RecordLinkFn recordLink);

    // The id of the shown document; empty for a new one.
    const std::string& CurrentTxnId() const { return currentTxnId_; }
    void SetCurrentTxnId(const std::string& txnId) { currentTxnId_ = txnId; }

    // The shown document becomes the source of a new one of another kind:
    // its id is kept as the source (replacing an earlier one) and the
    // current id emptied, so the next save adds.
    void StartConversion(TTransactionKind sourceKind);
    const TTransactionLink& Source() const { return source_; }

    // Adds or updates the document with those lines (none: an update keeps
    // the stored lines, as does an empty list); the saved document, read
    // back from the package's answer. An empty RefNumber keeps the stored
    // document's number. The current id is kept as soon as the package
    // answered the add, so a save whose later step (the link record) raised
    // is retried as an update. Kit errors reach the caller; a link
    // refused because the source already has one raises EAlreadyLinked
    // naming it; a link record that fails after the write raises
    // ELinkNotRecorded with the saved document.
    //
    // An add whose outcome stayed unknown is settled by the next save before
    // anything else is sent: when the package (or the user, asked through
    // the settle question) says the document is in the books, the save
    // takes it and sends the edit as a change of it, never a second add, and
    // TakeNotice() tells so; when it is not, the add goes again under the
    // same message set id; while it is undecided and the user answers
    // later, nothing is sent (EIBizQB 624).
    //
    // A new document of the same sale as one in the books (the customer and
    // the whole content) goes only on the user's word: kept instead, the
    // earlier document is the saved one, nothing is sent, and TakeNotice()
    // tells so (ibqMessageSetRecovery.h).
    TTransactionDocument Save(TTransactionKind kind, const THeaderDocumentValues& values,
                              const std::optional<std::vector<TTransactionLine>>& lines);

    // What the last save tells the user beside its result (the document it
    // took); empty when nothing. Emptied by the call.
    std::string TakeNotice() { return std::exchange(notice_, {}); }
    // What the last save changed in the books, for the open lists to show
    // (BooksWrites.h): the document written and, for an invoice, its
    // customer and the one it had before, whose balances moved. None when
    // nothing was written (also when the save raised before writing).
    // Emptied by the call.
    std::optional<TBooksWrite> TakeWritten() { return std::exchange(booksWrite_, std::nullopt); }

private:
    // The earlier add of this editor whose answer never came, settled first.
    void TakeEarlierAdd(TTransactionKind kind);
    void TakeAddedDocument(TTransactionKind kind, const std::string& answer);
    // Runs an add under this editor's message set id, kept until the add
    // was answered or refused. True when the user kept an earlier add of the
    // same sale instead (nothing was sent; the add's answer is that one).
    // A question about the add names totalCents when given.
    bool AddOnce(const std::function<void()>& add, std::optional<std::int64_t> totalCents = std::nullopt);

    // Adds an empty document of kind linked to the source (qbXML 6.0) and
    // makes it the current one; nothing without a source, with a current
    // id or when the package is older. True when it added one.
    bool LinkNewTransaction(TTransactionKind kind, const std::string& customerName);
    void RecordLink(TTransactionKind savedKind);
    void NoteWritten(TTransactionKind kind, const std::string& txnId, const std::string& before,
                     const std::string& after);

    TQBConnection& connection_;
    ConnectionStringFn connectionString_;
    RecordLinkFn recordLink_;
    std::string currentTxnId_;
    TTransactionLink source_;
    // What a save wrote into a document, as the editor gave it.
    struct TWritten {
        // The document; empty for an add not answered yet.
        std::string TxnId;
        TTransactionKind Kind = TTransactionKind::Estimate;
        THeaderDocumentValues Values;
        // None: not known (the stored lines were kept).
        std::optional<std::vector<TibqTxnLine>> Lines;
    };
    // The id of the add whose outcome is not known yet, and what it wrote.
    std::string pendingAddId_;
    std::optional<TWritten> pendingWritten_;
    // What the last save that reached the package wrote.
    std::optional<TWritten> written_;
    std::string notice_;
    std::optional<TBooksWrite> booksWrite_;
};

// Stores a billing address with the customer and refreshes the cached
// customer of that id from the package's answer when the cache holds one.
// An address without a country keeps the customer's country; nothing is
// written when the customer's address already shows the same lines. True
// when it wrote.
bool StoreCustomerBillingAddress(const std::string& connectionString, const std::string& customerId,
                                 const std::string& addressAggregate, TQBCustomerCacheList* cache);

} // namespace torvane
