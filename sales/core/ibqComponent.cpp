#include "ibqComponent.h"

#include "sales/core/ibqTransport.h"
#include "sales/core/ibqXml.h"

namespace torvane {

void TibqComponent::RaiseError(int code, const std::string& text) const {
    ThrowError(code, text);
    throw EIBizQB(code, text); // a component that throws nothing of its own
}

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
    return ret ? OuterXml(ret) : std::string();
}

} // namespace torvane
