#pragma once
// qbXML versions ("major.minor") and the attributes each version's form has,
// one table for the kit and the stand-in package: the kit adds an attribute
// (a message set id, an iterator) only under a version that has it, and the
// package refuses a request that carries one its declared version lacks, as
// a package validating against that version's form does.
#include <pugixml.hpp>

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace torvane {

struct TQBXMLVersion {
    int Major = 0;
    int Minor = 0;
    auto operator<=>(const TQBXMLVersion&) const = default;
};

// Message set ids (newMessageSetID, oldMessageSetID on QBXMLMsgsRq).
inline constexpr TQBXMLVersion kQBMessageSetIdsSince{2, 0};
// A query's iterator and iteratorID.
inline constexpr TQBXMLVersion kQBIteratorsSince{5, 0};
// A query's element list (IncludeRetElement): the kit writes one only
// under a version that has it.
inline constexpr TQBXMLVersion kQBElementListsSince{4, 0};

// "4.1" -> {4, 1}; none for any other text (up to three digits each side).
std::optional<TQBXMLVersion> ParseQBXMLVersion(std::string_view text);
std::string QBXMLVersionText(TQBXMLVersion version);

// The first version whose form has that attribute on QBXMLMsgsRq
// (onMessageSet) or on a request element; none when no version has it.
std::optional<TQBXMLVersion> QBAttributeSince(bool onMessageSet, std::string_view attribute);

// What the request's QBXMLMsgsRq and request elements carry that the version
// lacks, as a sentence naming the attribute and the version it needs; empty
// when everything is in that version's form.
std::string QBXMLVersionFault(const pugi::xml_node& messages, TQBXMLVersion version);

} // namespace torvane
