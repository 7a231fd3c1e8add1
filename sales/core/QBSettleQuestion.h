#pragma once
// The question the user settles an undecided write with: a write the desk
// sent whose outcome the package cannot tell (it keeps no answer and several
// like it were found, it keeps an answer for another change under its id,
// it could not keep the answer) or that it does not have after the user was
// told it may have been saved, and a journal line that cannot be read. The
// kit asks it before each write that could collide with such a write (an
// add for the same customer, a change of the same object) and the desk at
// each start, until the user settled it: "It is in the books" (which one),
// "It is not: send it again", or "Ask me later".
//
// The windows register the question at start (sales/UndecidedWrites.h);
// without one (tests, tools, another thread) a colliding write is held back,
// unsent, with an error saying so.
#include <functional>
#include <string>
#include <vector>

#include "sales/core/QBWriteLookup.h"

namespace torvane {

inline constexpr const char* kQBSettleInTheBooks = "It is in the books";
inline constexpr const char* kQBSettleSendAgain = "It is not: send it again";
inline constexpr const char* kQBSettleLater = "Ask me later";

// Why an open write is listed: it was sent, and its outcome is not known.
inline constexpr const char* kQBNotAnsweredYet = "QuickBooks has not answered yet";

// An undecided write as the user is told about it: plain values.
struct TQBUndecidedWrite {
    // The message set's id; for a journal line that cannot be read, the
    // line itself.
    std::string Id;
    bool Readable = true;
    // "invoice", "payment", "customer", "change of an invoice", ...
    std::string What;
    std::string Customer;
    // Set when Customer is the customer's ListID, the write having named it
    // by id alone (the package may still tell its name), and the write's
    // qbXML version.
    std::string CustomerListID;
    std::string Version;
    // "yyyy-mm-dd" and "12.50"; empty when the write named none.
    std::string Date;
    std::string Amount;
    // Local time it was first sent, "yyyy-mm-dd hh:mm".
    std::string SentAt;
    // Why the package cannot tell.
    std::string Why;
    std::vector<TQBCandidate> Candidates;
    // The request is kept, so it can be sent again from here.
    bool CanSendAgain = false;
    // Sent, and the package could not be asked what became of it (Why is
    // kQBNotAnsweredYet): listed, not for the user to settle; it is asked
    // about again later.
    bool Open = false;
    // Told first when it is asked about again: a candidate changed since it
    // was shown.
    std::string Note;
};

// A write the package settled after it was sent without an answer, while
// nobody who sent it was there to hear it: what the user is told of it,
// once (QBUndecidedWrites.h).
struct TQBSettledWrite {
    std::string Id;
    std::string What;
    std::string Customer;
    std::string Date;
    std::string Amount;
    // The document's number; empty when its answer named none.
    std::string Number;
    // Local times it was sent and settled, "yyyy-mm-dd hh:mm".
    std::string SentAt;
    std::string SettledAt;
    // QuickBooks refused it (its code and words): it is not in the books.
    std::string Refusal;
};

// "The invoice No. 12007 for …, sent to QuickBooks at … without an answer,
// is in the books: QuickBooks answered it at …." (or "is not in the books:
// QuickBooks refused it (…).")
std::string QBSettledWriteText(const TQBSettledWrite& settled);

enum class TQBSettleChoice { InTheBooks, SendAgain, Later };

struct TQBSettleAnswer {
    TQBSettleChoice Choice = TQBSettleChoice::Later;
    // Of InTheBooks: the candidate the user chose (its Id); empty when none
    // was found and the user says it is there all the same.
    std::string CandidateId;
};

using TQBSettleQuestion = std::function<TQBSettleAnswer(const TQBUndecidedWrite&)>;

// The question the kit asks before a write that could collide; none: such a
// write is held back.
void SetQBSettleQuestion(TQBSettleQuestion question);
// Called (on any thread) when a write became undecided while no question
// was asked about it, or the package settled one for nobody to hear (kept
// unseen, MessageSetJournal.h): the desk asks, or tells, the user soon after.
void SetQBUndecidedNotice(std::function<void()> notice);

// What the write is with its indefinite article: "an invoice", "a sales
// order" (capitalised: "An invoice", to begin a sentence).
std::string QBWithArticle(const std::string& what, bool capitalised = false);

// The question's plain words about the write, and about one candidate.
std::string QBUndecidedWriteText(const TQBUndecidedWrite& write);
std::string QBCandidateText(const TQBCandidate& candidate);

// The same sale entered again: before an add goes whose sale (the customer
// and the whole content, QBSaleContentText) is that of an add the kit's
// journal sent earlier and that is in the books (a recent add of
// MessageSetJournal.h; an open one is settled with the package, or the user,
// first), whatever editor or process sent it, the user chooses: keep the
// earlier one (nothing is sent, the earlier document is the add's answer)
// or save this as another. Without a question (tests, tools, another
// thread), or when the user answers neither, the add is held back, unsent.
inline constexpr const char* kQBKeepEarlierSale = "Keep the earlier one";
inline constexpr const char* kQBSaveAnotherSale = "Save this as another";

struct TQBEarlierSale {
    // The earlier add's message set id.
    std::string Id;
    // Local time it was sent, "yyyy-mm-dd hh:mm".
    std::string SentAt;
    // Its document, read back from the package; an empty Id when the user
    // said it is in the books without naming one, or the package would not
    // be read: it may be in the books.
    TQBCandidate Document;
};

struct TQBSameSale {
    // "invoice", "payment", ...
    std::string What;
    std::string Customer;
    std::string Date;
    std::string Amount;
    // Newest first.
    std::vector<TQBEarlierSale> Earlier;
};

enum class TQBSameSaleChoice { KeepEarlier, SaveAnother, HoldBack };

struct TQBSameSaleAnswer {
    TQBSameSaleChoice Choice = TQBSameSaleChoice::HoldBack;
    // Of KeepEarlier: the earlier add kept (its Id).
    std::string EarlierId;
};

using TQBSameSaleQuestion = std::function<TQBSameSaleAnswer(const TQBSameSale&)>;

// The question the kit asks before the same sale goes again; none: it is
// held back.
void SetQBSameSaleQuestion(TQBSameSaleQuestion question);

// The question's plain words, and about one earlier add.
std::string QBSameSaleText(const TQBSameSale& sale);
std::string QBEarlierSaleText(const TQBEarlierSale& earlier);

} // namespace torvane
