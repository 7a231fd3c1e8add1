/*
 * Writes and reads address aggregates through one table that pairs element names with fields, so
 * both directions cover the same elements.
 */
#include "ibqAddress.h"

#include <pugixml.hpp>

#include "sales/core/ibqErrors.h"
#include "sales/core/ibqXml.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

namespace {
struct TField {
    const char* Element;
    std::string TibqAddress::*Value;
};
// A new field needs only an entry here. The order of entries is the order in which elements are
// written.
constexpr TField kFields[] = {
    {"Addr1", &TibqAddress::Line1},           {"Addr2", &TibqAddress::Line2},    {"Addr3", &TibqAddress::Line3},
    {"Addr4", &TibqAddress::Line4},           {"City", &TibqAddress::City},      {"State", &TibqAddress::State},
    {"PostalCode", &TibqAddress::PostalCode}, {"Country", &TibqAddress::Country}};
} // namespace

std::string TibqAddress::Aggregate() const {
    std::string text;
    for (const TField& field : kFields)
        text += std::string("<") + field.Element + ">" + XMLEscape(this->*field.Value) + "</" + field.Element + ">";
    return text;
}

void TibqAddress::SetAggregate(const std::string& aggregate) {
    pugi::xml_document document;
    // An aggregate is a run of sibling elements without a root, so one is added to search under.
    // It also lets an empty aggregate parse, which then clears every field.
    const std::string wrapped = "<Address>" + aggregate + "</Address>";
    // Raised before any field is assigned, so the object keeps its earlier address on malformed
    // text.
    if (!document.load_buffer(wrapped.data(), wrapped.size()))
        throw EibqAddress(qb_codes::kBadArgument, "The address aggregate is not well-formed XML.");
    const pugi::xml_node root = document.first_child();
    for (const TField& field : kFields)
        this->*field.Value = ChildNoCase(root, field.Element).text().get();
}

} // namespace torvane
