#include "ibqMessageSetRecovery.h"

#include <pugixml.hpp>

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/SysUtils.h"
#include "sales/core/AccountingErrorText.h"
#include "sales/core/JournalFile.h"
#include "sales/core/MessageSetJournal.h"
#include "sales/core/QBEnvelope.h"
#include "sales/core/QBMessageSets.h"
#include "sales/core/QBStatusCodes.h"
#include "sales/core/QBVersions.h"
#include "sales/core/QBWriteLookup.h"
#include "sales/core/ibqErrors.h"
#include "utils/kbxStringCipher.h"

namespace torvane {

namespace {

constexpr const char* kMayHaveBeenSaved = kChangeMayHaveBeenSaved;
// The earlier adds of the same sale the user is asked about at most, the
// newest: the one entered again is among the last saved.
constexpr std::size_t kSameSalesNamed = 5;

// Calls whose outcome the kit does not know: nothing came back, or nothing
// readable. A refused password or an untrusted connection reached no
// company file.
bool Unanswered(const EIBizQB& error) {
    return error.Code() == qb_codes::kPackageUnreachable || error.Code() == qb_codes::kUnreadableAnswer;
}

// The id a TQBMessageSetIdScope gave this thread's next write.
std::optional<std::string>& ChosenMessageSetID() {
    thread_local std::optional<std::string> chosen;
    return chosen;
}

// The total a TQBShownTotalScope gave this thread's next write.
std::optional<std::string>& ShownTotal() {
    thread_local std::optional<std::string> total;
    return total;
}

// The customer a TQBShownCustomerScope gave this thread's next write.
std::optional<std::string>& ShownCustomer() {
    thread_local std::optional<std::string> customer;
    return customer;
}

// The user is answering a question on this thread: no second one is asked.
bool& Settling() {
    thread_local bool settling = false;
    return settling;
}

// This thread's last write was answered with an earlier add of the same
// sale, which the user kept.
bool& EarlierSaleKept() {
    thread_local bool kept = false;
    return kept;
}

struct TSettleHooks {
    std::mutex Mutex;
    TQBSettleQuestion Question;
    TQBSameSaleQuestion SameSale;
    std::function<void()> Notice;
};

TSettleHooks& Hooks() {
    static TSettleHooks hooks;
    return hooks;
}

void NoticeUndecided() {
    std::function<void()> notice;
    {
        const std::lock_guard lock(Hooks().Mutex);
        notice = Hooks().Notice;
    }
    if (notice)
        notice();
}

std::string FirstRequestName(const std::string& request) {
    pugi::xml_document document;
    if (!document.load_buffer(request.data(), request.size()))
        return {};
    for (const pugi::xml_node& rq : document.child("QBXML").child("QBXMLMsgsRq").children())
        if (rq.type() == pugi::node_element)
            return rq.name();
    return {};
}

// The version a set's status check is written in: the set's own.
std::string CheckVersion(const TJournalledMessageSet& set) {
    const std::optional<TQBXMLVersion> version = ParseQBXMLVersion(set.Key.Version);
    return version && *version >= kQBMessageSetIdsSince ? set.Key.Version : "2.1";
}

enum class TOutcome {
    Answered,
    Absent,
    // The package answered, but cannot tell: the user settles it.
    Undecided,
    // The package could not be asked: the set stays open.
    Unreachable,
};

struct TResolution {
    TOutcome Outcome = TOutcome::Unreachable;
    std::string Answer;
    // Why the outcome is not known, and the code that says so.
    std::string Why;
    int Code = qb_codes::kPackageUnreachable;
    std::vector<TQBCandidate> Candidates;
};

TResolution Unreachable(std::string why, int code) { return {TOutcome::Unreachable, {}, std::move(why), code, {}}; }
TResolution Undecided(std::string why, std::vector<TQBCandidate> candidates = {}) {
    return {TOutcome::Undecided, {}, std::move(why), qb_codes::kEarlierWriteUndecided, std::move(candidates)};
}

// A set the package has no record of, after its caller was told it may
// have been saved: the user is told so, and settles it. (A change is only
// safe to send again: the package refuses it when the object changed since.)
TResolution NotThere(const TJournalledMessageSet& set) {
    return Undecided(set.Key.GuardedChange ? "QuickBooks keeps no answer of it; sent again, it is refused when "
                                             "anything changed the object since"
                                           : std::string());
}

std::string SetStatusWhy(int status) {
    switch (status) {
    case kQBMessageSetChecksumFailed:
        return "QuickBooks keeps an answer under its id for another change (9001)";
    case kQBMessageSetNotStored:
        return "QuickBooks could not keep its answer (9005)";
    case kQBMessageSetIdTooLong:
        return "QuickBooks refused its id (9004)";
    case -1:
        return "QuickBooks answered the question about it without a status that tells";
    default:
        return "QuickBooks answered the question about it with status " + std::to_string(status) +
               ", which does not tell";
    }
}

// The write looked up by its content, after the package said it keeps no
// answer of it: nothing like it is there (sent again under its id), or what
// is found is named for the user, never taken (another desk may have entered
// the very same document).
TResolution ByContent(const TJournalledMessageSet& set, const TQBSend& send) {
    if (set.UserSaysAbsent)
        return {TOutcome::Absent, {}, {}, 0, {}};
    try {
        const TQBLookup found = LookUpQBWrite(set.Key, send);
        if (found.Result == TQBLookupResult::Absent)
            return {TOutcome::Absent, {}, {}, 0, {}};
        return Undecided("QuickBooks keeps no answer of it, and " + found.Why, found.Candidates);
    } catch (const EIBizQB& error) {
        return Unreachable("QuickBooks keeps no answer of it and could not be searched for it: " + error.Text(),
                           error.Code());
    }
}

// What the package's set status says when it does not hold the answer.
TResolution ByStatus(const TJournalledMessageSet& set, int status, const TQBSend& send) {
    if (status == kQBMessageSetUnknown || status == kQBMessageSetNoStoredResponse)
        return ByContent(set, send);
    if (set.UserSaysAbsent)
        return {TOutcome::Absent, {}, {}, 0, {}};
    // It tells nothing: the user settles it, with what the look-up finds.
    std::vector<TQBCandidate> candidates;
    try {
        candidates = LookUpQBWrite(set.Key, send).Candidates;
    } catch (const EIBizQB&) {
        // Named without candidates.
    }
    return Undecided(SetStatusWhy(status), std::move(candidates));
}

// What became of a set the package was sent: its kept answer when the
// status check holds the request's response; on 600 or 9002 the write
// looked up by its content; anything else the user settles.
TResolution Resolve(const TJournalledMessageSet& set, const TQBSend& send) {
    std::string check;
    try {
        check = send(QBMessageSetCheckText(CheckVersion(set), set.Id));
    } catch (const EIBizQB& error) {
        return Unreachable("QuickBooks could not be asked about it: " + error.Text(), error.Code());
    }
    pugi::xml_document document;
    const pugi::xml_node messages =
        document.load_buffer(check.data(), check.size()) ? QBXMLMessages(document) : pugi::xml_node();
    if (!messages)
        return Unreachable("QuickBooks answered the question about it in a way the kit cannot read.",
                           qb_codes::kUnreadableAnswer);
    // Too busy to answer the question: it is asked again later.
    if (QBSetTurnedAway(messages))
        return Unreachable(std::string("QuickBooks could not be asked about it: ") +
                               messages.attribute("statusMessage").value(),
                           qb_codes::kPackageBusy);
    if (QBMessageSetAnswerHolds(messages, set.RequestName))
        return {TOutcome::Answered, check, {}, 0, {}};
    const bool holdsOther = messages.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
    const int status = QBMessageSetStatus(messages);
    if (holdsOther)
        return ByStatus(set, status == kQBMessageSetUnknown ? -1 : status, send);
    return ByStatus(set, status, send);
}

// The kind and TxnID an answer added or changed.
void ReadAdded(const std::string& answer, TJournalledMessageSet& set) {
    pugi::xml_document document;
    if (!document.load_buffer(answer.data(), answer.size()))
        return;
    for (const pugi::xml_node& rs : QBXMLMessages(document).children()) {
        if (std::string(rs.attribute("statusSeverity").value()) == "Error")
            continue;
        for (const pugi::xml_node& ret : rs.children())
            if (const pugi::xml_node txnId = ret.child("TxnID")) {
                const std::string retName = ret.name();
                set.AddedKind = retName.ends_with("Ret") ? retName.substr(0, retName.size() - 3) : retName;
                set.AddedTxnId = txnId.text().get();
                return;
            }
    }
}

// The set's answer came: it leaves the journal (its outcome logged when it
// was learnt later), unless its caller chose its id and may ask for it later
// (claimed: the answer goes to that caller now), or it is a sale now in the
// books (its answer named the document, or the user says it is there:
// userSaysThere), kept as a recent add.
void Settle(TMessageSetJournal& journal, TJournalledMessageSet set, const std::string& answer,
            const std::string& outcome = {}, bool claimed = false, bool userSaysThere = false) {
    set.AddedKind.clear();
    set.AddedTxnId.clear();
    ReadAdded(answer, set);
    if (!userSaysThere && set.AddedTxnId.empty())
        set.SaleKey.clear();
    if (!set.Chosen && set.SaleKey.empty()) {
        if (outcome.empty())
            journal.Remove(set.Target, set.Id);
        else
            journal.Settle(set, outcome);
        return;
    }
    if (!outcome.empty())
        journal.LogOutcome(set, outcome);
    set.Answered = true;
    // No caller asks for a set whose id it did not choose.
    set.Claimed = claimed || !set.Chosen;
    set.SettledAt = MessageSetClockNow();
    set.Undecided = false;
    set.Why.clear();
    set.Candidates.clear();
    set.SealedRequest.clear();
    // Answered, it is found by what it added: its content goes.
    const TQBWriteKey key = set.Key;
    set.Key = {};
    set.Key.Request = key.Request;
    set.Key.Change = key.Change;
    set.Key.Version = key.Version;
    set.Key.CustomerListID = key.CustomerListID;
    set.Key.CustomerFullName = key.CustomerFullName;
    set.Key.TxnDate = key.TxnDate;
    set.Key.Amount = key.Amount;
    set.Key.Total = key.Total;
    journal.Put(set);
}

// The package could not tell: the set waits for the user.
TJournalledMessageSet MarkUndecided(TMessageSetJournal& journal, TJournalledMessageSet set, const TResolution& why) {
    set.Undecided = true;
    set.UserSaysAbsent = false;
    set.Why = why.Why;
    set.Candidates = why.Candidates;
    if (set.CustomerName.empty())
        for (const TQBCandidate& candidate : set.Candidates)
            if (!candidate.Name.empty())
                set.CustomerName = candidate.Name;
    journal.Put(set);
    return set;
}

std::string OpenRequest(const TJournalledMessageSet& set) {
    std::string request;
    if (set.SealedRequest.empty() || !OpenSealedString(set.SealedRequest, request))
        return {};
    return request;
}

TQBUndecidedWrite PlainOf(const TJournalledMessageSet& set) {
    TQBUndecidedWrite write;
    write.Id = set.Id;
    write.What = QBWriteWhat(set.Key);
    write.Customer = !set.CustomerName.empty()           ? set.CustomerName
                     : !set.Key.CustomerFullName.empty() ? set.Key.CustomerFullName
                     : !set.Key.Name.empty()             ? set.Key.Name
                                                         : set.Key.CustomerListID;
    if (write.Customer == set.Key.CustomerListID)
        write.CustomerListID = set.Key.CustomerListID;
    write.Version = set.Key.Version;
    write.Date = set.Key.TxnDate;
    write.Amount = QBWriteAmount(set.Key);
    write.SentAt = set.SentAt;
    write.Why = set.Why.empty() ? std::string("QuickBooks has no record of it") : set.Why;
    write.Candidates = set.Candidates;
    write.CanSendAgain = !OpenRequest(set).empty();
    return write;
}

TQBUndecidedWrite PlainOfLine(const std::string& line) {
    TQBUndecidedWrite write;
    write.Id = line;
    write.Readable = false;
    write.What = "change";
    write.Why = "its entry in the journal of changes cannot be read (damaged, or written by a later version)";
    return write;
}

std::string HeldBack(const TQBUndecidedWrite& write) {
    return "An earlier " + write.What + (write.Customer.empty() ? std::string() : " for " + write.Customer) +
           " sent to QuickBooks" + (write.SentAt.empty() ? std::string() : " at " + write.SentAt) + " is undecided (" +
           write.Why + "), so nothing was sent. Settle it first: is it in the books?";
}

// Whether the candidate read now is no longer the one shown: its edit
// sequence moved on, or (one shown without it) what the user read differs.
bool ChangedSince(const TQBCandidate& shown, const TQBCandidate& now) {
    if (!shown.EditSequence.empty() && !now.EditSequence.empty())
        return shown.EditSequence != now.EditSequence;
    return shown.RefNumber != now.RefNumber || shown.TxnDate != now.TxnDate || shown.Amount != now.Amount ||
           shown.Memo != now.Memo || shown.Name != now.Name;
}

// The chosen candidate read back, taken only as it was shown: one changed
// since is shown again, as it is now, and nothing is settled.
std::string MadeTheAnswerOf(TMessageSetJournal& journal, const TJournalledMessageSet& set,
                            const TQBUndecidedWrite& shown, const std::string& candidateId, const TQBSend& send) {
    if (candidateId.empty())
        return {};
    const TQBLookup read = ReadQBCandidate(set.Key, candidateId, send);
    if (read.Result != TQBLookupResult::Found)
        throw EIBizQB(qb_codes::kEarlierWriteUndecided,
                      "The " + QBWriteWhat(set.Key) + " chosen cannot be read from QuickBooks" +
                          (read.Why.empty() ? std::string(".") : " (" + read.Why + ").") + " Nothing was settled.");
    const auto was = std::find_if(shown.Candidates.begin(), shown.Candidates.end(),
                                  [&](const TQBCandidate& c) { return c.Id == candidateId; });
    if (was == shown.Candidates.end() || read.Candidates.empty() || !ChangedSince(*was, read.Candidates.front()))
        return read.Answer;
    TJournalledMessageSet asked = set;
    for (TQBCandidate& candidate : asked.Candidates)
        if (candidate.Id == candidateId)
            candidate = read.Candidates.front();
    if (std::none_of(asked.Candidates.begin(), asked.Candidates.end(),
                     [&](const TQBCandidate& c) { return c.Id == candidateId; }))
        asked.Candidates.push_back(read.Candidates.front());
    asked.Undecided = true;
    journal.Put(asked);
    TQBUndecidedWrite again = PlainOf(asked);
    const std::string name =
        "The " + QBWriteWhat(set.Key) + (was->RefNumber.empty() ? std::string() : " No. " + was->RefNumber);
    again.Note = name + " changed in QuickBooks after you were asked; it is shown as it is now.";
    throw EQBCandidateChanged(name + " changed in QuickBooks after you were asked, so it was not taken: say again "
                                     "what became of the change, with what it holds now.",
                              std::move(again));
}

std::string SettleInTheBooks(TMessageSetJournal& journal, const TJournalledMessageSet& set,
                             const TQBUndecidedWrite& shown, const std::string& candidateId, const TQBSend& send,
                             std::string* answer, bool claimed) {
    const std::string made = MadeTheAnswerOf(journal, set, shown, candidateId, send);
    const std::string outcome = candidateId.empty() ? std::string("in the books, as the user says")
                                                    : "in the books, as the user says: " + candidateId;
    Settle(journal, set, made, outcome, claimed, true);
    if (answer)
        *answer = made;
    return outcome;
}

// The package settled the set while nobody who sent it is there to hear it:
// the user is told which document it is, once. Kept before the set leaves,
// so nothing is lost when it cannot be kept.
void KeepUnseen(TMessageSetJournal& journal, const TJournalledMessageSet& set, const std::string& answer) {
    TSettledMessageSet settled;
    settled.Id = set.Id;
    settled.Target = set.Target;
    settled.What = QBWriteWhat(set.Key);
    settled.Document = QBCandidateOfAnswer(set.RequestName, answer);
    settled.Customer = !settled.Document.Name.empty() ? settled.Document.Name : set.CustomerName;
    settled.SentAt = set.SentAt;
    settled.SettledAt = MessageSetTimeNow();
    pugi::xml_document document;
    if (document.load_buffer(answer.data(), answer.size()))
        for (const pugi::xml_node& rs : QBXMLMessages(document).children(QBResponseName(set.RequestName).c_str()))
            if (std::string(rs.attribute("statusSeverity").value()) == "Error")
                settled.Refusal =
                    std::string(rs.attribute("statusCode").value()) + ": " + rs.attribute("statusMessage").value();
    journal.PutUnseen(settled);
}

// Runs body while the user answers this thread's question.
template <class Body> auto WhileSettling(Body body) {
    const bool outer = std::exchange(Settling(), true);
    struct TRestore {
        bool Outer;
        ~TRestore() { Settling() = Outer; }
    } restore{outer};
    return body();
}

class TRecovery {
public:
    TRecovery(const std::string& target, const std::string& request, const TQBSend& send)
        : target_(target), request_(request), send_(send), targetKey_(MessageSetTargetDigest(target)) {}

