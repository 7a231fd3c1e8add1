#pragma once
// The attribute structure: the client-side model of the vehicle information,
// a tree of attribute categories, attribute groups and attributes, plus the
// attribute types with their pick lists.
//
// The tree (captions, order, ids) is the same for every vehicle; the values
// belong to the current vehicle and are merged in by id (ClearValues, then
// ApplyValues and ApplyLocalValues) each time a vehicle is loaded. Every class
// is a TXObject or TXList: the published properties are exactly what the
// structure cache ("Structure/AttributeStructure.xml") holds; Value and
// LocalValue never go there.
//
// Look-ups on a ThvAttributeCategoryList (FindById, FindGroupById,
// FindAttribute, FindAttributeTypeId, GetAttributeValue, ApplyValue(s)) use an
// index by id that is built on first use and rebuilt after the tree changed
// shape or ids, so merging a vehicle's values costs one pass, not one walk per
// value. The answers are those of the depth-first walks described at each
// operation (which match wins when an id occurs more than once).
//
// The structure makes no remote calls: the caller fetches the arrays from the
// vehicle service and hands them to LoadFromArray.
#include <cstdint>
#include <memory>
#include <string>

#include "guide/core/hvStructureSupport.h"
#include "remote/common/hvCommon_Intf.h"
#include "remote/vehicles/hvVehicles_Intf.h"
#include "utils/XObjects.h"

namespace torvane {

class ThvAttributeList;
class ThvAttributeGroupList;
class ThvAttributeCategoryList;
class ThvAttributePickList;

// --- Shared parts --------------------------------------------------------------

// What a list of the tree hands to the items it loads: the category above them
// (not published) and the session manager.
class TAttributeListPlace : public TSessionReference {
public:
    std::int32_t ParentCategoryId() const { return FParentCategoryId; }
    void SetParentCategoryId(std::int32_t Value) { FParentCategoryId = Value; }

protected:
    std::int32_t FParentCategoryId = 0;
};

// The same for a list that may stand below a group: also the group above.
class TAttributeGroupPlace : public TAttributeListPlace {
public:
    std::int32_t ParentGroupId() const { return FParentGroupId; }
    void SetParentGroupId(std::int32_t Value) { FParentGroupId = Value; }

protected:
    std::int32_t FParentGroupId = 0;
};

// What a group and a category share: their own attributes and groups, the
// flags saying whether the server sent them, their order, the category above
// them and the session manager they hand on.
class TAttributeContainer : public TXObject {
public:
    ThvAttributeList& Attributes() const { return *FAttributes; }
    ThvAttributeGroupList& Groups() const { return *FGroups; }

    bool HasAttributes() const { return FHasAttributes; }
    void SetHasAttributes(bool Value) { FHasAttributes = Value; }
    bool HasGroups() const { return FHasGroups; }
    void SetHasGroups(bool Value) { FHasGroups = Value; }
    std::int32_t Order() const { return FOrder; }
    void SetOrder(std::int32_t Value) { FOrder = Value; }
    std::int32_t ParentCategoryId() const { return FParentCategoryId; }
    void SetParentCategoryId(std::int32_t Value) { FParentCategoryId = Value; }

    ThvSessionManager* SessionManager() const { return FSessionManager; }
    // Stores it and hands it to Attributes and Groups.
    void SetSessionManager(ThvSessionManager* Manager);

protected:
    TAttributeContainer();
    ~TAttributeContainer() override;

private:
    // Declared so that destruction frees Groups, then Attributes.
    std::unique_ptr<ThvAttributeList> FAttributes;
    std::unique_ptr<ThvAttributeGroupList> FGroups;
    bool FHasAttributes = false;
    bool FHasGroups = false;
    std::int32_t FOrder = 0;
    std::int32_t FParentCategoryId = 0;
    ThvSessionManager* FSessionManager = nullptr;
};

// What the group and the category lists share: their items in the order
// added, each added item given the list's session manager and made to know
// this list as its owner, and the value operations a list answers by asking
// its items in order. TList is the list class itself.
template <class TList, class TItem, class TPlace> class TAttributeItemList : public TXList, public TPlace {
public:
    TItem* GetItem(int Index) const override { return FItems.At(Index); }
    int GetCount() const override { return FItems.Count(); }
    void Clear() override {
        FItems.Clear();
        structures_detail::TouchTree();
    }

    void ClearValues() {
        for (const auto& item : FItems)
            item->ClearValues();
    }
    void CollectAttributeIds(hvAttributeValueArray& Values) const {
        for (const auto& item : FItems)
            item->CollectAttributeIds(Values);
    }
    int CountAttributes() const {
        int count = 0;
        for (const auto& item : FItems)
            count += item->CountAttributes();
        return count;
    }

protected:
    // Appends the item, gives it the list's session manager and makes this
    // list its owner; nullptr for no item.
    TItem* AppendItem(std::unique_ptr<TItem> Item) {
        if (!Item)
            return nullptr;
        Item->SetSessionManager(this->FSessionManager);
        Item->SetOwnerList(static_cast<TList*>(this));
        structures_detail::TouchTree();
        return FItems.Append(std::move(Item));
    }

    structures_detail::TOwnedItems<TItem> FItems;
};

// --- Attributes ----------------------------------------------------------------

class ThvAttribute : public TXObject {
    TORVANE_XOBJECT(ThvAttribute)
public:
    ThvAttribute() = default;

