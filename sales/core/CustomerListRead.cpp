/*
 * Fetches the active customers and sorts them into a new cache by first letter. ReadEveryCustomer
 * picks one of two routes by QBXML41, a raw query or the kit's search, and both hand their
 * customer nodes to TSlicesByLetter, which makes a slice when its letter first turns up. The
 * slices are marked fresh and the cache complete at the very end, so a cache returned early by a
 * stop carries no such mark.
 */
#include "sales/core/CustomerListRead.h"

#include <array>

#include "sales/core/CustomerLetterIndex.h"
#include "sales/core/QBEnvelope.h"
#include "sales/core/ibqObjSearch.h"
#include "sales/core/ibqQBObject.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBConst.h"
#include "sales/core/uQBCustomerCache.h"

namespace torvane {

namespace {

std::string EveryCustomerRequest() {
    // The answer is limited to the elements QBCustomerElements names, so a value wanted from
    // customers read this way has to be listed there.
    return QBXMLRequestText("4.1", "<CustomerQueryRq><ActiveStatus>ActiveOnly</ActiveStatus>" +
                                       IncludeRetElements(QBCustomerElements()) + "</CustomerQueryRq>");
}

// The slices of a cache by picker letter, made as customers need them: "A"
// to "Z" keyed as the letter slices are, the rest with the names before "A".
class TSlicesByLetter {
public:
    explicit TSlicesByLetter(TQBCustomerCacheList& cache) : cache_(cache) {}

    TQBCustomerList& Of(const std::string& fullName) {
        const std::string letter = TCustomerLetterIndex::LetterOf(fullName);
        const bool beforeA = letter == TCustomerLetterIndex::kBeforeA;
        // Slots 0 to 25 are "A" to "Z" and 26 is the rest: "bolt" goes to slot 1, "42 Main" to
        // slot 26. The reference lets a new slice be stored in its slot.
        TQBCustomerCache*& slice = slices_[beforeA ? 26 : static_cast<std::size_t>(letter[0] - 'A')];
        if (!slice) {
            slice = cache_.AddCache();
            if (beforeA)
                slice->RangeEnd = "A";
            else
                slice->StartsWith = letter;
        }
        return slice->Customers;
    }

    void MarkFresh() {
        // Slots of letters without customers stay null.
        for (TQBCustomerCache* slice : slices_)
            if (slice)
                slice->Customers.SetFresh(true);
    }

private:
    TQBCustomerCacheList& cache_;
    std::array<TQBCustomerCache*, 27> slices_{};
};

// The name a customer's letter comes from, read from a CustomerRet.
std::string FullNameOf(const pugi::xml_node& ret) {
    const pugi::xml_node fullName = ret.child("FullName");
    return fullName ? fullName.text().get() : ret.child("Name").text().get();
}

} // namespace

TCustomerListSource TCustomerListSource::Of(TQBConnection& connection) {
    TCustomerListSource source;
    source.ConnectionString = connection.ConnectionString();
    source.QBXML41 = connection.SupportsQBXML41();
    return source;
}

std::unique_ptr<TQBCustomerCacheList> ReadEveryCustomer(const TCustomerListSource& source,
                                                        const std::stop_token& stop) {
    auto cache = std::make_unique<TQBCustomerCacheList>();
    TSlicesByLetter slices(*cache);
    if (source.QBXML41) {
        TibqQBObject object;
        object.QBConnectionString = source.ConnectionString;
        object.QBXMLVersion = "4.1";
        const TQBResponseReader reader(object.SendRequest(EveryCustomerRequest()));
        // Checked once the answer is in; a request under way is not interrupted.
        if (stop.stop_requested())
            return cache;
        for (const pugi::xml_node& ret : reader.Rets("CustomerQueryRq", "CustomerRet"))
            slices.Of(FullNameOf(ret)).AddFromNode(ret);
    } else {
        TibqObjSearch search;
        search.QBConnectionString = source.ConnectionString;
        search.QueryType = 12;
        search.ActiveStatus = asActiveOnly;
        search.Search();
        if (stop.stop_requested())
            return cache;
        for (int i = 0; i < search.ResultCount(); ++i) {
            pugi::xml_document document;
            LoadQBXMLText(document, search.ResultAggregate(i));
            // ret points into document, which ends with this turn of the loop, so the node has to
            // be taken in before then.
            const pugi::xml_node ret = document.document_element();
            slices.Of(FullNameOf(ret)).AddFromNode(ret);
        }
    }
    slices.MarkFresh();
    cache->SetHoldsEveryCustomer(true);
    return cache;
}

} // namespace torvane
