/*
 * Answers a customer's contact details from the nearest source: the customer already held in
 * customer_, then the cache, then a read from the package whose answer is put into the cache. Each
 * path leaves the customer in customer_, which the next call compares with.
 */
#include "CustomerContact.h"

#include "sales/core/ibqCustomer.h"
#include "sales/core/uQBCustomer.h"
#include "sales/core/uQBCustomerCache.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

TCustomerContactReader::TCustomerContactReader() = default;
TCustomerContactReader::~TCustomerContactReader() = default;

TCustomerContact TCustomerContactReader::ContactOf(const std::string& customerId, const std::string& connectionString,
                                                   TQBCustomerCacheList* cache) {
    if (!customer_) {
        customer_ = std::make_unique<TibqCustomer>();
        customer_->QBConnectionString = connectionString;
    }
    // A lambda, so the fields are read at the return, after customer_ was refilled.
    const auto contact = [this] { return TCustomerContact{customer_->ContactName, customer_->Phone, customer_->Fax}; };
    if (customerId.empty() || SameTextAscii(customer_->CustomerId, customerId))
        return contact();
    if (TQBCustomer* cached = cache ? cache->FindCustomer(customerId) : nullptr) {
        customer_->SetQBResponseAggregate(cached->GetCustomerRetXML());
        return contact();
    }
    customer_->GetByListId(customerId);
    // A customer with a parent goes into the slice of the parent's name.
    const std::string& cacheName = customer_->ParentName.empty() ? customer_->CustomerName : customer_->ParentName;
    if (TQBCustomerCache* slice = cache ? cache->GetCacheForName(cacheName) : nullptr)
        slice->Customers.AddAndRead(customer_->QBResponseAggregate());
    return contact();
}

} // namespace torvane
