/*
 * Keeps customers in slices by first letter or name range, and queries the accounting package for
 * a slice only when it is absent or has timed out. GetStartsWithCache and GetNameRangeCache each
 * describe their slice in a TSliceQuery and leave finding, emptying, querying and filling to
 * GetCache. The slices own the customers, while one letter index shared by them all points to the
 * same objects, so adds, clears and repeated reads have to be reported to it. Lookups by id or
 * picker letter use memory alone.
 */
#include "uQBCustomerCache.h"

#include <atomic>
#include <functional>

#include "sales/core/ibqCustomer.h"
#include "sales/core/ibqObjSearch.h"
#include "sales/core/ibqQBObject.h"
#include "sales/core/ibqTransport.h"
#include "sales/core/uQBConnection.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

// ---- one slice's customers -----------------------------------------------------

void TQBCustomerList::Keep(std::unique_ptr<TQBCustomer> customer) {
    // The list takes ownership before the index learns the address. That address stays good when
    // the vector grows, because only the owning pointers move.
    items_.push_back(std::move(customer));
    if (letters_)
        letters_->Add(*items_.back());
}

// The pointer returned belongs to the list and is good until Clear. The customer is indexed here
// with its names still empty.
TQBCustomer* TQBCustomerList::AddCustomer() {
    Keep(std::make_unique<TQBCustomer>());
    return items_.back().get();
}

void TQBCustomerList::CustomerChanged(TQBCustomer& Customer) {
    if (letters_)
        letters_->Update(Customer);
}

namespace {

// Reads the text into the customer; changed runs after, also when it raises.
template <class Changed> void ReadCustomer(TQBCustomer& customer, const std::string& text, Changed changed) {
    // The call for success stands after the try block: inside it, an error raised by changed would
    // run changed a second time.
    try {
        customer.LoadFromXML(text);
    } catch (...) {
        changed(customer);
        throw;
    }
    changed(customer);
}

} // namespace

TQBCustomer* TQBCustomerList::AddAndRead(const std::string& CustomerRet) {
    // Indexed once read, under its letter only (also when reading raises).
    auto customer = std::make_unique<TQBCustomer>();
    // Moving the owner into the list does not move the customer, so the reference ReadCustomer
    // works on still holds after Keep.
    ReadCustomer(*customer, CustomerRet, [&](TQBCustomer&) { Keep(std::move(customer)); });
    return items_.back().get();
}

void TQBCustomerList::Clear() {
    // The index has to let go of the customers while they still exist, since it would otherwise
    // point to freed objects. They are handed over in one batch.
    if (letters_) {
        std::vector<const TQBCustomer*> leaving;
        leaving.reserve(items_.size());
        for (const auto& customer : items_)
            leaving.push_back(customer.get());
        letters_->Remove(leaving);
    }
    items_.clear();
    index_.Reset();
}

// A negative count becomes 0; cast straight to an unsigned size, -1 would ask for an impossible
// length and reserve would raise.
void TQBCustomerList::Reserve(std::int32_t Count) { items_.reserve(Count > 0 ? static_cast<std::size_t>(Count) : 0); }

// Reading comes before Keep, so a customer that fails to read reaches neither the list nor the
// index, unlike in AddAndRead.
void TQBCustomerList::AddFromNode(const pugi::xml_node& Node) {
    auto customer = std::make_unique<TQBCustomer>();
    customer->LoadFromNode(Node);
    Keep(std::move(customer));
}

void TQBCustomerList::AddFromXML(const std::string& Text) {
    auto customer = std::make_unique<TQBCustomer>();
    customer->LoadFromXML(Text);
    Keep(std::move(customer));
}

// ---- the slices ------------------------------------------------------------------

