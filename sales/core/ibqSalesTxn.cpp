/*
 * Turns a sales document into qbXML add, query and update requests, and reads the returned Ret
 * back into the object. GetByTxnId, Add and Update all end in Load, which replaces the fields and
 * kit_ and then takes the snapshot read_. During an update, Fields compares the object with that
 * snapshot and sends only what differs, so a document must be loaded before it can be updated.
 * Derived classes supply the transaction's name and their own elements through TxnName, KindFields
 * and ReadKindFields.
 */
#include "ibqSalesTxn.h"

#include <algorithm>
#include <cstdlib>

#include "sales/core/QBValues.h"
#include "sales/core/ibqAddress.h"
#include "sales/core/ibqXml.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

namespace {

// A reference by list id; an empty id is sent only by an update, where it
// clears the reference.
std::string TxnRefElement(const std::string& name, const std::string& id, bool add) {
    // Some callers pass true even during an update, so that an empty id is left out there instead
    // of clearing the reference.
    if (id.empty() && add)
        return {};
    return "<" + name + ">" + XmlElement("ListID", id) + "</" + name + ">";
}

// Follows the same rule as TxnRefElement: an empty value is left out of an add, but written as an
// empty element by an update.
std::string TxnTextElement(const char* name, const std::string& value, bool add) {
    return value.empty() && add ? std::string() : XmlElement(name, value);
}

// The same address, however its elements are written; text that is no
// address is another.
bool SameAddress(const std::string& a, const std::string& b) {
    // Settles equal texts without parsing, two empty ones among them.
    if (a == b)
        return true;
    try {
        TibqAddress first;
        TibqAddress second;
        first.SetAggregate(a);
        second.SetAggregate(b);
        return first.Aggregate() == second.Aggregate();
    } catch (const std::exception&) {
        // Counting unreadable text as different makes an update send it instead of silently
        // dropping the caller's change.
        return false;
    }
}

} // namespace

// The names beside the ids (ItemName, ItemClassName and the like) are not compared, because Line
// sends only ids; changing a name alone is no change. A field newly written by Line must be added
// here too, or an update that changes only that field will not send the lines.
bool SameTxnLine(const TibqTxnLine& a, const TibqTxnLine& b) {
    return a.ItemId == b.ItemId && a.ItemGroupId == b.ItemGroupId && a.ItemDescription == b.ItemDescription &&
           a.Quantity == b.Quantity && a.ItemRate == b.ItemRate && a.ItemRatePercent == b.ItemRatePercent &&
           a.ItemAmount == b.ItemAmount && a.ItemPriceLevelId == b.ItemPriceLevelId && a.ItemClassId == b.ItemClassId &&
           a.ItemTaxCodeId == b.ItemTaxCodeId && a.ItemMarkupRate == b.ItemMarkupRate &&
           a.ItemMarkupRatePercent == b.ItemMarkupRatePercent;
}

bool SameTxnLines(const std::vector<TibqTxnLine>& a, const std::vector<TibqTxnLine>& b) {
    // With both ends given, lists of different length compare unequal without reading past the
    // shorter one. Order counts: two swapped lines are a change.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), SameTxnLine);
}

void TibqSalesTxn::SetItemCount(int count) {
    // A negative count would turn into a huge size in the cast below. Shrinking drops lines from
    // the end, growing appends default ones, and either can invalidate references that Item
    // returned.
    if (count < 0)
        RaiseError(qb_codes::kBadArgument, "The item count cannot be negative.");
    Items.resize(static_cast<std::size_t>(count));
}

TibqTxnLine& TibqSalesTxn::Item(int Index) {
    // Indexes start at zero: with three items, 0 to 2 are accepted and 3 raises.
    if (Index < 0 || Index >= ItemCount())
        RaiseError(qb_codes::kBadArgument, Format("The item index %d is out of range.", Index));
    return Items[static_cast<std::size_t>(Index)];
}

