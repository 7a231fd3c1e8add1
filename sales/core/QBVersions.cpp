/*
 * Reads and writes qbXML version numbers and checks which attributes a request may carry under a
 * given version. Two tables pair each known attribute with the first version that has it, one for
 * the message set element and one for the requests inside it. QBXMLVersionFault walks a parsed
 * request, asks QBAttributeSince about each attribute and returns the first misfit as a sentence,
 * so an empty string means none was found. Nothing here keeps state between calls.
 */
#include "QBVersions.h"

#include <array>
#include <charconv>
#include <span>
#include <utility>

namespace torvane {

namespace {

struct TAttributeSince {
    std::string_view Name;
    TQBXMLVersion Since;
};

constexpr std::array kMessageSetAttributes = {
    TAttributeSince{"onError", {1, 0}},
    TAttributeSince{"newMessageSetID", kQBMessageSetIdsSince},
    TAttributeSince{"oldMessageSetID", kQBMessageSetIdsSince},
};

// QBAttributeSince scans from the top and compares names exactly, case included, so the order of
// the entries carries no meaning.
constexpr std::array kRequestAttributes = {
    TAttributeSince{"requestID", {1, 0}},
    TAttributeSince{"metaData", {4, 0}},
    TAttributeSince{"iterator", kQBIteratorsSince},
    TAttributeSince{"iteratorID", kQBIteratorsSince},
};

// At most three digits, so the value stays far from the limits of int. Leading zeros are taken:
// "01" gives 1.
std::optional<int> Digits(std::string_view text) {
    if (text.empty() || text.size() > 3)
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts a leading minus and stops quietly at the first character that is no
    // digit. The sign tests and the comparison with the end of the text turn both into a refusal.
    if (error != std::errc() || end != text.data() + text.size() || text.front() == '-' || text.front() == '+')
        return std::nullopt;
    return value;
}

// The sentence for an attribute the version lacks; empty when it has it.
std::string AttributeFault(bool onMessageSet, const pugi::xml_node& element, const pugi::xml_attribute& attribute,
                           TQBXMLVersion version) {
    const std::optional<TQBXMLVersion> since = QBAttributeSince(onMessageSet, attribute.name());
    const std::string where = std::string("the attribute ") + attribute.name() + " of " + element.name();
    if (!since)
        return "The request is not valid qbXML " + QBXMLVersionText(version) + ": " + where + " is not qbXML.";
    // Versions compare by Major first, then by Minor, so 4.1 is before 5.0 and 2.1 is after 2.0.
    if (version < *since)
        return "The request is not valid qbXML " + QBXMLVersionText(version) + ": " + where + " needs qbXML " +
               QBXMLVersionText(*since) + " or later.";
    return {};
}

} // namespace

std::optional<TQBXMLVersion> ParseQBXMLVersion(std::string_view text) {
    const std::size_t dot = text.find('.');
    if (dot == std::string_view::npos)
        return std::nullopt;
    const std::optional<int> major = Digits(text.substr(0, dot));
    // The split is at the first point, so "4.1.2" leaves "1.2" here, which Digits refuses at its
    // second point.
    const std::optional<int> minor = Digits(text.substr(dot + 1));
    if (!major || !minor)
        return std::nullopt;
    return TQBXMLVersion{*major, *minor};
}

std::string QBXMLVersionText(TQBXMLVersion version) {
    return std::to_string(version.Major) + "." + std::to_string(version.Minor);
}

std::optional<TQBXMLVersion> QBAttributeSince(bool onMessageSet, std::string_view attribute) {
    // The two tables differ in length and therefore in type; the spans give the conditional one
    // common type.
    for (const TAttributeSince& known : onMessageSet ? std::span<const TAttributeSince>(kMessageSetAttributes)
                                                     : std::span<const TAttributeSince>(kRequestAttributes))
        if (known.Name == attribute)
            return known.Since;
    return std::nullopt;
}

std::string QBXMLVersionFault(const pugi::xml_node& messages, TQBXMLVersion version) {
    for (const pugi::xml_attribute& attribute : messages.attributes())
        if (std::string fault = AttributeFault(true, messages, attribute, version); !fault.empty())
            return fault;
    for (const pugi::xml_node& request : messages.children()) {
        // Comments and other nodes that are no elements carry no request, so they are passed over.
        // Elements deeper than the request itself are not looked at.
        if (request.type() != pugi::node_element)
            continue;
        for (const pugi::xml_attribute& attribute : request.attributes())
            if (std::string fault = AttributeFault(false, request, attribute, version); !fault.empty())
                return fault;
    }
    return {};
}

} // namespace torvane
