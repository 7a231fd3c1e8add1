/*
 * Charges a card by filling a TibqQBMSAuthorize component with tickets and card data and running
 * it at most twice. Charge gets the connection ticket first, since nothing is sent without one,
 * then the session ticket, which may be empty. AuthorizeWithSessionTicket answers the two session
 * refusals by changing the component's ticket and repeating; other errors pass through to Charge,
 * which drops a refused connection ticket and rethrows. Tickets live in the registry under
 * RegistryKey_, so after showing a form the code reads the ticket back from there.
 */
#include "uQBCCAuthorize.h"

#include <charconv>

#include "platform/SysUtils.h"
#include "sales/core/ibqQBMSAuthorize.h"
#include "sales/core/uQBMerchantForms.h"
#include "sales/core/uQBMerchantTickets.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane {

namespace {

// The response code as a number; 0 when the text is not one.
std::int32_t CodeNumber(const std::string& text) {
    const std::string code = Trim(text);
    std::int32_t value = 0;
    const char* end = code.data() + code.size();
    // The number must fill the whole trimmed text: "12" gives 12, while "12x", "+5", an empty text
    // and a value beyond 32 bits give 0. A result of 0 therefore does not tell a real "0" from
    // unreadable text.
    const auto [last, error] = std::from_chars(code.data(), end, value);
    return error == std::errc() && last == end ? value : 0;
}

} // namespace

std::string MerchantAmountText(Currency amount) {
    const std::int64_t raw = amount.Value;
    // Negating in unsigned arithmetic keeps the lowest 64-bit value from overflowing.
    const std::uint64_t magnitude = raw < 0 ? 0ULL - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
    // The raw value counts ten-thousandths, so adding 50 before dividing by 100 rounds to the
    // nearest cent: 12.345 is 123450, becomes 1235 cents and prints "12.35". The sign is chosen
    // after rounding, so -0.004 prints "0.00", not "-0.00".
    const std::uint64_t cents = (magnitude + 50) / 100;
    return Format("%s%llu.%02llu", raw < 0 && cents > 0 ? "-" : "", static_cast<unsigned long long>(cents / 100),
                  static_cast<unsigned long long>(cents % 100));
}

std::string TQBCCAuthorize::GetConnectionTicket() {
    std::string ticket = ReadMerchantTicket(RegistryKey_, kQBMSConnectionTicket);
    if (ticket.empty()) {
        MerchantTicketForms().ShowConnectionForm(RegistryKey_, ApplicationId_);
        ticket = ReadMerchantTicket(RegistryKey_, kQBMSConnectionTicket);
    }
    return ticket;
}

std::string TQBCCAuthorize::GetSessionTicket() const { return ReadMerchantTicket(RegistryKey_, kQBMSSessionTicket); }

void TQBCCAuthorize::StoreSessionTicket(const std::string& ticket) const {
    if (!RegistryKey_.empty())
        StoreMerchantTicket(RegistryKey_, kQBMSSessionTicket, ticket);
}

void TQBCCAuthorize::AuthorizeWithSessionTicket(TibqQBMSAuthorize& component) {
    // Just the code leaves the handler, so the second attempt runs outside the try and its error
    // is not taken for a first refusal.
    int refusal = 0;
    try {
        component.Authorize();
    } catch (const EibqQBMSAuthorize& error) {
        if (error.Code() != qbms_codes::kSessionTicketRequired && error.Code() != qbms_codes::kSessionTicketRefused)
            throw;
        refusal = error.Code();
    }
    if (refusal == qbms_codes::kSessionTicketRequired) {
        MerchantTicketForms().ShowSessionForm(RegistryKey_, ApplicationId_);
        component.SessionTicket = GetSessionTicket();
        component.Authorize();
    } else if (refusal == qbms_codes::kSessionTicketRefused) {
        // The component's copy must go as well as the stored one, or the retry would send the
        // refused ticket again. If the service now answers 653, no form is shown and the error
        // reaches the caller.
        component.SessionTicket.clear();
        StoreSessionTicket(std::string());
        component.Authorize();
    }
}

// A refused connection ticket would refuse every later charge: without it
// the next charge asks for a new one.
void TQBCCAuthorize::ForgetConnectionTicket() const {
    if (RegistryKey_.empty())
        return;
    try {
        StoreMerchantTicket(RegistryKey_, kQBMSConnectionTicket, std::string());
    } catch (const std::exception&) {
        // The refusal is what the caller hears; a ticket that stays is
        // refused again by the next charge, which tries to forget it again.
    }
}

const TQBCCResponse& TQBCCAuthorize::Charge(const TQBCCCharge& charge) {
    TWaitScope wait;
    TibqQBMSAuthorize component;
    component.ApplicationId = ApplicationId_;
    component.ApplicationLogin = ApplicationLogin_;
    component.ConnectionTicket = GetConnectionTicket();
    if (component.ConnectionTicket.empty())
        throw Exception(kNoConnectionTicketMessage);
    component.SessionTicket = GetSessionTicket();

    component.NameOnCard = charge.NameOnCard;
    component.CardNumber = charge.CardNumber;
    component.CardExpMonth = std::to_string(charge.ExpirationMonth);
    component.CardExpYear = std::to_string(charge.ExpirationYear());
    component.CardSecurityCode = std::to_string(charge.SecurityCode);
    component.TransactionAmount = MerchantAmountText(charge.Amount);
    component.StreetAddress = charge.StreetAddress;
    component.PostalCode = charge.PostalCode;

    try {
        AuthorizeWithSessionTicket(component);
    } catch (const EibqQBMSAuthorize& error) {
        if (error.Code() == qbms_codes::kConnectionTicketRefused)
            ForgetConnectionTicket();
        throw;
    }

    // Reached only when no error was raised, so after a failed charge Response_ still holds the
    // answers of the last successful one.
    Response_.AuthCode = component.ResponseAuthCode();
    Response_.AuthStamp = component.ResponseAuthStamp();
    Response_.AuthTime = component.ResponseAuthTime();
    Response_.AVSStreet = component.ResponseAVSStreet();
    Response_.AVSZip = component.ResponseAVSZip();
    Response_.BatchId = component.ResponseBatchId();
    Response_.TransactionInfo = component.GetResult();
    Response_.Code = CodeNumber(component.ResponseCode());
    Response_.CSCMatch = component.ResponseCSCMatch();
    Response_.GroupingCode = component.ResponseGroupingCode();
    Response_.MerchantAccount = component.ResponseMerchantAccount();
    Response_.Message = component.ResponseMessage();
    Response_.PaymentStatus = component.ResponsePaymentStatus();
    Response_.TransactionId = component.ResponseTransactionId();
    return Response_;
}

} // namespace torvane
