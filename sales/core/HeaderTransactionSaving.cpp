/*
 * Writes an invoice, work order or estimate to the accounting package as an add or an update, and
 * can update a customer's billing address. Save first settles an earlier add whose answer never
 * came, then may add an invoice linked to its source work order. With a current id it reads the
 * stored document and updates it; without one it adds. An add runs under an id kept in
 * pendingAddId_ until it is answered, so a repeated save does not make a second document. written_
 * holds what the last save sent, so that a later one writes only the differences.
 */
#include "HeaderTransactionSaving.h"

#include <pugixml.hpp>

#include "sales/core/AddressMemo.h"
#include "sales/core/QBEnvelope.h"
#include "sales/core/QBMessageSets.h"
#include "sales/core/QBValues.h"
#include "sales/core/ibqAddress.h"
#include "sales/core/ibqCustomer.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/ibqMessageSetRecovery.h"
#include "sales/core/ibqQBObject.h"
#include "sales/core/ibqSalesTxn.h"
#include "sales/core/ibqTransport.h"
#include "sales/core/ibqXml.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBCustomer.h"
#include "sales/core/uQBCustomerCache.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

// The whole text when the linked document cannot be read; otherwise LinkNewTransaction appends a
// sentence that names it.
const char* const kAlreadyLinkedMessage = "The specified work already has a linked invoice.";

namespace {

// The package's name for the kind: a work order is a SalesOrder there. The same names are matched
// against linked transaction types and, with "Ret" appended, against the elements of an answer.
const char* ObjectNameOf(TTransactionKind kind) {
    switch (kind) {
    case TTransactionKind::WorkOrder:
        return "SalesOrder";
    case TTransactionKind::Invoice:
        return "Invoice";
    case TTransactionKind::Estimate:
        break;
    }
    return "Estimate";
}

// Of a document this saver wrote before (written), only the values that
// changed since: the rest stays as the package keeps it.
void WriteValues(TibqSalesTxn& document, TTransactionKind kind, const THeaderDocumentValues& values,
                 const THeaderDocumentValues* written) {
    using TValues = THeaderDocumentValues;
    // Without an earlier write every field counts as changed. With one, a memo sent as "A" and
    // still "A" in the editor is not assigned, so a "B" entered in the package meanwhile stays in
    // the document.
    const auto changed = [&](std::string TValues::*field) { return !written || values.*field != written->*field; };
    if (changed(&TValues::CustomerId))
        document.CustomerId = values.CustomerId;
    if (changed(&TValues::ClassId))
        document.Config("ClassId=" + values.ClassId);
    if (changed(&TValues::TransactionDate))
        document.TransactionDate = values.TransactionDate;
    if (changed(&TValues::RefNumber))
        document.RefNumber = values.RefNumber;
    if (changed(&TValues::PONumber))
        document.PONumber = values.PONumber;
    if (changed(&TValues::TermsId))
        document.TermsId = values.TermsId;
    if (changed(&TValues::SalesRepId))
        document.SalesRepId = values.SalesRepId;
    // An estimate gets no ship date, whatever the values hold.
    if (kind != TTransactionKind::Estimate && changed(&TValues::ShipDate))
        document.ShipDate = values.ShipDate;
    if (changed(&TValues::BillingAddress))
        document.BillingAddress = values.BillingAddress;
    if (changed(&TValues::CustomerSalesTaxId))
        document.Config("CustomerSalesTaxId=" + values.CustomerSalesTaxId);
    if (changed(&TValues::CustomerMessageId))
        document.CustomerMessageId = values.CustomerMessageId;
    if (changed(&TValues::TaxItemId))
        document.TaxItemId = values.TaxItemId;
    if (changed(&TValues::Memo))
        document.Memo = values.Memo;
}

// The document of that kind the package links to the source; an empty id
// when none can be read.
TLinkedDocument FindLinkedDocument(const std::string& connectionString, const TTransactionLink& source,
                                   TTransactionKind kind) {
    TLinkedDocument linked;
    // Set before the read, so the kind is right even when the read fails and the id stays empty.
    linked.Kind = kind;
    try {
        std::unique_ptr<TibqSalesTxn> read = NewKitDocument(source.Kind);
        read->QBConnectionString = connectionString;
        read->IncludeLinkedTxns = true;
        read->GetByTxnId(source.TxnId);
        // The loop does not stop at a match: of several linked documents of that kind, the last
        // one is returned.
        for (const TibqLinkedTxn& txn : read->LinkedTxns)
            if (SameTextAscii(txn.TxnType, ObjectNameOf(kind))) {
                linked.TxnId = txn.TxnID;
                linked.RefNumber = txn.RefNumber;
            }
    } catch (const std::exception&) {
        // The refusal stands without the name.
    }
    return linked;
}

// The document an add's answer names; an empty id when it names none.
TTransactionDocument TransactionDocumentOfAnswer(const std::string& answer) {
    // Looks two levels down, at the children of each message response, and takes the first
    // InvoiceRet, SalesOrderRet or EstimateRet. Text that does not parse, or an answer without
    // such an element, gives an empty id.
    pugi::xml_document document;
    if (document.load_buffer(answer.data(), answer.size()))
        for (const pugi::xml_node& rs : QBXMLMessages(document).children())
            for (const pugi::xml_node& ret : rs.children())
                for (const TTransactionKind kind :
                     {TTransactionKind::Invoice, TTransactionKind::WorkOrder, TTransactionKind::Estimate})
                    if (std::string(ret.name()) == std::string(ObjectNameOf(kind)) + "Ret")
                        return TransactionDocumentOfAggregate(kind, OuterXml(ret));
    return {};
}

} // namespace

