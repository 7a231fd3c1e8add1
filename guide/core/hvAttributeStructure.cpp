/*
 * Holds a tree of categories, groups and attributes, loads it from wire arrays and answers
 * look-ups by id. Groups and categories search their own subtree by recursion, while the category
 * list answers from hash maps that it builds on demand. Changes to the tree's shape or ids call
 * TouchTree, and the maps are rebuilt at the next look-up once TreeGeneration has moved on. Values
 * are not part of that: the maps hold pointers to attributes, and text is read from the attributes
 * at the time of the call. Loading sets parent ids and the session manager on child lists before
 * filling them.
 */
#include "guide/core/hvAttributeStructure.h"

#include <unordered_map>
#include <vector>

#include "platform/SysUtils.h"

namespace torvane {

using structures_detail::TouchTree;
using structures_detail::TreeGeneration;

// --- Published properties ----------------------------------------------------------

TORVANE_XOBJECT_PROPERTIES(ThvAttribute, TXObject,
                           XProp("AttributeId", &ThvAttribute::AttributeId, &ThvAttribute::SetAttributeId),
                           XProp("AttributeTypeId", &ThvAttribute::AttributeTypeId, &ThvAttribute::SetAttributeTypeId),
                           XProp("Caption", &ThvAttribute::Caption, &ThvAttribute::SetCaption),
                           XProp("DefaultValue", &ThvAttribute::DefaultValue, &ThvAttribute::SetDefaultValue),
                           XProp("Description", &ThvAttribute::Description, &ThvAttribute::SetDescription),
                           XProp("Order", &ThvAttribute::Order, &ThvAttribute::SetOrder),
                           XProp("ParentCategoryId", &ThvAttribute::ParentCategoryId,
                                 &ThvAttribute::SetParentCategoryId),
                           XProp("ParentGroupId", &ThvAttribute::ParentGroupId, &ThvAttribute::SetParentGroupId))

TORVANE_XOBJECT_PROPERTIES(ThvAttributeList, TXList)

TORVANE_XOBJECT_PROPERTIES(
    ThvAttributeGroup, TXObject, XProp("Attributes", &ThvAttributeGroup::Attributes),
    XProp("Group", &ThvAttributeGroup::Group, &ThvAttributeGroup::SetGroup),
    XProp("GroupId", &ThvAttributeGroup::GroupId, &ThvAttributeGroup::SetGroupId),
    XProp("Groups", &ThvAttributeGroup::Groups),
    XProp("HasAttributes", &ThvAttributeGroup::HasAttributes, &ThvAttributeGroup::SetHasAttributes),
    XProp("HasGroups", &ThvAttributeGroup::HasGroups, &ThvAttributeGroup::SetHasGroups),
    XProp("Order", &ThvAttributeGroup::Order, &ThvAttributeGroup::SetOrder),
    XProp("ParentCategoryId", &ThvAttributeGroup::ParentCategoryId, &ThvAttributeGroup::SetParentCategoryId),
    XProp("ParentGroupId", &ThvAttributeGroup::ParentGroupId, &ThvAttributeGroup::SetParentGroupId))

TORVANE_XOBJECT_PROPERTIES(ThvAttributeGroupList, TXList)

TORVANE_XOBJECT_PROPERTIES(
    ThvAttributeCategory, TXObject, XProp("Attributes", &ThvAttributeCategory::Attributes),
    XProp("Categories", &ThvAttributeCategory::Categories),
    XProp("Category", &ThvAttributeCategory::Category, &ThvAttributeCategory::SetCategory),
    XProp("CategoryId", &ThvAttributeCategory::CategoryId, &ThvAttributeCategory::SetCategoryId),
    XProp("Groups", &ThvAttributeCategory::Groups),
    XProp("HasAttributes", &ThvAttributeCategory::HasAttributes, &ThvAttributeCategory::SetHasAttributes),
    XProp("HasCategories", &ThvAttributeCategory::HasCategories, &ThvAttributeCategory::SetHasCategories),
    XProp("HasGroups", &ThvAttributeCategory::HasGroups, &ThvAttributeCategory::SetHasGroups),
    XProp("Order", &ThvAttributeCategory::Order, &ThvAttributeCategory::SetOrder),
    XProp("ParentCategoryId", &ThvAttributeCategory::ParentCategoryId, &ThvAttributeCategory::SetParentCategoryId))

TORVANE_XOBJECT_PROPERTIES(ThvAttributeCategoryList, TXList)

TORVANE_XOBJECT_PROPERTIES(ThvAttributePickItem, TXObject,
                           XProp("AttributeTypeId", &ThvAttributePickItem::AttributeTypeId,
                                 &ThvAttributePickItem::SetAttributeTypeId),
                           XProp("PickItem", &ThvAttributePickItem::PickItem, &ThvAttributePickItem::SetPickItem),
                           XProp("PickItemId", &ThvAttributePickItem::PickItemId, &ThvAttributePickItem::SetPickItemId))

TORVANE_XOBJECT_PROPERTIES(ThvAttributePickList, TXList)

TORVANE_XOBJECT_PROPERTIES(ThvAttributeType, TXObject,
                           XProp("AttributeType", &ThvAttributeType::AttributeType,
                                 &ThvAttributeType::SetAttributeType),
                           XProp("AttributeTypeId", &ThvAttributeType::AttributeTypeId,
                                 &ThvAttributeType::SetAttributeTypeId),
                           XProp("Caption", &ThvAttributeType::Caption, &ThvAttributeType::SetCaption),
                           XProp("DefaultValue", &ThvAttributeType::DefaultValue, &ThvAttributeType::SetDefaultValue),
                           XProp("PickList", &ThvAttributeType::PickList))

TORVANE_XOBJECT_PROPERTIES(ThvAttributeTypeList, TXList)

TORVANE_XOBJECT_PROPERTIES(ThvAttributeStructure, TXObject,
                           XProp("AttributeTypes", &ThvAttributeStructure::AttributeTypes),
                           XProp("Categories", &ThvAttributeStructure::Categories))

// --- TAttributeContainer -----------------------------------------------------------

TAttributeContainer::TAttributeContainer()
    : FAttributes(std::make_unique<ThvAttributeList>()), FGroups(std::make_unique<ThvAttributeGroupList>()) {}

TAttributeContainer::~TAttributeContainer() = default;

// Handed on to both child lists, because their LoadFromArray may later give it to the nodes they
// create.
void TAttributeContainer::SetSessionManager(ThvSessionManager* Manager) {
    FSessionManager = Manager;
    FGroups->SetSessionManager(Manager);
    FAttributes->SetSessionManager(Manager);
}

// --- ThvAttribute ------------------------------------------------------------------

void ThvAttribute::SetAttributeId(std::int32_t Value) {
    // The attribute maps are keyed by this id, so a change must touch the tree; setting the same
    // id again leaves the maps usable and saves a rebuild.
    if (FAttributeId != Value) {
        FAttributeId = Value;
        TouchTree();
    }
}

// The index keeps a copy of the type id in TAttributeEntry::TypeId, so without TouchTree a look-up
// would go on returning the old one.
void ThvAttribute::SetAttributeTypeId(std::int32_t Value) {
    if (FAttributeTypeId != Value) {
        FAttributeTypeId = Value;
        TouchTree();
    }
}

// Stored in upper case, so "red" is kept as "RED". The tree is not touched, because the index
// holds the attribute's address and not its text.
void ThvAttribute::SetValue(const std::string& Text) { FValue = UpperCaseAscii(Text); }

void ThvAttribute::SetLocalValue(const std::string& Text) { FLocalValue = UpperCaseAscii(Text); }

// The first text that is not blank wins: local value, then value, then default. Each is trimmed
// first, so a local value of two spaces counts as missing, and with a value of "RED " the result
// is "RED". The result is empty when all three are blank.
std::string ThvAttribute::ShownText() const {
    std::string text = Trim(FLocalValue);
    if (text.empty())
        text = Trim(FValue);
    if (text.empty())
        text = Trim(FDefaultValue);
    return text;
}

// --- ThvAttributeList --------------------------------------------------------------

ThvAttribute* ThvAttributeList::Add() { return AddAttribute(std::make_unique<ThvAttribute>()); }

// The list takes ownership and the returned pointer is only borrowed; it is good until the
// attribute leaves the list. A null argument adds nothing and returns null.
ThvAttribute* ThvAttributeList::AddAttribute(std::unique_ptr<ThvAttribute> Attribute) {
    if (!Attribute)
        return nullptr;
    Attribute->SetOwnerList(this);
    TouchTree();
    return FItems.Append(std::move(Attribute));
}

// Touching the tree matters here because the category list's maps may still hold pointers to the
// attributes just destroyed; the new generation makes the next look-up rebuild them.
void ThvAttributeList::Clear() {
    FItems.Clear();
    TouchTree();
}

// With duplicate ids the first one in list order wins, unlike GetAttributeValue, where the last
// one does.
ThvAttribute* ThvAttributeList::FindAttribute(std::int32_t AttributeId) const {
    for (const auto& attribute : FItems)
        if (attribute->AttributeId() == AttributeId)
            return attribute.get();
    return nullptr;
}

// Returns -1 when the id is not in the list. Callers go on searching on any negative result, so an
// attribute whose own type id is negative counts as no answer.
std::int32_t ThvAttributeList::FindAttributeTypeId(std::int32_t AttributeId) const {
    const ThvAttribute* attribute = FindAttribute(AttributeId);
    return attribute ? attribute->AttributeTypeId() : -1;
}

// There is no early exit, so the last match decides: with id 5 listed twice, showing "A" and then
// "B", Text becomes "B". Without a match Text keeps what it held, so callers must pass it in blank
// if they want to tell the two cases apart.
void ThvAttributeList::GetAttributeValue(std::int32_t AttributeId, std::string& Text) const {
    for (const auto& attribute : FItems)
        if (attribute->AttributeId() == AttributeId)
            Text = attribute->ShownText();
}

// Clears the two value texts but not the default, so ShownText falls back to the default value
// afterwards.
void ThvAttributeList::ClearValues() {
    for (const auto& attribute : FItems) {
        attribute->SetValue(std::string());
        attribute->SetLocalValue(std::string());
    }
}

// Apply is the setter to call, which lets ApplyValue and ApplyLocalValue share one loop. Every
// attribute with the id is set, not just the first, so duplicates stay in step.
void ThvAttributeList::ApplyToAttributes(std::int32_t AttributeId, const std::string& Text,
                                         void (ThvAttribute::*Apply)(const std::string&)) {
    for (const auto& attribute : FItems)
        if (attribute->AttributeId() == AttributeId)
            (attribute.get()->*Apply)(Text);
}

void ThvAttributeList::ApplyValue(std::int32_t AttributeId, const std::string& Text) {
    ApplyToAttributes(AttributeId, Text, &ThvAttribute::SetValue);
}

void ThvAttributeList::ApplyLocalValue(std::int32_t AttributeId, const std::string& Text) {
    ApplyToAttributes(AttributeId, Text, &ThvAttribute::SetLocalValue);
}

// Appends one entry per attribute with only the id filled in here. Values is not cleared first,
// which lets groups and categories gather a whole subtree into one array, and an id found twice is
// added twice.
void ThvAttributeList::CollectAttributeIds(hvAttributeValueArray& Values) const {
    for (const auto& attribute : FItems) {
        auto value = std::make_unique<hvAttributeValue>();
        value->AttributeID = attribute->AttributeId();
        Values.Add(std::move(value));
    }
}

// Replaces the content of the list. The list's own parent ids must be set before the call, since
// they are copied into each new attribute; setting them later does not reach attributes already
// loaded by this code.
void ThvAttributeList::LoadFromArray(const hvAttributeArray& Attributes) {
    TWaitScope wait;
    Clear();
    FItems.Reserve(Attributes.Count());
    for (int i = 0; i < Attributes.Count(); ++i) {
        const hvAttribute* element = Attributes.GetItems(i);
        if (!element) // a nil element on the wire: nothing to add
            continue;
        ThvAttribute* attribute = Add();
        attribute->SetAttributeId(element->AttributeID);
        attribute->SetParentCategoryId(FParentCategoryId);
        attribute->SetParentGroupId(FParentGroupId);
        attribute->SetAttributeTypeId(element->AttributeTypeID);
        attribute->SetCaption(element->Caption);
        attribute->SetDefaultValue(element->DefaultValue);
        attribute->SetDescription(element->Description);
        attribute->SetOrder(element->Order);
    }
    // The reservation counted nil elements too. With 10 elements of which 2 are nil, 10 places
    // were reserved and the capacity is now set to 8.
    FItems.SetCapacity(FItems.Count());
}

// --- ThvAttributeGroup -------------------------------------------------------------

void ThvAttributeGroup::SetGroupId(std::int32_t Value) {
    if (FGroupId != Value) {
        FGroupId = Value;
        TouchTree();
    }
}

// Nested groups are searched before the group's own attributes, the reverse of a category, which
// starts with its own. TAttributeIndexer::FirstInGroup repeats this order, so change both together
// or the list's answers will differ from the group's.
ThvAttribute* ThvAttributeGroup::FindAttribute(std::int32_t AttributeId) const {
    if (ThvAttribute* found = Groups().FindAttribute(AttributeId))
        return found;
    return Attributes().FindAttribute(AttributeId);
}

std::int32_t ThvAttributeGroup::FindAttributeTypeId(std::int32_t AttributeId) const {
    const std::int32_t result = Groups().FindAttributeTypeId(AttributeId);
    // Zero counts as a found type id; only a negative result moves the search on to the group's
    // own attributes.
    if (result >= 0)
        return result;
    return Attributes().FindAttributeTypeId(AttributeId);
}

// The group's own attributes go first here, and nested groups are asked only while the text is
// blank. Text should arrive blank: a list without a match leaves it alone, so old text would pass
// for an answer and stop the search.
void ThvAttributeGroup::GetAttributeValue(std::int32_t AttributeId, std::string& Text) const {
    Attributes().GetAttributeValue(AttributeId, Text);
    if (Trim(Text).empty())
        Groups().GetAttributeValue(AttributeId, Text);
}

void ThvAttributeGroup::ClearValues() {
    Attributes().ClearValues();
    Groups().ClearValues();
}

void ThvAttributeGroup::ApplyValue(std::int32_t AttributeId, const std::string& Text) {
    Attributes().ApplyValue(AttributeId, Text);
    Groups().ApplyValue(AttributeId, Text);
}

void ThvAttributeGroup::ApplyLocalValue(std::int32_t AttributeId, const std::string& Text) {
    Attributes().ApplyLocalValue(AttributeId, Text);
    Groups().ApplyLocalValue(AttributeId, Text);
}

void ThvAttributeGroup::CollectAttributeIds(hvAttributeValueArray& Values) const {
    Attributes().CollectAttributeIds(Values);
    Groups().CollectAttributeIds(Values);
}

// Counts nodes in the whole subtree, so two attributes that share an id count as two.
int ThvAttributeGroup::CountAttributes() const { return Attributes().CountAttributes() + Groups().CountAttributes(); }

// --- ThvAttributeGroupList ---------------------------------------------------------

ThvAttributeGroup* ThvAttributeGroupList::Add() { return AddGroup(std::make_unique<ThvAttributeGroup>()); }

// Ownership passes to the caller, and the group's link to this list is cut so that it does not
// refer to a list it has left. The tree is touched only if something was taken out; the group maps
// would otherwise keep listing the group here.
std::unique_ptr<ThvAttributeGroup> ThvAttributeGroupList::Extract(ThvAttributeGroup* Group) {
    std::unique_ptr<ThvAttributeGroup> result = FItems.Extract(Group);
    if (result) {
        result->SetOwnerList(nullptr);
        TouchTree();
    }
    return result;
}

// Checks the whole of this level before going into any group. If the level holds group 5, which
// contains an 8, followed by another group 8, the look-up for 8 returns the one on this level.
// IndexGroupList follows the same order.
ThvAttributeGroup* ThvAttributeGroupList::FindGroupById(std::int32_t GroupId) const {
    const int index = IndexOfId(GroupId);
    if (index >= 0)
        return FItems.At(index);
    for (const auto& group : FItems)
        if (ThvAttributeGroup* found = group->Groups().FindGroupById(GroupId))
            return found;
    return nullptr;
}

ThvAttribute* ThvAttributeGroupList::FindAttribute(std::int32_t AttributeId) const {
    for (const auto& group : FItems)
        if (ThvAttribute* found = group->FindAttribute(AttributeId))
            return found;
    return nullptr;
}

std::int32_t ThvAttributeGroupList::FindAttributeTypeId(std::int32_t AttributeId) const {
    for (const auto& group : FItems) {
        const std::int32_t result = group->FindAttributeTypeId(AttributeId);
        if (result >= 0)
            return result;
    }
    return -1;
}

// Clears Text itself, so the first group starts from blank. Each later group is reached only while
// the text is still blank, which meets what the group's own method expects on entry.
void ThvAttributeGroupList::GetAttributeValue(std::int32_t AttributeId, std::string& Text) const {
    Text.clear();
    for (const auto& group : FItems) {
        group->GetAttributeValue(AttributeId, Text);
        if (!Trim(Text).empty())
            return;
    }
}

void ThvAttributeGroupList::ApplyValue(std::int32_t AttributeId, const std::string& Text) {
    for (const auto& group : FItems)
        group->ApplyValue(AttributeId, Text);
}

void ThvAttributeGroupList::ApplyLocalValue(std::int32_t AttributeId, const std::string& Text) {
    for (const auto& group : FItems)
        group->ApplyLocalValue(AttributeId, Text);
}

// Builds the subtree from the top down: each group is created and given its ids, and only then are
// its nested groups and attributes loaded by recursion.
void ThvAttributeGroupList::LoadFromArray(const hvAttributeGroupArray& Groups) {
    TWaitScope wait;
    Clear();
    FItems.Reserve(Groups.Count());
    for (int i = 0; i < Groups.Count(); ++i) {
        hvAttributeGroup* element = Groups.GetItems(i);
        if (!element)
            continue;
        ThvAttributeGroup* group = Add();
        // Must come before the nested loads, because this passes the manager to the child group
        // list, whose own LoadFromArray hands it to the groups one level further down.
        group->SetSessionManager(FSessionManager);
        group->SetGroupId(element->GroupID);
        group->SetParentCategoryId(FParentCategoryId);
        group->SetParentGroupId(FParentGroupId);
        // The child lists need these ids before they load, since loading copies them into each
        // child. For group 7 in category 3, nested groups and attributes get parent category 3 and
        // parent group 7, while group 7 itself keeps the parent group of the list it is in.
        group->Groups().SetParentCategoryId(group->ParentCategoryId());
        group->Groups().SetParentGroupId(group->GroupId());
        group->Attributes().SetParentCategoryId(group->ParentCategoryId());
        group->Attributes().SetParentGroupId(group->GroupId());
        group->SetGroup(element->Group);
        group->SetOrder(element->Order);
        group->SetHasGroups(element->HasGroups);
        group->SetHasAttributes(element->HasAttributes);
        // The flag decides, not the array: children are read only when the element says it has
        // them, and otherwise the nested list stays empty.
        if (group->HasGroups())
            group->Groups().LoadFromArray(*element->GetGroups());
        if (group->HasAttributes())
            group->Attributes().LoadFromArray(*element->GetAttributes());
    }
    FItems.SetCapacity(FItems.Count());
}

// --- ThvAttributeCategory ----------------------------------------------------------

ThvAttributeCategory::ThvAttributeCategory() : FCategories(std::make_unique<ThvAttributeCategoryList>()) {}

ThvAttributeCategory::~ThvAttributeCategory() = default;

// The category index finds nodes by this id, so a real change has to start a new generation.
void ThvAttributeCategory::SetCategoryId(std::int32_t Value) {
    if (FCategoryId != Value) {
        FCategoryId = Value;
        TouchTree();
    }
}

// Adds the nested categories to the two lists the base class covers; without this line
// subcategories loaded later would be given no manager from here.
void ThvAttributeCategory::SetSessionManager(ThvSessionManager* Manager) {
    FCategories->SetSessionManager(Manager);
    TAttributeContainer::SetSessionManager(Manager);
}

// Order is own attributes, groups, then nested categories, and the first match ends the search.
// FirstInCategory in the indexer must keep the same order.
ThvAttribute* ThvAttributeCategory::FindAttribute(std::int32_t AttributeId) const {
    if (ThvAttribute* found = Attributes().FindAttribute(AttributeId))
        return found;
    if (ThvAttribute* found = Groups().FindAttribute(AttributeId))
        return found;
    for (int i = 0; i < FCategories->GetCount(); ++i)
        if (ThvAttribute* found = FCategories->GetItem(i)->FindAttribute(AttributeId))
            return found;
    return nullptr;
}

// Searches in the opposite order to FindAttribute: nested categories, groups, then own attributes.
// When an id occurs more than once, the type id returned may therefore belong to a different
// attribute than the one FindAttribute returns.
std::int32_t ThvAttributeCategory::FindAttributeTypeId(std::int32_t AttributeId) const {
    for (int i = 0; i < FCategories->GetCount(); ++i) {
        const std::int32_t result = FCategories->GetItem(i)->FindAttributeTypeId(AttributeId);
        if (result >= 0)
            return result;
    }
    const std::int32_t result = Groups().FindAttributeTypeId(AttributeId);
    if (result >= 0)
        return result;
    return Attributes().FindAttributeTypeId(AttributeId);
}

// Own attributes, then groups, then nested categories, stopping at the first text that is not
// blank. As in a group, Text should arrive blank, or old text would end the search at the first
// test.
void ThvAttributeCategory::GetAttributeValue(std::int32_t AttributeId, std::string& Text) const {
    Attributes().GetAttributeValue(AttributeId, Text);
    if (!Trim(Text).empty())
        return;
    Groups().GetAttributeValue(AttributeId, Text);
    if (!Trim(Text).empty())
        return;
    // Each nested category expects blank text on entry; the loop keeps that true by returning as
    // soon as one of them fills it.
    Text.clear();
    for (int i = 0; i < FCategories->GetCount(); ++i) {
        FCategories->GetItem(i)->GetAttributeValue(AttributeId, Text);
        if (!Trim(Text).empty())
            return;
    }
}

void ThvAttributeCategory::ClearValues() {
    Attributes().ClearValues();
    for (int i = 0; i < FCategories->GetCount(); ++i)
        FCategories->GetItem(i)->ClearValues();
    Groups().ClearValues();
}

// The three calls could run in any order, because every match in the subtree is set and nothing is
// returned.
void ThvAttributeCategory::ApplyValue(std::int32_t AttributeId, const std::string& Text) {
    Attributes().ApplyValue(AttributeId, Text);
    for (int i = 0; i < FCategories->GetCount(); ++i)
        FCategories->GetItem(i)->ApplyValue(AttributeId, Text);
    Groups().ApplyValue(AttributeId, Text);
}

void ThvAttributeCategory::ApplyLocalValue(std::int32_t AttributeId, const std::string& Text) {
    Attributes().ApplyLocalValue(AttributeId, Text);
    for (int i = 0; i < FCategories->GetCount(); ++i)
        FCategories->GetItem(i)->ApplyLocalValue(AttributeId, Text);
    Groups().ApplyLocalValue(AttributeId, Text);
}

// The order of the calls fixes the order of the ids in Values: own attributes, then nested
// categories, then groups.
void ThvAttributeCategory::CollectAttributeIds(hvAttributeValueArray& Values) const {
    Attributes().CollectAttributeIds(Values);
    FCategories->CollectAttributeIds(Values);
    Groups().CollectAttributeIds(Values);
}

int ThvAttributeCategory::CountAttributes() const {
    return Attributes().CountAttributes() + FCategories->CountAttributes() + Groups().CountAttributes();
}

// --- ThvAttributeCategoryList index ----------------------------------------------------
//
// Built from walks in the orders of the look-ups it answers, keeping the first
// match each walk meets; rebuilt when the tree changed since (TreeGeneration).

namespace {

// Holds what the look-ups need to know about one attribute id. The three walks can choose
// different attributes for the same id, so each answer has its own field. The pointers are
// borrowed from the tree and hold only for the generation the map was built in.
struct TAttributeEntry {
    ThvAttribute* First = nullptr;    // FindAttribute
    std::int32_t TypeId = -1;         // FindAttributeTypeId
    std::vector<ThvAttribute*> All;   // ApplyValue(s)
    std::vector<ThvAttribute*> Shown; // GetAttributeValue: the last match of each
                                      // attribute list, in walk order
    std::uint64_t TypeList = 0;       // the attribute list last seen by each walk
    // Zero means no list seen yet, because the serials handed out by the indexer start at 1.
    std::uint64_t ShownList = 0;
};

using TAttributeMap = std::unordered_map<std::int32_t, TAttributeEntry>;

} // namespace

// Groups and attributes each keep the generation they were built for, so a search for a group does
// not pay for the three attribute walks, nor the other way round.
struct ThvAttributeCategoryList::TIndex {
    structures_detail::TCategoryIndex<ThvAttributeCategory> Categories;
    std::uint64_t GroupsBuilt = 0;
    std::unordered_map<std::int32_t, ThvAttributeGroup*> Groups;
    std::uint64_t AttributesBuilt = 0;
    TAttributeMap Attributes;
};

namespace {

// FindGroupById on a group list: its level, then each group's Groups.
void IndexGroupList(const ThvAttributeGroupList& list, std::unordered_map<std::int32_t, ThvAttributeGroup*>& map) {
    // The whole level is entered before any nested group, and try_emplace leaves an existing key
    // alone, so the shallower of two groups with the same id is kept. Merging the two loops would
    // let a nested group win over a later one on this level.
    for (int i = 0; i < list.GetCount(); ++i)
        map.try_emplace(list.GetItem(i)->GroupId(), list.GetItem(i));
    for (int i = 0; i < list.GetCount(); ++i)
        IndexGroupList(list.GetItem(i)->Groups(), map);
}

// FindGroupById on a category list: each category's Categories, then its Groups.
void IndexCategoryGroups(const ThvAttributeCategoryList& list,
                         std::unordered_map<std::int32_t, ThvAttributeGroup*>& map) {
    // Nested categories go in first, so a group inside a subcategory wins over a group with the
    // same id in the category itself. The map is passed along rather than merged so that the first
    // entry met holds across the whole walk.
    for (int i = 0; i < list.GetCount(); ++i) {
        IndexCategoryGroups(list.GetItem(i)->Categories(), map);
        IndexGroupList(list.GetItem(i)->Groups(), map);
    }
}

// Fills an empty attribute map in three walks over the same tree, one for each search order. The
// map must be empty at the start: serials begin again with each indexer, so marks left by an
// earlier build could match a new list by chance.
class TAttributeIndexer {
public:
    explicit TAttributeIndexer(TAttributeMap& map) : map_(map) {}

