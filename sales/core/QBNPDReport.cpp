/*
 * Produces the report text in one pass over a shared list of rows. Build fills the inventory list
 * if needed and calls Generate, which sends the request, lets ReadResponse turn the answer into
 * rows and hands over to FormatReport. There the rows are first completed from the inventory and
 * the company address, which also sets their category ids; then the ids are exchanged for numbers,
 * and last the lines and the trailer are written. The steps depend on that order, since each reads
 * the row fields that the one before has set.
 */
#include "QBNPDReport.h"

#include <pugixml.hpp>

#include <limits>
#include <unordered_map>

#include "remote/scheduling/hvScheduling_Intf.h"
#include "remote/users/hvSessionManager.h"
#include "remote/users/kbxROFuncs.h"
#include "sales/core/QBEnvelope.h"
#include "sales/core/ibqAddress.h"
#include "sales/core/ibqCompany.h"
#include "sales/core/ibqQBObject.h"
#include "sales/core/ibqXml.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBInventory.h"
#include "utils/Tokenizer.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

namespace {

constexpr const char* kLineEnd = "\r\n";

bool NamedNoCase(const pugi::xml_node& node, const char* name) {
    return node.type() == pugi::node_element && SameTextAscii(node.name(), name);
}

// A number column: empty when negative.
std::string NumberOrEmpty(std::int32_t value) { return value < 0 ? std::string() : std::to_string(value); }

// Checks the range before narrowing: 3000000000 fits 64 bits but raises here instead of wrapping
// to a negative count. The original text is passed along only for the message.
std::int32_t ToInt32(std::int64_t value, const std::string& text) {
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        throw EConvertError("'" + text + "' is not a valid integer value");
    return static_cast<std::int32_t>(value);
}

// Counts characters, not bytes: UTF-8 continuation bytes have 10 as their top bits and are
// skipped, so a two-byte letter counts once.
std::size_t Utf8Length(const std::string& text) {
    std::size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++count;
    return count;
}

} // namespace

// The array's order is the column order of the report. An empty field keeps its place between two
// bars, and amounts go out as whole cents, so 12.34 is written as 1234.
std::string TQBNPDRow::Line() const {
    // Built piece by piece: no field is escaped, a "|" inside a text stays.
    const std::string fields[] = {NumberOrEmpty(TopLevelNumber),
                                  NumberOrEmpty(ParentNumber),
                                  SKU,
                                  Description,
                                  Brand,
                                  ItemName,
                                  UPC,
                                  std::to_string(Quantity),
                                  std::to_string(Price),
                                  std::to_string(Amount),
                                  std::to_string(QuantityOnHand),
                                  Reserved,
                                  State,
                                  Country,
                                  std::to_string(StoreNumber),
                                  PostalCode,
                                  TopLevelName,
                                  ParentName};
    std::string line;
    for (const std::string& field : fields) {
        // The fields are visited by reference, so comparing addresses tells the first one apart
        // even when several hold the same text.
        if (&field != &fields[0])
            line += '|';
        line += field;
    }
    // The file is one record a line: a line break inside a text (an item's
    // name) would start a record of its own.
    for (char& c : line)
        if (c == '\r' || c == '\n')
            c = ' ';
    return line;
}

// The list owns the row. Because each row is allocated on its own, the returned pointer stays
// valid while more rows are added, until Clear or the end of the list.
TQBNPDRow* TQBNPDRowList::Add() {
    rows_.push_back(std::make_unique<TQBNPDRow>());
    return rows_.back().get();
}

TQBNPDRow* TQBNPDRowList::Items(std::int32_t Index) const {
    if (Index < 0 || Index >= Count())
        throw Exception(Format("List index out of bounds (%d)", Index));
    return rows_[static_cast<std::size_t>(Index)].get();
}

