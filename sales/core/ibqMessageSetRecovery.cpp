#include "ibqMessageSetRecovery.h"

#include <botan/hash.h>
#include <botan/hex.h>
#include <pugixml.hpp>

#include <utility>
#include <vector>

#include "sales/core/MessageSetJournal.h"
#include "sales/core/QBEnvelope.h"
#include "sales/core/QBMessageSets.h"
#include "sales/core/QBStatusCodes.h"
#include "sales/core/QBVersions.h"
#include "sales/core/QBWriteLookup.h"
#include "sales/core/ibqErrors.h"

namespace torvane {

namespace {

constexpr const char* kMayHaveBeenSaved =
    "The change may have been saved: saving the same again does not save it twice.";

// Calls whose outcome the kit does not know: nothing came back, or nothing
// readable. A refused password or an untrusted connection reached no
// company file.
bool Unanswered(const EIBizQB& error) {
    return error.Code() == qb_codes::kPackageUnreachable || error.Code() == qb_codes::kUnreadableAnswer;
}

std::string Digest(const std::string& first, const std::string& second = {}) {
    const std::unique_ptr<Botan::HashFunction> hash = Botan::HashFunction::create_or_throw("SHA-256");
    hash->update(first);
    hash->update(static_cast<std::uint8_t>(0));
    hash->update(second);
    return Botan::hex_encode(hash->final());
}

// The id a TQBMessageSetIdScope gave this thread's next write.
std::optional<std::string>& ChosenMessageSetID() {
    thread_local std::optional<std::string> chosen;
    return chosen;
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

enum class TOutcome { Answered, Absent, Unknown };

struct TResolution {
    TOutcome Outcome = TOutcome::Unknown;
    std::string Answer;
    // Why the outcome is unknown, and the code that says so.
    std::string Why;
    int Code = qb_codes::kPackageUnreachable;
};

TResolution UnknownBecause(std::string why, int code) { return {TOutcome::Unknown, {}, std::move(why), code}; }

// What became of a set the package was sent: its kept answer when the
// status check holds the request's response; on 600 the write looked up by
// its content; anything else tells nothing.
TResolution Resolve(const TJournalledMessageSet& set, const TQBSend& send) {
    std::string check;
    try {
        check = send(QBMessageSetCheckText(CheckVersion(set), set.Id));
    } catch (const EIBizQB& error) {
        return UnknownBecause("QuickBooks could not be asked about it: " + error.Text(), error.Code());
    }
    pugi::xml_document document;
    const pugi::xml_node messages =
        document.load_buffer(check.data(), check.size()) ? QBXMLMessages(document) : pugi::xml_node();
    if (!messages)
        return UnknownBecause("QuickBooks answered the question about it in a way the kit cannot read.",
                              qb_codes::kUnreadableAnswer);
    if (QBMessageSetAnswerHolds(messages, set.RequestName))
        return {TOutcome::Answered, check, {}, 0};
    if (!QBMessageSetUnknownAnswer(messages)) {
        const std::string status = messages.attribute(kQBMessageSetStatusCode).value();
        const int code = messages.attribute(kQBMessageSetStatusCode).as_int(qb_codes::kUnreadableAnswer);
        return UnknownBecause("QuickBooks answered the question about it with status " +
                                  (status.empty() ? std::string("none") : status) + ", which does not tell.",
                              code);
    }
    // The package keeps no answer of it: never run, or the answer dropped.
    try {
        const TQBLookup found = LookUpQBWrite(set.Key, send);
        if (found.Result == TQBLookupResult::Found)
            return {TOutcome::Answered, found.Answer, {}, 0};
        if (found.Result == TQBLookupResult::Absent)
            return {TOutcome::Absent, {}, {}, 0};
    } catch (const EIBizQB& error) {
        return UnknownBecause("QuickBooks keeps no answer of it and could not be searched for it: " + error.Text(),
                              error.Code());
    }
    return UnknownBecause("QuickBooks keeps no answer of it and it cannot be told by its content.",
                          qb_codes::kUnreadableAnswer);
}

// The set's answer came: it leaves the journal, unless its caller chose its
// id and may ask for it later.
void Settle(TMessageSetJournal& journal, TJournalledMessageSet set, const std::string& answer) {
    if (!set.Chosen) {
        journal.Remove(set.Target, set.Id);
        return;
    }
    set.Answered = true;
    pugi::xml_document document;
    if (document.load_buffer(answer.data(), answer.size()))
        for (const pugi::xml_node& rs : QBXMLMessages(document).children()) {
            if (std::string(rs.attribute("statusSeverity").value()) == "Error")
                continue;
            for (const pugi::xml_node& ret : rs.children())
                if (const pugi::xml_node txnId = ret.child("TxnID")) {
                    const std::string retName = ret.name();
                    set.AddedKind = retName.ends_with("Ret") ? retName.substr(0, retName.size() - 3) : retName;
                    set.AddedTxnId = txnId.text().get();
                    break;
                }
            if (!set.AddedTxnId.empty())
                break;
        }
    journal.Put(set);
}

[[noreturn]] void RaiseUnknownOutcome(const EIBizQB& lost, const TResolution& resolution) {
    throw EIBizQB(lost.Code(), lost.Text() + " " + resolution.Why + " " + kMayHaveBeenSaved);
}

[[noreturn]] void RaiseEarlierUnknown(const TResolution& resolution) {
    throw EIBizQB(resolution.Code,
                  "An earlier change sent to QuickBooks has an unknown outcome (" + resolution.Why +
                      "), so nothing was sent. Save again once QuickBooks can be reached; the earlier change is "
                      "asked about first and never saved twice.");
}

} // namespace

TQBMessageSetIdScope::TQBMessageSetIdScope(std::string id) : outer_(std::move(ChosenMessageSetID())) {
    ChosenMessageSetID() = std::move(id);
}

TQBMessageSetIdScope::~TQBMessageSetIdScope() { ChosenMessageSetID() = std::move(outer_); }

std::string ExchangeWithRecovery(const std::string& target, const std::string& request, const TQBSend& send) {
    if (WithQBMessageSetID(request, "probe").empty())
        return send(request);
    const std::optional<std::string> chosen = std::exchange(ChosenMessageSetID(), std::nullopt);
    TMessageSetJournal journal;
    const std::string targetKey = Digest(target);
    const std::string requestKey = Digest(target, request);

    // The package's open sets first: taken, dropped or (the same request)
    // sent again under their id; one that stays unknown stops this write.
    std::optional<TJournalledMessageSet> retry;
    for (const TJournalledMessageSet& open : journal.Unanswered(targetKey)) {
        const bool same = open.RequestDigest == requestKey && (!chosen || *chosen == open.Id);
        const TResolution resolution = Resolve(open, send);
        if (resolution.Outcome == TOutcome::Unknown) {
            if (same)
                throw EIBizQB(resolution.Code, resolution.Why + " " + kMayHaveBeenSaved);
            RaiseEarlierUnknown(resolution);
        }
        if (resolution.Outcome == TOutcome::Answered) {
            Settle(journal, open, resolution.Answer);
            if (same)
                return resolution.Answer;
        } else if (same) {
            retry = open;
        } else {
            journal.Remove(open.Target, open.Id);
        }
    }

    TJournalledMessageSet set;
    if (retry) {
        set = *retry;
    } else {
        set.Id = chosen ? *chosen : NewQBMessageSetID();
        set.Target = targetKey;
        set.RequestDigest = requestKey;
        set.RequestName = FirstRequestName(request);
        set.Chosen = chosen.has_value();
        set.Key = QBWriteKeyOf(request, QBWriteNotBeforeToday());
    }
    // Entered before it goes: a program ended meanwhile asks first next time.
    journal.Put(set);
    const std::string tagged = WithQBMessageSetID(request, set.Id);
    for (int sending = 1;; ++sending) {
        try {
            std::string answer = send(tagged);
            Settle(journal, set, answer);
            return answer;
        } catch (const EIBizQB& error) {
            if (!Unanswered(error)) {
                // Refused before it reached the company file.
                journal.Remove(set.Target, set.Id);
                throw;
            }
            const TResolution resolution = Resolve(set, send);
            if (resolution.Outcome == TOutcome::Answered) {
                Settle(journal, set, resolution.Answer);
                return resolution.Answer;
            }
            if (resolution.Outcome == TOutcome::Unknown || sending == 2)
                RaiseUnknownOutcome(error, resolution.Outcome == TOutcome::Unknown
                                               ? resolution
                                               : UnknownBecause("It went unanswered twice.", error.Code()));
            // Not there: once more, under the same id.
        }
    }
}

std::optional<std::string> KeptMessageSetAnswer(const std::string& target, const std::string& id, const TQBSend& send) {
    TMessageSetJournal journal;
    const std::optional<TJournalledMessageSet> set = journal.Find(Digest(target), id);
    if (set && !set->Answered) {
        const TResolution resolution = Resolve(*set, send);
        if (resolution.Outcome == TOutcome::Unknown)
            throw EIBizQB(resolution.Code, resolution.Why);
        if (resolution.Outcome == TOutcome::Absent) {
            journal.Remove(set->Target, set->Id);
            return std::nullopt;
        }
        Settle(journal, *set, resolution.Answer);
        return resolution.Answer;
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
    if (!QBMessageSetUnknownAnswer(messages))
        throw EIBizQB(messages.attribute(kQBMessageSetStatusCode).as_int(qb_codes::kUnreadableAnswer),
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
