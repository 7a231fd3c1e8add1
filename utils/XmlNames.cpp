/*
 * Reads namespaced XML by splitting element names at the first colon, since pugixml keeps the
 * prefix as part of the name and resolves nothing itself. ChildByLocalName compares through
 * LocalName and ignores the namespace. NamespaceOf looks the prefix up separately.
 */
#include "utils/XmlNames.h"

namespace torvane {

std::string_view LocalName(const pugi::xml_node& node) {
    std::string_view name = node.name();
    const auto colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::string NamespaceOf(const pugi::xml_node& node) {
    std::string_view name = node.name();
    const auto colon = name.find(':');
    // "soap:Body" looks for xmlns:soap, a bare "Body" for xmlns.
    const std::string attribute =
        colon == std::string_view::npos ? std::string("xmlns") : "xmlns:" + std::string(name.substr(0, colon));
    // The nearest declaration wins, even an empty one; the walk ends at the document node, which
    // is no element.
    for (pugi::xml_node n = node; n && n.type() == pugi::node_element; n = n.parent())
        if (pugi::xml_attribute a = n.attribute(attribute.c_str()))
            return a.value();
    return std::string();
}

pugi::xml_node ChildByLocalName(const pugi::xml_node& parent, std::string_view name) {
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && LocalName(child) == name)
            return child;
    return pugi::xml_node();
}

std::string TextOf(const pugi::xml_node& node) {
    std::string text;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text += child.value();
    return text;
}

} // namespace torvane