bool IsNPDCountryUS(const std::string& Country) {
    const std::string country = UpperCaseAscii(Country);
    if (country.empty())
        return false;
    // The country is looked for inside each word, not the other way round. An empty country would
    // be found in every word, which is why it is answered beforehand.
    for (const char* word : {"United States", "US", "USA", "U.S.", "U.S.A."})
        if (UpperCaseAscii(word).find(country) != std::string::npos)
            return true;
    return false;
}

std::string NPDTrailer(const std::string& NPDId, TDateTime WeekEndDate, std::int32_t RecordCount,
                       std::int32_t StoreCount) {
    // Month and day take two digits and the year four, without separators, so 7 March begins with
    // 0307. The parts follow each other directly, as in RECORDCOUNT=12DOORCOUNT=3.
    const TDecodedDateTime date = DecodeDateTime(WeekEndDate);
    return NPDId + Format("%02d%02d%04d", date.month, date.day, date.year) +
           Format("RECORDCOUNT=%dDOORCOUNT=%d", RecordCount, StoreCount);
}

bool IsValidNPDId(const std::string& Id) {
    if (Id.empty())
        return false;
    // The ranges are spelled out so that the result does not depend on a locale; as unsigned
    // values, the bytes of non-ASCII letters lie above all of them and are refused.
    for (unsigned char c : Id)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

TQBNPDReport::TQBNPDReport() : inventory_(std::make_unique<TQBInventoryItemList>()) {}

// Defined here because the class header only forward-declares the types its unique_ptr members
// hold, and deleting them needs the complete types.
TQBNPDReport::~TQBNPDReport() = default;

std::string TQBNPDReport::RequestText() {
    return QBXMLRequestText("4.0", "<GeneralSummaryReportQueryRq>"
                                   "<GeneralSummaryReportType>SalesByItemSummary</GeneralSummaryReportType>"
                                   "<ReportDateMacro>LastWeek</ReportDateMacro>"
                                   "</GeneralSummaryReportQueryRq>");
}

// company_ doubles as the mark that the address was read. Both members are set only after every
// call has succeeded, so a failure leaves them empty and the next call tries again.
TibqAddress& TQBNPDReport::Address() {
    if (!company_) {
        if (!connection_)
            throw Exception("The report has no accounting connection.");
        auto company = std::make_unique<TibqCompany>();
        company->QBConnectionString = connection_->ConnectionString();
        company->GetCompanyInfo();
        auto address = std::make_unique<TibqAddress>();
        address->SetAggregate(company->Address);
        company_ = std::move(company);
        address_ = std::move(address);
    }
    return *address_;
}

std::string TQBNPDReport::Build() {
    const TWaitScope wait;
    // A list that already holds items, from an earlier Build or filled through Inventory(), is
    // used as it is and not read again.
    if (inventory_->GetCount() == 0) {
        inventory_->SetConnection(connection_);
        inventory_->Populate(true);
    }
    return Generate();
}

// Does not fill the inventory itself: with an empty list no item is found and the rows keep only
// what the answer gave them. The rows are cleared before anything can fail, so an error leaves
// none of an earlier report.
std::string TQBNPDReport::Generate() {
    rows_.Clear();
    if (!connection_)
        throw Exception("The report has no accounting connection.");
    TibqQBObject object;
    object.QBConnectionString = connection_->ConnectionString();
    if (connection_->SupportsQBXML41())
        object.QBXMLVersion = "4.1";
    ReadResponse(object.SendRequest(RequestText()));
    return FormatReport();
}

// Rows are added to those already there; Generate does the clearing. A value that cannot be
// converted raises midway, with the rows read so far still in the list.
void TQBNPDReport::ReadResponse(const std::string& Response) {
    pugi::xml_document document;
    LoadQBXMLText(document, Response);
    pugi::xml_node node = document.document_element();
    // Goes down one level per name, starting below the root element, whose own name is not
    // checked.
    for (const char* name : {"QBXMLMsgsRs", "GeneralSummaryReportQueryRs", "ReportRet", "ReportData"}) {
        node = ChildNoCase(node, name);
        if (!node)
            return;
    }
    for (const pugi::xml_node& dataRow : node.children()) {
        if (!NamedNoCase(dataRow, "DataRow"))
            continue;
        const pugi::xml_node rowData = ChildNoCase(dataRow, "RowData");
        // Data rows of another type, or without RowData, are passed over, so they add neither a
        // line nor to the trailer's count.
        if (!rowData || !SameTextAscii(rowData.attribute("rowType").value(), "item"))
            continue;
        TQBNPDRow* row = rows_.Add();
        // The name from RowData stands unless a column 1 follows and replaces it; EnrichRows finds
        // the item by whichever is left.
        row->ItemName = rowData.attribute("value").value();
        for (const pugi::xml_node& column : dataRow.children()) {
            if (!NamedNoCase(column, "ColData"))
                continue;
            const pugi::xml_attribute id = column.attribute("colID");
            const std::string value = column.attribute("value").value();
            // A column without an id counts as 0 and is ignored like any other unknown column.
            switch (id ? id.as_int() : 0) {
            case 1:
                row->ItemName = value;
                break;
            case 2:
                // A part quantity is rounded to the nearest whole one.
                row->Quantity = ToInt32(QBRoundedNumber(value), value);
                break;
            case 3:
                // A report amount drops any fraction of a cent.
                row->Amount = QBAmountCents(value, TSubCent::Drop);
                break;
            default:
                break;
            }
        }
    }
}

// Copies item details into the rows and notes the ids of their categories, which
// MapCategoryNumbers needs afterwards. The map holds plain pointers to the inventory list's items,
// so the list must not change while this runs.
void TQBNPDReport::EnrichRows() {
    // Items by name (without case), the first of a name kept.
    std::unordered_map<std::string, TQBInventoryItem*> byName;
    byName.reserve(static_cast<std::size_t>(inventory_->GetCount()));
    for (std::int32_t i = 0; i < inventory_->GetCount(); ++i) {
        TQBInventoryItem* item = inventory_->GetItem(i);
        // emplace leaves an existing entry alone, which is what keeps the first item of a name.
        byName.emplace(LowerCaseAscii(item->Name), item);
    }
    const auto find = [&byName](const std::string& name) -> TQBInventoryItem* {
        const auto it = byName.find(LowerCaseAscii(name));
        return it == byName.end() ? nullptr : it->second;
    };

    for (std::int32_t r = 0; r < rows_.Count(); ++r) {
        TQBNPDRow& row = *rows_.Items(r);
        TQBInventoryItem* item = find(row.ItemName);
        // A row without an inventory item keeps its defaults, so its category numbers are written
        // as 0, not as empty columns.
        if (!item)
            continue;
        // The first item found may cause a call to the package; later rows get the stored address.
        // If no row has an item, the address is not asked for.
        TibqAddress& address = Address();
        row.Reserved.clear();
        // -1 makes NumberOrEmpty leave the column empty; it stays unless MapCategoryNumbers finds
        // an id to number.
        row.ParentNumber = -1;
        row.TopLevelNumber = -1;

        std::vector<std::string> segments;
        TTokenizer tokens(item->GetDisplayName(), ":");
        while (tokens.HasMoreTokens())
            segments.push_back(tokens.NextToken());
        // For "Shoes:Running:Trail" the top level is "Shoes" and the parent "Running"; for
        // "Shoes:Trail" both are "Shoes". A single segment has no category.
        if (segments.size() >= 2) {
            row.TopLevelName = segments.front();
            row.ParentName = segments[segments.size() - 2];
            // A category missing from the inventory keeps its name in the row but gets no id, and
            // so an empty number column.
            if (const TQBInventoryItem* top = find(row.TopLevelName))
                row.TopLevelId = top->ListID;
            if (const TQBInventoryItem* parent = find(row.ParentName))
                row.ParentId = parent->ListID;
        }

        if (IsNPDCountryUS(address.Country))
            row.Country = "US";
        row.QuantityOnHand = item->QuantityOnHand;
        row.Description = item->Description;
        row.Brand = item->GetCustomField("Manufacturer");
        // The first custom field with a value wins, in the order Manufacturer, Make, Brand.
        if (row.Brand.empty())
            row.Brand = item->GetCustomField("Make");
        if (row.Brand.empty())
            row.Brand = item->GetCustomField("Brand");
        row.SKU = item->GetCustomField("SKU");
        row.UPC = item->GetCustomField("UPC");
        row.PostalCode = address.PostalCode;
        row.Price = item->Price;
        // Only a two-character state such as "NY" is taken over; for a longer name the column
        // stays empty.
        if (Utf8Length(address.State) == 2)
            row.State = address.State;
        row.StoreNumber = storeNumber_;
    }
}

// Asks the scheduling service in the signed-in session. It is virtual, so a derived class can
// supply the numbers without a service.
std::vector<std::int32_t> TQBNPDReport::MapIdsToNumbers(const std::vector<std::string>& Ids) {
    if (!sessionManager_)
        throw Exception("The report has no session manager.");
    const TWaitScope wait;
    const std::string session = sessionManager_->GetSessionID();
    const std::string& location = sessionManager_->Location();
    const auto service = CohvSchedulingServices::Create(GetROMessage(location), GetROChannel(location));
    hvStringArray ids;
    for (const std::string& id : Ids)
        ids.Add(id);
    std::unique_ptr<hvIntegerArray> numbers;
    service->MapIdsToNumbers(session, &ids, numbers);
    std::vector<std::int32_t> result;
    // No array in the reply counts as no numbers; the caller's comparison of the counts then
    // decides whether that is an error.
    const int count = numbers ? numbers->Count() : 0;
    for (int i = 0; i < count; ++i)
        result.push_back(numbers->GetItems(i));
    return result;
}

// Sends each distinct id once, however many rows share it, and spreads the numbers back over the
// rows.
void TQBNPDReport::MapCategoryNumbers() {
    std::vector<std::string> ids;
    std::unordered_map<std::string, std::size_t> position;
    const auto add = [&](const std::string& id) {
        // The position stored is the index the id is about to get in ids, so both must grow
        // together; an id seen before changes neither.
        if (!id.empty() && position.emplace(id, ids.size()).second)
            ids.push_back(id);
    };
    for (std::int32_t r = 0; r < rows_.Count(); ++r) {
        add(rows_.Items(r)->ParentId);
        add(rows_.Items(r)->TopLevelId);
    }
    const std::vector<std::int32_t> numbers = MapIdsToNumbers(ids);
    // The numbers are matched to the ids by position alone, so a differing count would give wrong
    // categories or an index past the end.
    if (numbers.size() != ids.size())
        throw Exception(
            Format("The scheduling service numbered %zu of %zu item categories.", numbers.size(), ids.size()));
    for (std::int32_t r = 0; r < rows_.Count(); ++r) {
        TQBNPDRow& row = *rows_.Items(r);
        if (!row.ParentId.empty())
            row.ParentNumber = numbers[position.at(row.ParentId)];
        if (!row.TopLevelId.empty())
            row.TopLevelNumber = numbers[position.at(row.TopLevelId)];
    }
}

std::string TQBNPDReport::FormatReport() {
    EnrichRows();
    MapCategoryNumbers();
    std::string text;
    for (std::int32_t r = 0; r < rows_.Count(); ++r)
        text += rows_.Items(r)->Line() + kLineEnd;
    // The count covers the item lines only, not the trailer itself; with no rows the report is the
    // trailer alone.
    text += NPDTrailer(npdId_, weekEndDate_, rows_.Count(), storeCount_) + kLineEnd;
    return text;
}

} // namespace torvane
