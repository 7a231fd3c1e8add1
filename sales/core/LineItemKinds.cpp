/*
 * Answers each question by turning the kind name into its tag and comparing that without regard to
 * ASCII case, either with one tag or with a list.
 */
#include "sales/core/LineItemKinds.h"

#include <algorithm>

#include "platform/SysUtils.h"
#include "sales/core/uQBConst.h"

namespace torvane {
namespace {

bool TagIn(const std::string& kindName, TQBNameList tags) {
    const std::string tag = TagFromTypeName(kindName);
    return std::any_of(tags.begin(), tags.end(), [&](const char* each) { return SameTextAscii(tag, each); });
}

} // namespace

bool IsInventoryPartKind(const std::string& kindName) {
    return SameTextAscii(TagFromTypeName(kindName), "ItemInventoryRet");
}

// The lists name the exceptions, so a kind found in neither counts as quantifiable and as stock.
bool IsQuantifiableKind(const std::string& kindName) { return !TagIn(kindName, QBNoQuantityItemTags()); }

bool IsStockKind(const std::string& kindName) { return !TagIn(kindName, QBNonStockItemTags()); }

bool IsGroupKind(const std::string& kindName) { return SameTextAscii(TagFromTypeName(kindName), "ItemGroupRet"); }

} // namespace torvane
