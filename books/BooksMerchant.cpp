/*
 * Plays the merchant side of a card charge: it issues tickets, checks them and answers charge
 * requests in XML. Issue stores a ticket's digest and expiry in merchant_tickets, and Knows later
 * looks the digest up. Authorize takes a request through a fixed order of checks, and every
 * outcome leaves through Answer, which builds the reply, records the charge when asked to and logs
 * it. mutex_ guards the queued refusals, the charge log and the sequence counter; it is held only
 * in short blocks, never across a query or the OnLog call.
 */
#include "BooksMerchant.h"

#include <botan/hash.h>
#include <botan/hex.h>
#include <botan/system_rng.h>
#include <pugixml.hpp>

#include <algorithm>
#include <ctime>
#include <sstream>

#include "platform/SysUtils.h"
#include "sales/core/ibqQBMSAuthorize.h"
#include "server/ServerDatabase.h"
#include "utils/kbxStringFuncs.h"

namespace torvane::books {

namespace {

constexpr const char* kConnectionKind = "connection";
constexpr const char* kSessionKind = "session";

// Issue and Knows must digest alike, down to the lowercase hex: with any change here the digests
// already stored no longer match their tickets.
std::string TicketDigest(const std::string& ticket) {
    const std::unique_ptr<Botan::HashFunction> sha = Botan::HashFunction::create_or_throw("SHA-256");
    sha->update(ticket);
    return Botan::hex_encode(sha->final(), false);
}

std::string RandomHex(std::size_t bytes) { return Botan::hex_encode(Botan::system_rng().random_vec(bytes), false); }

// Fixed width, UTC and largest unit first, so comparing two stamps as text compares them in time.
// Knows depends on that, and the constructor's SQL spells the same pattern for older rows.
constexpr const char* kStampPattern = "%Y-%m-%dT%H:%M:%SZ";

// Money as the charge request writes it: digits, and at most two decimals.
bool IsMoneyText(const std::string& text) {
    // "12.50" splits into units "12" and cents "50". "12." fails for its empty cents, ".5" for its
    // empty units, and "1.2.3" because the cents "2.3" are not all digits.
    const std::size_t point = text.find('.');
    const std::string units = text.substr(0, point);
    const std::string cents = point == std::string::npos ? std::string() : text.substr(point + 1);
    const auto digits = [](const std::string& part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return !units.empty() && units.size() <= 11 && digits(units) && digits(cents) && cents.size() <= 2 &&
           (point == std::string::npos || !cents.empty());
}

// A charge moves money: nothing is no charge.
bool IsChargeableAmount(const std::string& text) {
    // Any character other than "0" and "." in a money text is a digit above zero: "0.00" has none,
    // "0.05" has the 5.
    return IsMoneyText(text) && text.find_first_not_of("0.") != std::string::npos;
}

} // namespace

// Reads the time from Clock, so moving that clock moves issue stamps and expiry checks together.
// The longest pattern in use gives 20 characters, which fits the buffer; a longer one must be
// checked against its 32.
std::string TBooksMerchantService::UtcText(std::int64_t offset, const char* pattern) const {
    const std::time_t at = Clock() + static_cast<std::time_t>(offset);
    std::tm parts{};
    gmtime_r(&at, &parts);
    char text[32];
    std::strftime(text, sizeof text, pattern, &parts);
    return text;
}

TBooksMerchantService::TBooksMerchantService(std::shared_ptr<server::TServerDatabase> company)
    : company_(std::move(company)) {
    // Company files made before card charges lack the table; it is no seed
    // table, so such files still open.
    company_->ExecuteFixed("CREATE TABLE IF NOT EXISTS merchant_tickets (digest TEXT PRIMARY KEY, kind TEXT NOT NULL, "
                           "issued TEXT NOT NULL)");
    // Tickets of files made before tickets expired run out a lifetime after
    // they were issued.
    const bool expiring =
        company_->Prepare("SELECT 1 FROM pragma_table_info('merchant_tickets') WHERE name = 'expires'").Step();
    if (!expiring) {
        // SQLite adds a NOT NULL column to an existing table only with a default. The empty
        // default sorts before every stamp, so a row counts as expired until the update below
        // fills it in.
        company_->ExecuteFixed("ALTER TABLE merchant_tickets ADD COLUMN expires TEXT NOT NULL DEFAULT ''");
        // The lifetime in seconds becomes a date modifier: a session ticket issued at 08:00:00
        // gets "43200 seconds" and expires at 20:00:00 the same day.
        company_
            ->Prepare("UPDATE merchant_tickets SET expires = strftime('%Y-%m-%dT%H:%M:%SZ', issued, "
                      "CASE kind WHEN ?1 THEN ?2 ELSE ?3 END || ' seconds')")
            .Bind(1, std::string(kConnectionKind))
            .Bind(2, std::to_string(kConnectionTicketSeconds))
            .Bind(3, std::to_string(kSessionTicketSeconds))
            .Execute();
    }
}

const std::vector<std::string>& TBooksMerchantService::SampleCardNumbers() {
    static const std::vector<std::string> numbers = {"4111111111111111", "5555555555554444", "378282246310005",
                                                     "6011111111111117"};
    return numbers;
}

// The ticket is the prefix and 32 hex digits from 16 random bytes. Only its digest is stored, so
// the returned text is the one chance to show it.
std::string TBooksMerchantService::Issue(const char* kind, const char* prefix, std::int64_t lifetime) {
    const std::string ticket = prefix + RandomHex(16);
    // Deleting the old tickets and inserting the new one belong together: otherwise a failure
    // between them could leave the kind without a row, and for sessions SessionTicketIssued would
    // forget that there had been one.
    server::TSqlTransaction transaction(*company_);
    company_->Prepare("DELETE FROM merchant_tickets WHERE kind = ?1").Bind(1, std::string(kind)).Execute();
    company_->Prepare("INSERT INTO merchant_tickets (digest, kind, issued, expires) VALUES (?1, ?2, ?3, ?4)")
        .Bind(1, TicketDigest(ticket))
        .Bind(2, kind)
        .Bind(3, UtcText(0, kStampPattern))
        .Bind(4, UtcText(lifetime, kStampPattern))
        .Execute();
    transaction.Commit();
    return ticket;
}

std::string TBooksMerchantService::IssueConnectionTicket() {
    return Issue(kConnectionKind, "CT-", kConnectionTicketSeconds);
}
std::string TBooksMerchantService::IssueSessionTicket() { return Issue(kSessionKind, "ST-", kSessionTicketSeconds); }

// An empty expires is below every stamp, so Knows refuses these tickets at once, while the rows
// stay for SessionTicketIssued to find.
void TBooksMerchantService::SignOut() {
    // Revoked, not forgotten: the account keeps asking for a session ticket.
    company_->Prepare("UPDATE merchant_tickets SET expires = '' WHERE kind = ?1")
        .Bind(1, std::string(kSessionKind))
        .Execute();
}

// Looks at the kind alone and leaves expires out on purpose, so expired and signed-out tickets
// still count.
bool TBooksMerchantService::SessionTicketIssued() const {
    return company_->Prepare("SELECT 1 FROM merchant_tickets WHERE kind = ?1 LIMIT 1")
        .Bind(1, std::string(kSessionKind))
        .Step();
}

bool TBooksMerchantService::Knows(const char* kind, const std::string& ticket) const {
    // Blanks and line breaks around a pasted ticket are no part of it.
    const std::string text = Trim(ticket);
    if (text.empty())
        return false;
    // The kind is part of the match, so a session ticket does not pass as a connection ticket. The
    // comparison is strict: a ticket expiring at 20:00:00 is last honoured at 19:59:59.
    server::TSqlStatement find =
        company_->Prepare("SELECT 1 FROM merchant_tickets WHERE digest = ?1 AND kind = ?2 AND expires > ?3");
    find.Bind(1, TicketDigest(text)).Bind(2, kind).Bind(3, UtcText(0, kStampPattern));
    return find.Step();
}

void TBooksMerchantService::InjectRefusal(int code) {
    std::lock_guard<std::mutex> lock(mutex_);
    refusals_.push_back(code);
}

void TBooksMerchantService::EnableChargeLog() {
    std::lock_guard<std::mutex> lock(mutex_);
    keepCharges_ = true;
}

// Returns a copy made under the lock, so the caller can read it while further charges are
// recorded.
std::vector<TMerchantChargeRecord> TBooksMerchantService::ChargeLog() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return charges_;
}

// Expects Sequence and the request's values in record already, and sets its Code. The payment
// details are added only to an approval; a refusal carries just the status attributes.
std::string TBooksMerchantService::Answer(int code, const std::string& message, TMerchantChargeRecord& record) {
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    pugi::xml_node answer = document.append_child(kMerchantResponseName);
    answer.append_attribute("statusCode") = code;
    answer.append_attribute("statusMessage") = message.c_str();
    if (code == qbms_codes::kApproved) {
        // The UTC time to the second and the sequence padded to six digits, so charge 7 ends in
        // "000007" and two charges within one second still differ.
        const std::string transaction = UtcText(0, "%Y%m%d%H%M%S") + Format("%06d", record.Sequence);
        const std::pair<const char*, std::string> values[] = {
            {"AuthCode", RandomHex(3)},
            {"AuthStamp", RandomHex(8)},
            {"AuthTime", UtcText(0, kStampPattern)},
            {"AVSStreet", record.StreetAddress.empty() ? "NotAvailable" : "Pass"},
            {"AVSZip", record.PostalCode.empty() ? "NotAvailable" : "Pass"},
            {"BatchId", UtcText(0, "%Y%m%d")},
            {"CSCMatch", record.CardSecurityCode == "0" ? "NotAvailable" : "Pass"},
            {"GroupingCode", "DEMO"},
            {"MerchantAccount", "DEMO-MERCHANT-0001"},
            {"PaymentStatus", "Completed"},
            {"TransactionId", transaction},
            {"CardNumber", record.MaskedCardNumber},
            {"Amount", record.TransactionAmount},
        };
        for (const auto& [name, value] : values)
            answer.append_child(name).text().set(value.c_str());
    }
    record.Code = code;
    {
        // The block ends the lock before OnLog is called, so a handler may call ChargeLog without
        // deadlocking on this non-recursive mutex.
        std::lock_guard<std::mutex> lock(mutex_);
        if (keepCharges_)
            charges_.push_back(record);
    }
    if (OnLog)
        OnLog(Format("charge %d of %s on card %s: %s (%d)", record.Sequence, record.TransactionAmount.c_str(),
                     record.MaskedCardNumber.c_str(), code == qbms_codes::kApproved ? "approved" : "refused", code));
    std::ostringstream text;
    document.save(text, "", pugi::format_raw, pugi::encoding_utf8);
    return text.str();
}

// The first failing check decides the answer: readable request, connection ticket, amount, queued
// refusal, session ticket, card. Moving a check changes which code a request with several faults
// gets, and which charges use up a queued refusal.
std::string TBooksMerchantService::Authorize(const std::string& request) {
    TMerchantChargeRecord record;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Numbered before the request is read, so an unreadable one has its own number in the log
        // too.
        record.Sequence = ++sequence_;
    }
    pugi::xml_document document;
    const pugi::xml_node root =
        document.load_buffer(request.data(), request.size()) ? document.child(kMerchantRequestName) : pugi::xml_node();
    if (!root)
        return Answer(qbms_codes::kUnreadableRequest, "The merchant service cannot read the charge request.", record);
    // pugixml gives an empty text for a missing element, so a value left out and one sent empty
    // look the same from here on.
    const auto value = [&](const char* name) { return std::string(root.child(name).text().get()); };
    const std::string cardNumber = value("CardNumber");
    // Only the masked form enters the record, which goes on to the log; the full number stays in
    // the local variable for the sample check.
    record.MaskedCardNumber = MaskCardNumber(cardNumber);
    record.NameOnCard = value("NameOnCard");
    record.CardExpMonth = value("CardExpMonth");
    record.CardExpYear = value("CardExpYear");
    record.CardSecurityCode = value("CardSecurityCode");
    record.TransactionAmount = value("TransactionAmount");
    record.StreetAddress = value("StreetAddress");
    record.PostalCode = value("PostalCode");
    const std::string sessionTicket = value("SessionTicket");
    record.SessionTicketSent = !Trim(sessionTicket).empty();