namespace {

// Names compare as the package's name filters do: ASCII letters folded to
// lower case, then byte by byte.
int CompareNames(const std::string& a, const std::string& b) { return LowerCaseAscii(a).compare(LowerCaseAscii(b)); }

std::string StartsWithRequest(const std::string& prefix) {
    return QBXMLRequestText("4.1", "<CustomerQueryRq><NameFilter><MatchCriterion>StartsWith</MatchCriterion><Name>" +
                                       XMLEscape(prefix) + "</Name></NameFilter>" +
                                       IncludeRetElements(QBCustomerElements()) + "</CustomerQueryRq>");
}

// An empty bound is still written, as an empty element: the names before "A" are asked for with an
// empty FromName and the ToName "A".
std::string NameRangeRequest(const std::string& start, const std::string& end) {
    return QBXMLRequestText("4.0", "<CustomerQueryRq><NameRangeFilter><FromName>" + XMLEscape(start) +
                                       "</FromName><ToName>" + XMLEscape(end) + "</ToName></NameRangeFilter>" +
                                       IncludeRetElements(QBCustomerElements()) + "</CustomerQueryRq>");
}

} // namespace

// What sets one kind of slice apart from another. The callers' lambdas hold references to their
// own arguments, so a query must not outlive the call it is built for.
struct TQBCustomerCacheList::TSliceQuery {
    std::function<bool(const TQBCustomerCache&)> Matches;
    // Gives a new slice its key or range.
    std::function<void(TQBCustomerCache&)> Name;
    // Sent as it stands when the connection supports qbXML 4.1; otherwise SetSearch prepares a
    // search object for the same names.
    std::string RawRequest;
    std::function<void(TibqObjSearch&)> SetSearch;
};

TQBCustomerCacheList::TQBCustomerCacheList(const IQBClock& clock) : clock_(&clock), everyCustomerRead_(clock) {
    // Atomic, so that caches made on different threads get different numbers; the first one gets
    // 1.
    static std::atomic<std::uint64_t> made{0};
    serial_ = ++made;
}

void TQBCustomerCacheList::TakeFrom(TQBCustomerCacheList& Other) {
    // Taken before the swap, because Changes adds in the index's own count and the index is about
    // to be exchanged.
    const std::uint64_t changes = Changes();
    std::swap(slices_, Other.slices_);
    std::swap(letters_, Other.letters_);
    std::swap(holdsEveryCustomer_, Other.holdsEveryCustomer_);
    // The whole list taken is fresh for this cache's time-out from now on.
    everyCustomerRead_.SetFresh(false);
    // SetFresh(true) leaves a running period alone, so the period is ended first and then begun
    // anew. If the list taken is not a whole one, it stays ended.
    everyCustomerRead_.SetFresh(holdsEveryCustomer_);
    // Makes Changes exactly one higher than before, whatever count the new index brings. With 10
    // changes here and 500 in the index taken, the unsigned sum 10 + 1 - 500 wraps, and adding 500
    // gives 11.
    changesBefore_ = changes + 1 - letters_.Changes();
    // Each slice's customers follow the index of the cache that holds them.
    for (const auto& slice : slices_) {
        // The swap exchanged the contents of the two indexes but not their addresses, so each
        // slice still points to the index of its former cache. Only the pointer is set: the
        // entries came along with the swap.
        slice->Customers.IndexInto(&letters_);
        slice->Customers.SetTimeOut(timeOut_);
    }
    for (const auto& slice : Other.slices_)
        slice->Customers.IndexInto(&Other.letters_);
}

void TQBCustomerCacheList::SetTimeOut(std::int32_t Milliseconds) {
    timeOut_ = Milliseconds;
    everyCustomerRead_.SetTimeOut(Milliseconds);
    for (const auto& slice : slices_)
        slice->Customers.SetTimeOut(Milliseconds);
}

TQBCustomerCache* TQBCustomerCacheList::AddCache() {
    slices_.push_back(std::make_unique<TQBCustomerCache>(*clock_));
    slices_.back()->Customers.SetTimeOut(timeOut_);
    // Linked while the slice is still empty, as customers added before this would be absent from
    // the index.
    slices_.back()->Customers.IndexInto(&letters_);
    return slices_.back().get();
}