    // Each walk covers all top-level categories before the next begins. They can't be merged into
    // one, because a category puts its own attributes first when finding an attribute and last
    // when finding a type id.
    void Build(const ThvAttributeCategoryList& list) {
        for (int i = 0; i < list.GetCount(); ++i)
            FirstInCategory(*list.GetItem(i));
        for (int i = 0; i < list.GetCount(); ++i)
            TypeInCategory(*list.GetItem(i));
        for (int i = 0; i < list.GetCount(); ++i)
            ShownInCategory(*list.GetItem(i));
    }

private:
    // FindAttribute: a category's Attributes, Groups, Categories; a group's
    // Groups, then Attributes. Also collects every attribute once.
    void FirstInList(const ThvAttributeList& list) {
        for (int i = 0; i < list.GetCount(); ++i) {
            ThvAttribute* attribute = list.GetItem(i);
            // Creates the entry on first sight of the id. This walk reaches every attribute, so
            // the later walks find their entries already there.
            TAttributeEntry& entry = map_[attribute->AttributeId()];
            if (!entry.First)
                entry.First = attribute;
            // Outside the test on purpose: every duplicate is recorded, which is what lets
            // ApplyToAttributes set them all.
            entry.All.push_back(attribute);
        }
    }
    void FirstInGroup(const ThvAttributeGroup& group) {
        // Goes into nested groups first, as ThvAttributeGroup::FindAttribute does.
        for (int i = 0; i < group.Groups().GetCount(); ++i)
            FirstInGroup(*group.Groups().GetItem(i));
        FirstInList(group.Attributes());
    }
    void FirstInCategory(const ThvAttributeCategory& category) {
        FirstInList(category.Attributes());
        for (int i = 0; i < category.Groups().GetCount(); ++i)
            FirstInGroup(*category.Groups().GetItem(i));
        for (int i = 0; i < category.Categories().GetCount(); ++i)
            FirstInCategory(*category.Categories().GetItem(i));
    }

