/*
 * Calls a translation web service through SOAP 1.1 over HTTP. One attribute list drives a whole
 * call: it names the operation and namespace for the request, the address and action header for
 * the channel, and the response element to look for in the answer. The proxy builds that list,
 * lends it to the shared channel for the length of one call, posts the document and takes the text
 * out of the reply. Failures of the network, of the format and of the service all leave as
 * translation exceptions.
 */
#include "app/translation/Translate_Intf.h"

#include <pugixml.hpp>

#include <sstream>

#include "platform/TorvaneConfig.h"
#include "platform/net/NetClient.h"
#include "utils/XmlNames.h"

namespace torvane {

namespace {

constexpr const char* kXSINamespace = "http://www.w3.org/2001/XMLSchema-instance";

// A missing name and an empty value look the same to the caller. The callers that need a value
// therefore test for an empty string.
std::string AttributeOf(const TSOAPAttributes& attributes, const std::string& name) {
    for (const auto& [key, value] : attributes)
        if (key == name)
            return value;
    return std::string();
}

std::string ConfiguredContentHost() { return TorvaneConfig::Current().Get(TorvaneConfig::kContentHost); }

// --- reading XML by local names and namespaces

pugi::xml_node FirstElement(const pugi::xml_node& parent) {
    // Skips white space, comments and other non-element nodes. If there is no element the result
    // is a null node, which pugixml lets callers query without harm.
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element)
            return child;
    return pugi::xml_node();
}

// Accepts any prefix: in "xsi:nil" the colon is at 3 and the rest is "nil". An attribute without a
// prefix does not count, and the value must be exactly "true" or "1".
bool IsNil(const pugi::xml_node& node) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        std::string_view name = a.name();
        const auto colon = name.find(':');
        if (colon != std::string_view::npos && name.substr(colon + 1) == "nil" &&
            (std::string_view(a.value()) == "true" || std::string_view(a.value()) == "1"))
            return true;
    }
    return false;
}

// The Body of a SOAP 1.1 envelope, or an empty node.
pugi::xml_node SOAPBody(const pugi::xml_document& document) {
    // Compares local names, so the service may choose its own prefix. The namespace check is what
    // turns away envelopes of another SOAP version.
    const pugi::xml_node envelope = document.document_element();
    if (!envelope || LocalName(envelope) != "Envelope" || NamespaceOf(envelope) != kSOAPEnvelopeNamespace)
        return pugi::xml_node();
    return ChildByLocalName(envelope, "Body");
}

} // namespace

// The host is inserted as it is, so it may carry a port but no scheme, and the path constant has
// to bring its own leading slash.
std::string TranslateEndpoint(const std::string& contentHost) { return "http://" + contentHost + kTranslatePath; }
std::string TranslateEndpoint() { return TranslateEndpoint(ConfiguredContentHost()); }

// The closing slash matters: the operation name is appended directly to form the action, and XML
// namespaces are compared character by character.
std::string TranslateTargetNamespace(const std::string& contentHost) {
    return "http://" + contentHost + "/Translation/";
}
std::string TranslateTargetNamespace() { return TranslateTargetNamespace(ConfiguredContentHost()); }

// The names are looked up as exact strings elsewhere in this code: Location and Action by Post,
// TargetNamespace and the input name by BuildSOAPRequest, the output name by ReadSOAPResult.
// Renaming one makes its lookup return an empty string.
TSOAPAttributes BabelFishAttributes(const std::string& endpoint, const std::string& targetNamespace) {
    return {
        {"Action", targetNamespace + "BabelFish"},
        {"Location", endpoint},
        {"remap_BabelFish", targetNamespace + "BabelFish"},
        {"SOAPInputNameOverride", "BabelFish"},
        {"SOAPOutputNameOverride", "BabelFishResponse"},
        {"Style", "document"},
        {"TargetNamespace", targetNamespace},
        {"Type", "SOAP"},
        {"Use", "literal"},
        {"Wsdl", endpoint + "?WSDL"},
    };
}

// --- SOAP documents

std::string BuildSOAPRequest(const TSOAPAttributes& attributes,
                             const std::vector<std::pair<std::string, std::string>>& parameters) {
    const std::string operation = AttributeOf(attributes, "SOAPInputNameOverride");
    // Checked first because the operation becomes the name of the element inside the Body.
    if (operation.empty())
        throw ETranslateError("The translation request names no operation.");
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    pugi::xml_node envelope = document.append_child("soap:Envelope");
    envelope.append_attribute("xmlns:soap") = kSOAPEnvelopeNamespace;
    envelope.append_attribute("xmlns:xsi") = kXSINamespace;
    envelope.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
    pugi::xml_node body = envelope.append_child("soap:Body");
    pugi::xml_node call = body.append_child(operation.c_str());
    // Declared as the default namespace, so the parameter elements below, which have no prefix,
    // belong to it as well.
    call.append_attribute("xmlns") = AttributeOf(attributes, "TargetNamespace").c_str();
    // Parameters are written in the order given. Values are escaped when saved, so "a<b" is sent
    // as "a&lt;b"; names are not, and must already be valid XML element names.
    for (const auto& [name, value] : parameters)
        call.append_child(name.c_str()).text().set(value.c_str());
    std::ostringstream out;
    // Raw format adds no indentation or line breaks. The strings are expected to be UTF-8 already,
    // matching the declaration and the content type header.
    document.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

std::string ReadSOAPResult(const std::string& reply, const TSOAPAttributes& attributes, const std::string& resultName) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(reply.data(), reply.size());
    // A parse failure and a readable document that is not a SOAP envelope end in the same error.
    const pugi::xml_node body = parsed ? SOAPBody(document) : pugi::xml_node();
    if (!body)
        throw ETranslateError("The translation service sent an answer that could not be read.");
    const pugi::xml_node first = FirstElement(body);
    // Faults are looked for before the response element; otherwise the service's own explanation
    // would be lost behind the general message about an unreadable answer.
    if (first && LocalName(first) == "Fault" && NamespaceOf(first) == kSOAPEnvelopeNamespace) {
        const std::string text = Trim(TextOf(ChildByLocalName(first, "faultstring")));
        throw ETranslateFault("The translation service reported an error: " +
                              (text.empty() ? std::string("no details were given.") : text));
    }
    const pugi::xml_node response = ChildByLocalName(body, AttributeOf(attributes, "SOAPOutputNameOverride"));
    if (!response)
        throw ETranslateError("The translation service sent an answer that could not be read.");
    const pugi::xml_node result = ChildByLocalName(response, resultName);
    // A missing or nil result counts as an empty translation, not as an error, so callers cannot
    // tell these apart from a result that is really empty.
    if (!result || IsNil(result))
        return std::string();
    return TextOf(result);
}