TQBCustomerCache* TQBCustomerCacheList::GetCache(const TSliceQuery& query) {
    TWaitScope wait;
    TQBCustomerCache* result = nullptr;
    bool foundFresh = false;
    for (const auto& slice : slices_) {
        if (!query.Matches(*slice))
            continue;
        result = slice.get();
        if (slice->Customers.IsFresh()) {
            foundFresh = true;
        } else {
            // Emptied before the query goes out: if the query raises, the slice stays empty and
            // stale. Pointers to its former customers end here, so callers must not keep them
            // across a call.
            slice->Customers.Clear();
            slice->Customers.SetFresh(false);
        }
    }
    if (!foundFresh) {
        // Checked only when a query is needed, so a fresh slice is served even with no connection
        // bound.
        if (!connection_)
            throw Exception("The customer cache has no accounting connection.");
        // The slice is made only once the package has answered.
        const auto slice = [&]() -> TQBCustomerList& {
            // A stale slice found above is refilled in place and keeps its address; only when none
            // matched is one added and given its key.
            if (!result) {
                result = AddCache();
                query.Name(*result);
            }
            return result->Customers;
        };
        if (connection_->SupportsQBXML41()) {
            TibqQBObject object;
            object.QBConnectionString = connection_->ConnectionString();
            object.QBXMLVersion = "4.1";
            // Kept in scope until the loop is done, because pugixml nodes are handles into a
            // document and not copies.
            const TQBResponseReader reader(object.SendRequest(query.RawRequest));
            const std::vector<pugi::xml_node> rets = reader.Rets("CustomerQueryRq", "CustomerRet");
            // Called after the answer has been read for its nodes, so an error up to this point
            // adds no slice.
            TQBCustomerList& customers = slice();
            customers.Reserve(static_cast<std::int32_t>(rets.size()));
            for (const pugi::xml_node& ret : rets)
                customers.AddFromNode(ret);
        } else {
            TibqObjSearch search;
            search.QBConnectionString = connection_->ConnectionString();
            search.QueryType = 12;
            query.SetSearch(search);
            search.Search();
            TQBCustomerList& customers = slice();
            customers.Reserve(search.ResultCount());
            // An aggregate that fails to read leaves the customers before it in the slice, but the
            // slice is not marked fresh, so the next call empties it and queries again.
            for (int i = 0; i < search.ResultCount(); ++i)
                customers.AddFromXML(search.ResultAggregate(i));
        }
    }
    if (result) {
        result->Customers.SetTimeOut(timeOut_);
        // Does not prolong a period that is still running. With a time-out of 60000, a slice
        // filled at 0 and opened at 50000 is still queried again from 60000 on.
        result->Customers.SetFresh(true);
    }
    return result;
}

TQBCustomerCache* TQBCustomerCacheList::GetStartsWithCache(const std::string& Prefix) {
    // An empty StartsWith is what marks a range slice, so an empty prefix could not be told from
    // one.
    if (Prefix.empty())
        throw Exception("A customer slice needs the first letter of its names.");
    // A letter slice has its key; the range slices have none.
    return GetCache({[&](const TQBCustomerCache& slice) {
                         return !slice.StartsWith.empty() && SameTextAscii(slice.StartsWith, Prefix);
                     },
                     [&](TQBCustomerCache& slice) { slice.StartsWith = Prefix; }, StartsWithRequest(Prefix),
                     [&](TibqObjSearch& search) {
                         // Runs only after GetCache has found a connection, so the pointer needs
                         // no check here.
                         if (connection_->SupportsQBXML30())
                             search.QBXMLVersion = "3.0";
                         search.NameStartsWith = Prefix;
                     }});
}

TQBCustomerCache* TQBCustomerCacheList::GetNameRangeCache(const std::string& RangeStart, const std::string& RangeEnd) {
    return GetCache({[&](const TQBCustomerCache& slice) {
                         // The key must be empty because a letter slice has two empty bounds as
                         // well and would otherwise pass for the range without bounds.
                         return slice.StartsWith.empty() && SameTextAscii(slice.RangeStart, RangeStart) &&
                                SameTextAscii(slice.RangeEnd, RangeEnd);
                     },
                     [&](TQBCustomerCache& slice) {
                         slice.RangeStart = RangeStart;
                         slice.RangeEnd = RangeEnd;
                     },
                     NameRangeRequest(RangeStart, RangeEnd),
                     [&](TibqObjSearch& search) {
                         search.NameRangeStart = RangeStart;
                         search.NameRangeEnd = RangeEnd;
                     }});
}

