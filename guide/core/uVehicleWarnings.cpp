/*
 * Gathers a vehicle's warning texts by walking the category tree recursively and appending to one
 * shared list. CollectVehicleWarnings owns the list and the helpers add to its end, so the order
 * of the calls inside them is the order of the lines. Nested levels are visited before a level's
 * own attributes.
 */
#include "uVehicleWarnings.h"

#include "guide/core/hvAttributeStructure.h"
#include "platform/SysUtils.h"

namespace torvane {

namespace {

void CollectAttributes(const ThvAttributeList& attributes, std::vector<std::string>& lines) {
    for (int i = 0; i < attributes.GetCount(); ++i) {
        const ThvAttribute& attribute = *attributes.GetItem(i);
        if (attribute.AttributeTypeId() != kWarningAttributeTypeId)
            continue;
        // A value of blanks alone trims to empty and gives no line.
        std::string value = Trim(attribute.Value());
        if (!value.empty())
            lines.push_back(std::move(value));
    }
}

void CollectGroups(const ThvAttributeGroupList& groups, std::vector<std::string>& lines) {
    for (int i = 0; i < groups.GetCount(); ++i) {
        const ThvAttributeGroup& group = *groups.GetItem(i);
        CollectGroups(group.Groups(), lines);
        CollectAttributes(group.Attributes(), lines);
    }
}

void CollectCategories(const ThvAttributeCategoryList& categories, std::vector<std::string>& lines) {
    for (int i = 0; i < categories.GetCount(); ++i) {
        const ThvAttributeCategory& category = *categories.GetItem(i);
        CollectCategories(category.Categories(), lines);
        CollectGroups(category.Groups(), lines);
        CollectAttributes(category.Attributes(), lines);
    }
}

} // namespace

std::vector<std::string> CollectVehicleWarnings(const ThvAttributeCategoryList& categories) {
    std::vector<std::string> lines;
    CollectCategories(categories, lines);
    return lines;
}

} // namespace torvane