    // FindAttributeTypeId: a category's Categories, Groups, Attributes; a
    // group's Groups, then Attributes; an attribute list answers with its first
    // match, and the first answer that is not negative wins.
    void TypeInList(const ThvAttributeList& list) {
        // A new number for each list visited. An entry that bears it has already been met in this
        // list, which saves clearing marks between lists.
        const std::uint64_t serial = ++listSerial_;
        for (int i = 0; i < list.GetCount(); ++i) {
            const ThvAttribute* attribute = list.GetItem(i);
            TAttributeEntry& entry = map_[attribute->AttributeId()];
            if (entry.TypeList == serial)
                continue; // not the first match of this list
            // Marked even when the type id is negative, because the list's first match is its
            // whole answer. If a list holds id 5 with type -1 and then id 5 with type 3, the list
            // answers -1: the 3 is skipped, and a later list may still supply the type.
            entry.TypeList = serial;
            if (entry.TypeId < 0 && attribute->AttributeTypeId() >= 0)
                entry.TypeId = attribute->AttributeTypeId();
        }
    }
    void TypeInGroup(const ThvAttributeGroup& group) {
        for (int i = 0; i < group.Groups().GetCount(); ++i)
            TypeInGroup(*group.Groups().GetItem(i));
        TypeInList(group.Attributes());
    }
    void TypeInCategory(const ThvAttributeCategory& category) {
        // Subcategories come first and own attributes last, so the deepest answers are recorded
        // before the shallower ones.
        for (int i = 0; i < category.Categories().GetCount(); ++i)
            TypeInCategory(*category.Categories().GetItem(i));
        for (int i = 0; i < category.Groups().GetCount(); ++i)
            TypeInGroup(*category.Groups().GetItem(i));
        TypeInList(category.Attributes());
    }

