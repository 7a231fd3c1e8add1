#pragma once
// The stand-in accounting package: answers qbXML request texts over a
// company file. Whatever a request holds, the answer is a qbXML response:
// faults travel as status attributes (on QBXMLMsgsRs for the message as a
// whole, on a request's response element for that request), never as a crash.
//
// Versions: 2.1 is always accepted; a version above the highest accepted
// (6.0 unless a test sets another) is answered with status 751.
//
// A message set that carries newMessageSetID is run in one transaction with
// its answer kept for its owner (BooksMessageSets.h); oldMessageSetID asks
// for a kept answer.
//
// Test hooks (enabled by the program's --test-hooks, or directly in-process):
// a log of the requests, an error injected for the next request of a kind,
// answers lost after their sets were committed, the highest accepted
// version, and a record of which set made each object (BooksMadeBy.h).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "books/BooksIterators.h"
#include "books/BooksQueries.h"
#include "books/BooksWorkBudget.h"
#include "books/BooksWorkSlots.h"
#include "server/ServerDatabase.h"

namespace torvane::books {

// An answer the test hook lost after its set was committed: the caller gives
// no answer (the in-process package raises, the HTTP side fails the request).
class EBooksAnswerLost : public Exception {
public:
    using Exception::Exception;
};

// Who waits for a message set's answer, as the package sees it while the set
// waits for its turn and runs.
struct TBooksCaller {
    // The signed-in remote user ("user:<name>") or the program of a local
    // connection ("program:<name>"); an iterator, the kept answers of message
    // sets and a share of the package's work belong to it.
    std::string Owner;
    // Whether nobody waits for the answer any more (the client closed its
    // connection, the server stops): asked while the set waits for a slot and
    // every few hundredths of a second while it runs. A set nobody waits for
    // leaves the queue, or is interrupted and changes nothing.
    std::function<bool()> Gone;
    // Set by Process when the package turned the set away unrun (kPackageBusy)
    // or dropped it for Gone.
    bool TurnedAway = false;
};

struct TBooksLogEntry {
    std::uint64_t Sequence = 0;
    std::string Version;
    // The request element names, joined by ",".
    std::string Requests;
    // The status codes answered, joined by "," (0: success).
    std::string Statuses;
    // The request text exactly as it came.
    std::string Text;
};

class TBooksPackage {
public:
    static constexpr const char* kDefaultHighestVersion = "6.0";
    // Requests longer than this are refused unread.
    static constexpr std::size_t kMaxRequestSize = std::size_t(16) << 20;
    // Answers stay below this (the kit reads up to 64 MiB): the response that
    // would pass it, and every one after it, is answered with the status
    // kAnswerTooLarge instead.
    static constexpr std::size_t kDefaultMaxAnswerSize = std::size_t(16) << 20;
    // Message sets answered at once; more wait their turn (TBooksWorkSlots).
    // Each takes at most its text twice (as received and as parsed), its
    // parse (bounded by kMaxRequestMarkup) and its answer twice (as
    // responses, then as text).
    static constexpr std::size_t kSetsAtOnce = 4;
    // Of them, the most one owner's sets hold (half: whatever one user
    // sends, the others find slots); the sets that may wait, and those of
    // one owner. A set past the queue is turned away at once (kPackageBusy),
    // and so is one that waited its whole time (kSetTime from its arrival).
    static constexpr std::size_t kSetsAtOncePerOwner = kSetsAtOnce / 2;
    static constexpr std::size_t kWaitingSets = 24;
    static constexpr std::size_t kWaitingSetsPerOwner = 8;
    // The slots of a package that serves remote users (the default), and of
    // one that serves only its own program's threads (the desk's in-process
    // package: every slot is that program's, and its threads wait as long
    // as a set's time).
    static constexpr TBooksWorkSlots::TShares kServedShares{kSetsAtOnce, kSetsAtOncePerOwner, kWaitingSets,
                                                            kWaitingSetsPerOwner};
    static constexpr TBooksWorkSlots::TShares kOwnProgramShares{kSetsAtOnce, kSetsAtOnce, SIZE_MAX, SIZE_MAX};

    explicit TBooksPackage(TBooksWorkSlots::TShares shares = kServedShares) : slots_(shares) {}