    std::int32_t AttributeId() const { return FAttributeId; }
    void SetAttributeId(std::int32_t Value);
    std::int32_t AttributeTypeId() const { return FAttributeTypeId; }
    void SetAttributeTypeId(std::int32_t Value);
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value) { FCaption = Value; }
    // The attribute's own default, as received (case kept).
    const std::string& DefaultValue() const { return FDefaultValue; }
    void SetDefaultValue(const std::string& Value) { FDefaultValue = Value; }
    const std::string& Description() const { return FDescription; }
    void SetDescription(const std::string& Value) { FDescription = Value; }
    std::int32_t Order() const { return FOrder; }
    void SetOrder(std::int32_t Value) { FOrder = Value; }
    std::int32_t ParentCategoryId() const { return FParentCategoryId; }
    void SetParentCategoryId(std::int32_t Value) { FParentCategoryId = Value; }
    std::int32_t ParentGroupId() const { return FParentGroupId; }
    void SetParentGroupId(std::int32_t Value) { FParentGroupId = Value; }

    // The current vehicle's value and the company's own value, stored
    // upper-cased (ASCII letters only). Not published.
    const std::string& Value() const { return FValue; }
    void SetValue(const std::string& Text);
    const std::string& LocalValue() const { return FLocalValue; }
    void SetLocalValue(const std::string& Text);

    // The text shown: trimmed LocalValue, else trimmed Value, else trimmed
    // DefaultValue.
    std::string ShownText() const;

    ThvAttributeList* OwnerList() const { return FOwnerList; }
    void SetOwnerList(ThvAttributeList* List) { FOwnerList = List; }

private:
    std::int32_t FAttributeId = 0;
    std::int32_t FAttributeTypeId = 0;
    std::string FCaption;
    std::string FDefaultValue;
    std::string FDescription;
    std::int32_t FOrder = 0;
    std::int32_t FParentCategoryId = 0;
    std::int32_t FParentGroupId = 0;
    std::string FValue;
    std::string FLocalValue;
    ThvAttributeList* FOwnerList = nullptr;
};

// The attributes of one category or one group.
class ThvAttributeList : public TXList, public TAttributeGroupPlace {
    TORVANE_XOBJECT(ThvAttributeList)
public:
    ThvAttributeList() = default;

    ThvAttribute* Add();
    // Appends an attribute and makes this list its owner.
    ThvAttribute* AddAttribute(std::unique_ptr<ThvAttribute> Attribute);
    TXObject* NewItem() override { return Add(); }
    ThvAttribute* GetItem(int Index) const override { return FItems.At(Index); }
    int GetCount() const override { return FItems.Count(); }
    void Clear() override;

    // The first attribute of this list with the id; nullptr when absent.
    ThvAttribute* FindAttribute(std::int32_t AttributeId) const;
    // AttributeTypeId of the first match; -1 when absent.
    std::int32_t FindAttributeTypeId(std::int32_t AttributeId) const;
    // For every attribute with the id (the last decides), Text := its shown
    // text; Text is left as it was when there is no match.
    void GetAttributeValue(std::int32_t AttributeId, std::string& Text) const;

    // The value operations over the attributes of this list.
    void ClearValues();
    void ApplyValue(std::int32_t AttributeId, const std::string& Text);
    void ApplyLocalValue(std::int32_t AttributeId, const std::string& Text);
    void CollectAttributeIds(hvAttributeValueArray& Values) const;
    int CountAttributes() const { return GetCount(); }

