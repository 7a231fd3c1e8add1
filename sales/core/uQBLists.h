#pragma once
// The cached accounting lists behind the sales screens' pickers: terms, sales
// reps, tax codes, sales tax items, customer messages, payment methods,
// customer types, price levels, ship methods, classes, installers
// (employees) and the work orders of a date range (sales orders).
//
// Every list is a timed list that owns its entries and fills itself with one
// kit search (TQBOwningList::RunSearch): stale and empty first, one entry per
// result in result order, fresh at the end. A fill that raises (a kit error,
// a conversion error in an entry) leaves the list stale with the entries read
// before the error, and the error reaches the caller.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sales/core/QBStatusCodes.h"
#include "sales/core/ibqEmployee.h"
#include "sales/core/ibqSalesOrder.h"
#include "sales/core/uQBEntities.h"
#include "utils/OwnedItems.h"

namespace torvane {

class TibqObjSearch;
class TQBConnection;

// What one list's fill searches for: the search's query type (and the list
// named by SpecialQueryType for 101) and qbXML version (empty: the kit's
// own), and the list name given to the generic object that reads each
// result.
struct TQBListSearch {
    int QueryType = 101;
    std::string SpecialQueryType;
    std::string QBXMLVersion;
    std::string ObjectName;
    // Searched only when the connection accepts qbXML 4.1; otherwise the
    // fill leaves the list empty and fresh.
    bool Needs41 = false;
    // A search error of this code leaves the list empty and fresh (kNone: none).
    TQBStatusCode AbsorbedError = qb_codes::kNone;
};

// The entries, the connection and the one fill every list shares.
template <class Entry> class TQBOwningList : public TQBTimedList {
public:
    using TQBTimedList::TQBTimedList;

    void SetConnection(TQBConnection* Connection) { connection_ = Connection; }
    TQBConnection* Connection() const { return connection_; }

    std::int32_t GetCount() const { return static_cast<std::int32_t>(items_.size()); }
    // Raises Exception outside 0 to GetCount() - 1.
    Entry* GetItem(std::int32_t Index) const { return OwnedItemAt(items_, Index); }
    // A new empty entry appended in memory only (until the next fill).
    Entry* Add() {
        items_.push_back(std::make_unique<Entry>());
        return items_.back().get();
    }
    void Clear() {
        items_.clear();
        ResetIndexes();
    }
    void Reserve(std::int32_t Count) { items_.reserve(Count > 0 ? static_cast<std::size_t>(Count) : 0); }
    // The entries another list read (on a worker) become this list's, fresh.
    void TakeItems(TQBOwningList& other) {
        items_ = std::move(other.items_);
        ResetIndexes();
        this->SetFresh(true);
    }

protected:
    // The fill: empties the list and marks it stale, runs the search, calls
    // readResult for result i on a new entry, and marks the list fresh.
    void RunSearch(const TQBListSearch& search, const std::function<void(TibqObjSearch&)>& setFilters,
                   const std::function<void(const std::string& aggregate, Entry& entry)>& readResult);
    // The owner's id indexes forget what they hold.
    virtual void ResetIndexes() {}

    std::vector<std::unique_ptr<Entry>> items_;

private:
    TQBConnection* connection_ = nullptr;
};

// The lists whose entries are read through the kit's generic object.
template <class Entry> class TQBEntityList : public TQBOwningList<Entry> {
public:
    explicit TQBEntityList(TQBListSearch search, const IQBClock& clock = QBSteadyClock())
        : TQBOwningList<Entry>(clock), search_(std::move(search)) {}

    // The qbXML list name (SpecialQueryType and ObjectName).
    const std::string& ListName() const { return search_.ObjectName; }
    void Populate();

private:
    TQBListSearch search_;
};

// ---- the entries -------------------------------------------------------------

class TQBDateDrivenTerm : public TQBEntity {
public:
    std::int32_t DayOfMonthDue = 0;
    std::int32_t DiscountDayOfMonth = 0;
    double DiscountPercent = 0;
    std::int32_t DueNextMonthDays = 0;
    std::string Name;
    // Numbers that cannot be read are 0.
    void LoadFromObject(const TibqQBObject& Source) override;
};

class TQBStandardTerm : public TQBEntity {
public:
    std::int32_t DiscountDays = 0;
    double DiscountPercent = 0;
    std::int32_t DueDays = 0;
    std::string Name;
    // Numbers that cannot be read are 0.
    void LoadFromObject(const TibqQBObject& Source) override;
};

class TQBSalesRep : public TQBEntity {
public:
    // The full name of the rep's entity (an employee or vendor).
    std::string FullName;
    std::string Initials;
    void LoadFromObject(const TibqQBObject& Source) override;
};

class TQBSalesTaxCode : public TQBEntity {
public:
    std::string Description;
    std::string Name;
    bool Taxable = false;
    // Raises EConvertError for an IsTaxable that is no Boolean.
    void LoadFromObject(const TibqQBObject& Source) override;
};

class TQBItemSalesTax : public TQBEntity {
public:
    std::string Description;
    std::string Name;
    // Percent; a group's is the sum of its member items' rates.
    double TaxRate = 0;
    std::string TaxVendorFullName;
    // A sales tax group, charged as its members together (no vendor).
    bool IsGroup = false;
    // Raises EConvertError for a TaxRate that is no number.
    void LoadFromObject(const TibqQBObject& Source) override;
};

// A sales tax group as the package lists it: the ids of the items it adds up.
class TQBItemSalesTaxGroup : public TQBEntity {
public:
    std::string Description;
    std::string Name;
    std::vector<std::string> MemberIds;
    void LoadFromObject(const TibqQBObject& Source) override;
};

// An entry that is its name.
class TQBNamedEntity : public TQBEntity {
public:
    std::string Name;
    void LoadFromObject(const TibqQBObject& Source) override;
};
class TQBCustomerMessage : public TQBNamedEntity {};
class TQBPaymentMethod : public TQBNamedEntity {};
class TQBCustomerType : public TQBNamedEntity {};
class TQBPriceLevel : public TQBNamedEntity {};
class TQBShipMethod : public TQBNamedEntity {};

class TQBClass : public TQBEntity {
public:
    // The class's ListID, kept beside the inherited one.
    std::string Id;
    std::string FullName;
    // 0 for a top-level class.
    std::int32_t Sublevel = 0;
    std::string Name;
    // Empty for a top-level class.
    TQBParentRef Parent;
    // Raises EConvertError for a Sublevel that is no whole number.
    void LoadFromObject(const TibqQBObject& Source) override;
};

// ---- the lists -----------------------------------------------------------------

class TQBDateDrivenTermList : public TQBEntityList<TQBDateDrivenTerm> {
public:
    explicit TQBDateDrivenTermList(const IQBClock& clock = QBSteadyClock());
};
class TQBStandardTermList : public TQBEntityList<TQBStandardTerm> {
public:
    explicit TQBStandardTermList(const IQBClock& clock = QBSteadyClock());
};
class TQBSalesRepList : public TQBEntityList<TQBSalesRep> {
public:
    explicit TQBSalesRepList(const IQBClock& clock = QBSteadyClock());
};
class TQBSalesTaxCodeList : public TQBEntityList<TQBSalesTaxCode> {
public:
    explicit TQBSalesTaxCodeList(const IQBClock& clock = QBSteadyClock());
};
// What a tax item may be set to: the sales tax items, then the sales tax
// groups with their combined rates (a group's members are items of the list).
class TQBItemSalesTaxList : public TQBEntityList<TQBItemSalesTax> {
public:
    explicit TQBItemSalesTaxList(const IQBClock& clock = QBSteadyClock());
    // Two searches, the items' and the groups'; the list is fresh only after
    // both.
    void Populate();
};

// The sum of the rates of those items of the list; an id the list does not
// hold (or that names a group) adds nothing.
double CombinedTaxRate(const std::vector<std::string>& memberIds, const TQBItemSalesTaxList& taxes);
class TQBCustomerMessageList : public TQBEntityList<TQBCustomerMessage> {
public:
    explicit TQBCustomerMessageList(const IQBClock& clock = QBSteadyClock());
};
class TQBPaymentMethodList : public TQBEntityList<TQBPaymentMethod> {
public:
    explicit TQBPaymentMethodList(const IQBClock& clock = QBSteadyClock());
};
class TQBCustomerTypeList : public TQBEntityList<TQBCustomerType> {
public:
    explicit TQBCustomerTypeList(const IQBClock& clock = QBSteadyClock());
};
// Empty (and fresh) when the package does not accept qbXML 4.1.
class TQBPriceLevelList : public TQBEntityList<TQBPriceLevel> {
public:
    explicit TQBPriceLevelList(const IQBClock& clock = QBSteadyClock());
};
class TQBShipMethodList : public TQBEntityList<TQBShipMethod> {
public:
    explicit TQBShipMethodList(const IQBClock& clock = QBSteadyClock());
};

class TQBClassList : public TQBEntityList<TQBClass> {
public:
    explicit TQBClassList(const IQBClock& clock = QBSteadyClock());
    // The first class whose Id equals Id without case; -1 when none.
    std::int32_t IndexOfListID(const std::string& Id) const { return index_.IndexOf(items_, Id); }

private:
    void ResetIndexes() override { index_.Reset(); }
    TOwnedItemIndex<TQBClass, std::string TQBClass::*> index_{&TQBClass::Id};
};

// The installers: one kit employee per result. A search answered with 817
// (no employees) leaves the list empty and fresh.
class TQBEmployeeList : public TQBOwningList<TibqEmployee> {
public:
    using TQBOwningList::TQBOwningList;
    void Populate();
};

// The work orders of one date range: one kit sales order per result.
class TQBSalesOrderList : public TQBOwningList<TibqSalesOrder> {
public:
    using TQBOwningList::TQBOwningList;
    // The orders dated from FromDate to ToDate, the wait cursor shown.
    void Populate(TDateTime FromDate, TDateTime ToDate);
    // The same read without the cursor, for a worker thread.
    void Query(TDateTime FromDate, TDateTime ToDate);
    // The first order whose TxnID equals Id without case; -1 when none.
    std::int32_t IndexOfTxnID(const std::string& Id) const { return index_.IndexOf(items_, Id); }

private:
    void ResetIndexes() override { index_.Reset(); }
    TOwnedItemIndex<TibqSalesOrder, const std::string& (TibqSalesTxn::*)() const> index_{&TibqSalesTxn::TxnId};
};

} // namespace torvane
