#include "BooksPackage.h"

#include <pugixml.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "books/BooksCompanyFile.h"
#include "books/BooksCredentials.h"
#include "books/BooksKeyedQueries.h"
#include "books/BooksLoggedRequest.h"
#include "books/BooksMadeBy.h"
#include "books/BooksMessageSets.h"
#include "books/BooksQueries.h"
#include "books/BooksRequest.h"
#include "books/BooksResponse.h"
#include "books/BooksSetBounds.h"
#include "books/BooksStatus.h"
#include "books/BooksWorkBudget.h"
#include "sales/core/QBEnvelope.h"
#include "sales/core/QBMessageSets.h"
#include "sales/core/QBVersions.h"
#include "utils/kbxStringFuncs.h"

namespace torvane::books {

namespace {

constexpr const char* kDeclaration = "<?xml version=\"1.0\" ?>";

// "major.minor" as two numbers; false for any other text.
bool ParseVersion(const std::string& text, std::pair<int, int>& version) {
    const std::size_t dot = text.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size() || dot > 3 || text.size() - dot - 1 > 3)
        return false;
    const std::string major = text.substr(0, dot);
    const std::string minor = text.substr(dot + 1);
    if (major.find_first_not_of("0123456789") != std::string::npos ||
        minor.find_first_not_of("0123456789") != std::string::npos)
        return false;
    version = {std::stoi(major), std::stoi(minor)};
    return true;
}

void SetStatus(TBooksResponse& rs, int code, const char* severity, const std::string& message) {
    rs.SetStatus(code, severity, message);
}

constexpr const char* kStatusOK = "Status OK";
constexpr const char* kNobodyWaits = "The message set was stopped: nobody waits for its answer any more (its "
                                     "connection closed, or the package is stopping). Nothing of it was saved.";
constexpr const char* kNoMatchMessage = "A query request did not find a matching object in the company file.";

// The bytes an answered query's status adds to its response, at most, with
// an iterator's id and count (set once its page is known to fit).
std::size_t AnsweredStatusSize() {
    TBooksResponse probe("Rs");
    const std::size_t bare = probe.WrittenSize();
    probe.SetAttribute("iteratorRemainingCount", std::string(20, '9'));
    probe.SetAttribute("iteratorID", std::string(38, 'F'));
    probe.SetStatus(qb_codes::kNoMatch, "Info", kNoMatchMessage);
    return probe.WrittenSize() - bare;
}

// The answer as the package sends it: declaration first, no indentation.
std::string MessageText(const std::vector<std::unique_ptr<TBooksResponse>>& responses,
                        const TBooksResponse* status = nullptr, const std::string& messageSetId = {}) {
    std::size_t size = 128;
    for (const auto& rs : responses)
        size += rs->WrittenSize();
    std::string text;
    text.reserve(size);
    text = kDeclaration;
    TXmlWriter out(text);
    out.Start("QBXML");
    if (status) {
        status->WriteTo(out);
    } else {
        out.Start("QBXMLMsgsRs");
        if (!messageSetId.empty()) {
            out.Attribute(kQBNewMessageSetID, messageSetId);
            out.Attribute(kQBMessageSetStatusCode, "0");
        }
        // Each response's text goes as soon as the answer holds it.
        for (const auto& rs : responses) {
            rs->WriteTo(out);
            rs->ClearResults();
        }
    }
    out.EndTo(0);
    return text;
}

// What the log keeps of a request it does not parse: its beginning, without
// the digits the cut may have split.
std::string LoggedBeginning(const std::string& request) {
    const std::size_t cut = request.find_last_not_of("0123456789 -", 255);
    return LoggedRequest(request.substr(0, cut == std::string::npos ? 0 : cut + 1), nullptr);
}

} // namespace

std::string TBooksPackage::ErrorResponse(int code, const std::string& message) {
    TBooksResponse messages("QBXMLMsgsRs");
    SetStatus(messages, code, "Error", message);
    return MessageText({}, &messages);
}

std::string TBooksPackage::Process(server::TServerDatabase& company, const std::string& request,
                                   const std::string& owner) {
    TBooksCaller caller;
    caller.Owner = owner;
    return Process(company, request, caller);
}

