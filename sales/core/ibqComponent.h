#pragma once
// What every kit component that talks to the package shares: its connection
// string and qbXML version, one request and its response, and its own error
// class for every failure.
#include <pugixml.hpp>

#include <string>

namespace torvane {

class TibqComponent {
public:
    virtual ~TibqComponent() = default;

    std::string QBConnectionString;
    // The version the kit writes into the requests it builds.
    std::string QBXMLVersion = "2.1";

protected:
    // Sends aggregate inside the envelope and returns the response element
    // named responseName (empty when the package sent none); every failure,
    // an error status included, raises the component's class.
    pugi::xml_node Exchange(const std::string& aggregate, const std::string& responseName,
                            pugi::xml_document& document) const;
    // Exchange for a request whose answer is one Ret aggregate: its text, or
    // the empty text when the response holds no retName (a query that found
    // nothing).
    std::string ExchangeForRet(const std::string& aggregate, const std::string& responseName,
                               const std::string& retName) const;
    // Raises the component's error class.
    [[noreturn]] void RaiseError(int code, const std::string& text) const;
    // Throws the component's own error class.
    virtual void ThrowError(int code, const std::string& text) const = 0;
    // Runs work and raises the kit errors it raises as the component's class.
    template <class Work> auto AsComponent(Work&& work) const -> decltype(work());
};

} // namespace torvane

#include "sales/core/ibqErrors.h"

template <class Work> auto torvane::TibqComponent::AsComponent(Work&& work) const -> decltype(work()) {
    try {
        return work();
    } catch (const EIBizQB& error) {
        RaiseError(error.Code(), error.Text());
    }
}