std::string TibqSalesTxn::Line(const TibqTxnLine& line, bool add) const {
    // For a sales order this gives "SalesOrderLineAdd" or "SalesOrderLineMod".
    const std::string name = std::string(TxnName()) + (add ? "LineAdd" : "LineMod");
    std::string text = "<" + name + ">";
    // In qbXML a TxnLineID of -1 asks for a new line. Load keeps no line ids, so an update writes
    // its lines anew instead of editing the existing ones.
    if (!add)
        text += XmlElement("TxnLineID", "-1");
    // Empty values are left out in an update as well, since each line is written as new and has
    // nothing to clear.
    text += TxnRefElement("ItemRef", line.ItemId, true) + TxnRefElement("ItemGroupRef", line.ItemGroupId, true);
    text += TxnTextElement("Desc", line.ItemDescription, true) + TxnTextElement("Quantity", line.Quantity, true);
    // A percentage takes the place of the amount rate: with ItemRatePercent 10 and ItemRate 500,
    // only RatePercent 10 is sent. At zero or below, Rate is sent, even when it is zero.
    if (line.ItemRatePercent > 0)
        text += XmlElement("RatePercent", std::to_string(line.ItemRatePercent));
    else
        text += XmlElement("Rate", QBAmountText(line.ItemRate));
    if (HasPriceLevels())
        text += TxnRefElement("PriceLevelRef", line.ItemPriceLevelId, true);
    text += TxnRefElement("ClassRef", line.ItemClassId, true);
    text += XmlElement("Amount", QBAmountText(line.ItemAmount));
    text += TxnRefElement("SalesTaxCodeRef", line.ItemTaxCodeId, true);
    if (HasMarkups()) {
        // Only zero counts as no markup; a negative one is sent.
        if (line.ItemMarkupRate != 0)
            text += XmlElement("MarkupRate", std::to_string(line.ItemMarkupRate));
        if (line.ItemMarkupRatePercent != 0)
            text += XmlElement("MarkupRatePercent", std::to_string(line.ItemMarkupRatePercent));
    }
    return text + "</" + name + ">";
}

std::string TibqSalesTxn::Fields(bool add) const {
    // An update sends what differs from the document as read; what it omits
    // the package keeps as it is (sending a ship-to read from the customer
    // back would make it the document's own).
    const TibqSalesTxnFields& read = read_.Fields;
    // For an add this is true throughout, and the element helpers then drop the empty values. For
    // an update, a Memo read as "a" and now empty is sent as an empty element, which clears it,
    // while an untouched Memo is not sent.
    const auto changed = [&](const std::string& now, const std::string& before) { return add || now != before; };
    std::string fields;
    // The package uses EditSequence to refuse an update based on an outdated copy of the document,
    // so it goes out with the TxnID even when nothing else changed.
    if (!add)
        fields += XmlElement("TxnID", kit_.TxnId) + XmlElement("EditSequence", kit_.EditSequence);
    // An emptied customer is left out instead of cleared, and so is an emptied transaction date
    // below.
    if (changed(CustomerId, read.CustomerId))
        fields += TxnRefElement("CustomerRef", CustomerId, true);
    if (changed(kit_.ClassId, read_.Kit.ClassId))
        fields += TxnRefElement("ClassRef", kit_.ClassId, add);
    if (changed(TransactionDate, read.TransactionDate))
        fields += TxnTextElement("TxnDate", TransactionDate, true);
    if (changed(RefNumber, read.RefNumber))
        fields += TxnTextElement("RefNumber", RefNumber, add);
    // The address is already markup and is written unescaped. An update that empties it sends an
    // empty BillAddress element, while an add sends none.
    if (add ? !BillingAddress.empty() : !SameAddress(BillingAddress, read.BillingAddress))
        fields += "<BillAddress>" + BillingAddress + "</BillAddress>";
    // HasShipDate decides on the ship-to address as well as on the ship date and method.
    if (HasShipDate() && (add ? !ShippingAddress.empty() : !SameAddress(ShippingAddress, read.ShippingAddress)))
        fields += "<ShipAddress>" + ShippingAddress + "</ShipAddress>";
    if (changed(PONumber, read.PONumber))
        fields += TxnTextElement("PONumber", PONumber, add);
    if (changed(TermsId, read.TermsId))
        fields += TxnRefElement("TermsRef", TermsId, add);
    if (changed(DueDate, read.DueDate))
        fields += TxnTextElement("DueDate", DueDate, add);
    if (changed(SalesRepId, read.SalesRepId))
        fields += TxnRefElement("SalesRepRef", SalesRepId, add);
    if (HasShipDate()) {
        if (changed(ShipDate, read.ShipDate))
            fields += TxnTextElement("ShipDate", ShipDate, add);
        if (changed(ShipMethodId, read.ShipMethodId))
            fields += TxnRefElement("ShipMethodRef", ShipMethodId, add);
    }
    if (changed(TaxItemId, read.TaxItemId))
        fields += TxnRefElement("ItemSalesTaxRef", TaxItemId, add);
    if (changed(Memo, read.Memo))
        fields += TxnTextElement("Memo", Memo, add);
    if (changed(CustomerMessageId, read.CustomerMessageId))
        fields += TxnRefElement("CustomerMsgRef", CustomerMessageId, add);
    if (changed(kit_.CustomerTaxId, read_.Kit.CustomerTaxId))
        fields += TxnRefElement("CustomerSalesTaxCodeRef", kit_.CustomerTaxId, add);
    // The derived class's elements are compared and sent as one text, so changing IsToBePrinted on
    // a sales order sends IsManuallyClosed along with it.
    const std::string kind = KindFields(add);
    if (changed(kind, read_.KindFields))
        fields += kind;
    // Lines go out all together or not at all: one changed quantity resends the whole list. An
    // update whose list was emptied sends no line, so the package keeps the lines it has.
    if (add || (!Items.empty() && !SameTxnLines(Items, read.Items)))
        for (const TibqTxnLine& line : Items)
            fields += Line(line, add);
    return fields;
}

