#pragma once
// What the vehicle views do with the loaded vehicle's attribute values over
// the attribute structure: an attribute's type, the text a value shows, and
// storing an edited value through the vehicle service.
#include <cstdint>
#include <string>

namespace torvane {

class ThvAttribute;
class ThvAttributeStructure;
class ThvAttributeType;

// The type of that id; null when the structure has none.
ThvAttributeType* FindAttributeType(const ThvAttributeStructure& Structure, std::int32_t AttributeTypeId);

// The company's value, else the value, else the attribute's default, else its
// type's default, trimmed; an image's text stands for the link, and a "No"
// of a yes-no or locale type shows as nothing.
void GetAttributeDisplayText(const ThvAttributeStructure& Structure, const ThvAttribute& Attribute, std::string& Text);

// Stores an edited value of the vehicle for everyone (edit right) or for the
// company (local right) through the structure's session; a text that differs
// only in case from what is stored sends nothing.
void SaveAttributeValue(ThvAttributeStructure& Structure, std::int32_t VehicleId, ThvAttribute& Attribute,
                        const std::string& Text);

} // namespace torvane
