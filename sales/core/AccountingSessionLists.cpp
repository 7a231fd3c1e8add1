// The accounting session's cached lists: created on first use, bound to the
// shared connection, kept fresh for their time-outs, and filled under the
// wait cursor with one method-call log entry each.
#include <chrono>

#include "AccountingSession.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBCustomerCache.h"
#include "sales/core/uQBInventory.h"
#include "sales/core/uQBLists.h"
#include "sales/core/uQBProductUpcs.h"
#include "sales/core/uQBReceivedPayments.h"
#include "sales/core/uQBTransactions.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"

namespace torvane {

namespace {

// Marks a list that gets no explicit time-out: CachedList then skips SetTimeOut and the list keeps
// whatever it was constructed with. The mark shares its range with real settings, so a stored
// time-out of -1 has the same effect when a list is created.
constexpr std::int32_t kNoTimeOut = -1;

} // namespace

// Fills the given member on the first call and hands out a borrowed pointer on every call; the
// member keeps ownership, so callers must not delete the result or hold it past FreeQBLists. The
// time-out and bind arguments count only at creation. A later call with other values changes
// nothing, which is why the Apply methods call SetTimeOut themselves.
template <class List>
List* TAccountingSession::CachedList(std::unique_ptr<List>& list, std::int32_t timeOut, bool bind) {
    if (!list) {
        auto created = std::make_unique<List>();
        if (bind)
            created->SetConnection(&GetQBConnection());
        if (timeOut != kNoTimeOut)
            created->SetTimeOut(timeOut);
        // The member is set last, so an exception while the connection or time-out is being set
        // leaves it empty and the next call starts over instead of finding a half-prepared list.
        list = std::move(created);
    }
    return list.get();
}

// Runs the fill at once on the calling thread and returns when it is done. That lets the callers'
// lambdas capture parameters and locals by reference. An exception from the fill still reaches the
// caller, after the log entry is written.
template <class Fill> void TAccountingSession::LoggedFill(const char* operation, Fill&& fill) {
    // Declared before the log object and therefore destroyed after it, so the wait scope also
    // covers the writing of the log entry.
    const TWaitScope wait;
    // A steady clock, so that setting the system time during a long fill cannot distort the
    // duration or make it negative.
    const auto start = std::chrono::steady_clock::now();
    struct TLogOnExit {
        TApplicationData& owner;
        const char* operation;
        std::chrono::steady_clock::time_point start;
        // Logging in a destructor covers both ways out of the fill, normal return and exception. A
        // plain call after fill() would miss the failed ones.
        ~TLogOnExit() {
            std::string base;
            GetExeBaseName(base);
            // Whole milliseconds, rounded down: a fill of 1.5 seconds is logged as 1500, one of
            // 0.9 milliseconds as 0.
            const auto elapsed =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
            // The log keeps the names the fills always had.
            owner.LogMethodCall(base + ":SchedulingData." + operation, 0, static_cast<std::int32_t>(elapsed.count()));
        }
    } log{owner_, operation, start};
    fill();
}

// --- getters -----------------------------------------------------------------------------

TQBCustomerCacheList* TAccountingSession::GetCustomerCache() { return CachedList(customerCache_, GetPrimaryTimeOut()); }
// The time-out argument is worked out before CachedList looks at the member, so the setting is
// read on each call, although it is used only when the list is created.
TQBInventoryItemList* TAccountingSession::GetInventoryItems() {
    return CachedList(inventoryItems_, GetPrimaryTimeOut());
}
TQBInventoryGroupList* TAccountingSession::GetInventoryGroups() {
    return CachedList(inventoryGroups_, GetPrimaryTimeOut());
}
// Whether the list gets the connection is decided once, by the configuration at the first call. A
// list created while QuickBooks is not configured stays unbound until FreeQBLists drops it and a
// later call creates a new one.
TQBEmployeeList* TAccountingSession::GetEmployees() {
    return CachedList(employees_, GetSecondaryTimeOut(), IsQuickBooksConfigured());
}
TQBSalesRepList* TAccountingSession::GetSalesReps() { return CachedList(salesReps_, GetSecondaryTimeOut()); }
TQBSalesTaxCodeList* TAccountingSession::GetSalesTaxCodes() {
    return CachedList(salesTaxCodes_, GetSecondaryTimeOut());
}
TQBItemSalesTaxList* TAccountingSession::GetItemSalesTaxes() {
    return CachedList(itemSalesTaxes_, GetSecondaryTimeOut());
}
TQBCustomerMessageList* TAccountingSession::GetCustomerMessages() {
    return CachedList(customerMessages_, GetSecondaryTimeOut());
}
TQBPaymentMethodList* TAccountingSession::GetPaymentMethods() {
    return CachedList(paymentMethods_, GetSecondaryTimeOut());
}
// Can return null, so callers must check. The connection is asked about qbXML 4.1 only while no
// list exists; once created, the list is returned without asking again.
TQBPriceLevelList* TAccountingSession::GetPriceLevels() {
    if (!priceLevels_ && !GetQBConnection().SupportsQBXML41())
        return nullptr;
    return CachedList(priceLevels_, GetSecondaryTimeOut());
}
TQBCustomerTypeList* TAccountingSession::GetCustomerTypes() {
    return CachedList(customerTypes_, GetSecondaryTimeOut());
}
TQBDateDrivenTermList* TAccountingSession::GetDateDrivenTerms() {
    return CachedList(dateDrivenTerms_, GetSecondaryTimeOut());
}
TQBStandardTermList* TAccountingSession::GetStandardTerms() {
    return CachedList(standardTerms_, GetSecondaryTimeOut());
}
TQBClassList* TAccountingSession::GetClasses() { return CachedList(classes_, GetSecondaryTimeOut()); }
TQBSalesOrderList* TAccountingSession::GetSalesOrders() { return CachedList(salesOrders_, kNoTimeOut); }
TQBShipMethodList* TAccountingSession::GetShipMethods() { return CachedList(shipMethods_, kNoTimeOut); }
// Built by hand in the same order as in CachedList: connection first, member last. No time-out is
// set, and FreeQBLists leaves this list in place.
TQBTransactionList* TAccountingSession::GetTransactions() {
    if (!transactions_) {
        auto list = std::make_unique<TQBTransactionList>();
        list->SetConnection(&GetQBConnection());
        transactions_ = std::move(list);
    }
    return transactions_.get();
}
TQBReceivedPaymentList* TAccountingSession::GetReceivedPayments() {
    if (!receivedPayments_) {
        auto list = std::make_unique<TQBReceivedPaymentList>();
        list->SetConnection(&GetQBConnection());
        receivedPayments_ = std::move(list);
    }
    return receivedPayments_.get();
}

// Returns a reference because the map is created on demand and so is always there. It gets neither
// connection nor time-out here.
TQBProductUpcMap& TAccountingSession::GetProductUpcs() {
    if (!productUpcs_)
        productUpcs_ = std::make_unique<TQBProductUpcMap>();
    return *productUpcs_;
}

// --- time-outs ----------------------------------------------------------------------------

std::int32_t TAccountingSession::GetPrimaryTimeOut() { return Settings().ReadInteger("PrimaryTimeOut", 3600000); }
std::int32_t TAccountingSession::GetSecondaryTimeOut() {
    // The fallback is the largest std::int32_t, the longest time-out that can be expressed.
    return Settings().ReadInteger("SecondaryTimeOut", 2147483647);
}

// Carries a changed setting to lists that already exist, since CachedList sets a time-out only at
// creation. Going through the getters has a side effect: a list not used so far is created here.
void TAccountingSession::ApplyPrimaryTimeOuts() {
    const std::int32_t timeOut = GetPrimaryTimeOut();
    GetCustomerCache()->SetTimeOut(timeOut);
    GetInventoryGroups()->SetTimeOut(timeOut);
    GetInventoryItems()->SetTimeOut(timeOut);
}

// Works as ApplyPrimaryTimeOuts does, for the lists created with the secondary time-out. Sales
// orders and ship methods are left out because they are created with kNoTimeOut. A new list that
// uses the secondary setting must be added here too, or a changed setting will not reach it until
// it is created again.
void TAccountingSession::ApplySecondaryTimeOuts() {
    const std::int32_t timeOut = GetSecondaryTimeOut();
    GetDateDrivenTerms()->SetTimeOut(timeOut);
    GetStandardTerms()->SetTimeOut(timeOut);
    GetSalesReps()->SetTimeOut(timeOut);
    GetSalesTaxCodes()->SetTimeOut(timeOut);
    GetCustomerMessages()->SetTimeOut(timeOut);
    GetItemSalesTaxes()->SetTimeOut(timeOut);
    GetPaymentMethods()->SetTimeOut(timeOut);
    // Without qbXML 4.1 support there is no price level list to set.
    if (TQBPriceLevelList* priceLevels = GetPriceLevels())
        priceLevels->SetTimeOut(timeOut);
    GetCustomerTypes()->SetTimeOut(timeOut);
    GetEmployees()->SetTimeOut(timeOut);
    GetClasses()->SetTimeOut(timeOut);
}

// --- fills ----------------------------------------------------------------------------------

TQBCustomerCache* TAccountingSession::PopulateCustomers(const std::string& prefix) {
    TQBCustomerCache* cache = nullptr;
    // The getter is called inside the fill, so creating the list on first use counts towards the
    // logged time.
    LoggedFill("PopulateCustomers", [&] { cache = GetCustomerCache()->GetStartsWithCache(prefix); });
    return cache;
}

TQBCustomerCache* TAccountingSession::PopulateCustomerRange(const std::string& from, const std::string& to) {
    TQBCustomerCache* cache = nullptr;
    LoggedFill("PopulateCustomerRange", [&] { cache = GetCustomerCache()->GetNameRangeCache(from, to); });
    return cache;
}

void TAccountingSession::PopulateInventoryItems() {
    LoggedFill("PopulateInventoryItems", [&] { GetInventoryItems()->Populate(false); });
}
void TAccountingSession::PopulateInventoryGroups() {
    LoggedFill("PopulateInventoryGroups", [&] { GetInventoryGroups()->Populate(); });
}
void TAccountingSession::PopulateSalesOrders(TDateTime fromDate, TDateTime toDate) {
    LoggedFill("PopulateSalesOrders", [&] { GetSalesOrders()->Populate(fromDate, toDate); });
}
void TAccountingSession::PopulateEmployees() {
    // Checked before LoggedFill: without a configured QuickBooks there is no log entry and no
    // employee list is created.
    if (!IsQuickBooksConfigured())
        return;
    LoggedFill("PopulateEmployees", [&] { GetEmployees()->Populate(); });
}
void TAccountingSession::PopulatePriceLevels() {
    LoggedFill("PopulatePriceLevels", [&] {
        // Checked inside the fill, unlike in PopulateEmployees, so an entry is logged even when
        // there is no list to populate.
        if (TQBPriceLevelList* list = GetPriceLevels())
            list->Populate();
    });
}
void TAccountingSession::PopulateItemSalesTaxes() {
    LoggedFill("PopulateItemSalesTaxes", [&] { GetItemSalesTaxes()->Populate(); });
}
void TAccountingSession::PopulateCustomerMessages() {
    LoggedFill("PopulateCustomerMessages", [&] { GetCustomerMessages()->Populate(); });
}
void TAccountingSession::PopulateCustomerTypes() {
    LoggedFill("PopulateCustomerTypes", [&] { GetCustomerTypes()->Populate(); });
}
void TAccountingSession::PopulateDateDrivenTerms() {
    LoggedFill("PopulateDateDrivenTerms", [&] { GetDateDrivenTerms()->Populate(); });
}
void TAccountingSession::PopulatePaymentMethods() {
    LoggedFill("PopulatePaymentMethods", [&] { GetPaymentMethods()->Populate(); });
}
void TAccountingSession::PopulateSalesReps() {
    LoggedFill("PopulateSalesReps", [&] { GetSalesReps()->Populate(); });
}
void TAccountingSession::PopulateSalesTaxCodes() {
    LoggedFill("PopulateSalesTaxCodes", [&] { GetSalesTaxCodes()->Populate(); });
}
void TAccountingSession::PopulateShipMethods() {
    LoggedFill("PopulateShipMethods", [&] { GetShipMethods()->Populate(); });
}
void TAccountingSession::PopulateStandardTerms() {
    LoggedFill("PopulateStandardTerms", [&] { GetStandardTerms()->Populate(); });
}
void TAccountingSession::PopulateClasses() {
    LoggedFill("PopulateClasses", [&] { GetClasses()->Populate(); });
}

// --- freeing --------------------------------------------------------------------------------

void TAccountingSession::FreeQBLists() {
    // Pointers the getters returned for these lists dangle from here on and must be fetched again.
    // The next getter call creates a fresh list with the settings of that moment.
    customerCache_.reset();
    inventoryItems_.reset();
    inventoryGroups_.reset();
    employees_.reset();
    salesReps_.reset();
    salesTaxCodes_.reset();
    itemSalesTaxes_.reset();
    customerMessages_.reset();
    paymentMethods_.reset();
    priceLevels_.reset();
    customerTypes_.reset();
    dateDrivenTerms_.reset();
    standardTerms_.reset();
    classes_.reset();
    salesOrders_.reset();
    shipMethods_.reset();
}

} // namespace torvane
