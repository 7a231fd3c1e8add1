#pragma once
// The loaded vehicle's warnings: the values of its warning attributes, read
// from the attribute structure in the order the information page lists them.
#include <cstdint>
#include <string>
#include <vector>

namespace torvane {

class ThvAttributeCategoryList;

// The attribute type of a warning.
inline constexpr std::int32_t kWarningAttributeTypeId = 25;

// One line per warning attribute whose trimmed vehicle value (not the
// company's own value) is not empty, that trimmed value. The walk is depth
// first: for each category its sub-categories, then its groups (each group's
// sub-groups, then its attributes), then its own attributes.
std::vector<std::string> CollectVehicleWarnings(const ThvAttributeCategoryList& categories);

} // namespace torvane