void TibqSalesTxn::GetByTxnId(const std::string& txnId) {
    const std::string name = TxnName();
    // Without this flag qbXML returns the document without its lines, and Load would leave Items
    // empty.
    std::string query = XmlElement("TxnID", txnId) + "<IncludeLineItems>true</IncludeLineItems>";
    if (IncludeLinkedTxns)
        query += "<IncludeLinkedTxns>true</IncludeLinkedTxns>";
    const std::string ret =
        ExchangeForRet("<" + name + "QueryRq>" + query + "</" + name + "QueryRq>", name + "QueryRs", name + "Ret");
    if (ret.empty())
        RaiseError(qb_codes::kNotFound, "The transaction " + txnId + " was not found.");
    Load(ret, qb_codes::kUnreadableAnswer);
}

void TibqSalesTxn::Add() {
    const std::string add = std::string(TxnName()) + "Add";
    // An add writes the fields without regard to the snapshot. The Load that follows brings in the
    // TxnID and EditSequence that a later Update needs.
    const std::string ret =
        ExchangeForRet("<" + add + "Rq><" + add + ">" + Fields(true) + "</" + add + "></" + add + "Rq>", add + "Rs",
                       std::string(TxnName()) + "Ret");
    if (ret.empty())
        RaiseError(qb_codes::kUnreadableAnswer, "The accounting package did not return the added document.");
    Load(ret, qb_codes::kUnreadableAnswer);
}

void TibqSalesTxn::Update() {
    // Load fills the TxnID and Config has no entry for it, so this stops an update of a document
    // that was never read or added.
    if (kit_.TxnId.empty())
        RaiseError(qb_codes::kBadArgument, "The document to update has no TxnID.");
    const std::string mod = std::string(TxnName()) + "Mod";
    const std::string ret =
        ExchangeForRet("<" + mod + "Rq><" + mod + ">" + Fields(false) + "</" + mod + "></" + mod + "Rq>", mod + "Rs",
                       std::string(TxnName()) + "Ret");
    if (ret.empty())
        RaiseError(qb_codes::kUnreadableAnswer, "The accounting package did not return the updated document.");
    // Takes over the new EditSequence and snapshot, so the next Update compares with the document
    // as it now stands.
    Load(ret, qb_codes::kUnreadableAnswer);
}

