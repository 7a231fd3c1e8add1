// The loaded vehicle's warnings from the attribute structure: the walk's
// order, and which values count.
#include <gtest/gtest.h>

#include "guide/core/hvAttributeStructure.h"
#include "guide/core/uVehicleWarnings.h"

namespace torvane {
namespace {

ThvAttribute* AddWarning(ThvAttributeList& list, const std::string& value, const std::string& localValue = {}) {
    ThvAttribute* attribute = list.Add();
    attribute->SetAttributeTypeId(kWarningAttributeTypeId);
    attribute->SetValue(value);
    attribute->SetLocalValue(localValue);
    return attribute;
}

TEST(VehicleWarnings, SubCategoriesThenGroupsThenOwnAttributesDepthFirst) {
    // A: own [a], groups [G: groups [H: [h]], own [g]], categories [B: [b]]
    // C: own [c]
    ThvAttributeCategoryList top;
    ThvAttributeCategory* a = top.Add();
    AddWarning(a->Attributes(), "a");
    ThvAttributeGroup* g = a->Groups().Add();
    ThvAttributeGroup* h = g->Groups().Add();
    AddWarning(h->Attributes(), "h");
    AddWarning(g->Attributes(), "g");
    ThvAttributeCategory* b = a->Categories().Add();
    AddWarning(b->Attributes(), "b");
    ThvAttributeCategory* c = top.Add();
    AddWarning(c->Attributes(), "c");

    EXPECT_EQ(CollectVehicleWarnings(top), (std::vector<std::string>{"B", "H", "G", "A", "C"}));
}

TEST(VehicleWarnings, OnlyTheVehiclesOwnNonBlankValuesOfWarningAttributes) {
    ThvAttributeCategoryList top;
    ThvAttributeCategory* category = top.Add();
    ThvAttributeList& attributes = category->Attributes();
    AddWarning(attributes, "  Airbag in the column.  ");
    // The company's own value alone is no warning, nor is a blank value.
    AddWarning(attributes, "", "Local note");
    AddWarning(attributes, " \t ");
    // Another type of attribute with a value.
    ThvAttribute* other = attributes.Add();
    other->SetAttributeTypeId(kWarningAttributeTypeId + 1);
    other->SetValue("Not a warning");
    // The shared value counts, not the company's own one beside it.
    AddWarning(attributes, "Shared", "Local");

    EXPECT_EQ(CollectVehicleWarnings(top), (std::vector<std::string>{"AIRBAG IN THE COLUMN.", "SHARED"}));
    EXPECT_TRUE(CollectVehicleWarnings(ThvAttributeCategoryList()).empty());
}

} // namespace
} // namespace torvane