THeaderTransactionSaver::THeaderTransactionSaver(TQBConnection& connection, ConnectionStringFn connectionString,
                                                 RecordLinkFn recordLink)
    : connection_(connection), connectionString_(std::move(connectionString)), recordLink_(std::move(recordLink)) {}

void THeaderTransactionSaver::StartConversion(TTransactionKind sourceKind) {
    // The source must take the current id before it is cleared. The empty id then makes the next
    // Save add a new document instead of updating the source.
    source_ = {currentTxnId_, sourceKind};
    currentTxnId_.clear();
}

TTransactionDocument THeaderTransactionSaver::Save(TTransactionKind kind, const THeaderDocumentValues& values,
                                                   const std::optional<std::vector<TTransactionLine>>& lines) {
    // Checked before any member changes, so a refused save leaves the notice and a pending add as
    // they were.
    if (!connection_.SupportsQBXML30())
        throw EHeaderSaveRefused("The accounting package does not accept qbXML 3.0, so the " +
                                 std::string(TransactionTypeText(kind)) +
                                 " cannot be saved. Please upgrade the accounting package.");
    notice_.clear();
    // May set currentTxnId_, which turns this save into an update of the document the earlier add
    // made.
    if (currentTxnId_.empty() && !pendingAddId_.empty())
        TakeEarlierAdd(kind);
    std::unique_ptr<TibqSalesTxn> document = NewKitDocument(kind);
    document->QBConnectionString = connectionString_();
    // Has to come before the read below: a successful link sets currentTxnId_ to the new invoice,
    // which is then fetched and updated with the editor's values.
    if (kind == TTransactionKind::Invoice && source_.Kind == TTransactionKind::WorkOrder)
        LinkNewTransaction(kind, values.CustomerName);
    if (!currentTxnId_.empty())
        document->GetByTxnId(currentTxnId_);
    // Both are taken before WriteValues overwrites them: the customer for NoteWritten, since
    // moving an invoice to another customer changes two balances, and the number for an empty
    // number field.
    const std::string customerBefore = document->CustomerId;
    const std::string drawnNumber = document->RefNumber;
    // A document this saver wrote before gets only what changed since.
    const TWritten* before =
        written_ && !document->TxnId().empty() && written_->TxnId == document->TxnId() && written_->Kind == kind
            ? &*written_
            : nullptr;
    WriteValues(*document, kind, values, before ? &before->Values : nullptr);
    // A stored document keeps the number the package drew: an empty number
    // field means the user has not seen it yet (a linked document just
    // added, or a save whose answer reached the package but whose next step
    // failed), never that the number is to be removed.
    if (values.RefNumber.empty())
        document->RefNumber = drawnNumber;
    document->QBXMLVersion = "3.0";
    // Starts with the lines of the earlier write, so a save that brings no lines, or the same
    // ones, keeps them for the next comparison.
    TWritten writing{document->TxnId(), kind, values, before ? before->Lines : std::nullopt};
    if (lines) {
        // When the new lines equal those last written, the items as read are put back, so that
        // line changes made in the package since then are not overwritten.
        const std::vector<TibqTxnLine> stored = document->Items;
        WriteTransactionLines(*document, kind, *lines, connection_.SupportsQBXML41());
        if (before && before->Lines && SameTxnLines(*before->Lines, document->Items))
            document->Items = stored;
        else
            writing.Lines = document->Items;
    }
    bool keptEarlier = false;
    // The write is named by the customer the editor showed.
    const TQBShownCustomerScope shownCustomer(values.CustomerName);
    if (document->TxnId().empty()) {
        // Set before the add because a throw leaves Save at once: the values then wait here for
        // TakeAddedDocument, should the next save find that the add did reach the books.
        pendingWritten_ = writing;
        keptEarlier = AddOnce([&] { document->Add(); }, values.TotalCents);
        pendingWritten_.reset();
        // The id was still empty when this record was built; without it the next save would not
        // recognize the document as its own.
        writing.TxnId = document->TxnId();
    } else {
        document->Update();
    }
    // A document the user kept instead was written by another save.
    if (keptEarlier)
        written_.reset();
    else
        written_ = std::move(writing);
    // RecordLink reads this id as the saved document's, so it must be set first.
    currentTxnId_ = document->TxnId();
    if (keptEarlier)
        notice_ = "The " + LowerCaseAscii(TransactionTypeText(kind)) +
                  (document->RefNumber.empty() ? std::string() : " No. " + document->RefNumber) +
                  " saved earlier is kept, as you chose: nothing more was saved.";
    // The document is already in the books when recording the link fails. The error is therefore
    // held until the write is noted, and then thrown together with the saved document.
    std::string unrecorded;
    if (kind != TTransactionKind::Estimate) {
        try {
            RecordLink(kind);
        } catch (const std::exception& error) {
            unrecorded = error.what();
        }
    }
    NoteWritten(kind, document->TxnId(), customerBefore, document->CustomerId);
    TTransactionDocument saved = TransactionDocumentOf(*document, kind);
    if (!unrecorded.empty())
        throw ELinkNotRecorded(unrecorded, std::move(saved));
    return saved;
}