TibqTxnLine* TibqSalesTxn::QuantityLine(const std::string& name) {
    constexpr const char* kPrefix = "Items[";
    constexpr const char* kSuffix = "].Quantity";
    // The prefix has 6 characters and the suffix 10, so a name needs at least 17 to hold an index.
    // "Items[12].Quantity" has 18, and the 2 characters from position 6 give "12".
    if (name.size() <= 6 + 10 || !SameTextAscii(name.substr(0, 6), kPrefix) ||
        !SameTextAscii(name.substr(name.size() - 10), kSuffix))
        return nullptr;
    const std::string index = name.substr(6, name.size() - 16);
    // Digits only, and at most six of them, keep the number within int for atoi. A null result
    // means the name is no line entry, whereas a well-formed index beyond the list raises in Item.
    if (index.empty() || index.size() > 6 || index.find_first_not_of("0123456789") != std::string::npos)
        return nullptr;
    return &Item(std::atoi(index.c_str()));
}

std::string TibqSalesTxn::Config(const std::string& entry) {
    const TConfigRequest request = ParseConfigEntry(entry);
    // Line quantities are tried first, as their names hold an index and cannot stand in the fixed
    // table below.
    if (TibqTxnLine* line = QuantityLine(request.Name)) {
        if (!request.Set)
            return line->Quantity;
        line->Quantity = Trim(request.Value);
        return {};
    }
    static const TConfigEntry<TKitValues> kEntries[] = {{"ClassId", &TKitValues::ClassId, true},
                                                        {"ClassName", &TKitValues::ClassName, false},
                                                        {"CustomerSalesTaxId", &TKitValues::CustomerTaxId, true},
                                                        {"CustomerSalesTaxName", &TKitValues::CustomerTaxName, false},
                                                        {"EditSequence", &TKitValues::EditSequence, false}};
    // This refers to the member of kit_ itself, so the assignment below changes the document. A
    // ClassId set this way goes out with the next Add or Update; a ClassName does not, since
    // Fields never writes it.
    std::string& field = ConfigField(kit_, kEntries, request);
    if (!request.Set)
        return field;
    field = request.Value;
    return {};
}

// The text comes from the caller here, so a failure is a bad argument and not an unreadable answer
// of the package.
void TibqSalesTxn::SetQBResponseAggregate(const std::string& aggregate) { Load(aggregate, qb_codes::kBadArgument); }

