#pragma once
// The accounting package's items (with prices, stock figures and the shop's
// custom fields: data extensions of owner "0", such as UPC) and item groups
// with their lines. Items are read by a raw ItemQueryRq when the package
// accepts qbXML 4.1, otherwise by the kit's item search; groups always by a
// raw ItemGroupQueryRq.
//
// A fill empties the list and marks it stale, then fresh once every entry was
// read. A kit error, an answer that is not XML, or an amount or quantity that
// cannot be read ends it with the error, the list stale and holding the
// entries read before.
#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sales/core/Cents.h"
#include "sales/core/uQBEntities.h"
#include "utils/OwnedItems.h"

namespace torvane {

class TQBConnection;

class TQBInventoryItem : public TQBEntity {
public:
    // name=value pairs in the order first set.
    using TCustomFields = std::vector<std::pair<std::string, std::string>>;

    TCustomFields CustomFields;
    std::string FullName;
    // The kind name of the item's Ret element ("Inventory Part"; "Unknown").
    std::string Kind;
    // The item's id (the inherited ListID is not used for items).
    std::string ListID;
    std::string Name;
    std::string ParentId, ParentFullName;
    // Cents.
    TCents PurchaseCost = 0;
    std::string PurchaseDesc;
    std::int32_t QuantityOnHand = 0;
    std::int32_t QuantityOnOrder = 0;
    std::int32_t QuantityOnSalesOrder = 0;
    std::int32_t ReorderPoint = 0;
    std::string Description;
    // Cents.
    TCents Price = 0;
    std::string SalesTaxCodeId, SalesTaxCodeFullName;
    TQBConnection* Connection = nullptr;
    // TaxRate of a tax item, PricePercent of a discount or charge.
    double Rate = 0;

    // FullName, or Name when FullName is empty.
    std::string GetDisplayName() const;
    // The value of the custom field of that name (any case); empty when none.
    std::string GetCustomField(const std::string& FieldName) const;

    // Reads one item Ret node: fields whose elements are absent keep their
    // values. Raises EConvertError for a number, time or Boolean that
    // cannot be read.
    void LoadFromNode(const pugi::xml_node& Node);
    // Reads one item Ret aggregate given as text (EQBXMLReadError when it is
    // not XML).
    void LoadFromText(const std::string& Text);
    // Reads the item with that id from the package into this item (qbXML
    // 4.1 whatever the probe says); an answer without an item keeps every
    // field.
    void RefreshByListID(const std::string& Id);

    // The request RefreshByListID sends.
    static std::string RefreshRequestText(const std::string& Id);

private:
    void SetCustomField(const std::string& name, const std::string& value);
};

class TQBInventoryItemList : public TQBTimedList {
public:
    using TQBTimedList::TQBTimedList;

    // Binds the list; every item added afterwards gets the same connection.
    void SetConnection(TQBConnection* Connection) { connection_ = Connection; }
    // The raw fill under qbXML 4.1 (custom fields asked for only when
    // WithCustomFields), else the kit fill (custom fields read when the
    // answers hold them).
    void Populate(bool WithCustomFields);
    // The same fill without the wait cursor, for a worker thread (the list
    // and its connection the worker's own).
    void Read(bool WithCustomFields);
    // The items another list read (on a worker) become this list's, fresh,
    // each bound to this list's connection.
    void TakeItems(TQBInventoryItemList& other);
    // A new empty item bound to the list's connection.
    TQBInventoryItem* AddItem();
    // The first item whose ListID equals Id without case; -1 when none.
    std::int32_t IndexOfListID(const std::string& Id) const { return index_.IndexOf(items_, Id); }
    std::int32_t GetCount() const { return static_cast<std::int32_t>(items_.size()); }
    // Raises Exception outside 0 to GetCount() - 1.
    TQBInventoryItem* GetItem(std::int32_t Index) const { return OwnedItemAt(items_, Index); }
    void Clear();

    // The request of the raw fill.
    static std::string RequestText(bool WithCustomFields);
    // Appends the items of a raw ItemQueryRs: every child with an item Ret
    // name, the others skipped.
    void ReadResponse(const std::string& Response);

private:
    void Append(std::unique_ptr<TQBInventoryItem> item);

    TQBConnection* connection_ = nullptr;
    std::vector<std::unique_ptr<TQBInventoryItem>> items_;
    TOwnedItemIndex<TQBInventoryItem, std::string TQBInventoryItem::*> index_{&TQBInventoryItem::ListID};
};

class TQBGroupItem {
public:
    std::string ItemFullName;
    std::string ItemId;
    std::int32_t Quantity = 0;
};

// A group's lines in document order.
class TQBGroupItemList {
public:
    std::int32_t GetCount() const { return static_cast<std::int32_t>(items_.size()); }
    // Raises Exception outside 0 to GetCount() - 1.
    TQBGroupItem* GetItem(std::int32_t Index) const { return OwnedItemAt(items_, Index); }
    TQBGroupItem* Add();

private:
    std::vector<std::unique_ptr<TQBGroupItem>> items_;
};

// Its id is the inherited ListID.
class TQBInventoryGroup : public TQBEntity {
public:
    TQBGroupItemList Lines;
    std::string Name;
    // Reads one ItemGroupRet node; raises EConvertError as the items do.
    void LoadFromNode(const pugi::xml_node& Node);
};

class TQBInventoryGroupList : public TQBTimedList {
public:
    using TQBTimedList::TQBTimedList;

    void SetConnection(TQBConnection* Connection) { connection_ = Connection; }
    // One raw ItemGroupQueryRq: with its element list and the kit version
    // "4.1" only when the package accepts 4.1.
    void Populate();
    std::int32_t GetCount() const { return static_cast<std::int32_t>(items_.size()); }
    // Raises Exception outside 0 to GetCount() - 1.
    TQBInventoryGroup* GetItem(std::int32_t Index) const { return OwnedItemAt(items_, Index); }
    void Clear() { items_.clear(); }

    static std::string RequestText(bool Supports41);
    void ReadResponse(const std::string& Response);

private:
    TQBConnection* connection_ = nullptr;
    std::vector<std::unique_ptr<TQBInventoryGroup>> items_;
};

} // namespace torvane