bool THeaderTransactionSaver::LinkNewTransaction(TTransactionKind kind, const std::string& customerName) {
    // False means that no link was made and Save goes on with an ordinary add.
    if (!currentTxnId_.empty() || source_.TxnId.empty() || !connection_.SupportsQBXML60())
        return false;
    TibqQBObject link;
    link.QBConnectionString = connectionString_();
    link.QBXMLVersion = "6.0";
    link.ObjectName = ObjectNameOf(kind);
    link.ObjectType = "Txn";
    // The value is an XML fragment, so an ampersand in the customer's name has to be escaped.
    link.SetProperty("CustomerRef", "<FullName>" + XMLEscape(customerName) + "</FullName>");
    link.SetProperty("LinkToTxnID", source_.TxnId);
    // The link's add writes none of the editor's values.
    pendingWritten_.reset();
    try {
        AddOnce([&] { link.Add(); });
    } catch (const EIBizQB& error) {
        // Other errors pass on unchanged. For this one the source is read again to find the
        // document it is already linked to.
        if (error.Code() != qb_codes::kAlreadyLinked)
            throw;
        TLinkedDocument linked = FindLinkedDocument(connectionString_(), source_, kind);
        std::string message = kAlreadyLinkedMessage;
        if (!linked.TxnId.empty())
            message += " It is " + LowerCaseAscii(TransactionTypeText(kind)) +
                       (linked.RefNumber.empty() ? std::string() : " " + linked.RefNumber) + ".";
        throw EAlreadyLinked(message, std::move(linked));
    }
    currentTxnId_ = link.GetProperty("TxnID");
    return true;
}

