/*
 * Reads values by element name or XPath from one parsed Ret aggregate, and adds an entry from
 * properties collected beforehand. SetProperty, or Config with "name=value", fills the property
 * list; Add sends it and gives the returned Ret to SetQBResponseAggregate, so later reads see the
 * new entry. Add leaves the properties in place, so a second Add sends them again. Raw requests
 * and queries leave both the aggregate and the properties alone.
 */
#include "ibqQBObject.h"

#include "sales/core/QBAnswerSlicer.h"
#include "sales/core/ibqTransport.h"
#include "sales/core/ibqXml.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

namespace {
// The length test keeps the offset from wrapping and leaves out the bare name "Ref"; "ClassRef"
// passes.
bool EndsWithRef(const std::string& name) { return name.size() > 3 && name.compare(name.size() - 3, 3, "Ref") == 0; }
} // namespace

TibqQBObject::TibqQBObject() : document_(std::make_unique<pugi::xml_document>()) {}

void TibqQBObject::SetQBResponseAggregate(const std::string& aggregate) {
    // Parsed into a new document first, so malformed text leaves the old tree and text in step.
    // The empty text skips the parser, which would report it as an error.
    auto document = std::make_unique<pugi::xml_document>();
    if (!aggregate.empty() && !document->load_buffer(aggregate.data(), aggregate.size()))
        RaiseError(qb_codes::kBadArgument, "The response aggregate is not well-formed XML.");
    document_ = std::move(document);
    aggregate_ = aggregate;
}

std::string TibqQBObject::GetProperty(const std::string& name) const {
    return InnerXml(ChildNoCase(document_->document_element(), name));
}

std::string TibqQBObject::GetXPathValue(const std::string& path) const {
    try {
        const pugi::xpath_query query(path.c_str());
        const pugi::xpath_node found = query.evaluate_node(*document_);
        if (found.attribute())
            return found.attribute().value();
        return found.node() ? std::string(found.node().text().get()) : std::string();
    } catch (const pugi::xpath_exception& error) {
        RaiseError(qb_codes::kBadArgument, std::string("The XPath expression is not valid: ") + error.what());
    }
}

void TibqQBObject::SetProperty(const std::string& name, const std::string& value) {
    if (!IsPlainElementName(name))
        RaiseError(qb_codes::kBadArgument, "A property name must be an element name.");
    // Add writes a reference's value unescaped, so its markup is checked here.
    if (EndsWithRef(name) && !IsWellFormedContent(value))
        RaiseError(qb_codes::kBadArgument, "The value of " + name + " is not well-formed XML.");
    // A name set again keeps its first place, because Add writes the properties in list order.
    for (auto& [existing, old] : properties_)
        if (existing == name) {
            old = value;
            return;
        }
    properties_.emplace_back(name, value);
}

std::string TibqQBObject::Config(const std::string& entry) {
    const std::size_t equals = entry.find('=');
    if (equals == std::string::npos)
        return GetProperty(entry);
    SetProperty(entry.substr(0, equals), entry.substr(equals + 1));
    return {};
}

void TibqQBObject::Add() {
    if (!IsPlainElementName(ObjectName))
        RaiseError(qb_codes::kBadArgument, "ObjectName must name a list or transaction.");
    std::string fields;
    for (const auto& [name, value] : properties_)
        fields += "<" + name + ">" + (EndsWithRef(name) ? value : XMLEscape(value)) + "</" + name + ">";
    const std::string add = ObjectName + "Add";
    pugi::xml_document document;
    // The returned node belongs to document, which must therefore outlive the reading of the Ret.
    const pugi::xml_node response =
        Exchange("<" + add + "Rq><" + add + ">" + fields + "</" + add + "></" + add + "Rq>", add + "Rs", document);
    const pugi::xml_node ret = ChildNoCase(response, ObjectName + "Ret");
    if (!ret)
        RaiseError(qb_codes::kUnreadableAnswer, "The accounting package did not return the added " + ObjectName + ".");
    SetQBResponseAggregate(OuterXml(ret));
}

std::string TibqQBObject::SendQuery(const std::string& request, const std::string& requestName,
                                    const std::function<void(const pugi::xml_node& parent)>& records) {
    return AsComponent([&] {
        TQBAnswerSlicer answer(requestName, records);
        ExchangeQBXMLQuery(QBConnectionString, request, answer);
        return answer.Finish();
    });
}

std::string TibqQBObject::SendRequest(const std::string& request) {
    return AsComponent([&] {
        std::string response = ExchangeQBXML(QBConnectionString, request);
        pugi::xml_document document;
        // Parsed only to raise on an error status; the caller gets the text as it came.
        CheckQBXMLStatus(ParseQBXMLResponse(response, document));
        return response;
    });
}

} // namespace torvane
