#pragma once
// The kit's merchant authorisation component: one card charge sent to the
// merchant service that torvane.conf names ("MerchantService", host[:port];
// https, plain http only for a loopback host) through TNetClient, and the
// service's answer. The wire form is described in docs/accounting.md.
//
// Every failure raises EibqQBMSAuthorize: the service's own codes (a declined
// card among them; a returned Authorize means approved) and the kit's codes
// for a service that cannot be reached (620), no trusted secure connection
// (622) and an answer the kit cannot read (623). No error text holds the card
// number or a ticket.
#include <string>

#include "sales/core/ibqErrors.h"

namespace torvane {

class EibqQBMSAuthorize : public EIBizQB {
public:
    using EIBizQB::EIBizQB;
};

// The merchant service's path and codes, shared with the stand-in package.
inline constexpr const char* kMerchantAuthorizePath = "/merchant/authorize";
inline constexpr const char* kMerchantRequestName = "CardAuthorizeRq";
inline constexpr const char* kMerchantResponseName = "CardAuthorizeRs";
namespace qbms_codes {
inline constexpr int kApproved = 0;
inline constexpr int kConnectionTicketRefused = 650;
inline constexpr int kSessionTicketRefused = 651;
inline constexpr int kSessionTicketRequired = 653;
inline constexpr int kUnreadableRequest = 660;
inline constexpr int kCardDeclined = 670;
} // namespace qbms_codes

class TibqQBMSAuthorize {
public:
    // Sent with the charge, as text.
    std::string ApplicationId;
    std::string ApplicationLogin;
    std::string ConnectionTicket;
    std::string SessionTicket;
    std::string NameOnCard;
    std::string CardNumber;
    std::string CardExpMonth;
    std::string CardExpYear;
    std::string CardSecurityCode;
    std::string TransactionAmount;
    std::string StreetAddress;
    std::string PostalCode;

    // Sends the charge and keeps the service's answer; raises
    // EibqQBMSAuthorize when the charge is not approved. The answer's values
    // are emptied first, so a failed charge leaves none behind.
    void Authorize();

    // The service's answer element as it came (empty before an approved
    // charge): the card-transaction information of the payment.
    const std::string& GetResult() const { return result_; }

    const std::string& ResponseAuthCode() const { return response_.AuthCode; }
    const std::string& ResponseAuthStamp() const { return response_.AuthStamp; }
    const std::string& ResponseAuthTime() const { return response_.AuthTime; }
    const std::string& ResponseAVSStreet() const { return response_.AVSStreet; }
    const std::string& ResponseAVSZip() const { return response_.AVSZip; }
    const std::string& ResponseBatchId() const { return response_.BatchId; }
    const std::string& ResponseCode() const { return response_.Code; }
    const std::string& ResponseCSCMatch() const { return response_.CSCMatch; }
    const std::string& ResponseGroupingCode() const { return response_.GroupingCode; }
    const std::string& ResponseMerchantAccount() const { return response_.MerchantAccount; }
    const std::string& ResponseMessage() const { return response_.Message; }
    const std::string& ResponsePaymentStatus() const { return response_.PaymentStatus; }
    const std::string& ResponseTransactionId() const { return response_.TransactionId; }

    // Reads an answer of the service as Authorize does (the fuzzer reads
    // answers without a service): 623 for one that is no answer, the
    // answer's own status when it is no approval.
    void ReadAnswer(const std::string& answer);

private:
    struct TResponse {
        std::string AuthCode;
        std::string AuthStamp;
        std::string AuthTime;
        std::string AVSStreet;
        std::string AVSZip;
        std::string BatchId;
        std::string Code;
        std::string CSCMatch;
        std::string GroupingCode;
        std::string MerchantAccount;
        std::string Message;
        std::string PaymentStatus;
        std::string TransactionId;
    };

    std::string RequestText() const;
    std::string Send(const std::string& request) const;

    TResponse response_;
    std::string result_;
};

} // namespace torvane
