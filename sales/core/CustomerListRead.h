#pragma once
// The whole active customer list in one read, for the customer cache. It runs
// on a worker: it reads through copies of the connection's values only and
// fills a cache of its own, which the window's thread then takes in with
// TQBCustomerCacheList::TakeFrom. Nothing it touches is shared with the
// window's thread (the kit's exchange keeps one remote client per thread;
// the in-process package opens a connection per thread).
#include <memory>
#include <stop_token>
#include <string>

namespace torvane {

class TQBConnection;
class TQBCustomerCacheList;

// What the read needs of the connection, taken on the window's thread.
struct TCustomerListSource {
    std::string ConnectionString;
    // The package accepts qbXML 4.1 (one raw query); else the kit's search.
    bool QBXML41 = false;
    // Reads the connection's string and versions (may ask the package for
    // its versions once, on the calling thread).
    static TCustomerListSource Of(TQBConnection& connection);
};

// Every active customer in a new cache: a fresh slice for each letter that
// has customers and for the names before "A", the letter index built, marked
// as holding every customer. Raises what the package raises; a stop asked
// for before the answer is read gives an empty cache.
std::unique_ptr<TQBCustomerCacheList> ReadEveryCustomer(const TCustomerListSource& source,
                                                        const std::stop_token& stop = {});

} // namespace torvane
