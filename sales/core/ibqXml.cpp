#include "ibqXml.h"

#include <cctype>
#include <sstream>

#include "platform/SysUtils.h"

namespace torvane {

pugi::xml_node ChildNoCase(const pugi::xml_node& parent, const std::string& name) {
    for (const pugi::xml_node& child : parent.children())
        if (child.type() == pugi::node_element && SameTextAscii(child.name(), name))
            return child;
    return {};
}

std::string OuterXml(const pugi::xml_node& node) {
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

std::string InnerXml(const pugi::xml_node& node) {
    bool hasElement = false;
    for (const pugi::xml_node& child : node.children())
        hasElement = hasElement || child.type() == pugi::node_element;
    if (!hasElement)
        return node.text().get();
    std::ostringstream out;
    for (const pugi::xml_node& child : node.children())
        child.print(out, "", pugi::format_raw);
    return out.str();
}

bool IsPlainElementName(const std::string& name) {
    if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_'))
        return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'))
            return false;
    return true;
}

} // namespace torvane
