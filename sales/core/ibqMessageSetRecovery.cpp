#include "ibqMessageSetRecovery.h"

#include <botan/hash.h>
#include <botan/hex.h>

#include <deque>
#include <mutex>
#include <optional>
#include <utility>

#include "sales/core/QBEnvelope.h"
#include "sales/core/QBMessageSets.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/ibqTransport.h"

namespace torvane {

namespace {

// How many unanswered requests keep their ids for a later sending.
constexpr std::size_t kRememberedUnanswered = 64;

// Calls whose outcome the kit does not know: nothing came back, or nothing
// readable. A refused password or an untrusted connection reached no
// company file.
bool Unanswered(const EIBizQB& error) {
    return error.Code() == qb_codes::kPackageUnreachable || error.Code() == qb_codes::kUnreadableAnswer;
}

// The ids of requests whose outcome stayed unknown, by a digest of the
// package, the user and the request text (no secret is kept).
class TUnansweredSets {
public:
    static TUnansweredSets& Instance() {
        static TUnansweredSets sets;
        return sets;
    }
    std::string Find(const std::string& key) const {
        std::lock_guard lock(mutex_);
        for (const auto& [k, id] : sets_)
            if (k == key)
                return id;
        return {};
    }
    void Remember(const std::string& key, const std::string& id) {
        std::lock_guard lock(mutex_);
        Drop(key);
        sets_.emplace_back(key, id);
        if (sets_.size() > kRememberedUnanswered)
            sets_.pop_front();
    }
    void Forget(const std::string& key) {
        std::lock_guard lock(mutex_);
        Drop(key);
    }

private:
    void Drop(const std::string& key) {
        std::erase_if(sets_, [&](const auto& entry) { return entry.first == key; });
    }
    mutable std::mutex mutex_;
    std::deque<std::pair<std::string, std::string>> sets_;
};

std::string RequestKey(const std::string& target, const std::string& request) {
    const std::unique_ptr<Botan::HashFunction> hash = Botan::HashFunction::create_or_throw("SHA-256");
    hash->update(target);
    hash->update(static_cast<std::uint8_t>(0));
    hash->update(request);
    return Botan::hex_encode(hash->final());
}

// The id a TQBMessageSetIdScope gave this thread's next write.
std::optional<std::string>& ChosenMessageSetID() {
    thread_local std::optional<std::string> chosen;
    return chosen;
}

[[noreturn]] void RaiseUnknownOutcome(const EIBizQB& error) {
    throw EIBizQB(error.Code(),
                  error.Text() + " The change may have been saved: saving the same again does not save it twice.");
}

} // namespace

TQBMessageSetIdScope::TQBMessageSetIdScope(std::string id) : outer_(std::move(ChosenMessageSetID())) {
    ChosenMessageSetID() = std::move(id);
}

TQBMessageSetIdScope::~TQBMessageSetIdScope() { ChosenMessageSetID() = std::move(outer_); }

std::string ExchangeWithRecovery(const std::string& target, const std::string& request, const TQBSend& send) {
    std::string id = NewQBMessageSetID();
    std::string tagged = WithQBMessageSetID(request, id);
    if (tagged.empty())
        return send(request);
    // A write whose outcome stayed unknown travels again under its first id,
    // unless the caller chose the id.
    const std::string key = RequestKey(target, request);
    if (std::optional<std::string> chosen = std::exchange(ChosenMessageSetID(), std::nullopt)) {
        id = std::move(*chosen);
        tagged = WithQBMessageSetID(request, id);
    } else if (std::string first = TUnansweredSets::Instance().Find(key); !first.empty()) {
        id = std::move(first);
        tagged = WithQBMessageSetID(request, id);
    }
    std::optional<EIBizQB> lost;
    const auto sendSet = [&]() -> std::optional<std::string> {
        try {
            std::string answer = send(tagged);
            TUnansweredSets::Instance().Forget(key);
            return answer;
        } catch (const EIBizQB& error) {
            if (!Unanswered(error))
                throw;
            TUnansweredSets::Instance().Remember(key, id);
            lost = error;
            return std::nullopt;
        }
    };
    if (std::optional<std::string> answer = sendSet())
        return *answer;

    pugi::xml_document parsed;
    parsed.load_buffer(request.data(), request.size(), pugi::parse_default | pugi::parse_pi);
    std::string check;
    try {
        check = send(QBMessageSetCheckText(QBXMLRequestVersion(parsed), id));
    } catch (const EIBizQB& error) {
        if (!Unanswered(error))
            throw;
        RaiseUnknownOutcome(*lost);
    }
    pugi::xml_document checked;
    if (!QBMessageSetUnknownAnswer(ParseQBXMLResponse(check, checked))) {
        TUnansweredSets::Instance().Forget(key);
        return check;
    }
    // The package never ran it: once more, under the same id.
    if (std::optional<std::string> answer = sendSet())
        return *answer;
    RaiseUnknownOutcome(*lost);
}

} // namespace torvane