    // GetAttributeValue: a category's Attributes, Groups, Categories; a
    // group's Attributes, then Groups; an attribute list answers with its last
    // match, and the first answer that is not empty wins.
    void ShownInList(const ThvAttributeList& list) {
        const std::uint64_t serial = ++listSerial_;
        for (int i = 0; i < list.GetCount(); ++i) {
            ThvAttribute* attribute = list.GetItem(i);
            TAttributeEntry& entry = map_[attribute->AttributeId()];
            // The same list has already supplied a candidate, so the newer one replaces it and the
            // last match stands. The back of Shown is sure to be from this list, since no other
            // list is visited during this loop. If one list holds id 5 as a1 and a2 and the next
            // holds it as b1, Shown ends as a2, b1.
            if (entry.ShownList == serial) {
                entry.Shown.back() = attribute;
            } else {
                entry.ShownList = serial;
                entry.Shown.push_back(attribute);
            }
        }
    }
    void ShownInGroup(const ThvAttributeGroup& group) {
        // Own attributes before nested groups, the reverse of the other two group walks, because
        // GetAttributeValue on a group asks them in that order.
        ShownInList(group.Attributes());
        for (int i = 0; i < group.Groups().GetCount(); ++i)
            ShownInGroup(*group.Groups().GetItem(i));
    }
    void ShownInCategory(const ThvAttributeCategory& category) {
        ShownInList(category.Attributes());
        for (int i = 0; i < category.Groups().GetCount(); ++i)
            ShownInGroup(*category.Groups().GetItem(i));
        for (int i = 0; i < category.Categories().GetCount(); ++i)
            ShownInCategory(*category.Categories().GetItem(i));
    }

