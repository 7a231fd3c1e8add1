/*
 * Turns qbXML answers into inventory items and item groups. The item list picks its route by what
 * the connection supports, but the raw query and the kit search both end in the same node reader,
 * which sorts each child element into a field. Groups go through one raw query and a reader of
 * their own. A list must be bound to a connection before it is filled, and it is marked fresh as
 * the last step, so an exception on the way leaves it stale. The id index of the item list answers
 * with positions in the item vector and is reset when that vector is emptied or replaced.
 */
#include "uQBInventory.h"

#include <limits>
#include <unordered_map>

#include "sales/core/ibqObjSearch.h"
#include "sales/core/ibqQBObject.h"
#include "sales/core/ibqTransport.h"
#include "sales/core/ibqXml.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBConst.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

namespace {

// Tests the range before narrowing, because the cast alone would quietly give another number:
// 2147483647 passes, 2147483648 raises EConvertError. The text serves only the error message.
std::int32_t Fit32(std::int64_t value, const std::string& text) {
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        throw EConvertError(Format("'%s' is out of range", text.c_str()));
    return static_cast<std::int32_t>(value);
}
TCents Cents(const pugi::xml_node& node) { return QBAmountCents(node.text().get()); }
// Rounds in 64 bits first and checks the range afterwards, so the limit applies to the rounded
// figure.
std::int32_t Rounded(const pugi::xml_node& node) {
    const std::string text = node.text().get();
    return Fit32(QBRoundedNumber(text), text);
}

// Writes only the parts that are present; for an absent one the caller's string keeps what it
// held. Other children of the reference are passed over.
void ReadRef(const pugi::xml_node& ref, std::string& id, std::string& fullName) {
    ForEachChildElement(ref, [&](const pugi::xml_node& part) {
        if (IsNamed(part, "ListID"))
            id = part.text().get();
        else if (IsNamed(part, "FullName"))
            fullName = part.text().get();
    });
}

// Turns an unset connection into an Exception before it is dereferenced. The fills call it after
// emptying the list and marking it stale, so an unbound list ends up empty and stale.
TQBConnection& BoundConnection(TQBConnection* connection) {
    if (!connection)
        throw Exception("The item list has no accounting connection.");
    return *connection;
}

} // namespace

// ---- one item --------------------------------------------------------------------

std::string TQBInventoryItem::GetDisplayName() const { return FullName.empty() ? Name : FullName; }

// A linear scan in which the first match wins. SetCustomField stores no empty values, so for
// fields it wrote an empty answer means that the field is absent.
std::string TQBInventoryItem::GetCustomField(const std::string& FieldName) const {
    for (const auto& [name, value] : CustomFields)
        if (SameTextAscii(name, FieldName))
            return value;
    return {};
}

// Keeps one entry for a name whatever its letter case. Setting "upc" when "UPC" exists replaces
// the value but keeps the old spelling and position; an empty value removes the entry, and for an
// unknown name it adds nothing.
void TQBInventoryItem::SetCustomField(const std::string& name, const std::string& value) {
    for (auto field = CustomFields.begin(); field != CustomFields.end(); ++field)
        if (SameTextAscii(field->first, name)) {
            if (value.empty())
                CustomFields.erase(field);
            else
                field->second = value;
            // The loop must end here: erase has invalidated the iterator, and advancing it would
            // be undefined behaviour.
            return;
        }
    if (!value.empty())
        CustomFields.emplace_back(name, value);
}

namespace {

// The elements an item node's reading knows, found by one look-up per child.
enum class TItemElement {
    ListID,
    Name,
    FullName,
    TimeCreated,
    TimeModified,
    IsActive,
    // Two element names lead here, SalesDesc and ItemDesc.
    Description,
    SalesPrice,
    PurchaseDesc,
    PurchaseCost,
    QuantityOnHand,
    QuantityOnOrder,
    QuantityOnSalesOrder,
    ReorderPoint,
    TaxRate,
    // This element and the next are wrappers: their values sit one level deeper and are read by a
    // nested loop.
    SalesOrPurchase,
    SalesAndPurchase,
    SalesTaxCodeRef,
    ParentRef,
    DataExtRet,
    Other
};

// The table is built once, on the first call, and only read afterwards, so a worker thread filling
// its own list can share it. Names match without regard to ASCII case, and an unlisted name gives
// Other, which the reader ignores.
TItemElement ItemElementOf(const pugi::xml_node& node) {
    static const std::unordered_map<std::string, TItemElement, TAsciiNoCaseHash, TAsciiNoCaseEqual> elements = {
        {"ListID", TItemElement::ListID},
        {"Name", TItemElement::Name},
        {"FullName", TItemElement::FullName},
        {"TimeCreated", TItemElement::TimeCreated},
        {"TimeModified", TItemElement::TimeModified},
        {"IsActive", TItemElement::IsActive},
        {"SalesDesc", TItemElement::Description},
        {"ItemDesc", TItemElement::Description},
        {"SalesPrice", TItemElement::SalesPrice},
        {"PurchaseDesc", TItemElement::PurchaseDesc},
        {"PurchaseCost", TItemElement::PurchaseCost},
        {"QuantityOnHand", TItemElement::QuantityOnHand},
        {"QuantityOnOrder", TItemElement::QuantityOnOrder},
        {"QuantityOnSalesOrder", TItemElement::QuantityOnSalesOrder},
        {"ReorderPoint", TItemElement::ReorderPoint},
        {"TaxRate", TItemElement::TaxRate},
        {"SalesOrPurchase", TItemElement::SalesOrPurchase},
        {"SalesAndPurchase", TItemElement::SalesAndPurchase},
        {"SalesTaxCodeRef", TItemElement::SalesTaxCodeRef},
        {"ParentRef", TItemElement::ParentRef},
        {"DataExtRet", TItemElement::DataExtRet}};
    const auto found = elements.find(node.name());
    return found == elements.end() ? TItemElement::Other : found->second;
}

} // namespace