bool THeaderTransactionSaver::AddOnce(const std::function<void()>& add, std::optional<std::int64_t> totalCents) {
    // This editor's add keeps its id until answered, so sending it again
    // (changed or not) never makes a second document. An id the caller
    // chose goes with the add (and only with it).
    const std::optional<std::string> chosen = TakeChosenQBMessageSetID();
    // An id still pending wins over a chosen one, since it belongs to an add that may already have
    // reached the package.
    if (pendingAddId_.empty())
        pendingAddId_ = chosen.value_or(NewQBMessageSetID());
    try {
        const TQBMessageSetIdScope messageSet(pendingAddId_);
        // A question about it names the total the user saw.
        std::optional<TQBShownTotalScope> shown;
        if (totalCents)
            shown.emplace(QBAmountText(*totalCents));
        add();
    } catch (...) {
        // Refused before it reached the package: nothing to settle.
        if (!QBMessageSetOpen(connectionString_(), pendingAddId_))
            pendingAddId_.clear();
        // If the set is still open its id stays pending, and the next Save begins with
        // TakeEarlierAdd.
        throw;
    }
    // Answered, so the next add draws a new id. The result is true when the user kept an earlier
    // document instead of this one.
    pendingAddId_.clear();
    return TakeQBEarlierSaleKept();
}

// Returns with currentTxnId_ set when the earlier document was found, so Save updates it; returns
// without it when the add is to go again under the pending id; throws when this save must stop.
void THeaderTransactionSaver::TakeEarlierAdd(TTransactionKind kind) {
    const std::string connectionString = connectionString_();
    const TQBEarlierSet earlier = EarlierQBMessageSet(connectionString, pendingAddId_);
    switch (earlier.State) {
    case TQBEarlierSet::Answered:
        TakeAddedDocument(kind, earlier.Answer);
        return;
    case TQBEarlierSet::Absent:
        // Not in the books: the add goes again under the same id.
        return;
    case TQBEarlierSet::Undecided:
        break;
    }
    const std::string target = QBMessageSetTarget(connectionString);
    TQBUndecidedWrite write = earlier.Write;
    // Goes round again only when the candidate changed while the user was deciding; the other
    // choices return or throw.
    for (;;) {
        const TQBSettleAnswer answer = AskQBSettleQuestion(write);
        switch (answer.Choice) {
        case TQBSettleChoice::InTheBooks: {
            std::string made;
            try {
                SettleQBSetInTheBooks(target, write, answer.CandidateId, QBTransportSend(connectionString), &made,
                                      true);
            } catch (const EQBCandidateChanged& changed) {
                // Taken only as it was shown: asked again, as it is now.
                write = changed.Write();
                continue;
            }
            // Without an answer text there is no document id to continue with, so the user is sent
            // to the list.
            if (made.empty())
                throw EHeaderSaveRefused("The " + LowerCaseAscii(TransactionTypeText(kind)) +
                                         " is in the books, as you say, so nothing was saved. Open it from the list "
                                         "of transactions to change it.");
            TakeAddedDocument(kind, made);
            return;
        }
        case TQBSettleChoice::SendAgain:
            // This save is the one sent again, under the same id.
            SettleQBSetNotInTheBooks(target, write, false, QBTransportSend(connectionString));
            return;
        case TQBSettleChoice::Later:
            break;
        }
        // The pending id is kept, so the next save comes back to this question.
        throw EIBizQB(qb_codes::kEarlierWriteUndecided, "The " + LowerCaseAscii(TransactionTypeText(kind)) +
                                                            " saved earlier may be in QuickBooks (" + write.Why +
                                                            "), so nothing was saved. Save again to settle it.");
    }
}