    if (!Knows(kConnectionKind, value("ConnectionTicket")))
        return Answer(qbms_codes::kConnectionTicketRefused,
                      "The connection ticket is not valid for this merchant account (unknown, expired or replaced).",
                      record);
    if (!IsMoneyText(record.TransactionAmount)) {
        // Answer logs and records the amount, so text that is no amount is replaced before it gets
        // there.
        record.TransactionAmount = "(no amount)";
        return Answer(qbms_codes::kUnreadableRequest, "The transaction amount is no amount of money.", record);
    }
    if (!IsChargeableAmount(record.TransactionAmount))
        return Answer(qbms_codes::kUnreadableRequest, "The transaction amount must be above zero.", record);
    // Zero means nothing was queued. Taking the code and removing it under one lock keeps two
    // charges from using the same refusal.
    int refusal = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!refusals_.empty()) {
            refusal = refusals_.front();
            refusals_.pop_front();
        }
    }
    const char* const required = "The merchant account requires a session ticket.";
    if (refusal == qbms_codes::kSessionTicketRequired)
        return Answer(refusal, required, record);
    // A ticket that was sent must be valid even if the account never had one; leaving it out is
    // judged separately below.
    if (refusal == qbms_codes::kSessionTicketRefused ||
        (record.SessionTicketSent && !Knows(kSessionKind, sessionTicket)))
        return Answer(qbms_codes::kSessionTicketRefused, "The session ticket was refused; please sign in again.",
                      record);
    if (refusal != 0)
        return Answer(refusal, "The merchant service refused the charge.", record);
    // Once the account has had a session ticket, no charge goes without one:
    // a sign-out is not undone by leaving the ticket out.
    if (!record.SessionTicketSent && SessionTicketIssued())
        return Answer(qbms_codes::kSessionTicketRequired, required, record);
    const auto& samples = SampleCardNumbers();
    // Compared exactly as sent: "4111 1111 1111 1111" with its blanks is not a sample number and
    // is declined.
    if (std::find(samples.begin(), samples.end(), cardNumber) == samples.end())
        return Answer(qbms_codes::kCardDeclined, "The card was declined.", record);
    return Answer(qbms_codes::kApproved, "Approved", record);
}

} // namespace torvane::books