std::string TBooksPackage::TurnAway(TBooksWorkSlots::TOutcome waited, const std::string& request) {
    TBooksLogEntry entry;
    entry.Statuses = std::to_string(qb_codes::kPackageBusy);
    // Unparsed, as a set refused for its size.
    if (Logging())
        entry.Text = LoggedBeginning(request);
    Log(std::move(entry));
    switch (waited) {
    case TBooksWorkSlots::TOutcome::TimeSpent:
        return ErrorResponse(qb_codes::kPackageBusy,
                             "The package was busy for the whole time a message set may take, so this one was not "
                             "run; nothing of it was saved. Send it again shortly.");
    case TBooksWorkSlots::TOutcome::Abandoned:
        return ErrorResponse(qb_codes::kPackageBusy, kNobodyWaits);
    default:
        return ErrorResponse(qb_codes::kPackageBusy,
                             "The package is busy with as many message sets as it takes at once, so this one was "
                             "not run; nothing of it was saved. Send it again shortly.");
    }
}

std::string TBooksPackage::Process(server::TServerDatabase& company, const std::string& request, TBooksCaller& caller) {
    const std::string& owner = caller.Owner;
    const TBooksWorkBudget::TClock::time_point arrived = TBooksWorkBudget::TClock::now();
    std::optional<std::chrono::milliseconds> workTime;
    std::int64_t workSteps = 0;
    {
        std::lock_guard lock(mutex_);
        workTime = workTime_;
        workSteps = workSteps_;
    }
    // The set's whole time counts from its arrival: its wait for a slot, then
    // its work.
    const TBooksWorkBudget::TClock::time_point deadline = arrived + workTime.value_or(TBooksWorkBudget::kSetTime);
    // Taken before the text is parsed: the parse is the set's memory too.
    TBooksWorkSlots::TOutcome waited = TBooksWorkSlots::TOutcome::Taken;
    const TBooksWorkSlots::TSlot slot = slots_.Take(owner, deadline, caller.Gone, waited);
    if (!slot) {
        caller.TurnedAway = true;
        return TurnAway(waited, request);
    }
    TBooksLogEntry entry;
    auto answer = [&](const std::string& response) {
        Log(std::move(entry));
        return response;
    };
    auto refuse = [&](int code, const std::string& message) {
        entry.Statuses = std::to_string(code);
        return answer(ErrorResponse(code, message));
    };
    // A set that changes the company file, or a status check: what "*" of
    // the test hook loses.
    bool recoverable = false;
    // An answer given after the set's writes were committed (the test hook
    // loses it on its way).
    auto deliver = [&](const std::string& response) {
        const std::string names = entry.Requests;
        std::string text = answer(response);
        if (TakeLostAnswer(names, recoverable))
            throw EBooksAnswerLost("The answer was lost on its way (test hook).");
        return text;
    };
    // The text the log keeps is a copy: made only while the log is on.
    const bool logging = Logging();
    if (request.size() > kMaxRequestSize) {
        entry.Text = LoggedBeginning(request);
        return refuse(qb_codes::kNotQBXML, "The request is larger than the package accepts.");
    }
    if (const std::string fault = RequestMarkupFault(request); !fault.empty()) {
        if (logging)
            entry.Text = LoggedRequest(request, nullptr);
        return refuse(qb_codes::kNotQBXML, fault);
    }
    pugi::xml_document input;
    const pugi::xml_parse_result parsed =
        input.load_buffer(request.data(), request.size(), pugi::parse_default | pugi::parse_pi);
    if (logging)
        entry.Text = LoggedRequest(request, parsed ? &input : nullptr);
    if (!parsed)
        return refuse(qb_codes::kNotQBXML, Format("The request is not valid XML (%s at offset %lld).",
                                                  parsed.description(), static_cast<long long>(parsed.offset)));
    const pugi::xml_node messages = input.child("QBXML").child("QBXMLMsgsRq");
    if (!messages)
        return refuse(qb_codes::kNotQBXML, "The request holds no QBXML element with QBXMLMsgsRq.");
    entry.Version = QBXMLRequestVersion(input);
    std::pair<int, int> version;
    if (!ParseVersion(entry.Version, version))
        return refuse(qb_codes::kNotQBXML, "The request names no qbXML version.");
    // Checked against the form of the version it declares, as a real package
    // does: an attribute that version lacks refuses the whole set.
    if (const std::string fault = QBXMLVersionFault(messages, {version.first, version.second}); !fault.empty())
        return refuse(qb_codes::kNotQBXML, fault);
    const std::string onError = messages.attribute("onError").value();
    const bool continueOnError = onError == "continueOnError";
    recoverable = messages.attribute(kQBOldMessageSetID) || QBMessageSetWrites(messages);
    TMessageSetIds ids;
    TSetRequests set;
    try {
        ids = TBooksMessageSets::Read(messages);
        set = CheckSetRequests(messages);
    } catch (const EBooksStatus& status) {
        if (status.Code() != kQBMessageSetIdTooLong)
            return refuse(status.Code(), status.what());
        entry.Statuses = std::to_string(status.Code());
        return answer(MessageSetStatusAnswer(status.Code(), status.what()));
    }
    // A set that changes the company file runs in one transaction with its
    // kept answer; one run already is answered with what it answered then.
    // A set of queries alone takes no write lock and keeps nothing.
    std::optional<server::TSqlTransaction> writeSet;
    try {
        if (!ids.Old.empty()) {
            if (messages.find_child([](const pugi::xml_node& node) { return node.type() == pugi::node_element; }))
                return refuse(qb_codes::kNotQBXML,
                              "A message set with oldMessageSetID asks for a kept answer: it holds no request.");
            const std::optional<std::string> kept = TBooksMessageSets::AnswerAgain(company, owner, ids.Old, {});
            return deliver(kept ? *kept : UnknownMessageSetAnswer());
        }
        if (!ids.New.empty()) {
            if (TBooksMessageSets::Kept(messages, ids))
                writeSet.emplace(company);
            if (const std::optional<std::string> kept =
                    TBooksMessageSets::AnswerAgain(company, owner, ids.New, TBooksMessageSets::Checksum(request)))
                return deliver(*kept);
        }
    } catch (const server::EServerDatabaseError&) {
        return refuse(qb_codes::kCompanyFileFailed, "The company file could not be used to answer the request.");
    }

    bool accepted = version == std::pair<int, int>{2, 1};
    std::string highestText;
    std::size_t maxAnswerSize = 0;
    {
        std::lock_guard lock(mutex_);
        accepted = accepted || version <= highest_;
        highestText = Format("%d.%d", highest_.first, highest_.second);
        maxAnswerSize = maxAnswerSize_;
    }
    // A kept answer stays below its bound with the refusals of the whole set.
    if (writeSet)
        maxAnswerSize = std::min(maxAnswerSize, TBooksMessageSets::kMaxKeptAnswerSize - set.RefusedAnswerSize);
    // Every response counts, a status alone too; past the bound only
    // refusals are made, and they fit in the set's RefusedAnswerSize.
    std::size_t answerSize = 0;
    static const std::size_t answeredStatusSize = AnsweredStatusSize();
    // The set's work is bounded as its answer is: the request past either
    // bound is refused (3010), and every one after it the same way. Its time
    // is its kind's, within what its wait left of the set's whole time.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TBooksWorkBudget::TClock::now());
    std::optional<TBooksWorkBudget> budget(
        std::in_place, company.Handle(),
        std::clamp(workTime.value_or(writeSet ? TBooksWorkBudget::kWriteSetTime : TBooksWorkBudget::kSetTime),
                   std::chrono::milliseconds(0), std::max(left, std::chrono::milliseconds(0))),
        workSteps, caller.Gone);
    void (*refuseRest)(TBooksResponse&) = nullptr;
    const auto refuse3010 = [&](TBooksResponse& rs, void (*refusal)(TBooksResponse&)) {
        refusal(rs);
        refuseRest = refusal;
        return qb_codes::kAnswerTooLarge;
    };

    TPaging paging{company.FileName() + '\n' + CanonicalUserName(owner)};
    std::vector<std::unique_ptr<TBooksResponse>> responses;
    bool stopped = false;
    bool added = false;
    for (const pugi::xml_node& rq : messages.children()) {
        if (rq.type() != pugi::node_element)
            continue;
        const std::string name = rq.name();
        entry.Requests += (entry.Requests.empty() ? "" : ",") + name;
        // Requests after an error under stopOnError get no answer.
        if (stopped)
            continue;
        TBooksResponse& rs = *responses.emplace_back(std::make_unique<TBooksResponse>(QBResponseName(name)));
        if (const pugi::xml_attribute id = rq.attribute("requestID"))
            rs.SetAttribute("requestID", id.value());
        int code = 0;
        // What an iterator start keeps beside its page counts as answered.
        std::size_t kept = 0;
        TInjected injected;
        if (!accepted) {
            code = qb_codes::kVersionNotSupported;
            SetStatus(rs, code, "Error",
                      "The qbXML version " + entry.Version + " is not supported; the highest is " + highestText + ".");
        } else if (refuseRest) {
            // Past a bound every answer would be cut: none is made.
            code = refuse3010(rs, refuseRest);
        } else if (budget->Spent()) {
            code = refuse3010(rs, TooMuchWorkStatus);
        } else if (TakeInjected(name, injected)) {
            code = injected.Code;
            SetStatus(rs, code, "Error", injected.Message);
        } else if (const TBooksHandler handler = FindBooksHandler(name)) {
            try {
                bool fits = true;
                if (rq.attribute("iterator")) {
                    // The room for the page and what it keeps, its status to come.
                    const std::size_t used = answerSize + answeredStatusSize;
                    paging.Room = maxAnswerSize > used ? maxAnswerSize - used : 0;
                    const std::optional<std::size_t> keeps = AnswerPaged(handler, company, rq, rs, paging);
                    fits = keeps.has_value();
                    kept = keeps.value_or(0);
                } else {
                    handler(company, rq, rs);
                }
                added = added || name.ends_with("AddRq");
                if (!fits)
                    code = refuse3010(rs, TooLargeStatus);
                else if (rs.ResultCount() > 0)
                    SetStatus(rs, 0, "Info", kStatusOK);
                else
                    SetStatus(rs, code = qb_codes::kNoMatch, "Info", kNoMatchMessage);
            } catch (const EBooksStatus& status) {
                rs.ClearResults();
                code = status.Code();
                SetStatus(rs, code, "Error", status.what());
            } catch (const std::exception&) {
                rs.ClearResults();
                // The database's own text (statements, table names) stays inside.
                code = qb_codes::kCompanyFileFailed;
                SetStatus(rs, code, "Error", "The company file could not be used to answer the request.");
            }
            // A statement of it was interrupted: its savepoint undid its writes.
            if (budget->Interrupted())
                code = refuse3010(rs, TooMuchWorkStatus);
        } else {
            code = qb_codes::kRequestNotSupported;
            SetStatus(rs, code, "Error", "The request " + name + " is not supported by this package.");
        }
        // A refusal always fits: the room left holds the refusals of the rest.
        if (!refuseRest && answerSize + rs.WrittenSize() + kept > maxAnswerSize) {
            code = refuse3010(rs, TooLargeStatus);
            kept = 0;
        }
        answerSize += rs.WrittenSize() + kept;
        entry.Statuses += (entry.Statuses.empty() ? "" : ",") + std::to_string(code);
        if (code > qb_codes::kNoMatch && !continueOnError)
            stopped = true;
    }
    const bool interrupted = budget->Interrupted();
    const bool abandoned = budget->Abandoned();
    budget.reset();
    if (entry.Requests.empty())
        return refuse(qb_codes::kNotQBXML, "The request holds no request element.");
    // Nobody waits for the answer: a write set is rolled back whole (the
    // client's status check then finds it never ran).
    if (abandoned) {
        {
            std::lock_guard lock(mutex_);
            ++stoppedRunning_;
        }
        caller.TurnedAway = true;
        return refuse(qb_codes::kPackageBusy, kNobodyWaits);
    }
    // SQLite rolls the whole transaction back when a write fails for want
    // of memory or room, or is interrupted: nothing of the set is kept then,
    // its answer neither.
    if (writeSet && sqlite3_get_autocommit(company.Handle()))
        return interrupted
                   ? refuse(qb_codes::kAnswerTooLarge, "The message set asks more work of the company file than "
                                                       "one set may, and nothing of it was saved; send fewer or "
                                                       "narrower requests.")
                   : refuse(qb_codes::kCompanyFileFailed,
                            "The company file failed while answering the message set; nothing of it was saved.");
    std::string text = MessageText(responses, nullptr, ids.New);
    if (writeSet) {
        try {
            TBooksMessageSets::Keep(company, owner, ids.New, text);
            TBooksMessageSets::KeepChecksum(company, owner, ids.New, TBooksMessageSets::Checksum(request));
            if (RecordsMakers())
                TBooksMadeBy::Record(company, ids.New, text);
            writeSet->Commit();
        } catch (const std::exception&) {
            return refuse(qb_codes::kCompanyFileFailed,
                          "The company file could not keep the answer of the message set; nothing was changed.");
        }
    }
    if (added)
        RefreshQueryStatistics(company);
    return deliver(text);
}