void THeaderTransactionSaver::TakeAddedDocument(TTransactionKind kind, const std::string& answer) {
    const TTransactionDocument earlier = TransactionDocumentOfAnswer(answer);
    // Without an id there is nothing this save could update.
    if (earlier.TxnId.empty())
        throw EHeaderSaveRefused("The " + LowerCaseAscii(TransactionTypeText(kind)) +
                                 " saved earlier is in QuickBooks, so nothing more was saved. Open it from the list "
                                 "of transactions to change it.");
    const std::string earlierKind = LowerCaseAscii(TransactionTypeText(earlier.Kind));
    const std::string name = earlierKind + (earlier.RefNumber.empty() ? std::string() : " No. " + earlier.RefNumber);
    // If the earlier add was a work order and the editor now saves an invoice, updating it would
    // mix the kinds. The pending id is kept, so saving as a work order again takes that document
    // over.
    if (earlier.Kind != kind)
        throw EHeaderSaveRefused("The " + name +
                                 " saved earlier is in QuickBooks, so nothing more was saved: make "
                                 "this " +
                                 (earlier.Kind == TTransactionKind::WorkOrder ? "a " : "an ") + earlierKind +
                                 " again to save your changes to it.");
    pendingAddId_.clear();
    currentTxnId_ = earlier.TxnId;
    // What that add wrote is what the user changes from now on.
    written_ = std::exchange(pendingWritten_, std::nullopt);
    // The record was made before the add had an id. Without this, Save would not match it to the
    // document and would write all values again. After a link's add there is no record, and all
    // values are written.
    if (written_)
        written_->TxnId = earlier.TxnId;
    notice_ = "The " + name + " saved earlier is in QuickBooks, so this save changed it instead of adding another.";
}

void THeaderTransactionSaver::RecordLink(TTransactionKind savedKind) {
    if (source_.TxnId.empty() || !recordLink_)
        return;
    // The saved document goes first, the source it was made from second.
    recordLink_({currentTxnId_, savedKind}, source_);
}

void THeaderTransactionSaver::NoteWritten(TTransactionKind kind, const std::string& txnId, const std::string& before,
                                          const std::string& after) {
    TBooksWrite write;
    write.Kind = TBooksWrite::TKind::Document;
    write.TxnId = txnId;
    write.DocumentKind = kind;
    // Only an invoice moves a balance; estimates and work orders do not.
    if (kind == TTransactionKind::Invoice)
        write.CustomerIds = {after, before};
    booksWrite_ = std::move(write);
}

// True when the customer was updated, false when the address already reads the same. The package's
// errors reach the caller, and the cache is then left as it was.
bool StoreCustomerBillingAddress(const std::string& connectionString, const std::string& customerId,
                                 const std::string& addressAggregate, TQBCustomerCacheList* cache) {
    TibqCustomer customer;
    customer.QBConnectionString = connectionString;
    customer.GetByListId(customerId);
    TibqAddress kept;
    kept.SetAggregate(customer.BillingAddress);
    TibqAddress address;
    address.SetAggregate(addressAggregate);
    // The header shows a customer's address without its country.
    if (address.Country.empty())
        address.Country = kept.Country;
    // Compared only after the country is filled in; otherwise a customer with a country would
    // differ by that line on each save and be updated for nothing.
    if (AddressMemoText(address) == AddressMemoText(kept))
        return false;
    customer.BillingAddress = address.Aggregate();
    customer.Update();
    if (!cache)
        return true;
    // The cached copy is refreshed from the update's own answer; a customer the cache does not
    // hold is not added.
    if (TQBCustomer* cached = cache->FindCustomer(customer.CustomerId))
        cache->ReadAgain(*cached, customer.QBResponseAggregate());
    return true;
}

} // namespace torvane