// --- channel

struct TTranslateHTTPChannel::Handle {
    TNetClient Client;
};

TTranslateHTTPChannel::TTranslateHTTPChannel(std::string targetURL)
    : handle_(std::make_unique<Handle>()), targetURL_(std::move(targetURL)) {}

// Defaulted here, where Handle is complete, because destroying the owned object needs the full
// type.
TTranslateHTTPChannel::~TTranslateHTTPChannel() = default;

std::string TTranslateHTTPChannel::Attribute(const std::string& name) const { return AttributeOf(attributes_, name); }

TTranslateHTTPChannel::TReply TTranslateHTTPChannel::Post(const std::string& document) {
    // The call's own Location goes first, and the address given to the constructor is the
    // fallback.
    std::string url = Attribute("Location");
    if (url.empty())
        url = targetURL_;
    if (url.empty())
        throw ETranslateError("No address of the translation service is set.");
    TNetClient& client = handle_->Client;
    // Copied before every request, so a changed limit on the channel takes effect with the next
    // Post although the client object is reused.
    client.ConnectTimeoutMs = ConnectTimeoutMs;
    client.TimeoutMs = TimeoutMs;
    client.MaxBodySize = MaxReplySize;
    client.MaxRedirects = 0;
    // A fault comes with an error status; its body is the answer to read.
    client.FailOnHttpError = false;
    // SOAP 1.1 wants the action in double quotes. Without an Action attribute the header is sent
    // as an empty pair of quotes.
    const TNetHeaders headers = {{"Content-Type", "text/xml; charset=utf-8"},
                                 {"SOAPAction", "\"" + Attribute("Action") + "\""}};
    TReply reply;
    TNetStringSink sink;
    try {
        reply.Status = client.Post(url, document, headers, sink).Status;
    } catch (const ENetError& error) {
        // Network errors are turned into translation errors here, so callers need not know the
        // network classes. The size limit gets its own text because the service did answer.
        if (error.Kind() == TNetErrorKind::TooLarge)
            throw ETranslateError("The translation service's answer is too long.");
        throw ETranslateError(std::string("The translation service cannot be reached: ") + error.what());
    }
    reply.Body = sink.TakeText();
    return reply;
}

// --- proxy

TTranslate_Proxy::TTranslate_Proxy(std::shared_ptr<TTranslateHTTPChannel> channel, std::string targetNamespace)
    : channel_(std::move(channel)), targetNamespace_(std::move(targetNamespace)) {
    // Tests the member, since the parameter has been moved from by now and would be null every
    // time.
    if (!channel_)
        throw ETranslateError("The translation client has no channel.");
}

std::string TTranslate_Proxy::BabelFish(const std::string& translationmode, const std::string& sourcedata) {
    // Without a fixed namespace the configured host is read on each call, so a later change of the
    // setting is followed.
    const std::string ns = targetNamespace_.empty() ? TranslateTargetNamespace() : targetNamespace_;
    const TSOAPAttributes attributes = BabelFishAttributes(channel_->TargetURL(), ns);
    channel_->SetAttributes(attributes);
    // Takes the attributes off the channel on every way out, exceptions included, so they do not
    // leak into the next call. Since they are stored on the shared channel, two calls must not use
    // one channel at the same time.
    struct Unset {
        TTranslateHTTPChannel& Channel;
        ~Unset() { Channel.UnsetAttributes(); }
    } unset{*channel_};

    const std::string request =
        BuildSOAPRequest(attributes, {{"translationmode", translationmode}, {"sourcedata", sourcedata}});
    const TTranslateHTTPChannel::TReply reply = channel_->Post(request);
    if (reply.Status != 200) {
        // A SOAP fault comes with status 500 and says what went wrong.
        try {
            // Called only for the fault it may throw; its return value is dropped. Even a
            // well-formed answer with a status other than 200 goes on to the status error below.
            ReadSOAPResult(reply.Body, attributes, "BabelFishResult");
        } catch (const ETranslateFault&) {
            throw;
        } catch (const ETranslateError&) {
            // not a SOAP answer: the status says it all
        }
        throw ETranslateError(Format("The translation service answered with HTTP status %ld.", reply.Status));
    }
    return ReadSOAPResult(reply.Body, attributes, "BabelFishResult");
}

std::shared_ptr<ITranslate> CoTranslate::Create(std::shared_ptr<TTranslateHTTPChannel> channel,
                                                const std::string& targetNamespace) {
    // A null channel throws from the proxy's constructor, so a returned pointer always has a
    // channel behind it.
    return std::make_shared<TTranslate_Proxy>(std::move(channel), targetNamespace);
}

} // namespace torvane