std::optional<std::size_t> TBooksPackage::AnswerPaged(const TBooksHandler&, server::TServerDatabase& company,
                                                      const pugi::xml_node& rq, TBooksResponse& rs, TPaging& paging) {
    const std::string name = rq.name();
    const std::string iterator = rq.attribute("iterator").value();
    if (name.size() < 7 || name.compare(name.size() - 7, 7, "QueryRq") != 0)
        throw EBooksStatus(qb_codes::kRequestNotSupported, "The request " + name + " cannot be iterated.");
    const auto unknown = [&name] {
        return EBooksStatus(qb_codes::kInvalidValue,
                            "The iterator of " + name + " is not known: it ended, was stopped or was replaced.");
    };
    if (iterator == "Stop") {
        if (!iterators_.Stop(paging.Owner, rq.attribute("iteratorID").value()))
            throw unknown();
        return 0;
    }
    const pugi::xml_node max = rq.child("MaxReturned");
    if (!max)
        throw EBooksStatus(qb_codes::kInvalidValue, "An iterator of " + name + " needs MaxReturned.");
    const auto page = static_cast<std::size_t>(PositiveNumber(max, name));
    const TKeyedHandler* keyed = FindKeyedHandler(name);
    if (!keyed)
        throw EBooksStatus(qb_codes::kRequestNotSupported, "The request " + name + " cannot be iterated.");
    if (iterator == "Continue") {
        if (paging.ContinuesLeft <= 0)
            throw EBooksStatus(qb_codes::kAnswerTooLarge,
                               Format("A request may continue at most %d iterators; send the others in a later "
                                      "request.",
                                      TBooksIterators::kMaxContinuesPerRequest));
        --paging.ContinuesLeft;
        const std::string id = rq.attribute("iteratorID").value();
        const std::optional<TBooksIterators::TPage> next = iterators_.Peek(paging.Owner, id, page);
        if (!next || next->Request->first_child().name() != name)
            throw unknown();
        // Only this page's rows are written; one too large for the answer
        // stays for a Continue with a smaller MaxReturned.
        AnswerKeyedRows(*keyed, company, next->Request->first_child(), next->Keys, rs);
        if (rs.WrittenSize() > paging.Room)
            return std::nullopt;
        iterators_.Advance(paging.Owner, id, *next, rs);
        return 0;
    }
    if (iterator != "Start")
        Invalid("iterator", name);
    if (paging.StartsLeft <= 0)
        throw EBooksStatus(qb_codes::kAnswerTooLarge,
                           Format("A request may start at most %d iterators; send the others in a later request.",
                                  TBooksIterators::kMaxStartsPerRequest));
    --paging.StartsLeft;
    // What the iterator keeps to select its later pages.
    std::size_t requestSize = 0;
    TBooksIterators::TRequest request = TBooksIterators::KeptRequest(rq, requestSize);
    if (!request)
        throw EBooksStatus(qb_codes::kAnswerTooLarge,
                           Format("An iterator keeps a query of at most %zu bytes; this %s has %zu.",
                                  TBooksIterators::kMaxKeptRequestSize, name.c_str(), requestSize));
    // The keys of the whole answer, then the first page's rows; the rest
    // are kept as keys and the request that selects them.
    std::vector<std::int64_t> keys = KeyedRowKeys(*keyed, company, rq);
    const auto first = static_cast<std::ptrdiff_t>(std::min(page, keys.size()));
    AnswerKeyedRows(*keyed, company, rq, {keys.begin(), keys.begin() + first}, rs);
    keys.erase(keys.begin(), keys.begin() + first);
    const std::size_t kept = TBooksIterators::KeptBytes(requestSize, keys.size());
    if (rs.WrittenSize() + kept > paging.Room)
        return std::nullopt;
    iterators_.Start(paging.Owner, std::move(request), requestSize, std::move(keys), rs);
    return kept;
}

