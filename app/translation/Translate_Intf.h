#pragma once
// The client of the translation web service on the content host: one SOAP 1.1
// operation, "BabelFish" (in: "translationmode", "sourcedata"; out:
// "BabelFishResult"), in document/literal style, posted as plain XML over
// HTTP to "/Translation/Translate.asmx". It uses no session, no service
// location and none of the framing or envelope of the maker's other services.
//
//   auto channel = std::make_shared<TTranslateHTTPChannel>(TranslateEndpoint());
//   std::string text = CoTranslate::Create(channel)->BabelFish("en_es", "Ground");
//
// Every call sets the ten attributes of BabelFishAttributes on the channel for
// its duration; they decide where the request goes (Location), its SOAPAction
// header (Action), the request and reply element names and the namespace of
// the request's elements.
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/SysUtils.h"

namespace torvane {

inline constexpr const char* kTranslatePath = "/Translation/Translate.asmx";
inline constexpr const char* kTranslateLibraryName = "NewLibrary";
inline constexpr const char* kTranslateServiceName = "Translate";
inline constexpr const char* kSOAPEnvelopeNamespace = "http://schemas.xmlsoap.org/soap/envelope/";

// "http://<content host>/Translation/Translate.asmx"; without an argument the
// content host of torvane.conf.
std::string TranslateEndpoint();
std::string TranslateEndpoint(const std::string& contentHost);
// The service's target namespace, "http://<content host>/Translation/".
std::string TranslateTargetNamespace();
std::string TranslateTargetNamespace(const std::string& contentHost);

// A translation call that failed: no connection, an HTTP error, a SOAP fault
// or an answer that cannot be read. Message() is the text for the user.
class ETranslateError : public Exception {
public:
    using Exception::Exception;
};
// The service answered with a SOAP fault.
class ETranslateFault : public ETranslateError {
public:
    using ETranslateError::ETranslateError;
};

// Name and value pairs, in order.
using TSOAPAttributes = std::vector<std::pair<std::string, std::string>>;

// The ten attributes of a BabelFish call: "Action", "Location",
// "remap_BabelFish", "SOAPInputNameOverride", "SOAPOutputNameOverride",
// "Style", "TargetNamespace", "Type", "Use", "Wsdl".
TSOAPAttributes BabelFishAttributes(const std::string& endpoint, const std::string& targetNamespace);

// The panel's HTTP channel: posts SOAP documents through the network client over one
// reusable handle. Only http and https addresses; redirects are not followed.
class TTranslateHTTPChannel {
public:
    explicit TTranslateHTTPChannel(std::string targetURL = std::string());
    ~TTranslateHTTPChannel();
    TTranslateHTTPChannel(const TTranslateHTTPChannel&) = delete;
    TTranslateHTTPChannel& operator=(const TTranslateHTTPChannel&) = delete;

    const std::string& TargetURL() const { return targetURL_; }
    void SetTargetURL(const std::string& url) { targetURL_ = url; }

    // Per-call attributes (a call sets them before its request and unsets
    // them afterwards, also on failure).
    void SetAttributes(const TSOAPAttributes& attributes) { attributes_ = attributes; }
    void UnsetAttributes() { attributes_.clear(); }
    const TSOAPAttributes& Attributes() const { return attributes_; }
    // An attribute's value (empty when not set).
    std::string Attribute(const std::string& name) const;

    long ConnectTimeoutMs = 15000;
    long TimeoutMs = 60000;
    // A longer reply is refused.
    std::size_t MaxReplySize = 4u << 20;

    struct TReply {
        long Status = 0;
        std::string Body;
    };
    // Posts one SOAP 1.1 document ("text/xml; charset=utf-8") to the
    // "Location" attribute, else the target URL, with the "Action" attribute
    // as its quoted SOAPAction header. Raises ETranslateError when no answer
    // arrives (no connection, time-out, reply too long).
    TReply Post(const std::string& document);

private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
    std::string targetURL_;
    TSOAPAttributes attributes_;
};

class ITranslate {
public:
    static constexpr const char* kGUID = "{1722776F-56B7-4DD8-8BA4-59A9092CADB4}";
    virtual ~ITranslate() = default;
    // The translation of sourcedata in the mode "<from>_<to>" (two-letter
    // codes), or the service's error page. Texts are UTF-8.
    virtual std::string BabelFish(const std::string& translationmode, const std::string& sourcedata) = 0;
};

class TTranslate_Proxy : public ITranslate {
public:
    // targetNamespace empty: TranslateTargetNamespace() of the configuration.
    explicit TTranslate_Proxy(std::shared_ptr<TTranslateHTTPChannel> channel,
                              std::string targetNamespace = std::string());
    std::string GetInterfaceName() const { return kTranslateServiceName; }
    std::string BabelFish(const std::string& translationmode, const std::string& sourcedata) override;

    const std::shared_ptr<TTranslateHTTPChannel>& Channel() const { return channel_; }

private:
    std::shared_ptr<TTranslateHTTPChannel> channel_;
    std::string targetNamespace_;
};

class CoTranslate {
public:
    CoTranslate() = delete;
    static std::shared_ptr<ITranslate> Create(std::shared_ptr<TTranslateHTTPChannel> channel,
                                              const std::string& targetNamespace = std::string());
};

// --- the SOAP documents (also what the stand-in server reads and writes)

// The request: an Envelope whose Body holds the "SOAPInputNameOverride"
// element in the "TargetNamespace" namespace, with one child per parameter
// in order (document/literal: no types).
std::string BuildSOAPRequest(const TSOAPAttributes& attributes,
                             const std::vector<std::pair<std::string, std::string>>& parameters);
// The text of resultName inside the reply's "SOAPOutputNameOverride" element
// (empty when the element is absent or nil). Raises ETranslateFault for a
// SOAP fault (with its fault string) and ETranslateError for a reply that is
// no SOAP answer.
std::string ReadSOAPResult(const std::string& reply, const TSOAPAttributes& attributes, const std::string& resultName);

} // namespace torvane