    TAttributeMap& map_;
    // Shared by the type and the shown walks. It only grows during a build, so no two list visits
    // get the same number.
    std::uint64_t listSerial_ = 0;
};

// The pointer leads into the map, so it must not be kept past the next rebuild, which clears the
// map.
const TAttributeEntry* FindEntry(const TAttributeMap& map, std::int32_t id) {
    auto it = map.find(id);
    return it == map.end() ? nullptr : &it->second;
}

} // namespace

// --- ThvAttributeCategoryList ------------------------------------------------------

ThvAttributeCategoryList::ThvAttributeCategoryList() = default;

// Defined here because destroying FIndex needs the full TIndex type, which exists only in this
// file.
ThvAttributeCategoryList::~ThvAttributeCategoryList() = default;

// Creates the index on first use. The look-ups call this only to make sure that FIndex exists and
// then work through FIndex itself, since they have to fill the maps and the reference returned
// here is const.
const ThvAttributeCategoryList::TIndex& ThvAttributeCategoryList::Index() const {
    if (!FIndex)
        FIndex = std::make_unique<TIndex>();
    return *FIndex;
}

ThvAttributeCategory* ThvAttributeCategoryList::Add() { return AddCategory(std::make_unique<ThvAttributeCategory>()); }

// Besides emptying the list, this frees the index at once, so no map is left holding pointers to
// the destroyed nodes.
void ThvAttributeCategoryList::Clear() {
    TAttributeItemList::Clear();
    FIndex.reset();
}

// The category part checks and rebuilds itself inside Find, so no generation test is needed here.
ThvAttributeCategory* ThvAttributeCategoryList::FindById(std::int32_t CategoryId) const {
    Index();
    return FIndex->Categories.Find(*this, CategoryId);
}

ThvAttributeGroup* ThvAttributeCategoryList::FindGroupById(std::int32_t GroupId) const {
    Index();
    TIndex& index = *FIndex;
    const std::uint64_t generation = TreeGeneration();
    // The generation is not tied to one tree, so a change in another structure causes a rebuild
    // too; that costs time but not correctness. Many look-ups in a row without changes share a
    // single build.
    if (index.GroupsBuilt != generation) {
        index.Groups.clear();
        IndexCategoryGroups(*this, index.Groups);
        index.GroupsBuilt = generation;
    }
    auto it = index.Groups.find(GroupId);
    return it == index.Groups.end() ? nullptr : it->second;
}

namespace {

// Shared by the attribute look-ups. The stamp and the map come in as references to the index's own
// fields, so both are brought up to date together. The map is cleared before the walks because the
// indexer relies on empty entries.
const TAttributeMap& CurrentAttributes(const ThvAttributeCategoryList& list, std::uint64_t& built, TAttributeMap& map) {
    const std::uint64_t generation = TreeGeneration();
    if (built != generation) {
        map.clear();
        TAttributeIndexer(map).Build(list);
        built = generation;
    }
    return map;
}

} // namespace

ThvAttribute* ThvAttributeCategoryList::FindAttribute(std::int32_t AttributeId) const {
    Index();
    const TAttributeEntry* entry =
        FindEntry(CurrentAttributes(*this, FIndex->AttributesBuilt, FIndex->Attributes), AttributeId);
    // A null result means the id occurs nowhere in the tree, since every attribute creates an
    // entry and sets First.
    return entry ? entry->First : nullptr;
}

std::int32_t ThvAttributeCategoryList::FindAttributeTypeId(std::int32_t AttributeId) const {
    Index();
    const TAttributeEntry* entry =
        FindEntry(CurrentAttributes(*this, FIndex->AttributesBuilt, FIndex->Attributes), AttributeId);
    // Gives -1 in two cases: the id is unknown, or no list in the walk had a type id of zero or
    // more as its first match.
    return entry ? entry->TypeId : -1;
}

void ThvAttributeCategoryList::GetAttributeValue(std::int32_t AttributeId, std::string& Text) const {
    Text.clear();
    Index();
    const TAttributeEntry* entry =
        FindEntry(CurrentAttributes(*this, FIndex->AttributesBuilt, FIndex->Attributes), AttributeId);
    if (!entry)
        return;
    // Candidates are tried in walk order and their texts are read now, so values applied after the
    // build are seen without a rebuild. If the first shows nothing and the second shows "BLUE",
    // the result is "BLUE"; if all are blank, Text ends empty. ShownText has already trimmed, so a
    // plain empty test is enough.
    for (const ThvAttribute* attribute : entry->Shown) {
        Text = attribute->ShownText();
        if (!Text.empty())
            return;
    }
}

// Same look-up for callers that want the text as a result; an unknown id and an attribute with
// blank texts both give an empty string.
std::string ThvAttributeCategoryList::GetAttributeValue(std::int32_t AttributeId) const {
    std::string text;
    GetAttributeValue(AttributeId, text);
    return text;
}

// Sets every attribute with the id through the index instead of walking the tree. The setters
// passed in only store text, so the entry stays usable during the loop and the index stays current
// afterwards. An unknown id does nothing.
void ThvAttributeCategoryList::ApplyToAttributes(std::int32_t AttributeId, const std::string& Text,
                                                 void (ThvAttribute::*Apply)(const std::string&)) {
    Index();
    const TAttributeEntry* entry =
        FindEntry(CurrentAttributes(*this, FIndex->AttributesBuilt, FIndex->Attributes), AttributeId);
    if (entry)
        for (ThvAttribute* attribute : entry->All)
            (attribute->*Apply)(Text);
}

void ThvAttributeCategoryList::ApplyValue(std::int32_t AttributeId, const std::string& Text) {
    ApplyToAttributes(AttributeId, Text, &ThvAttribute::SetValue);
}

void ThvAttributeCategoryList::ApplyLocalValue(std::int32_t AttributeId, const std::string& Text) {
    ApplyToAttributes(AttributeId, Text, &ThvAttribute::SetLocalValue);
}

// Nil elements are skipped, and attributes that Values does not name keep their text. If an id
// comes twice, the later element wins. Setting values leaves the generation alone, so the whole
// array is applied with one build of the index at most.
void ThvAttributeCategoryList::ApplyValues(const hvAttributeValueArray& Values) {
    for (int i = 0; i < Values.Count(); ++i)
        if (const hvAttributeValue* value = Values.GetItems(i))
            ApplyValue(value->AttributeID, value->Value);
}

void ThvAttributeCategoryList::ApplyLocalValues(const hvAttributeValueArray& Values) {
    for (int i = 0; i < Values.Count(); ++i)
        if (const hvAttributeValue* value = Values.GetItems(i))
            ApplyLocalValue(value->AttributeID, value->Value);
}

// Replaces the whole content, so node pointers obtained earlier from this list no longer hold.
// Each category gets its ids first, and then its subtree is loaded by recursion.
void ThvAttributeCategoryList::LoadFromArray(const hvAttributeCategoryArray& Categories) {
    TWaitScope wait;
    Clear();
    FItems.Reserve(Categories.Count());
    for (int i = 0; i < Categories.Count(); ++i) {
        hvAttributeCategory* element = Categories.GetItems(i);
        if (!element)
            continue;
        ThvAttributeCategory* category = Add();
        // Reaches the category's three child lists, so the nested loads below can pass the manager
        // further down.
        category->SetSessionManager(FSessionManager);
        category->SetCategoryId(element->CategoryID);
        // The child lists get this category's id, while the category itself gets the parent id of
        // the list it is in. For category 4 in a list whose parent is 1, the category's parent is
        // 1 and its children get 4. These lines must stay above the nested loads, which copy the
        // ids into the children.
        category->Categories().SetParentCategoryId(element->CategoryID);
        category->Groups().SetParentCategoryId(element->CategoryID);
        category->Attributes().SetParentCategoryId(element->CategoryID);
        category->SetParentCategoryId(FParentCategoryId);
        category->SetCategory(element->Category);
        category->SetOrder(element->Order);
        category->SetHasCategories(element->HasCategories);
        category->SetHasGroups(element->HasGroups);
        category->SetHasAttributes(element->HasAttributes);
        // As with groups, the flags decide whether a child array is read at all.
        if (element->HasCategories)
            category->Categories().LoadFromArray(*element->GetCategories());
        if (element->HasGroups)
            category->Groups().LoadFromArray(*element->GetGroups());
        if (element->HasAttributes)
            category->Attributes().LoadFromArray(*element->GetAttributes());
    }
    FItems.SetCapacity(FItems.Count());
}

// --- Attribute types ---------------------------------------------------------------

ThvAttributeType::ThvAttributeType() : FPickList(std::make_unique<ThvAttributePickList>()) {}

ThvAttributeType::~ThvAttributeType() = default;

int ThvAttributeTypeList::IndexOfId(std::int32_t AttributeTypeId) const {
    return FItems.IndexOfId(AttributeTypeId, &ThvAttributeType::AttributeTypeId);
}

// Replaces all types and, for each one, fills its pick list from the same element.
void ThvAttributeTypeList::LoadFromArray(const hvAttributeTypeArray& Types) {
    TWaitScope wait;
    Clear();
    FItems.Reserve(Types.Count());
    for (int i = 0; i < Types.Count(); ++i) {
        hvAttributeType* element = Types.GetItems(i);
        if (!element)
            continue;
        ThvAttributeType* type = Add();
        type->SetAttributeTypeId(element->AttributeTypeID);
        type->SetAttributeType(element->AttributeType);
        type->SetCaption(element->Caption);
        type->SetDefaultValue(element->DefaultValue);
        // Pick items are read only if the field was assigned on the element; otherwise the type is
        // kept with an empty pick list. As this is the last step for a type, continue skips
        // nothing else.
        if (!element->IsFieldAssigned("PickItems"))
            continue;
        const hvAttributePickItemArray& picks = *element->GetPickItems();
        type->PickList().Reserve(picks.Count());
        for (int j = 0; j < picks.Count(); ++j) {
            const hvAttributePickItem* pick = picks.GetItems(j);
            if (!pick)
                continue;
            ThvAttributePickItem* item = type->PickList().Add();
            item->SetPickItemId(pick->PickItemID);
            item->SetPickItem(pick->PickItem);
            // The type id comes from the enclosing type element, so each pick item always carries
            // the id of the type that owns it.
            item->SetAttributeTypeId(element->AttributeTypeID);
        }
    }
    FItems.SetCapacity(FItems.Count());
}

// --- ThvAttributeStructure ---------------------------------------------------------

ThvAttributeStructure::ThvAttributeStructure()
    : FAttributeTypes(std::make_unique<ThvAttributeTypeList>()),
      FCategories(std::make_unique<ThvAttributeCategoryList>()) {}

ThvAttributeStructure::~ThvAttributeStructure() = default;

// Best called before the categories are loaded: LoadFromArray passes on the manager that the list
// holds at that moment.
void ThvAttributeStructure::SetSessionManager(ThvSessionManager* Manager) {
    FSessionManager = Manager;
    FCategories->SetSessionManager(Manager);
    FAttributeTypes->SetSessionManager(Manager);
}

} // namespace torvane
