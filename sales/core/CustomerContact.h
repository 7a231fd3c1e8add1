#pragma once
// The contact details the transaction header shows for a document's
// customer: taken from the customer cache when it holds the customer, else
// read from the package and added to the cache. The last customer read is
// kept, so showing the same customer again asks nobody.
#include <memory>
#include <string>

namespace torvane {

class TibqCustomer;
class TQBCustomerCacheList;

struct TCustomerContact {
    std::string ContactName;
    std::string Phone;
    std::string Fax;
};

class TCustomerContactReader {
public:
    TCustomerContactReader();
    ~TCustomerContactReader();
    TCustomerContactReader(const TCustomerContactReader&) = delete;
    TCustomerContactReader& operator=(const TCustomerContactReader&) = delete;

    // The customer of that list id (empty: the last one read). The
    // connection string is taken on the first call; kit errors reach the
    // caller. cache may be null.
    TCustomerContact ContactOf(const std::string& customerId, const std::string& connectionString,
                               TQBCustomerCacheList* cache);

private:
    std::unique_ptr<TibqCustomer> customer_;
};

} // namespace torvane