// Writes straight into this item as it walks the children. A value that cannot be read raises
// halfway, with the earlier fields already changed, which is why the list fills load into a new
// item and append it only afterwards. When an element repeats, or two elements feed one field, the
// later in document order wins.
void TQBInventoryItem::LoadFromNode(const pugi::xml_node& Node) {
    Kind = TypeNameFromTag(Node.name());
    ForEachChildElement(Node, [&](const pugi::xml_node& child) {
        // pugixml gives an empty string, not null, for an element without text. The pointer
        // belongs to the document, and the string fields copy from it.
        const char* value = child.text().get();
        switch (ItemElementOf(child)) {
        case TItemElement::ListID:
            // This is the item's own ListID, which hides the one in TQBEntity. The list's index
            // looks at this field; code reading through a TQBEntity reference would see the other.
            ListID = value;
            break;
        case TItemElement::Name:
            Name = value;
            break;
        case TItemElement::FullName:
            FullName = value;
            break;
        case TItemElement::TimeCreated:
            TimeCreated = ISOToDateTime(value);
            break;
        case TItemElement::TimeModified:
            TimeModified = ISOToDateTime(value);
            break;
        case TItemElement::IsActive:
            // Strict: an empty IsActive element raises EConvertError and so ends a fill.
            IsActive = QBTextToBool(value);
            break;
        case TItemElement::Description:
            Description = value;
            break;
        case TItemElement::SalesPrice:
            Price = Cents(child);
            break;
        case TItemElement::PurchaseDesc:
            PurchaseDesc = value;
            break;
        case TItemElement::PurchaseCost:
            PurchaseCost = Cents(child);
            break;
        case TItemElement::QuantityOnHand:
            QuantityOnHand = Rounded(child);
            break;
        case TItemElement::QuantityOnOrder:
            QuantityOnOrder = Rounded(child);
            break;
        case TItemElement::QuantityOnSalesOrder:
            QuantityOnSalesOrder = Rounded(child);
            break;
        case TItemElement::ReorderPoint:
            ReorderPoint = Rounded(child);
            break;
        case TItemElement::TaxRate:
            // Rate is shared with PricePercent below. GroupPrice treats an item with a Rate above
            // 0 as a percentage line and then does not look at its Price.
            Rate = QBNumber(value);
            break;
        case TItemElement::SalesOrPurchase:
            // Price and PricePercent go to different fields, and the one that is absent is not
            // reset: a new item keeps 0 there, a refreshed item its former value.
            ForEachChildElement(child, [&](const pugi::xml_node& part) {
                if (IsNamed(part, "Desc"))
                    Description = part.text().get();
                else if (IsNamed(part, "Price"))
                    Price = Cents(part);
                else if (IsNamed(part, "PricePercent"))
                    Rate = QBNumber(part.text().get());
            });
            break;
        case TItemElement::SalesAndPurchase:
            // The nested parts fill the same fields as the flat elements of those names above.
            ForEachChildElement(child, [&](const pugi::xml_node& part) {
                if (IsNamed(part, "SalesDesc"))
                    Description = part.text().get();
                else if (IsNamed(part, "SalesPrice"))
                    Price = Cents(part);
                else if (IsNamed(part, "PurchaseDesc"))
                    PurchaseDesc = part.text().get();
                else if (IsNamed(part, "PurchaseCost"))
                    PurchaseCost = Cents(part);
            });
            break;
        case TItemElement::SalesTaxCodeRef:
            ReadRef(child, SalesTaxCodeId, SalesTaxCodeFullName);
            break;
        case TItemElement::ParentRef:
            ReadRef(child, ParentId, ParentFullName);
            break;
        case TItemElement::DataExtRet: {
            // The parts are collected first and judged after the loop, since the owner may come
            // after the name and value. An extension without a value arrives as an empty text,
            // which removes a field of that name.
            std::string name, extValue, owner;
            ForEachChildElement(child, [&](const pugi::xml_node& part) {
                if (IsNamed(part, "DataExtName"))
                    name = part.text().get();
                else if (IsNamed(part, "DataExtValue"))
                    extValue = part.text().get();
                else if (IsNamed(part, "OwnerID"))
                    owner = part.text().get();
            });
            // Only the shop's own fields (owner "0").
            if (owner == "0" && !name.empty())
                SetCustomField(name, extValue);
            break;
        }
        case TItemElement::Other:
            break;
        }
    });
}

