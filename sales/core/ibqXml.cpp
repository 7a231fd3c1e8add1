/*
 * Looks up, prints and checks XML for the rest of the kit. Name lookups share one ASCII comparison
 * that ignores case, and path reading repeats the child lookup level by level. A missing element
 * travels on as pugixml's null node, so callers get empty text instead of an error.
 */
#include "ibqXml.h"

#include <cctype>
#include <sstream>

#include "platform/SysUtils.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

namespace {

// Two names equal without regard to ASCII case, compared where they lie: a
// year's answer compares a few million of them.
bool SameNameAscii(const char* a, const char* b) {
    for (;; ++a, ++b) {
        char x = *a;
        char y = *b;
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        // Tested before the terminator: a shorter name differs here at its '\0', so neither
        // pointer runs past its end.
        if (x != y)
            return false;
        if (x == '\0')
            return true;
    }
}

} // namespace

bool IsNamed(const pugi::xml_node& node, const char* name) { return SameNameAscii(node.name(), name); }

pugi::xml_node ChildNoCase(const pugi::xml_node& parent, const std::string& name) {
    for (const pugi::xml_node& child : parent.children())
        if (child.type() == pugi::node_element && SameNameAscii(child.name(), name.c_str()))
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
    // Text comes back unescaped ("a &amp; b" gives "a & b"), while the markup printed below keeps
    // its escapes.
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
    // For "CustomerRef/ListID" the first pass finds the slash at 11, steps into CustomerRef and
    // sets start to 12; the second finds no slash, steps into ListID and stops. A missing step
    // makes the node null, which ends the loop early.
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
    // The first character may not be a digit, "-" or ".". The casts matter because isalpha and
    // isalnum are undefined for negative char values.
    if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_'))
        return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'))
            return false;
    return true;
}

} // namespace torvane