bool TBooksPackage::TakeLostAnswer(const std::string& requestNames, bool recoverable) {
    std::lock_guard lock(mutex_);
    std::vector<std::string> keys;
    if (recoverable)
        keys.push_back("*");
    for (std::size_t start = 0; start < requestNames.size();) {
        const std::size_t comma = std::min(requestNames.find(',', start), requestNames.size());
        keys.push_back(requestNames.substr(start, comma - start));
        start = comma + 1;
    }
    for (const std::string& key : keys)
        if (const auto it = lost_.find(key); it != lost_.end()) {
            if (--it->second <= 0)
                lost_.erase(it);
            return true;
        }
    return false;
}

void TBooksPackage::LoseAnswers(const std::string& kind, int count) {
    std::lock_guard lock(mutex_);
    if (count > 0)
        lost_[kind] = count;
    else
        lost_.erase(kind);
}

bool TBooksPackage::TakeInjected(const std::string& requestName, TInjected& injected) {
    std::lock_guard lock(mutex_);
    for (const std::string& key : {requestName, std::string("*")}) {
        const auto it = injected_.find(key);
        if (it != injected_.end()) {
            injected = it->second;
            injected_.erase(it);
            return true;
        }
    }
    return false;
}

void TBooksPackage::Log(TBooksLogEntry entry) {
    std::lock_guard lock(mutex_);
    if (!logging_)
        return;
    entry.Sequence = ++sequence_;
    log_.push_back(std::move(entry));
}

