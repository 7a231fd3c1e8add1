#pragma once
// The kit's generic object: reads the elements of one Ret aggregate by name,
// sends raw request texts, and adds a list entry or transaction from named
// properties.
#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sales/core/ibqComponent.h"

namespace torvane {

class TibqQBObject : public TibqComponent {
public:
    TibqQBObject();

    // "List" or "Txn", and the qbXML name of the list or transaction
    // ("SalesRep", "Invoice").
    std::string ObjectType;
    std::string ObjectName;

    // One Ret aggregate (the result of a search or of an add). Raises
    // EibqQBObject (601) for text that is not well-formed; the empty text
    // empties the object.
    void SetQBResponseAggregate(const std::string& aggregate);
    const std::string& QBResponseAggregate() const { return aggregate_; }

    // The value of the aggregate's first element of that name (without
    // case): its text, or its inner markup when it holds elements; empty
    // when there is none.
    std::string GetProperty(const std::string& name) const;
    // The string value of the first node the XPath expression selects in the
    // aggregate; empty when it selects none. Raises EibqQBObject (601) for
    // an expression that is not valid.
    std::string GetXPathValue(const std::string& path) const;

    // A property for Add, kept in the order first set. A name ending in "Ref"
    // takes the aggregate's inner markup (it must be well-formed); any other
    // value is text, XML-escaped when written. Raises EibqQBObject (601) for
    // a name that is no element name or a malformed reference.
    void SetProperty(const std::string& name, const std::string& value);
    // The configuration call: "name=value" sets the property name to the
    // whole rest after the first "=" (so neither "=" nor a line break in it
    // sets another); a text without "=" reads the property of that name.
    std::string Config(const std::string& entry);

    // Adds an entry of ObjectName from the properties set (<Name>AddRq);
    // the package's Ret becomes the response aggregate, whose "TxnID" or
    // "ListID" tells the new id.
    void Add();

    // Sends a raw request text unchanged and returns the response text;
    // raises EibqQBObject when the package answered with an error status.
    std::string SendRequest(const std::string& request);
    // Sends a raw query text unchanged and reads its answer as it arrives
    // (QBAnswerSlicer.h): the records of the response element to
    // requestName go to records a slice at a time. Returns the answer
    // without those records; raises EibqQBObject as SendRequest does.
    std::string SendQuery(const std::string& request, const std::string& requestName,
                          const std::function<void(const pugi::xml_node& parent)>& records);

protected:
    void ThrowError(int code, const std::string& text, bool answerLost) const override {
        throw EibqQBObject(code, text, answerLost);
    }

private:
    std::string aggregate_;
    std::unique_ptr<pugi::xml_document> document_;
    std::vector<std::pair<std::string, std::string>> properties_;
};

} // namespace torvane