    // The sets in work and waiting now; those turned away and those nobody
    // waited for any more since the package was made (tests).
    struct TWorkCounts {
        std::size_t Running = 0;
        std::size_t Waiting = 0;
        // Turned away at once: the queue, or the owner's part of it, was full.
        std::uint64_t Busy = 0;
        // Waited their whole time for a slot.
        std::uint64_t TimeSpent = 0;
        // Left the queue, or stopped while they ran, once nobody waited.
        std::uint64_t LeftWaiting = 0;
        std::uint64_t StoppedRunning = 0;
    };

    // The response text to one request over the company file, for the
    // caller (TBooksCaller; owner alone for the second form).
    std::string Process(server::TServerDatabase& company, const std::string& request, TBooksCaller& caller);
    std::string Process(server::TServerDatabase& company, const std::string& request, const std::string& owner = {});
    // A response that carries one message-level error status.
    static std::string ErrorResponse(int code, const std::string& message);

    // From now on every set with newMessageSetID records what it added, for
    // a test's oracle (BooksMadeBy.h).
    void RecordMakers();
    bool RecordsMakers() const;

    void EnableRequestLog();
    std::vector<TBooksLogEntry> RequestLog() const;
    void ClearRequestLog();
    // The next request named kind ("CustomerQueryRq"; "*" for any) is
    // answered with this error status instead.
    void InjectError(const std::string& kind, int code, const std::string& message);
    // The answers of the next count message sets holding a request named
    // kind ("*": any set that changes the company file, and any status
    // check; queries alone only by their name) are lost once the set ran.
    void LoseAnswers(const std::string& kind, int count = 1);
    // Raises torvane::Exception for a text that is no version "n.n".
    void SetHighestVersion(const std::string& version);
    std::string HighestVersion() const;
    void SetMaxAnswerSize(std::size_t bytes);
    // What a message set's requests may take (TBooksWorkBudget): this time
    // for every set (none: the set's own by its kind) and these SQLite steps
    // (0: no count).
    void SetWorkBudget(std::optional<std::chrono::milliseconds> time, std::int64_t steps = 0);
    TWorkCounts WorkCounts() const;

private:
    struct TInjected {
        int Code = 0;
        std::string Message;
    };
    // What a request's iterators may still take: whose they are, the bytes
    // left below the answer's bound, the starts and the continues left.
    struct TPaging {
        std::string Owner;
        std::size_t Room = 0;
        int StartsLeft = TBooksIterators::kMaxStartsPerRequest;
        int ContinuesLeft = TBooksIterators::kMaxContinuesPerRequest;
    };
    bool TakeInjected(const std::string& requestName, TInjected& injected);
    // The answer to a set the slots turned away, logged.
    std::string TurnAway(TBooksWorkSlots::TOutcome waited, const std::string& request);
    // A query with an iterator attribute, answered a page at a time into Rs;
    // returns what counts against the answer's bound beside Rs: for a start,
    // what it keeps (the request and its rows' keys). Nothing when Rs and
    // what it would keep pass Room: a start then keeps nothing, and a
    // Continue stays where it was. Starts and Continues past their counts
    // per request are refused (3010).
    std::optional<std::size_t> AnswerPaged(const TBooksHandler& handler, server::TServerDatabase& company,
                                           const pugi::xml_node& rq, TBooksResponse& rs, TPaging& paging);
    // requestNames joined by ",".
    bool TakeLostAnswer(const std::string& requestNames, bool recoverable);
    void Log(TBooksLogEntry entry);
    bool Logging() const;

    mutable std::mutex mutex_;
    bool logging_ = false;
    bool recordsMakers_ = false;
    std::uint64_t sequence_ = 0;
    std::vector<TBooksLogEntry> log_;
    std::map<std::string, TInjected> injected_;
    std::map<std::string, int> lost_;
    std::pair<int, int> highest_{6, 0};
    std::size_t maxAnswerSize_ = kDefaultMaxAnswerSize;
    std::optional<std::chrono::milliseconds> workTime_;
    std::int64_t workSteps_ = 0;
    std::uint64_t stoppedRunning_ = 0;
    TBooksIterators iterators_;
    TBooksWorkSlots slots_;
};

} // namespace torvane::books
