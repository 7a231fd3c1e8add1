/*
 * Carries one request from aggregate to parsed answer and turns failures on the way into the
 * component's own error class. Exchange does the round trip, ExchangeForRet reduces it to the text
 * of one element, and ReadAggregate handles XML that is already at hand.
 */
#include "ibqComponent.h"

#include "sales/core/ibqTransport.h"
#include "sales/core/ibqXml.h"

namespace torvane {

void TibqComponent::RaiseError(int code, const std::string& text, bool answerLost) const {
    // ThrowError normally does not return; the throw after it also keeps the noreturn promise for
    // an override that does.
    ThrowError(code, text, answerLost);
    throw EIBizQB(code, text, answerLost); // a component that throws nothing of its own
}

// The returned node points into document, so the caller must keep document alive while using it.
// The status is checked before the response is looked up, so an error is raised and not mistaken
// for a missing element.
pugi::xml_node TibqComponent::Exchange(const std::string& aggregate, const std::string& responseName,
                                       pugi::xml_document& document) const {
    return AsComponent([&] {
        const std::string response = ExchangeQBXML(QBConnectionString, QBXMLRequestText(QBXMLVersion, aggregate));
        const pugi::xml_node messages = ParseQBXMLResponse(response, document);
        CheckQBXMLStatus(messages);
        return ChildNoCase(messages, responseName);
    });
}

std::string TibqComponent::ExchangeForRet(const std::string& aggregate, const std::string& responseName,
                                          const std::string& retName) const {
    pugi::xml_document document;
    const pugi::xml_node ret = ChildNoCase(Exchange(aggregate, responseName, document), retName);
    // Turned into text here because the node dies with the local document.
    return ret ? OuterXml(ret) : std::string();
}

void TibqComponent::ReadAggregate(const std::string& aggregate, const char* what, int failureCode,
                                  const std::function<void(const pugi::xml_node&)>& read) const {
    pugi::xml_document document;
    if (!aggregate.empty() && !document.load_buffer(aggregate.data(), aggregate.size()))
        RaiseError(failureCode, std::string("The ") + what + " aggregate is not well-formed XML.");
    try {
        // Empty text skips the load, so read gets a null node, on which pugixml lookups yield
        // empty values.
        read(document.document_element());
    } catch (const EConvertError& error) {
        RaiseError(failureCode,
                   std::string("The ") + what + " aggregate holds a value the kit cannot read: " + error.what());
    }
}

TibqComponent::TConfigRequest TibqComponent::ParseConfigEntry(const std::string& entry) {
    // Only the first equals sign splits: "a=b=c" gives the name "a" and the value "b=c". The value
    // is not trimmed, and "a=" sets an empty value where "a" only reads.
    const std::size_t equals = entry.find('=');
    TConfigRequest request;
    request.Name = Trim(entry.substr(0, equals));
    request.Set = equals != std::string::npos;
    if (request.Set)
        request.Value = entry.substr(equals + 1);
    return request;
}

void TibqComponent::RaiseUnknownConfigEntry(const std::string& name) const {
    // The name is cut to 40 characters to keep the message short.
    RaiseError(qb_codes::kBadArgument, "The configuration entry " + name.substr(0, 40) + " is not known.");
}

} // namespace torvane