bool TBooksPackage::Logging() const {
    std::lock_guard lock(mutex_);
    return logging_;
}

void TBooksPackage::RecordMakers() {
    std::lock_guard lock(mutex_);
    recordsMakers_ = true;
}

bool TBooksPackage::RecordsMakers() const {
    std::lock_guard lock(mutex_);
    return recordsMakers_;
}

void TBooksPackage::EnableRequestLog() {
    std::lock_guard lock(mutex_);
    logging_ = true;
}

std::vector<TBooksLogEntry> TBooksPackage::RequestLog() const {
    std::lock_guard lock(mutex_);
    return log_;
}

void TBooksPackage::ClearRequestLog() {
    std::lock_guard lock(mutex_);
    log_.clear();
}

void TBooksPackage::InjectError(const std::string& kind, int code, const std::string& message) {
    std::lock_guard lock(mutex_);
    injected_[kind] = {code, message};
}

void TBooksPackage::SetHighestVersion(const std::string& version) {
    std::pair<int, int> parsed;
    if (!ParseVersion(version, parsed))
        throw Exception("\"" + version.substr(0, 20) + "\" is no qbXML version (n.n).");
    std::lock_guard lock(mutex_);
    highest_ = parsed;
}

void TBooksPackage::SetMaxAnswerSize(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    maxAnswerSize_ = bytes;
}

void TBooksPackage::SetWorkBudget(std::optional<std::chrono::milliseconds> time, std::int64_t steps) {
    std::lock_guard lock(mutex_);
    workTime_ = time;
    workSteps_ = steps;
}

TBooksPackage::TWorkCounts TBooksPackage::WorkCounts() const {
    const TBooksWorkSlots::TCounts waited = slots_.Counts();
    std::lock_guard lock(mutex_);
    return {waited.Held, waited.Waiting, waited.Busy, waited.TimeSpent, waited.Abandoned, stoppedRunning_};
}

std::string TBooksPackage::HighestVersion() const {
    std::lock_guard lock(mutex_);
    return Format("%d.%d", highest_.first, highest_.second);
}

} // namespace torvane::books