    // Replaces the items by the attributes of the array (each given the
    // list's ParentCategoryId and ParentGroupId).
    void LoadFromArray(const hvAttributeArray& Attributes);

private:
    void ApplyToAttributes(std::int32_t AttributeId, const std::string& Text,
                           void (ThvAttribute::*Apply)(const std::string&));

    structures_detail::TOwnedItems<ThvAttribute> FItems;
};

// --- Groups --------------------------------------------------------------------

class ThvAttributeGroup : public TAttributeContainer {
    TORVANE_XOBJECT(ThvAttributeGroup)
public:
    ThvAttributeGroup() = default;

    const std::string& Group() const { return FGroup; }
    void SetGroup(const std::string& Value) { FGroup = Value; }
    std::int32_t GroupId() const { return FGroupId; }
    void SetGroupId(std::int32_t Value);
    std::int32_t ParentGroupId() const { return FParentGroupId; }
    void SetParentGroupId(std::int32_t Value) { FParentGroupId = Value; }

    ThvAttributeGroupList* OwnerList() const { return FOwnerList; }
    void SetOwnerList(ThvAttributeGroupList* List) { FOwnerList = List; }

    // Over the subtree of this group: its Groups first, then its Attributes.
    ThvAttribute* FindAttribute(std::int32_t AttributeId) const;
    // Its Groups, then its Attributes; the first result that is not negative.
    std::int32_t FindAttributeTypeId(std::int32_t AttributeId) const;
    // Its Attributes; when Text is still empty, its Groups.
    void GetAttributeValue(std::int32_t AttributeId, std::string& Text) const;
    // Its Attributes, then its Groups.
    void ClearValues();
    void ApplyValue(std::int32_t AttributeId, const std::string& Text);
    void ApplyLocalValue(std::int32_t AttributeId, const std::string& Text);
    void CollectAttributeIds(hvAttributeValueArray& Values) const;
    int CountAttributes() const;

private:
    std::string FGroup;
    std::int32_t FGroupId = 0;
    std::int32_t FParentGroupId = 0;
    ThvAttributeGroupList* FOwnerList = nullptr;
};

// The groups of one category or one group.
class ThvAttributeGroupList
    : public TAttributeItemList<ThvAttributeGroupList, ThvAttributeGroup, TAttributeGroupPlace> {
    TORVANE_XOBJECT(ThvAttributeGroupList)
public:
    ThvAttributeGroupList() = default;

    ThvAttributeGroup* Add();
    // Appends a group, gives it the list's session manager and makes this list
    // its owner; its ParentCategoryId and ParentGroupId stay as they are.
    ThvAttributeGroup* AddGroup(std::unique_ptr<ThvAttributeGroup> Group) { return AppendItem(std::move(Group)); }
    // Removes the group (with everything below it) without freeing it;
    // nullptr when it is not in this list. With AddGroup on another list it
    // moves a group to another place in the tree.
    std::unique_ptr<ThvAttributeGroup> Extract(ThvAttributeGroup* Group);
    TXObject* NewItem() override { return Add(); }
    // Index at this level; -1 when absent.
    int IndexOfId(std::int32_t GroupId) const { return FItems.IndexOfId(GroupId, &ThvAttributeGroup::GroupId); }

    // This level first, then item by item into each group's Groups.
    ThvAttributeGroup* FindGroupById(std::int32_t GroupId) const;
    // The first hit of the groups in order.
    ThvAttribute* FindAttribute(std::int32_t AttributeId) const;
    // The first result of the groups that is not negative; -1 otherwise.
    std::int32_t FindAttributeTypeId(std::int32_t AttributeId) const;
    // Text := empty, then each group in order until Text is not empty.
    void GetAttributeValue(std::int32_t AttributeId, std::string& Text) const;

    void ApplyValue(std::int32_t AttributeId, const std::string& Text);
    void ApplyLocalValue(std::int32_t AttributeId, const std::string& Text);

    // Replaces the items by the groups of the array, recursively.
    void LoadFromArray(const hvAttributeGroupArray& Groups);
};

// --- Categories ----------------------------------------------------------------

class ThvAttributeCategory : public TAttributeContainer {
    TORVANE_XOBJECT(ThvAttributeCategory)
public:
    ThvAttributeCategory();
    ~ThvAttributeCategory() override;

    ThvAttributeCategoryList& Categories() const { return *FCategories; }

    const std::string& Category() const { return FCategory; }
    void SetCategory(const std::string& Value) { FCategory = Value; }
    std::int32_t CategoryId() const { return FCategoryId; }
    void SetCategoryId(std::int32_t Value);
    bool HasCategories() const { return FHasCategories; }
    void SetHasCategories(bool Value) { FHasCategories = Value; }

