#pragma once
// The stand-in merchant service of card charges, served by torvane-books
// beside the company file (docs/accounting.md, "Card charges"). It issues
// connection and session tickets on its ticket pages (to the company's
// remote users), keeps only their SHA-256 digests in the company file, and
// answers a charge: approved for the sample card numbers, declined (670) for
// every other number, 650 for a connection ticket it did not issue (or one
// expired or revoked), 651 for such a session ticket, 660 for an amount that
// is no amount of money or no more than zero. A ticket is honoured for its
// lifetime; a new ticket of a kind revokes the earlier ones, and signing out
// revokes the session tickets. Once a session ticket was issued, a charge
// without one is answered 653. Tests queue refusals (651, 653) for the next
// charges. Its log shows card numbers masked, never in full, and never a
// ticket.
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace torvane::server {
class TServerDatabase;
}

namespace torvane::books {

// The page that signs the merchant account's user out (its session tickets).
inline constexpr const char* kMerchantSignOutPath = "/j/qbn/sdkapp/signout";
// How long a ticket is honoured after it was issued.
inline constexpr std::int64_t kConnectionTicketSeconds = 365LL * 24 * 3600;
inline constexpr std::int64_t kSessionTicketSeconds = 12LL * 3600;

// One charge as the service received it, for the test hooks: the card
// number masked, the other values as sent.
struct TMerchantChargeRecord {
    int Sequence = 0;
    int Code = 0; // the answer's status
    std::string MaskedCardNumber;
    std::string NameOnCard;
    std::string CardExpMonth;
    std::string CardExpYear;
    std::string CardSecurityCode;
    std::string TransactionAmount;
    std::string StreetAddress;
    std::string PostalCode;
    bool SessionTicketSent = false;
};

class TBooksMerchantService {
public:
    explicit TBooksMerchantService(std::shared_ptr<server::TServerDatabase> company);

    // The sample card numbers the service approves.
    static const std::vector<std::string>& SampleCardNumbers();

    // A new ticket of each kind, remembered by its digest; the earlier
    // tickets of that kind are revoked.
    std::string IssueConnectionTicket();
    std::string IssueSessionTicket();
    // Revokes every session ticket.
    void SignOut();

    // Answers a charge request with the answer's text.
    std::string Authorize(const std::string& request);

    // Answers the next charges with these codes, in order, once the
    // connection ticket is checked (test hooks).
    void InjectRefusal(int code);

    // The charges received since EnableChargeLog (test hooks; none is kept
    // otherwise).
    void EnableChargeLog();
    std::vector<TMerchantChargeRecord> ChargeLog() const;

    // Told about every charge, card number masked.
    std::function<void(const std::string&)> OnLog;
    // The service's time (tests move it on).
    std::function<std::time_t()> Clock = [] { return std::time(nullptr); };

private:
    std::string Issue(const char* kind, const char* prefix, std::int64_t lifetime);
    std::string UtcText(std::int64_t offset, const char* pattern) const;
    bool Knows(const char* kind, const std::string& ticket) const;
    // Whether a session ticket was ever issued (revoked and expired ones count).
    bool SessionTicketIssued() const;
    std::string Answer(int code, const std::string& message, TMerchantChargeRecord& record);

    std::shared_ptr<server::TServerDatabase> company_;
    mutable std::mutex mutex_;
    std::deque<int> refusals_;
    bool keepCharges_ = false;
    std::vector<TMerchantChargeRecord> charges_;
    int sequence_ = 0;
};

} // namespace torvane::books
