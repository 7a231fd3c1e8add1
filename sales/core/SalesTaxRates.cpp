/*
 * Gives the percentage a sales tax item or group charges. RateOf tries the cached list first and
 * turns to the group reader for an id the list lacks, keeping that answer in groups_.
 * ReadSalesTaxGroupMembers is such a reader, asking the package through the kit.
 */
#include "SalesTaxRates.h"

#include "platform/SysUtils.h"
#include "sales/core/QBEnvelope.h"
#include "sales/core/ibqQBObject.h"
#include "sales/core/ibqXml.h"
#include "sales/core/uQBConnection.h"

namespace torvane {

namespace {

// The pointer belongs to the list, so use it before the list is refilled; null when no id matches.
const TQBItemSalesTax* FindTaxItem(const TQBItemSalesTaxList& taxes, const std::string& id) {
    for (std::int32_t i = 0; i < taxes.GetCount(); ++i)
        if (SameTextAscii(taxes.GetItem(i)->ListID, id))
            return taxes.GetItem(i);
    return nullptr;
}

} // namespace

TSalesTaxRates::TSalesTaxRates(TSalesTaxGroupReader readGroup) : readGroup_(std::move(readGroup)) {}

double TSalesTaxRates::RateOf(const std::string& taxItemId, const TQBItemSalesTaxList& taxes) {
    if (taxItemId.empty())
        return 0;
    if (const TQBItemSalesTax* item = FindTaxItem(taxes, taxItemId))
        return item->TaxRate;
    auto group = groups_.find(taxItemId);
    // "Not a group" is kept as well, so such an id is asked about once. A reader that throws
    // leaves no entry, and the next call asks again.
    if (group == groups_.end())
        group = groups_.emplace(taxItemId, readGroup_ ? readGroup_(taxItemId) : std::nullopt).first;
    // Summed anew on each call: members at 6 and 1.5 percent give 7.5.
    return group->second ? CombinedTaxRate(*group->second, taxes) : 0;
}

std::optional<std::vector<std::string>> ReadSalesTaxGroupMembers(const std::string& connectionString,
                                                                 const std::string& groupId) {
    TibqQBObject raw;
    raw.QBConnectionString = connectionString;
    const std::string response = raw.SendRequest(QBXMLRequestText(
        "3.0", "<ItemSalesTaxGroupQueryRq>" + XmlElement("ListID", groupId) + "</ItemSalesTaxGroupQueryRq>"));
    const TQBResponseReader reader(response);
    const std::vector<pugi::xml_node> rets = reader.Rets("ItemSalesTaxGroupQueryRq", "ItemSalesTaxGroupRet");
    if (rets.empty())
        return std::nullopt;
    std::vector<std::string> members;
    for (const pugi::xml_node& member : rets.front().children("ItemSalesTaxRef"))
        members.push_back(member.child("ListID").text().get());
    return members;
}

} // namespace torvane