void TibqSalesTxn::Load(const std::string& aggregate, int failureCode) {
    // Each row pairs a path below the Ret with the member that takes its text. A new text field
    // needs a row here, and an element in Fields or Line if it is also to be sent.
    static const TAggregateText<TKitValues> kKitTexts[] = {
        {"TxnID", &TKitValues::TxnId},
        {"EditSequence", &TKitValues::EditSequence},
        {"ClassRef/ListID", &TKitValues::ClassId},
        {"ClassRef/FullName", &TKitValues::ClassName},
        {"CustomerSalesTaxCodeRef/ListID", &TKitValues::CustomerTaxId},
        {"CustomerSalesTaxCodeRef/FullName", &TKitValues::CustomerTaxName}};
    static const TAggregateText<TibqSalesTxnFields> kTexts[] = {
        {"RefNumber", &TibqSalesTxnFields::RefNumber},
        {"CustomerRef/ListID", &TibqSalesTxnFields::CustomerId},
        {"CustomerRef/FullName", &TibqSalesTxnFields::CustomerName},
        {"TermsRef/ListID", &TibqSalesTxnFields::TermsId},
        {"TermsRef/FullName", &TibqSalesTxnFields::TermsName},
        {"SalesRepRef/ListID", &TibqSalesTxnFields::SalesRepId},
        {"SalesRepRef/FullName", &TibqSalesTxnFields::SalesRepName},
        {"CustomerMsgRef/ListID", &TibqSalesTxnFields::CustomerMessageId},
        {"CustomerMsgRef/FullName", &TibqSalesTxnFields::CustomerMessageName},
        {"ItemSalesTaxRef/ListID", &TibqSalesTxnFields::TaxItemId},
        {"ItemSalesTaxRef/FullName", &TibqSalesTxnFields::TaxItemName},
        {"TxnDate", &TibqSalesTxnFields::TransactionDate},
        {"DueDate", &TibqSalesTxnFields::DueDate},
        {"ShipDate", &TibqSalesTxnFields::ShipDate},
        {"ShipMethodRef/ListID", &TibqSalesTxnFields::ShipMethodId},
        {"ShipMethodRef/FullName", &TibqSalesTxnFields::ShipMethodName},
        {"PONumber", &TibqSalesTxnFields::PONumber},
        {"Memo", &TibqSalesTxnFields::Memo}};
    static const TAggregateText<TibqTxnLine> kLineTexts[] = {
        {"ItemRef/ListID", &TibqTxnLine::ItemId},
        {"ItemRef/FullName", &TibqTxnLine::ItemName},
        {"ItemGroupRef/ListID", &TibqTxnLine::ItemGroupId},
        {"ItemGroupRef/FullName", &TibqTxnLine::ItemGroupName},
        {"Desc", &TibqTxnLine::ItemDescription},
        {"Quantity", &TibqTxnLine::Quantity},
        {"PriceLevelRef/ListID", &TibqTxnLine::ItemPriceLevelId},
        {"PriceLevelRef/FullName", &TibqTxnLine::ItemPriceLevelName},
        {"ClassRef/ListID", &TibqTxnLine::ItemClassId},
        {"ClassRef/FullName", &TibqTxnLine::ItemClassName},
        {"SalesTaxCodeRef/ListID", &TibqTxnLine::ItemTaxCodeId},
        {"SalesTaxCodeRef/FullName", &TibqTxnLine::ItemTaxCodeName}};
    // Read into locals and moved over only once the whole aggregate was read, so a refused text
    // leaves the fields, kit_ and read_ as they were.
    TibqSalesTxnFields fields;
    TKitValues kit;
    ReadAggregate(aggregate, "document", failureCode, [&](const pugi::xml_node& ret) {
        ReadAggregateTexts(ret, kKitTexts, kit);
        ReadAggregateTexts(ret, kTexts, fields);
        fields.BillingAddress = InnerXml(ChildNoCase(ret, "BillAddress"));
        fields.ShippingAddress = InnerXml(ChildNoCase(ret, "ShipAddress"));
        fields.Subtotal = QBAmountCentsOrZero(PathText(ret, "Subtotal"));
        fields.SalesTaxTotal = QBAmountCentsOrZero(PathText(ret, "SalesTaxTotal"));
        // For a sales order this is "SalesOrderLineRet". Items keeps the order in which the lines
        // stand in the document.
        const std::string lineRet = std::string(TxnName()) + "LineRet";
        for (const pugi::xml_node& child : ret.children()) {
            if (child.type() != pugi::node_element)
                continue;
            if (SameTextAscii(child.name(), "LinkedTxn")) {
                fields.LinkedTxns.push_back(
                    {PathText(child, "TxnID"), PathText(child, "TxnType"), PathText(child, "RefNumber")});
                continue;
            }
            if (!SameTextAscii(child.name(), lineRet))
                continue;
            TibqTxnLine line;
            ReadAggregateTexts(child, kLineTexts, line);
            // A line without a Rate gets zero. Percentages and markups are kept as whole numbers,
            // so a fraction is rounded away here.
            line.ItemRate = QBAmountCentsOrZero(PathText(child, "Rate"));
            line.ItemRatePercent = QBRoundedInteger(PathText(child, "RatePercent"));
            line.ItemAmount = QBAmountCentsOrZero(PathText(child, "Amount"));
            line.ItemMarkupRate = QBRoundedInteger(PathText(child, "MarkupRate"));
            line.ItemMarkupRatePercent = QBRoundedInteger(PathText(child, "MarkupRatePercent"));
            fields.Items.push_back(std::move(line));
        }
        // Stands last because it writes straight into the object, where the reads above fill only
        // locals. It must also come before the snapshot, which takes the derived class's values
        // through KindFields.
        ReadKindFields(ret);
    });
    // Replaces only the shared fields; what ReadKindFields just stored in the derived class stays.
    static_cast<TibqSalesTxnFields&>(*this) = std::move(fields);
    kit_ = std::move(kit);
    aggregate_ = aggregate;
    // Taken from the object, since the locals have been moved from. KindFields(false) writes the
    // update form, the same one that Fields compares with later; the add form would make an
    // unchanged sales order look changed.
    read_ = {static_cast<const TibqSalesTxnFields&>(*this), kit_, KindFields(false)};
}

} // namespace torvane