// The parsed document lives only for this call; that is enough because LoadFromNode copies each
// text it keeps.
void TQBInventoryItem::LoadFromText(const std::string& Text) {
    pugi::xml_document document;
    LoadQBXMLText(document, Text);
    LoadFromNode(document.document_element());
}

// Asks for the same element list as the item list's RequestText, so a refreshed item is read from
// the same set of elements as a listed one.
std::string TQBInventoryItem::RefreshRequestText(const std::string& Id) {
    return QBXMLRequestText("4.0", "<ItemQueryRq>" + XmlElement("ListID", Id) + IncludeRetElements(QBItemElements()) +
                                       "</ItemQueryRq>");
}

// The request is sent and its answer taken before any field changes, so a failed exchange leaves
// the item as it was. A value that cannot be read raises during loading and can leave it partly
// updated.
void TQBInventoryItem::RefreshByListID(const std::string& Id) {
    TWaitScope wait;
    TibqQBObject object;
    object.QBConnectionString = BoundConnection(Connection).ConnectionString();
    object.QBXMLVersion = "4.1";
    const TQBResponseReader reader(object.SendRequest(RefreshRequestText(Id)));
    for (const pugi::xml_node& ret : reader.Rets("ItemQueryRq", IsItemRetTag))
        LoadFromNode(ret);
}

// ---- the item list -----------------------------------------------------------------

TQBInventoryItem* TQBInventoryItemList::AddItem() {
    auto item = std::make_unique<TQBInventoryItem>();
    item->Connection = connection_;
    items_.push_back(std::move(item));
    // The pointer survives later growth of the vector, because the items themselves do not move.
    // It dangles after Clear, TakeItems or a new fill.
    return items_.back().get();
}

void TQBInventoryItemList::Clear() {
    items_.clear();
    // The index holds answers about the old positions, so it is reset together with the items.
    index_.Reset();
}

void TQBInventoryItemList::Append(std::unique_ptr<TQBInventoryItem> item) { items_.push_back(std::move(item)); }

// Asks for active items only. The OwnerID element requests the data extensions of owner 0, the
// same owner LoadFromNode accepts when it stores custom fields.
std::string TQBInventoryItemList::RequestText(bool WithCustomFields) {
    return QBXMLRequestText("4.0", std::string("<ItemQueryRq><ActiveStatus>ActiveOnly</ActiveStatus>") +
                                       IncludeRetElements(QBItemElements()) +
                                       (WithCustomFields ? "<OwnerID>0</OwnerID>" : "") + "</ItemQueryRq>");
}

// Adds to what the list holds and leaves its freshness alone; emptying and marking are left to
// Read. If an item raises, those appended before it stay.
void TQBInventoryItemList::ReadResponse(const std::string& Response) {
    // Kept as a named object for the whole loop, since the nodes below are only handles into a
    // parsed document.
    const TQBResponseReader reader(Response);
    const std::vector<pugi::xml_node> rets = reader.Rets("ItemQueryRq", IsItemRetTag);
    items_.reserve(items_.size() + rets.size());
    for (const pugi::xml_node& ret : rets) {
        // An item that fails to read is not kept.
        auto item = std::make_unique<TQBInventoryItem>();
        item->Connection = connection_;
        item->LoadFromNode(ret);
        Append(std::move(item));
    }
}

// The wait scope ends when the function is left, also by an exception.
void TQBInventoryItemList::Populate(bool WithCustomFields) {
    TWaitScope wait;
    Read(WithCustomFields);
}

// Replaces the whole contents, so pointers to this list's former items dangle afterwards. The
// other list must be a different one: passing this list itself would leave it empty.
void TQBInventoryItemList::TakeItems(TQBInventoryItemList& other) {
    items_ = std::move(other.items_);
    other.Clear();
    index_.Reset();
    // The items still point at the connection of the list that read them, and a later
    // RefreshByListID would use it.
    for (const std::unique_ptr<TQBInventoryItem>& item : items_)
        item->Connection = connection_;
    // Starts a period only if none is running; a list that is still fresh keeps its earlier end.
    SetFresh(true);
}

