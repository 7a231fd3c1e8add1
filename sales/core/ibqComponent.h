#pragma once
// What every kit component that talks to the package shares: its connection
// string and qbXML version, one request and its response, and its own error
// class for every failure.
#include <pugixml.hpp>

#include <cstddef>
#include <functional>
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
    // Raises the component's error class (answerLost: EIBizQB::AnswerLost).
    [[noreturn]] void RaiseError(int code, const std::string& text, bool answerLost = false) const;
    // Throws the component's own error class.
    virtual void ThrowError(int code, const std::string& text, bool answerLost) const = 0;
    // Runs work and raises the kit errors it raises as the component's class.
    template <class Work> auto AsComponent(Work&& work) const -> decltype(work());

    // Parses an aggregate and hands its element to read (an empty text gives
    // an empty element). Text that is not well-formed XML, or a value read
    // cannot convert (EConvertError), raises failureCode naming the aggregate
    // by what ("customer", "document").
    void ReadAggregate(const std::string& aggregate, const char* what, int failureCode,
                       const std::function<void(const pugi::xml_node&)>& read) const;

    // Config entries: "name" reads, "name=value" sets; the name is trimmed
    // and matched without case.
    struct TConfigRequest {
        std::string Name;
        bool Set = false;
        std::string Value;
    };
    static TConfigRequest ParseConfigEntry(const std::string& entry);
    // An entry kept in a text field of holder.
    template <class Holder> struct TConfigEntry {
        const char* Name;
        std::string Holder::*Field;
        bool Writable;
    };
    // The field of holder the request names; raises for a name the table
    // lacks and for setting an entry that is read only.
    template <class Holder, std::size_t N>
    std::string& ConfigField(Holder& holder, const TConfigEntry<Holder> (&table)[N],
                             const TConfigRequest& request) const;
    [[noreturn]] void RaiseUnknownConfigEntry(const std::string& name) const;
};

} // namespace torvane

#include "platform/SysUtils.h"
#include "sales/core/ibqErrors.h"

template <class Work> auto torvane::TibqComponent::AsComponent(Work&& work) const -> decltype(work()) {
    try {
        return work();
    } catch (const EIBizQB& error) {
        RaiseError(error.Code(), error.Text(), error.AnswerLost());
    }
}

template <class Holder, std::size_t N>
std::string& torvane::TibqComponent::ConfigField(Holder& holder, const TConfigEntry<Holder> (&table)[N],
                                                 const TConfigRequest& request) const {
    for (const TConfigEntry<Holder>& known : table) {
        if (!SameTextAscii(request.Name, known.Name))
            continue;
        if (request.Set && !known.Writable)
            RaiseError(qb_codes::kBadArgument, "The configuration entry " + request.Name + " cannot be set.");
        return holder.*known.Field;
    }
    RaiseUnknownConfigEntry(request.Name);
}
