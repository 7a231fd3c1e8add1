/*
 * Sends one card authorization to the configured merchant service as an XML document and reads the
 * status and details out of the reply. Authorize runs the whole course: it empties the previous
 * outcome, has RequestText build the document from the public fields, posts it with Send and hands
 * the reply to ReadAnswer. Failures on the way leave as EibqQBMSAuthorize with a code, so
 * response_ and result_ are filled only after an approved answer.
 */
#include "ibqQBMSAuthorize.h"

#include <pugixml.hpp>

#include <sstream>
#include <utility>

#include "platform/SysUtils.h"
#include "platform/TorvaneConfig.h"
#include "platform/net/NetClient.h"
#include "sales/core/ibqTransport.h"
#include "sales/core/ibqXml.h"

namespace torvane {

namespace {

// An answer larger than this is no answer of the merchant service.
constexpr std::uint64_t kMaxAnswerSize = std::uint64_t(1) << 20;
constexpr long kTimeoutMs = 60000;

// Because this never returns, the cases of the switch in Send need no break; if it could return,
// they would fall through into each other.
[[noreturn]] void Raise(int code, const std::string& text) { throw EibqQBMSAuthorize(code, text); }

} // namespace

std::string TibqQBMSAuthorize::RequestText() const {
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    pugi::xml_node request = document.append_child(kMerchantRequestName);
    // The table points at the members instead of copying them, and its order is the order of the
    // elements sent. An empty field still gets its element.
    const std::pair<const char*, const std::string*> fields[] = {
        {"ApplicationId", &ApplicationId},
        {"ApplicationLogin", &ApplicationLogin},
        {"ConnectionTicket", &ConnectionTicket},
        {"SessionTicket", &SessionTicket},
        {"NameOnCard", &NameOnCard},
        {"CardNumber", &CardNumber},
        {"CardExpMonth", &CardExpMonth},
        {"CardExpYear", &CardExpYear},
        {"CardSecurityCode", &CardSecurityCode},
        {"TransactionAmount", &TransactionAmount},
        {"StreetAddress", &StreetAddress},
        {"PostalCode", &PostalCode},
    };
    // pugixml escapes the text when saving, so a name such as "Smith & Sons" stays well formed.
    for (const auto& [name, value] : fields)
        request.append_child(name).text().set(value->c_str());
    std::ostringstream text;
    // Raw format adds no indentation or line breaks, and the declaration appended above is the one
    // written.
    document.save(text, "", pugi::format_raw, pugi::encoding_utf8);
    return text.str();
}

std::string TibqQBMSAuthorize::Send(const std::string& request) const {
    const std::string service = Trim(TorvaneConfig::Current().Get(TorvaneConfig::kMerchantService));
    // Used only to word a protocol failure: for a remote host it is reported as a failed secure
    // connection, for a loopback host as an unreadable answer.
    const bool secure = !IsLoopbackHost(SplitHostPort(service).Host);
    TNetClient client;
    client.ConnectTimeoutMs = 10000;
    client.TimeoutMs = kTimeoutMs;
    client.MaxBodySize = kMaxAnswerSize;
    // The request carries card data, so it is not to follow a redirect to another address.
    client.MaxRedirects = 0;
    // An HTTP error status is left to the check after the call, which reports the number itself.
    client.FailOnHttpError = false;
    TNetStringSink body;
    TNetResponse response;
    try {
        response = client.Post(ServiceBaseURL(service) + kMerchantAuthorizePath, request,
                               {{"Content-Type", "application/xml; charset=utf-8"}}, body);
    } catch (const ENetError& error) {
        switch (error.Kind()) {
        case TNetErrorKind::Protocol:
            if (secure)
                Raise(qb_codes::kSecureConnectionFailed,
                      "No trusted secure connection to the merchant service at " + service + ": " + error.what());
            Raise(qb_codes::kUnreadableAnswer,
                  "The merchant service at " + service + " answered in a way the kit cannot read: " + error.what());
        case TNetErrorKind::TooLarge:
            Raise(qb_codes::kUnreadableAnswer, "The answer of the merchant service at " + service + " is too large.");
        default:
            Raise(qb_codes::kPackageUnreachable,
                  "The merchant service at " + service +
                      " cannot be reached, so the card was not charged: " + error.what());
        }
    }
    if (response.Status != 200)
        Raise(qb_codes::kUnreadableAnswer,
              Format("The merchant service answered with HTTP status %ld; the card was not charged.", response.Status));
    return body.Text();
}

// Checks the whole status before touching response_, so a refusal or an unreadable answer leaves
// it as Authorize emptied it.
void TibqQBMSAuthorize::ReadAnswer(const std::string& answer) {
    pugi::xml_document document;
    if (!document.load_buffer(answer.data(), answer.size()))
        Raise(qb_codes::kUnreadableAnswer, "The answer of the merchant service is no XML.");
    // With no such root, pugixml gives a null node whose attributes read as empty, so reading the
    // code before testing root does no harm.
    const pugi::xml_node root = ChildNoCase(document, kMerchantResponseName);
    const std::string code = root.attribute("statusCode").value();
    // Digits only and at most nine of them: the largest, 999999999, fits an int, so the std::stoi
    // calls below can neither fail nor overflow.
    if (!root || code.empty() || code.size() > 9 || code.find_first_not_of("0123456789") != std::string::npos)
        Raise(qb_codes::kUnreadableAnswer, "The answer of the merchant service holds no status.");
    const std::string message = root.attribute("statusMessage").value();
    // Compared as a number, so "007" would count as 7, while response_.Code keeps the text as it
    // came. Any other code than approval is raised as the exception's own code, with the service's
    // message when it sent one.
    if (std::stoi(code) != qbms_codes::kApproved)
        Raise(std::stoi(code), message.empty() ? "The merchant service refused the charge." : message);

    // An element the answer lacks reads as an empty string and raises nothing.
    const auto value = [&](const char* name) { return std::string(ChildNoCase(root, name).text().get()); };
    response_.AuthCode = value("AuthCode");
    response_.AuthStamp = value("AuthStamp");
    response_.AuthTime = value("AuthTime");
    response_.AVSStreet = value("AVSStreet");
    response_.AVSZip = value("AVSZip");
    response_.BatchId = value("BatchId");
    response_.Code = code;
    response_.CSCMatch = value("CSCMatch");
    response_.GroupingCode = value("GroupingCode");
    response_.MerchantAccount = value("MerchantAccount");
    response_.Message = message;
    response_.PaymentStatus = value("PaymentStatus");
    response_.TransactionId = value("TransactionId");
    result_ = OuterXml(root);
}

// Emptying both members first keeps a failed call from showing the outcome of the one before.
void TibqQBMSAuthorize::Authorize() {
    response_ = TResponse();
    result_.clear();
    std::string request = RequestText();
    // Declared after request, so it is destroyed first, while the string with the card data still
    // exists, also when Send or ReadAnswer raises. Keep the two in this order.
    TWipeOnExit wipeRequest(request);
    ReadAnswer(Send(request));
}

} // namespace torvane