    std::string Exchange();

private:
    bool SameRequest(const TJournalledMessageSet& open) {
        if (!open.PlainDigest)
            return open.RequestDigest == keyed_;
        if (plain_.empty())
            plain_ = PlainMessageSetRequestDigest(target_, request_);
        return open.RequestDigest == plain_;
    }
    void SettleUnreadableLines();
    // Asks the user about a set that holds this write back; true when the
    // write itself was answered (its answer in answer_).
    bool AskAbout(const TJournalledMessageSet& set, bool same);
    // Asks the user whether this new add is another sale when the same sale
    // is in the books already (a recent add); true when the user kept the
    // earlier one (its answer in answer_).
    bool AskAboutSameSale(TJournalledMessageSet& set);
    std::string Send(TJournalledMessageSet set, bool known);

    const std::string& target_;
    const std::string& request_;
    const TQBSend& send_;
    std::string targetKey_;
    std::string keyed_;
    std::string plain_;
    TQBWriteKey key_;
    std::optional<std::string> chosen_;
    TMessageSetJournal journal_;
    std::string answer_;
    // The open set this write is sent again under.
    std::optional<TJournalledMessageSet> retry_;
};

void TRecovery::SettleUnreadableLines() {
    // A line that cannot be read may stand for any write.
    for (const std::string& line : journal_.SetAside()) {
        const TQBUndecidedWrite write = PlainOfLine(line);
        const TQBSettleAnswer answer = AskQBSettleQuestion(write);
        if (answer.Choice == TQBSettleChoice::Later)
            throw EIBizQB(qb_codes::kEarlierWriteUndecided, HeldBack(write));
        journal_.SettleSetAside(line, answer.Choice == TQBSettleChoice::InTheBooks
                                          ? "in the books, as the user says"
                                          : "not in the books, as the user says; entered again by the user");
    }
}

bool TRecovery::AskAbout(const TJournalledMessageSet& set, bool same) {
    TQBUndecidedWrite write = PlainOf(set);
    for (;;) {
        const TQBSettleAnswer answer = AskQBSettleQuestion(write);
        switch (answer.Choice) {
        case TQBSettleChoice::InTheBooks: {
            std::string made;
            try {
                WhileSettling(
                    [&] { return SettleInTheBooks(journal_, set, write, answer.CandidateId, send_, &made, same); });
            } catch (const EQBCandidateChanged& changed) {
                // Put to the user again, as it is now.
                write = changed.Write();
                continue;
            }
            if (same) {
                if (!SameRequest(set))
                    throw EIBizQB(qb_codes::kEarlierWriteUndecided,
                                  "The earlier save is in QuickBooks, so nothing more was sent. Save again to change "
                                  "it.");
                if (made.empty())
                    throw EIBizQB(qb_codes::kEarlierWriteUndecided,
                                  "It is in the books, as you say, so nothing was sent. Open it from the list of "
                                  "transactions to see it.");
                answer_ = made;
                return true;
            }
            return false;
        }
        case TQBSettleChoice::SendAgain:
            if (same) {
                // This write is the one sent again.
                TJournalledMessageSet absent = set;
                absent.UserSaysAbsent = true;
                absent.Undecided = false;
                journal_.Put(absent);
                retry_ = absent;
                return false;
            }
            WhileSettling([&] { return SettleQBSetNotInTheBooks(target_, write, true, send_); });
            return false;
        case TQBSettleChoice::Later:
            break;
        }
        throw EIBizQB(qb_codes::kEarlierWriteUndecided, HeldBack(write));
    }
}

bool TRecovery::AskAboutSameSale(TJournalledMessageSet& set) {
    const std::vector<TJournalledMessageSet> recent =
        journal_.RecentAdds(targetKey_, set.SaleKey, MessageSetClockNow());
    TQBSameSale sale;
    sale.What = QBWriteWhat(set.Key);
    sale.Customer = set.CustomerName;
    sale.Date = set.Key.TxnDate;
    sale.Amount = QBWriteAmount(set.Key);
    // The answer each earlier add's document makes, read back by the id its
    // own answer named.
    std::vector<std::string> answers;
    for (const TJournalledMessageSet& earlier : recent) {
        if (sale.Earlier.size() == kSameSalesNamed)
            break;
        // Sent under that set's own id, the package answers it with what it
        // kept for it instead of running it twice.
        if (earlier.Id == set.Id)
            continue;
        TQBEarlierSale one;
        one.Id = earlier.Id;
        one.SentAt = earlier.SentAt;
        std::string answer;
        if (!earlier.AddedTxnId.empty()) {
            const TQBLookup read = ReadQBCandidate(earlier.Key, earlier.AddedTxnId, send_);
            // Deleted since: no second sale of it.
            if (read.Result == TQBLookupResult::Absent)
                continue;
            if (read.Result == TQBLookupResult::Found && !read.Candidates.empty()) {
                one.Document = read.Candidates.front();
                answer = read.Answer;
            }
        }
        if (sale.Customer.empty())
            sale.Customer = !earlier.CustomerName.empty() ? earlier.CustomerName : one.Document.Name;
        sale.Earlier.push_back(std::move(one));
        answers.push_back(std::move(answer));
    }
    if (sale.Earlier.empty())
        return false;
    TQBSameSaleAnswer answer;
    {
        TQBSameSaleQuestion question;
        {
            const std::lock_guard lock(Hooks().Mutex);
            question = Hooks().SameSale;
        }
        if (question && !Settling())
            answer = WhileSettling([&] { return question(sale); });
    }
    switch (answer.Choice) {
    case TQBSameSaleChoice::SaveAnother:
        // What the package holds now is what its look-up leaves out.
        TakeQBWriteSnapshot(set.Key, send_);
        return false;
    case TQBSameSaleChoice::KeepEarlier:
        for (std::size_t i = 0; i < sale.Earlier.size(); ++i) {
            if (sale.Earlier[i].Id != answer.EarlierId)
                continue;
            if (answers[i].empty())
                throw EIBizQB(qb_codes::kEarlierWriteUndecided,
                              "The " + sale.What +
                                  " saved earlier is kept, as you chose, so nothing was sent. Open it "
                                  "from the list of transactions to see it.");
            answer_ = answers[i];
            EarlierSaleKept() = true;
            return true;
        }
        break;
    case TQBSameSaleChoice::HoldBack:
        break;
    }
    const TQBEarlierSale& newest = sale.Earlier.front();
    throw EIBizQB(qb_codes::kEarlierWriteUndecided,
                  QBWithArticle(sale.What, true) + (sale.Customer.empty() ? std::string() : " for " + sale.Customer) +
                      ", the very same, was saved earlier (" + QBEarlierSaleText(newest) +
                      "), so nothing was sent: saving it again makes a second one. Save it from the desk to keep "
                      "the earlier one or to save this as another.");
}

std::string TRecovery::Exchange() {
    EarlierSaleKept() = false;
    chosen_ = std::exchange(ChosenMessageSetID(), std::nullopt);
    const std::optional<std::string> shownTotal = std::exchange(ShownTotal(), std::nullopt);
    const std::optional<std::string> shownCustomer = std::exchange(ShownCustomer(), std::nullopt);
    if (chosen_ && (chosen_->empty() || chosen_->size() > kQBMessageSetIdMaxLength))
        throw EIBizQB(qb_codes::kBadArgument,
                      "A message set id must have 1 to " + std::to_string(kQBMessageSetIdMaxLength) + " characters.");
    keyed_ = MessageSetRequestDigest(target_, request_);
    key_ = QBWriteKeyOf(request_);
    if (shownTotal && !key_.Request.empty())
        key_.Total = *shownTotal;
    SettleUnreadableLines();

    // The package's open sets first: taken, found absent or (the same
    // request) sent again under their id; one that stays unknown holds back
    // only a write that could collide with it.
    for (const TJournalledMessageSet& listed : journal_.Unanswered(targetKey_)) {
        // As it is now: settling one may have settled others.
        const std::optional<TJournalledMessageSet> current = journal_.Find(targetKey_, listed.Id);
        if (!current || current->Answered)
            continue;
        const TJournalledMessageSet& open = *current;
        const bool sameId = chosen_ && *chosen_ == open.Id;
        const bool same = sameId || (!chosen_ && SameRequest(open));
        const bool collides = same || QBWritesCollide(open.Key, key_);
        if (open.Undecided && !collides)
            continue;
        TResolution resolution = Resolve(open, send_);
        if (resolution.Outcome == TOutcome::Absent && !same)
            // Not there after the user was told it may be: the user is told
            // it is not, and settles it. (A change is only safe to send
            // again: the package refuses it when the object changed since.)
            resolution = NotThere(open);
        switch (resolution.Outcome) {
        case TOutcome::Answered:
            if (!same)
                KeepUnseen(journal_, open, resolution.Answer);
            Settle(journal_, open, resolution.Answer, "in the books: QuickBooks answered it", same);
            if (!same)
                NoticeUndecided();
            if (same) {
                if (!SameRequest(open))
                    throw EIBizQB(qb_codes::kEarlierWriteUndecided,
                                  "The earlier save is in QuickBooks, so nothing more was sent. Save again to "
                                  "change it.");
                return resolution.Answer;
            }
            break;
        case TOutcome::Absent:
            retry_ = open;
            break;
        case TOutcome::Undecided: {
            const TJournalledMessageSet undecided = MarkUndecided(journal_, open, resolution);
            if (!collides) {
                NoticeUndecided();
                break;
            }
            if (AskAbout(undecided, same))
                return answer_;
            break;
        }
        case TOutcome::Unreachable:
            if (same)
                throw EIBizQB(resolution.Code, resolution.Why + " " + kMayHaveBeenSaved);
            if (collides)
                throw EIBizQB(resolution.Code,
                              "An earlier change sent to QuickBooks has an unknown outcome (" + resolution.Why +
                                  "), so nothing was sent. Save again once QuickBooks can be reached; the earlier "
                                  "change is asked about first and never saved twice.");
            break;
        }
    }

    TJournalledMessageSet set;
    const bool known = retry_.has_value();
    if (known) {
        set = *retry_;
        if (set.IdRefused) {
            set.Id = NewQBMessageSetID();
            set.IdRefused = false;
            journal_.Remove(retry_->Target, retry_->Id);
        }
        if (!SameRequest(set)) {
            // The same object, changed: sent under the same id, still looked
            // up past what was there before the first sending.
            TQBWriteKey key = key_;
            key.Snapshot = set.Key.Snapshot;
            key.Existing = set.Key.Existing;
            key.NotBefore = set.Key.NotBefore;
            if (key.CustomerListID.empty() && SameTextAscii(key.CustomerFullName, set.Key.CustomerFullName))
                key.CustomerListID = set.Key.CustomerListID;
            set.Key = std::move(key);
            // The sale it makes now.
            set.SaleKey = MessageSetSaleDigest(target_, set.Key);
            set.RequestDigest = keyed_;
            set.PlainDigest = false;
            set.RequestName = FirstRequestName(request_);
            set.SealedRequest =
                request_.size() <= TMessageSetJournal::kMaxKeptRequest ? EncryptString(request_) : std::string();
        }
    } else {
        set.Id = chosen_ ? *chosen_ : NewQBMessageSetID();
        set.Target = targetKey_;
        set.RequestDigest = keyed_;
        set.RequestName = FirstRequestName(request_);
        set.Chosen = chosen_.has_value();
        set.Key = key_;
        set.SentAt = MessageSetTimeNow();
        set.CustomerName = shownCustomer && !shownCustomer->empty() ? *shownCustomer
                           : key_.CustomerFullName.empty()          ? key_.Name
                                                                    : key_.CustomerFullName;
        // Kept sealed with the user's key, so the user can have it sent again.
        if (request_.size() <= TMessageSetJournal::kMaxKeptRequest)
            set.SealedRequest = EncryptString(request_);
        // What the package holds before it goes: its look-up leaves it out.
        TakeQBWriteSnapshot(set.Key, send_);
        // The same sale entered again goes only on the user's word.
        set.SaleKey = MessageSetSaleDigest(target_, set.Key);
        if (!set.SaleKey.empty() && AskAboutSameSale(set))
            return answer_;
    }
    return Send(std::move(set), known);
}

std::string TRecovery::Send(TJournalledMessageSet set, bool known) {
    set.Undecided = false;
    // Entered before it goes: a program ended meanwhile asks first next time.
    journal_.Put(set);
    for (int sending = 1;; ++sending) {
        const std::string tagged = WithQBMessageSetID(request_, set.Id);
        std::string answer;
        try {
            answer = send_(tagged);
        } catch (const EIBizQB& error) {
            if (!Unanswered(error)) {
                // Refused before it reached the company file; an earlier
                // sending of a known set still may have.
                if (!known)
                    journal_.Remove(set.Target, set.Id);
                throw;
            }
            const TResolution resolution = Resolve(set, send_);
            if (resolution.Outcome == TOutcome::Answered) {
                Settle(journal_, set, resolution.Answer,
                       "in the books: QuickBooks answered it after it went unanswered", true);
                return resolution.Answer;
            }
            if (resolution.Outcome == TOutcome::Undecided) {
                MarkUndecided(journal_, set, resolution);
                NoticeUndecided();
                throw EIBizQB(qb_codes::kEarlierWriteUndecided, error.Text() +
                                                                    " QuickBooks cannot tell whether it saved it (" +
                                                                    resolution.Why + "): you are asked to settle it.");
            }
            if (resolution.Outcome == TOutcome::Unreachable || sending == 2)
                throw EIBizQB(error.Code(),
                              error.Text() + " " +
                                  (resolution.Outcome == TOutcome::Unreachable
                                       ? resolution.Why
                                       : std::string("It went unanswered twice.")) +
                                  " " + kMayHaveBeenSaved,
                              error.AnswerLost());
            // Not there: once more, under the same id.
            known = true;
            continue;
        }
        pugi::xml_document document;
        const pugi::xml_node messages =
            document.load_buffer(answer.data(), answer.size()) ? QBXMLMessages(document) : pugi::xml_node();
        const int status = messages ? QBMessageSetStatus(messages) : -1;
        if (status == kQBMessageSetIdTooLong || (messages && QBSetTurnedAway(messages))) {
            // Refused before it ran (an earlier sending of a known set still
            // may have: it stays open, to be asked about).
            if (!known)
                journal_.Remove(set.Target, set.Id);
            return answer;
        }
        if (status == kQBMessageSetChecksumFailed || status == kQBMessageSetNoStoredResponse ||
            status == kQBMessageSetNotStored) {
            // It did not run under this id, or ran without a kept answer.
            set.IdRefused = status != kQBMessageSetNotStored;
            if (set.IdRefused && set.UserSaysAbsent && sending == 1) {
                // The user said it is not in the books: it goes under a
                // fresh id, the refused one left behind.
                journal_.Remove(set.Target, set.Id);
                set.Id = NewQBMessageSetID();
                set.IdRefused = false;
                journal_.Put(set);
                known = true;
                continue;
            }
            // What its look-up finds is named for the user, never taken.
            const TResolution resolution =
                status == kQBMessageSetNoStoredResponse ? ByContent(set, send_) : ByStatus(set, status, send_);
            MarkUndecided(journal_, set,
                          resolution.Outcome == TOutcome::Undecided ? resolution : Undecided(SetStatusWhy(status)));
            NoticeUndecided();
            throw EIBizQB(qb_codes::kEarlierWriteUndecided, "QuickBooks cannot tell whether it saved it (" +
                                                                SetStatusWhy(status) +
                                                                "): you are asked to settle it.");
        }
        Settle(journal_, set, answer, known ? "in the books: QuickBooks answered it when sent again" : "", true);
        return answer;
    }
}

} // namespace

EQBCandidateChanged::EQBCandidateChanged(const std::string& text, TQBUndecidedWrite write)
    : EIBizQB(qb_codes::kEarlierWriteUndecided, text), write_(std::move(write)) {}

TQBMessageSetIdScope::TQBMessageSetIdScope(std::string id) : outer_(std::move(ChosenMessageSetID())) {
    ChosenMessageSetID() = std::move(id);
}

TQBMessageSetIdScope::~TQBMessageSetIdScope() { ChosenMessageSetID() = std::move(outer_); }

TQBShownTotalScope::TQBShownTotalScope(std::string amount) : outer_(std::move(ShownTotal())) {
    ShownTotal() = std::move(amount);
}

TQBShownTotalScope::~TQBShownTotalScope() { ShownTotal() = std::move(outer_); }

TQBShownCustomerScope::TQBShownCustomerScope(std::string name) : outer_(std::move(ShownCustomer())) {
    ShownCustomer() = std::move(name);
}

TQBShownCustomerScope::~TQBShownCustomerScope() { ShownCustomer() = std::move(outer_); }

std::optional<std::string> TakeChosenQBMessageSetID() { return std::exchange(ChosenMessageSetID(), std::nullopt); }

bool TakeQBEarlierSaleKept() { return std::exchange(EarlierSaleKept(), false); }

void SetQBSameSaleQuestion(TQBSameSaleQuestion question) {
    const std::lock_guard lock(Hooks().Mutex);
    Hooks().SameSale = std::move(question);
}

void SetQBSettleQuestion(TQBSettleQuestion question) {
    const std::lock_guard lock(Hooks().Mutex);
    Hooks().Question = std::move(question);
}

void SetQBUndecidedNotice(std::function<void()> notice) {
    const std::lock_guard lock(Hooks().Mutex);
    Hooks().Notice = std::move(notice);
}

TQBSettleAnswer AskQBSettleQuestion(const TQBUndecidedWrite& write) {
    TQBSettleQuestion question;
    {
        const std::lock_guard lock(Hooks().Mutex);
        question = Hooks().Question;
    }
    if (!question || Settling())
        return {};
    return WhileSettling([&] { return question(write); });
}

std::string ExchangeWithRecovery(const std::string& target, const std::string& request, const TQBSend& send) {
    if (WithQBMessageSetID(request, "probe").empty())
        return send(request);
    return TRecovery(target, request, send).Exchange();
}

std::string SettleQBSetInTheBooks(const std::string& target, const TQBUndecidedWrite& write,
                                  const std::string& candidateId, const TQBSend& send, std::string* answer,
                                  bool claim) {
    TMessageSetJournal journal;
    if (!write.Readable) {
        journal.SettleSetAside(write.Id, "in the books, as the user says");
        return "in the books, as the user says";
    }
    const std::optional<TJournalledMessageSet> set = journal.Find(MessageSetTargetDigest(target), write.Id);
    if (!set || set->Answered)
        return {};
    return SettleInTheBooks(journal, *set, write, candidateId, send, answer, claim);
}

std::string SettleQBSetNotInTheBooks(const std::string& target, const TQBUndecidedWrite& write, bool sendAgain,
                                     const TQBSend& send, std::string* answer) {
    TMessageSetJournal journal;
    if (!write.Readable) {
        const std::string outcome = "not in the books, as the user says; entered again by the user";
        journal.SettleSetAside(write.Id, outcome);
        return outcome;
    }
    std::optional<TJournalledMessageSet> set = journal.Find(MessageSetTargetDigest(target), write.Id);
    if (!set || set->Answered)
        return {};
    set->UserSaysAbsent = true;
    set->Undecided = false;
    journal.Put(*set);
    if (!sendAgain)
        return "not in the books, as the user says; sent again by its window";
    const std::string request = OpenRequest(*set);
    if (request.empty()) {
        journal.Settle(*set, "not in the books, as the user says; it could not be sent again from here");
        throw EIBizQB(qb_codes::kEarlierWriteUndecided,
                      "The " + write.What + " cannot be sent again from here: enter it again.");
    }
    // The same request under the same id (or a fresh one when the package
    // refused that id): a set that ran after all is answered, not run twice.
    std::string sent;
    {
        const TQBMessageSetIdScope id(set->Id);
        sent = ExchangeWithRecovery(target, request, send);
    }
    if (answer)
        *answer = sent;
    return "not in the books, as the user says; sent again";
}

std::vector<TQBUndecidedWrite> UndecidedMessageSets(const std::string& target, const TQBSend& send) {
    TMessageSetJournal journal;
    std::vector<TQBUndecidedWrite> undecided;
    for (const std::string& line : journal.SetAside())
        undecided.push_back(PlainOfLine(line));
    for (const TJournalledMessageSet& open : journal.Unanswered(MessageSetTargetDigest(target))) {
        const TResolution resolution = Resolve(open, send);
        switch (resolution.Outcome) {
        case TOutcome::Answered:
            KeepUnseen(journal, open, resolution.Answer);
            Settle(journal, open, resolution.Answer, "in the books: QuickBooks answered it");
            break;
        case TOutcome::Absent:
            undecided.push_back(PlainOf(MarkUndecided(journal, open, NotThere(open))));
            break;
        case TOutcome::Undecided:
            undecided.push_back(PlainOf(MarkUndecided(journal, open, resolution)));
            break;
        case TOutcome::Unreachable: {
            // Listed as it is: the user is never told all is settled while
            // it is not.
            TQBUndecidedWrite write = PlainOf(open);
            write.Open = true;
            write.Why = kQBNotAnsweredYet;
            write.Candidates.clear();
            undecided.push_back(std::move(write));
            break;
        }
        }
    }
    return undecided;
}

TQBEarlierSet EarlierMessageSet(const std::string& target, const std::string& id, const TQBSend& send) {
    TMessageSetJournal journal;
    const std::optional<TJournalledMessageSet> set = journal.Find(MessageSetTargetDigest(target), id);
    TQBEarlierSet earlier;
    // Never journaled (refused before it went), or dropped as never run.
    if (!set)
        return earlier;
    if (set->Answered) {
        if (!set->Claimed) {
            // Its caller has it now.
            TJournalledMessageSet claimed = *set;
            claimed.Claimed = true;
            journal.Put(claimed);
        }
        if (set->AddedTxnId.empty())
            return earlier;
        const TQBLookup added = LookUpQBAddedTxn(set->AddedKind, set->AddedTxnId, send);
        if (added.Result == TQBLookupResult::Found) {
            earlier.State = TQBEarlierSet::Answered;
            earlier.Answer = added.Answer;
        }
        return earlier;
    }
    const TResolution resolution = Resolve(*set, send);
    switch (resolution.Outcome) {
    case TOutcome::Answered:
        Settle(journal, *set, resolution.Answer, "in the books: QuickBooks answered it", true);
        earlier.State = TQBEarlierSet::Answered;
        earlier.Answer = resolution.Answer;
        break;
    case TOutcome::Absent:
        break;
    case TOutcome::Undecided:
        earlier.State = TQBEarlierSet::Undecided;
        earlier.Write = PlainOf(MarkUndecided(journal, *set, resolution));
        break;
    case TOutcome::Unreachable:
        throw EIBizQB(resolution.Code, resolution.Why);
    }
    return earlier;
}

bool OpenMessageSet(const std::string& target, const std::string& id) {
    const std::optional<TJournalledMessageSet> set = TMessageSetJournal().Find(MessageSetTargetDigest(target), id);
    return set && !set->Answered;
}

std::optional<std::string> KeptMessageSetAnswer(const std::string& target, const std::string& id, const TQBSend& send) {
    TMessageSetJournal journal;
    const std::optional<TJournalledMessageSet> set = journal.Find(MessageSetTargetDigest(target), id);
    if (set && !set->Answered) {
        const TResolution resolution = Resolve(*set, send);
        if (resolution.Outcome == TOutcome::Unreachable)
            throw EIBizQB(resolution.Code, resolution.Why);
        if (resolution.Outcome == TOutcome::Undecided) {
            MarkUndecided(journal, *set, resolution);
            NoticeUndecided();
            throw EIBizQB(resolution.Code, "QuickBooks cannot tell what became of it (" + resolution.Why +
                                               "): you are asked to settle it.");
        }
        if (resolution.Outcome == TOutcome::Absent) {
            journal.Settle(*set, "not in the books: QuickBooks has no answer of it and nothing like it");
            return std::nullopt;
        }
        Settle(journal, *set, resolution.Answer, "in the books: QuickBooks answered it", true);
        return resolution.Answer;
    }
    if (set && set->Answered && !set->Claimed) {
        // Its caller has it now.
        TJournalledMessageSet claimed = *set;
        claimed.Claimed = true;
        journal.Put(claimed);
    }
    // Every package that keeps message sets reads the check in the kit's
    // first version.
    std::string check = send(QBMessageSetCheckText("2.1", id));
    pugi::xml_document document;
    const pugi::xml_node messages =
        document.load_buffer(check.data(), check.size()) ? QBXMLMessages(document) : pugi::xml_node();
    if (!messages)
        throw EIBizQB(qb_codes::kUnreadableAnswer, "The answer of the accounting package holds no QBXMLMsgsRs.");
    if (QBMessageSetAnswerHolds(messages, set ? set->RequestName : std::string()))
        return check;
    const int status = QBMessageSetStatus(messages);
    if (status != kQBMessageSetUnknown && status != kQBMessageSetNoStoredResponse)
        throw EIBizQB(status < 0 ? qb_codes::kUnreadableAnswer : status,
                      "QuickBooks answered the question about an earlier change with a status that does not tell "
                      "what became of it.");
    // The package keeps no answer: what the journal knows the set added.
    if (!set || set->AddedTxnId.empty())
        return std::nullopt;
    const TQBLookup added = LookUpQBAddedTxn(set->AddedKind, set->AddedTxnId, send);
    if (added.Result == TQBLookupResult::Unknown)
        throw EIBizQB(qb_codes::kUnreadableAnswer,
                      "QuickBooks keeps no answer of an earlier change and could not be searched for what it added.");
    return added.Result == TQBLookupResult::Found ? std::optional<std::string>(added.Answer) : std::nullopt;
}

} // namespace torvane
