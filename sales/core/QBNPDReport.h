#pragma once
// The weekly market-research report: last week's sales by item from the
// accounting package, one text line per item enriched with the item's
// inventory details and the shop's address, the item categories numbered by
// the scheduling service, and a trailer. Every line ends with CR LF.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/SysUtils.h"
#include "sales/core/Cents.h"

namespace torvane {

class TQBConnection;
class TQBInventoryItemList;
class TibqAddress;
class TibqCompany;
class ThvSessionManager;

// The report's settings in the main settings store. The user name and the
// password are stored sealed (EncryptString) and read with ReadStoredSecret.
inline constexpr const char* kNPDIdSetting = "NPDId";
inline constexpr const char* kNPDUsernameSetting = "NPDUsername";
inline constexpr const char* kNPDPasswordSetting = "NPDPassword";
inline constexpr const char* kNPDStoreCountSetting = "NPDStoreCount";
inline constexpr const char* kNPDStoreNumberSetting = "NPDStoreNumber";
inline constexpr const char* kNPDPassiveSetting = "NPDPassive";

// One item line of the report.
class TQBNPDRow {
public:
    std::string Reserved;
    std::string ParentName;
    std::int32_t ParentNumber = 0;
    std::string ParentId;
    std::string Country;
    std::string TopLevelName;
    std::int32_t TopLevelNumber = 0;
    std::string TopLevelId;
    std::int32_t QuantityOnHand = 0;
    std::string Description;
    std::string Brand;
    std::string ItemName;
    std::string PostalCode;
    // Cents.
    TCents Amount = 0;
    std::int32_t Quantity = 0;
    // Cents.
    TCents Price = 0;
    std::string SKU;
    std::string State;
    std::int32_t StoreNumber = 0;
    std::string UPC;

    // The row as one report line, without its line end.
    std::string Line() const;
};

class TQBNPDRowList {
public:
    // A new empty row at the end.
    TQBNPDRow* Add();
    void Clear() { rows_.clear(); }
    std::int32_t Count() const { return static_cast<std::int32_t>(rows_.size()); }
    // Raises Exception outside 0 to Count() - 1.
    TQBNPDRow* Items(std::int32_t Index) const;

private:
    std::vector<std::unique_ptr<TQBNPDRow>> rows_;
};

class TQBNPDReport {
public:
    TQBNPDReport();
    virtual ~TQBNPDReport();
    TQBNPDReport(const TQBNPDReport&) = delete;
    TQBNPDReport& operator=(const TQBNPDReport&) = delete;

    void SetNPDId(const std::string& Value) { npdId_ = Value; }
    void SetConnection(TQBConnection* Value) { connection_ = Value; }
    void SetSessionManager(ThvSessionManager* Value) { sessionManager_ = Value; }
    void SetStoreCount(std::int32_t Value) { storeCount_ = Value; }
    void SetStoreNumber(std::int32_t Value) { storeNumber_ = Value; }
    // The date the trailer names: the last day (Sunday) of the previous week.
    void SetWeekEndDate(TDateTime Value) { weekEndDate_ = Value; }

    TQBNPDRowList& Rows() { return rows_; }
    TQBInventoryItemList& Inventory() { return *inventory_; }
    // The company's address, read from the package on first use.
    TibqAddress& Address();

    // The report text: fills the inventory list with custom fields when it
    // holds no item yet, then Generate. Under the wait cursor.
    std::string Build();
    // Clears the rows, sends the report request, reads the answer and
    // formats the report.
    std::string Generate();
    // Adds a row for every item row of a sales-by-item answer; an answer
    // without report data adds none. Raises EQBXMLReadError for text that is
    // not XML and EConvertError for a quantity or amount that is no number.
    void ReadResponse(const std::string& Response);
    // Enriches the rows from the inventory list and the company address,
    // numbers the categories, and answers the lines and the trailer.
    std::string FormatReport();

    // The request Generate sends.
    static std::string RequestText();

protected:
    // One number per id, in order, from the scheduling service.
    virtual std::vector<std::int32_t> MapIdsToNumbers(const std::vector<std::string>& Ids);

private:
    void EnrichRows();
    void MapCategoryNumbers();

    TQBConnection* connection_ = nullptr;
    ThvSessionManager* sessionManager_ = nullptr;
    std::string npdId_;
    std::int32_t storeCount_ = 0;
    std::int32_t storeNumber_ = 0;
    TDateTime weekEndDate_ = 0;
    TQBNPDRowList rows_;
    std::unique_ptr<TQBInventoryItemList> inventory_;
    std::unique_ptr<TibqCompany> company_;
    std::unique_ptr<TibqAddress> address_;
};

// Whether the shop's country counts as the United States: the country, upper-
// cased, is a piece of "United States", "US", "USA", "U.S." or "U.S.A.".
bool IsNPDCountryUS(const std::string& Country);

// The trailer line, without its line end.
std::string NPDTrailer(const std::string& NPDId, TDateTime WeekEndDate, std::int32_t RecordCount,
                       std::int32_t StoreCount);

// Whether an NPD id may name the report's files: letters, digits, "_" and
// "-" only, and not empty.
bool IsValidNPDId(const std::string& Id);

} // namespace torvane
