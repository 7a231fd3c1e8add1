/*
 * Brings the customer cache and the listeners up to date after a save. Customers are handled one
 * by one first, and a single message for the whole write follows, so its receivers meet a cache
 * already refreshed wherever the reading succeeded.
 */
#include "sales/core/BooksWrites.h"

#include <exception>

#include "platform/SysUtils.h"
#include "sales/core/CustomerSaving.h"
#include "sales/core/SalesMessages.h"
#include "sales/core/ibqCustomer.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBCustomerCache.h"
#include "utils/hvMessageDispatcher.h"

namespace torvane {

namespace {

void ShowCustomerFromBooks(const TCustomerStore& store, const std::string& listId) {
    TQBCustomer* cached = store.Cache ? store.Cache->FindCustomer(listId) : nullptr;
    // No list shows a customer the cache does not hold.
    if (store.Cache && !cached)
        return;
    TibqCustomer customer;
    customer.QBConnectionString = store.Connection.ConnectionString();
    customer.GetByListId(listId);
    if (cached)
        store.Cache->ReadAgain(*cached, customer.QBResponseAggregate());
    // The customer is a local object, so the pointer sent is good only until this function
    // returns.
    if (store.Dispatcher)
        store.Dispatcher->Broadcast(kMsgCustomerChanged, &customer, nullptr);
}

} // namespace

void ShowBooksWrite(const TCustomerStore& store, const TBooksWrite& write) {
    std::vector<std::string> shown;
    for (const std::string& listId : write.CustomerIds) {
        if (Trim(listId).empty())
            continue;
        bool again = false;
        for (const std::string& earlier : shown)
            again = again || SameTextAscii(earlier, listId);
        if (again)
            continue;
        // Noted before the read, so an id that fails is not tried again when it is repeated in the
        // list.
        shown.push_back(listId);
        try {
            ShowCustomerFromBooks(store, listId);
        } catch (const std::exception&) {
            // The lists keep what they showed until the next refresh.
        }
    }
    // Receivers get the caller's own const object through this cast and must not change it.
    if (store.Dispatcher)
        store.Dispatcher->Broadcast(kMsgBooksWritten, const_cast<TBooksWrite*>(&write), nullptr);
}

} // namespace torvane