void TQBInventoryItemList::Read(bool WithCustomFields) {
    Clear();
    // Needed even though the last step sets the list fresh, because SetFresh(true) does not extend
    // a running period. With a time-out of 300000, a list fresh from 0 and refilled at 200000
    // would otherwise go stale at 300000 instead of 500000.
    SetFresh(false);
    TQBConnection& connection = BoundConnection(connection_);
    if (connection.SupportsQBXML41()) {
        TibqQBObject object;
        object.QBConnectionString = connection.ConnectionString();
        object.QBXMLVersion = "4.1";
        ReadResponse(object.SendRequest(RequestText(WithCustomFields)));
    } else {
        // WithCustomFields has no effect on this route.
        TibqObjSearch search;
        search.QBConnectionString = connection.ConnectionString();
        search.QueryType = 18;
        search.ActiveStatus = asActiveOnly;
        search.Search();
        items_.reserve(static_cast<std::size_t>(search.ResultCount()));
        for (int i = 0; i < search.ResultCount(); ++i) {
            auto item = std::make_unique<TQBInventoryItem>();
            item->Connection = connection_;
            // Each result is a separate text and is parsed by itself. If it raises, this item is
            // destroyed unappended and the list stays stale.
            item->LoadFromText(search.ResultAggregate(i));
            Append(std::move(item));
        }
    }
    SetFresh(true);
}

// ---- the groups --------------------------------------------------------------------

TQBGroupItem* TQBGroupItemList::Add() {
    items_.push_back(std::make_unique<TQBGroupItem>());
    // The line stays at its address when more are added, so the pointer can be kept while the
    // group lives.
    return items_.back().get();
}

// Plain fields are overwritten, but lines are appended: reading into a group that already has
// lines would add to them. ReadResponse therefore uses a new group for each node.
void TQBInventoryGroup::LoadFromNode(const pugi::xml_node& Node) {
    ForEachChildElement(Node, [&](const pugi::xml_node& child) {
        const std::string value = child.text().get();
        if (IsNamed(child, "ListID"))
            ListID = value;
        else if (IsNamed(child, "TimeCreated"))
            TimeCreated = ISOToDateTime(value);
        else if (IsNamed(child, "TimeModified"))
            TimeModified = ISOToDateTime(value);
        else if (IsNamed(child, "Name"))
            Name = value;
        else if (IsNamed(child, "IsActive"))
            IsActive = QBTextToBool(value);
        else if (IsNamed(child, "ItemGroupLine")) {
            // Built aside and added once complete, so a quantity that cannot be read leaves no
            // half-filled line behind. Without a Quantity element it stays 0, and GroupPrice then
            // counts a fixed-price line as 0.
            TQBGroupItem line;
            ForEachChildElement(child, [&](const pugi::xml_node& part) {
                if (IsNamed(part, "ItemRef")) {
                    std::string id, fullName;
                    ReadRef(part, id, fullName);
                    line.ItemId = id;
                    line.ItemFullName = fullName;
                } else if (IsNamed(part, "Quantity"))
                    line.Quantity = Rounded(part);
            });
            *Lines.Add() = line;
        }
    });
}

std::string TQBInventoryGroupList::RequestText(bool Supports41) {
    return QBXMLRequestText("4.0", "<ItemGroupQueryRq>" +
                                       (Supports41 ? IncludeRetElements(QBItemGroupElements()) : std::string()) +
                                       "</ItemGroupQueryRq>");
}

// Appends without clearing. A group enters the list only after all its lines were read.
void TQBInventoryGroupList::ReadResponse(const std::string& Response) {
    const TQBResponseReader reader(Response);
    for (const pugi::xml_node& ret : reader.Rets("ItemGroupQueryRq", "ItemGroupRet")) {
        auto group = std::make_unique<TQBInventoryGroup>();
        group->LoadFromNode(ret);
        items_.push_back(std::move(group));
    }
}

void TQBInventoryGroupList::Populate() {
    TWaitScope wait;
    Clear();
    SetFresh(false);
    TQBConnection& connection = BoundConnection(connection_);
    // Asked once, because the request text and the kit version must agree on the answer.
    const bool supports41 = connection.SupportsQBXML41();
    TibqQBObject object;
    object.QBConnectionString = connection.ConnectionString();
    if (supports41)
        object.QBXMLVersion = "4.1";
    ReadResponse(object.SendRequest(RequestText(supports41)));
    SetFresh(true);
}

} // namespace torvane