    ThvAttributeCategoryList* OwnerList() const { return FOwnerList; }
    void SetOwnerList(ThvAttributeCategoryList* List) { FOwnerList = List; }
    // Stores it and hands it to the three lists.
    void SetSessionManager(ThvSessionManager* Manager);

    // Its Attributes, then its Groups, then its Categories.
    ThvAttribute* FindAttribute(std::int32_t AttributeId) const;
    // Its Categories, then its Groups, then its Attributes; the first result
    // that is not negative, else -1.
    std::int32_t FindAttributeTypeId(std::int32_t AttributeId) const;
    // Its Attributes; when empty, its Groups; when still empty, its Categories.
    void GetAttributeValue(std::int32_t AttributeId, std::string& Text) const;
    // Its Attributes, then its Categories, then its Groups.
    void ClearValues();
    void ApplyValue(std::int32_t AttributeId, const std::string& Text);
    void ApplyLocalValue(std::int32_t AttributeId, const std::string& Text);
    void CollectAttributeIds(hvAttributeValueArray& Values) const;
    int CountAttributes() const;

private:
    // Freed before the Groups and Attributes of the base.
    std::unique_ptr<ThvAttributeCategoryList> FCategories;
    std::string FCategory;
    std::int32_t FCategoryId = 0;
    bool FHasCategories = false;
    ThvAttributeCategoryList* FOwnerList = nullptr;
};

// The categories of one level. The structure's top list holds the root
// category "Vehicle Information" (CategoryId 0), which the data module adds.
class ThvAttributeCategoryList
    : public TAttributeItemList<ThvAttributeCategoryList, ThvAttributeCategory, TAttributeListPlace> {
    TORVANE_XOBJECT(ThvAttributeCategoryList)
public:
    ThvAttributeCategoryList();
    ~ThvAttributeCategoryList() override;

    ThvAttributeCategory* Add();
    // Appends a category, gives it the list's session manager and makes this
    // list its owner.
    ThvAttributeCategory* AddCategory(std::unique_ptr<ThvAttributeCategory> Category) {
        return AppendItem(std::move(Category));
    }
    TXObject* NewItem() override { return Add(); }
    void Clear() override;
    // Index at this level; -1 when absent.
    int IndexOfId(std::int32_t CategoryId) const {
        return FItems.IndexOfId(CategoryId, &ThvAttributeCategory::CategoryId);
    }

    // The category with the id anywhere below: this level first, then item by
    // item depth-first into each item's Categories (groups are not searched).
    ThvAttributeCategory* FindById(std::int32_t CategoryId) const;
    // The group with the id anywhere below: item by item, for each category
    // first its Categories, then its Groups (a group list: its level first,
    // then each group's Groups).
    ThvAttributeGroup* FindGroupById(std::int32_t GroupId) const;
    // The first attribute with the id in the items' order (each category: its
    // Attributes, Groups, Categories); nullptr when absent.
    ThvAttribute* FindAttribute(std::int32_t AttributeId) const;
    // The AttributeTypeId of that attribute as the items answer in order (each
    // category: its Categories, Groups, Attributes), the first that is not
    // negative; -1 when absent.
    std::int32_t FindAttributeTypeId(std::int32_t AttributeId) const;
    // The trimmed text shown for the attribute: LocalValue, else Value, else
    // DefaultValue; empty when absent.
    void GetAttributeValue(std::int32_t AttributeId, std::string& Text) const;
    std::string GetAttributeValue(std::int32_t AttributeId) const;

    // ClearValues (of the base) empties Value and LocalValue of every
    // attribute below.
    // Sets Value (LocalValue) of every attribute with the id below.
    void ApplyValue(std::int32_t AttributeId, const std::string& Text);
    void ApplyLocalValue(std::int32_t AttributeId, const std::string& Text);
    // The same for each element of the array, in array order (a later element
    // with the same id overwrites an earlier one; unknown ids change nothing).
    void ApplyValues(const hvAttributeValueArray& Values);
    void ApplyLocalValues(const hvAttributeValueArray& Values);
    // CollectAttributeIds (of the base) appends one hvAttributeValue (only
    // AttributeID set) per attribute below, in walk order; CountAttributes
    // is the number of attributes below, 0 meaning "not loaded".

    // Replaces the items by the categories of the array, recursively; a nested
    // array whose flag is false is not read.
    void LoadFromArray(const hvAttributeCategoryArray& Categories);

private:
    struct TIndex;
    const TIndex& Index() const;
    void ApplyToAttributes(std::int32_t AttributeId, const std::string& Text,
                           void (ThvAttribute::*Apply)(const std::string&));

    mutable std::unique_ptr<TIndex> FIndex;
};

