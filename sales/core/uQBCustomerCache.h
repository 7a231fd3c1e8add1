#pragma once
// The customers of the accounting package, cached in slices: one per first
// letter "A" to "Z", loaded when the user opens that letter, and one for the
// names that sort before "A" (a leading digit, for example). Each slice is a
// timed list queried again once it has gone stale. A customer is found by its
// id from memory, so the sales screens fill a kit customer without a query,
// and the customers of a letter come from an index kept as slices change.
// The whole list can be read at once on a worker into a cache of its own
// (CustomerListRead.h) and taken in here with TakeFrom on the window's thread:
// the cache the window's thread reads is never written by another thread.
//
// The prefix and range names are written into the requests XML-escaped: the
// callers pass a letter or an empty text, and no text can change a request's
// shape.
#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sales/core/CustomerLetterIndex.h"
#include "sales/core/uQBCustomer.h"
#include "sales/core/uQBEntities.h"
#include "utils/OwnedItems.h"

namespace torvane {

class TQBConnection;

// The customers of one slice, in the order the package returned them.
class TQBCustomerList : public TQBTimedList {
public:
    using TQBTimedList::TQBTimedList;

    // The letter index that follows this list's adds and clears (the cache's).
    void IndexInto(TCustomerLetterIndex* letters) { letters_ = letters; }
    // A new empty customer, appended; its ListID is set right after and kept.
    // Names set after the add reach the index through CustomerChanged.
    TQBCustomer* AddCustomer();
    // A new customer read from a CustomerRet text, appended; one that fails
    // to read stays as far as it was read (indexed so) and the error raises.
    TQBCustomer* AddAndRead(const std::string& CustomerRet);
    std::int32_t GetCount() const { return static_cast<std::int32_t>(items_.size()); }
    // Raises Exception outside 0 to GetCount() - 1.
    TQBCustomer* GetItem(std::int32_t Index) const { return OwnedItemAt(items_, Index); }
    void Clear();
    void Reserve(std::int32_t Count);
    // Appends a customer read from a CustomerRet node or text; one that fails
    // to read (EConvertError, EQBXMLReadError) is not kept.
    void AddFromNode(const pugi::xml_node& Node);
    void AddFromXML(const std::string& Text);
    // The first customer whose ListID equals Id without case; -1 when none.
    std::int32_t IndexOfListID(const std::string& Id) const { return index_.IndexOf(items_, Id); }
    // After a customer of this list was read again or renamed in place.
    void CustomerChanged(TQBCustomer& Customer);

private:
    void Keep(std::unique_ptr<TQBCustomer> customer);

    TCustomerLetterIndex* letters_ = nullptr;
    std::vector<std::unique_ptr<TQBCustomer>> items_;
    TOwnedItemIndex<TQBCustomer, std::string TQBCustomer::*> index_{&TQBCustomer::ListID};
};

// One slice: a letter slice has only its StartsWith key; the slice of names
// before "A" has an empty RangeStart and the RangeEnd "A".
class TQBCustomerCache {
public:
    explicit TQBCustomerCache(const IQBClock& clock = QBSteadyClock()) : Customers(clock) {}

    TQBCustomerList Customers;
    std::string RangeEnd;
    std::string RangeStart;
    std::string StartsWith;
};

class TQBCustomerCacheList {
public:
    explicit TQBCustomerCacheList(const IQBClock& clock = QBSteadyClock());
    TQBCustomerCacheList(const TQBCustomerCacheList&) = delete;
    TQBCustomerCacheList& operator=(const TQBCustomerCacheList&) = delete;

    // Unique to this cache in the process (a read started for it is known
    // from one started for a cache made later at the same address).
    std::uint64_t Serial() const { return serial_; }
    // Counts the changes to the cached customers (adds, edits, refills).
    std::uint64_t Changes() const { return changesBefore_ + letters_.Changes(); }
    // Whether the whole active list was read (ReadEveryCustomer) rather than
    // the slices the user opened.
    bool HoldsEveryCustomer() const { return holdsEveryCustomer_; }
    void SetHoldsEveryCustomer(bool Value) { holdsEveryCustomer_ = Value; }
    // The whole list was taken in longer ago than the time-out: it is still
    // shown, and read again as the letters once were.
    bool EveryCustomerStale() const { return holdsEveryCustomer_ && !everyCustomerRead_.IsFresh(); }
    // Takes Other's slices, index and whole-list mark in one swap (O(slices));
    // Other is left with this cache's former ones. Both on the window's thread.
    // The taken list is fresh for this cache's time-out.
    void TakeFrom(TQBCustomerCacheList& Other);

