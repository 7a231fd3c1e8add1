#pragma once
// What the kit's XML reading shares: qbXML names compare without case, and
// an aggregate's value is its text, or its inner markup when it holds
// elements.
#include <pugixml.hpp>

#include <cstddef>
#include <string>

namespace torvane {

// The first child element whose name equals name without case.
pugi::xml_node ChildNoCase(const pugi::xml_node& parent, const std::string& name);
// Whether the node's name equals name without case.
bool IsNamed(const pugi::xml_node& node, const char* name);

// Calls visit(child) for each child element of parent, in document order.
template <class Visit> void ForEachChildElement(const pugi::xml_node& parent, Visit visit) {
    for (const pugi::xml_node& child : parent.children())
        if (child.type() == pugi::node_element)
            visit(child);
}

// The element's markup, without indentation or line breaks.
std::string OuterXml(const pugi::xml_node& node);
// The markup of the element's children, or its text when it holds no element.
std::string InnerXml(const pugi::xml_node& node);
// The text of the element a path of names ("CustomerRef/ListID") leads to,
// each name compared without case; empty when any is missing.
std::string PathText(const pugi::xml_node& node, const std::string& path);
// A text field of Owner read from an aggregate: PathText of Path.
template <class Owner> struct TAggregateText {
    const char* Path;
    std::string Owner::*Field;
};
template <class Owner, std::size_t N>
void ReadAggregateTexts(const pugi::xml_node& node, const TAggregateText<Owner> (&table)[N], Owner& into) {
    for (const TAggregateText<Owner>& text : table)
        into.*text.Field = PathText(node, text.Path);
}
// "<name>" + the value XML-escaped + "</name>".
std::string XmlElement(const std::string& name, const std::string& value);
// Whether markup is well-formed element content (elements and text).
bool IsWellFormedContent(const std::string& markup);
// Whether name is a plain XML element name (letters, digits, "_", "-", ".").
bool IsPlainElementName(const std::string& name);

} // namespace torvane