// --- Attribute types -----------------------------------------------------------

class ThvAttributePickItem : public TXObject {
    TORVANE_XOBJECT(ThvAttributePickItem)
public:
    std::int32_t AttributeTypeId() const { return FAttributeTypeId; }
    void SetAttributeTypeId(std::int32_t Value) { FAttributeTypeId = Value; }
    const std::string& PickItem() const { return FPickItem; }
    void SetPickItem(const std::string& Value) { FPickItem = Value; }
    std::int32_t PickItemId() const { return FPickItemId; }
    void SetPickItemId(std::int32_t Value) { FPickItemId = Value; }

private:
    std::int32_t FAttributeTypeId = 0;
    std::string FPickItem;
    std::int32_t FPickItemId = 0;
};

// The choices of one attribute type, in server order.
class ThvAttributePickList : public TXList {
    TORVANE_XOBJECT(ThvAttributePickList)
public:
    ThvAttributePickItem* Add() { return FItems.Append(std::make_unique<ThvAttributePickItem>()); }
    TXObject* NewItem() override { return Add(); }
    ThvAttributePickItem* GetItem(int Index) const override { return FItems.At(Index); }
    int GetCount() const override { return FItems.Count(); }
    void Clear() override { FItems.Clear(); }
    void Reserve(int Count) { FItems.Reserve(Count); }

private:
    structures_detail::TOwnedItems<ThvAttributePickItem> FItems;
};

class ThvAttributeType : public TXObject {
    TORVANE_XOBJECT(ThvAttributeType)
public:
    ThvAttributeType();
    ~ThvAttributeType() override;

    // The kind of the type ("Image", "Boolean", "Locale", ...).
    const std::string& AttributeType() const { return FAttributeType; }
    void SetAttributeType(const std::string& Value) { FAttributeType = Value; }
    std::int32_t AttributeTypeId() const { return FAttributeTypeId; }
    void SetAttributeTypeId(std::int32_t Value) { FAttributeTypeId = Value; }
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value) { FCaption = Value; }
    // Used when an attribute has neither value nor default of its own.
    const std::string& DefaultValue() const { return FDefaultValue; }
    void SetDefaultValue(const std::string& Value) { FDefaultValue = Value; }
    ThvAttributePickList& PickList() const { return *FPickList; }

private:
    std::string FAttributeType;
    std::int32_t FAttributeTypeId = 0;
    std::string FCaption;
    std::string FDefaultValue;
    std::unique_ptr<ThvAttributePickList> FPickList;
};

class ThvAttributeTypeList : public TXList, public TSessionReference {
    TORVANE_XOBJECT(ThvAttributeTypeList)
public:
    ThvAttributeType* Add() { return FItems.Append(std::make_unique<ThvAttributeType>()); }
    TXObject* NewItem() override { return Add(); }
    ThvAttributeType* GetItem(int Index) const override { return FItems.At(Index); }
    int GetCount() const override { return FItems.Count(); }
    void Clear() override { FItems.Clear(); }
    // -1 when absent.
    int IndexOfId(std::int32_t AttributeTypeId) const;

    // Replaces the items by the types of the array, each with its pick list.
    void LoadFromArray(const hvAttributeTypeArray& Types);

private:
    structures_detail::TOwnedItems<ThvAttributeType> FItems;
};

// --- The structure -------------------------------------------------------------

class ThvAttributeStructure : public TXObject {
    TORVANE_XOBJECT(ThvAttributeStructure)
public:
    ThvAttributeStructure();
    ~ThvAttributeStructure() override;

    ThvAttributeTypeList& AttributeTypes() const { return *FAttributeTypes; }
    ThvAttributeCategoryList& Categories() const { return *FCategories; }

    ThvSessionManager* SessionManager() const { return FSessionManager; }
    // Stores the reference and hands it to Categories and AttributeTypes.
    void SetSessionManager(ThvSessionManager* Manager);

private:
    // Declared so that destruction frees Categories, then AttributeTypes.
    std::unique_ptr<ThvAttributeTypeList> FAttributeTypes;
    std::unique_ptr<ThvAttributeCategoryList> FCategories;
    ThvSessionManager* FSessionManager = nullptr;
};

} // namespace torvane
