#pragma once
// Reading namespaced XML (pugixml) by local names: a SOAP envelope written
// with any prefix reads the same.
#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace torvane {

// The node's name without its prefix ("soap:Body" -> "Body").
std::string_view LocalName(const pugi::xml_node& node);
// The namespace URI a node's name is in: its prefix (or the default
// namespace) resolved on the node and its ancestors; empty when undeclared.
std::string NamespaceOf(const pugi::xml_node& node);
// The first child element of that local name, or an empty node.
pugi::xml_node ChildByLocalName(const pugi::xml_node& parent, std::string_view name);
// The element's own text: its text and CDATA children, in order.
std::string TextOf(const pugi::xml_node& node);

} // namespace torvane
