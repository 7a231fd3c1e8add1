#include "ibqXml.h"

#include <cctype>
#include <sstream>

#include "platform/SysUtils.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

bool IsNamed(const pugi::xml_node& node, const char* name) { return SameTextAscii(node.name(), name); }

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

std::string PathText(const pugi::xml_node& node, const std::string& path) {
    pugi::xml_node at = node;
    std::size_t start = 0;
    while (at) {
        const std::size_t slash = path.find('/', start);
        at = ChildNoCase(at, path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return at ? at.text().get() : "";
}

std::string XmlElement(const std::string& name, const std::string& value) {
    return "<" + name + ">" + XMLEscape(value) + "</" + name + ">";
}

bool IsWellFormedContent(const std::string& markup) {
    pugi::xml_document check;
    const std::string wrapped = "<x>" + markup + "</x>";
    return static_cast<bool>(check.load_buffer(wrapped.data(), wrapped.size()));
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