TQBCustomerCache* TQBCustomerCacheList::GetCacheForName(const std::string& Name) {
    if (Name.empty())
        return nullptr;
    const std::string first = Name.substr(0, 1);
    for (const auto& slice : slices_) {
        if (SameTextAscii(slice->StartsWith, first))
            return slice.get();
        // Two empty bounds do not count as a range here; otherwise each letter slice would take in
        // every name.
        const bool ranged = !slice->RangeStart.empty() || !slice->RangeEnd.empty();
        // Both bounds are exclusive and compared in lower case. "9 Lives" lies before "A", and so
        // does "_Test", since the underscore is 95 and "a" is 97; "{x" starts with 123 and does
        // not.
        if (ranged && (slice->RangeStart.empty() || CompareNames(Name, slice->RangeStart) > 0) &&
            (slice->RangeEnd.empty() || CompareNames(Name, slice->RangeEnd) < 0))
            return slice.get();
    }
    const char letter = UpperCaseAscii(first)[0];
    // "smith" gets a new slice with the key "S". A first byte outside A to Z, such as the start of
    // a multi-byte character, goes on to the names before "A".
    if (letter >= 'A' && letter <= 'Z') {
        TQBCustomerCache* slice = AddCache();
        slice->StartsWith = std::string(1, letter);
        return slice;
    }
    // A name that starts with no letter yet sorts after "A" ("{", a byte
    // above 127) goes with the names before "A", whose slice is made once.
    for (const auto& slice : slices_)
        if (slice->StartsWith.empty() && slice->RangeStart.empty() && SameTextAscii(slice->RangeEnd, "A"))
            return slice.get();
    TQBCustomerCache* slice = AddCache();
    // The same bounds CustomersNamed asks GetNameRangeCache for, so that call later finds this
    // slice and fills it.
    slice->RangeEnd = "A";
    return slice;
}

void TQBCustomerCacheList::ReadAgain(TQBCustomer& Customer, const std::string& CustomerRet) {
    // The customer is overwritten where it stands, so pointers to it stay good. The index is told
    // directly, as the slices all share this one.
    ReadCustomer(Customer, CustomerRet, [this](TQBCustomer& read) { letters_.Update(read); });
}

std::vector<TQBCustomer*> TQBCustomerCacheList::CustomersNamed(const std::string& Name) {
    std::vector<TQBCustomer*> named;
    const std::string name = Trim(Name);
    if (name.empty())
        return named;
    // The customers the picker lists under the name's letter first: a
    // customer the desk holds needs no query, whatever its first character.
    for (TQBCustomer* customer : letters_.Letter(TCustomerLetterIndex::LetterOf(name)))
        if (SameTextAscii(customer->FullName.empty() ? customer->Name : customer->FullName, name))
            named.push_back(customer);
    // A match in memory is returned even when its slice is stale; a query follows only when there
    // is none.
    if (!named.empty())
        return named;
    // The name is not empty after trimming, so it has a first character to look at.
    const char first = UpperCaseAscii(name.substr(0, 1))[0];
    TQBCustomerCache* slice =
        first >= 'A' && first <= 'Z' ? GetStartsWithCache(name.substr(0, 1)) : GetNameRangeCache("", "A");
    if (!slice)
        return named;
    // The whole slice is searched, so customers with equal full names are all returned.
    for (std::int32_t i = 0; i < slice->Customers.GetCount(); ++i)
        if (TQBCustomer* customer = slice->Customers.GetItem(i); SameTextAscii(customer->FullName, name))
            named.push_back(customer);
    return named;
}

void TQBCustomerCacheList::ReadFromPackage(const std::string& ListID) {
    TQBCustomer* cached = ListID.empty() ? nullptr : FindCustomer(ListID);
    if (!cached || !connection_)
        return;
    // Fetched into an object of its own, so an error while fetching leaves the cached customer as
    // it was.
    TibqCustomer customer;
    customer.QBConnectionString = connection_->ConnectionString();
    customer.GetByListId(ListID);
    ReadAgain(*cached, customer.QBResponseAggregate());
}

TQBCustomer* TQBCustomerCacheList::FindCustomer(const std::string& ListID) const {
    // Stale slices are searched too, since an id lookup does not ask about freshness.
    for (const auto& slice : slices_) {
        const std::int32_t index = slice->Customers.IndexOfListID(ListID);
        if (index >= 0)
            return slice->Customers.GetItem(index);
    }
    return nullptr;
}

} // namespace torvane