    void SetConnection(TQBConnection* Connection) { connection_ = Connection; }
    // Stored for later slices and given at once to every slice's customers.
    void SetTimeOut(std::int32_t Milliseconds);
    std::int32_t TimeOut() const { return timeOut_; }

    // The slice of names starting with Prefix (one letter, any case), filled
    // and fresh: queried when no fresh slice holds it (Exception for an
    // empty prefix). A query that raises
    // reaches the caller; a slice that did not exist is then not created
    // unless the answer came and failed while being read.
    TQBCustomerCache* GetStartsWithCache(const std::string& Prefix);
    // The slice of names between RangeStart and RangeEnd (either empty: no
    // bound), filled and fresh, the same way.
    TQBCustomerCache* GetNameRangeCache(const std::string& RangeStart, const std::string& RangeEnd);
    // The slice a customer of that name belongs to, appended (stale) when
    // none does; never queries. nullptr for an empty name.
    TQBCustomerCache* GetCacheForName(const std::string& Name);
    // The first cached customer with that id (any case), slice by slice;
    // never queries.
    TQBCustomer* FindCustomer(const std::string& ListID) const;
    // The customers whose full name is Name (ASCII letters in any case,
    // blanks around ignored): the cached ones of its picker letter, else
    // those of the slice of its first letter, filled and fresh as
    // GetStartsWithCache fills it (the names before "A" as
    // GetNameRangeCache); none for an empty name. Which one an edit names
    // is NamedCustomer.h's rule.
    std::vector<TQBCustomer*> CustomersNamed(const std::string& Name);
    // The cached customers of a picker letter ("A" to "Z" in any case, or
    // "..."), by full name without case; never queries.
    std::vector<TQBCustomer*> CustomersOfLetter(const std::string& Letter) const { return letters_.Letter(Letter); }
    // Moves whenever a customer of the letter is added, removed, renamed or
    // read again (TCustomerLetterIndex::Version); travels with TakeFrom.
    std::uint64_t LetterVersion(const std::string& Letter) const { return letters_.Version(Letter); }
    // Reads a cached customer again in place (a saved edit or card); the
    // letter index follows even when reading raises.
    void ReadAgain(TQBCustomer& Customer, const std::string& CustomerRet);
    // Reads the cached customer of that id again from the package, so that a
    // balance a saved document changed shows at once; nothing is sent when
    // the customer is not cached or no connection is bound. Kit errors reach
    // the caller.
    void ReadFromPackage(const std::string& ListID);

    // A new empty slice, appended.
    TQBCustomerCache* AddCache();
    std::int32_t GetCount() const { return static_cast<std::int32_t>(slices_.size()); }
    // Raises Exception outside 0 to GetCount() - 1.
    TQBCustomerCache* GetItem(std::int32_t Index) const { return OwnedItemAt(slices_, Index); }

private:
    struct TSliceQuery;
    TQBCustomerCache* GetCache(const TSliceQuery& query);

    const IQBClock* clock_;
    std::uint64_t serial_;
    bool holdsEveryCustomer_ = false;
    // Fresh from the take of the whole list for the time-out.
    TQBTimedList everyCustomerRead_;
    // Keeps Changes counting on across TakeFrom (the index comes with its own
    // count; unsigned arithmetic wraps as it must).
    std::uint64_t changesBefore_ = 0;
    // Before the slices: they are gone before it is.
    TCustomerLetterIndex letters_;
    std::vector<std::unique_ptr<TQBCustomerCache>> slices_;
    TQBConnection* connection_ = nullptr;
    std::int32_t timeOut_ = TQBTimedList::kDefaultTimeOut;
};

} // namespace torvane
