// The scheduling data module's cached accounting lists: created on first
// use, bound to the shared connection, kept fresh for their time-outs, and
// filled under the wait cursor with one method-call log entry each.
#include <chrono>

#include "app/core/dmApplication.h"
#include "scheduling/SchedulingAccounting.h"
#include "scheduling/dmScheduling.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"

namespace torvane {

namespace {

// Gives out the accounting lists that accounting_ owns and fills them on request. The getters hand
// back borrowed pointers, creating a list when its slot is empty, and the Populate methods call
// those getters inside LoggedFill, so a fill may be what creates its list. Time-outs come from the
// settings at creation; ApplyTimeOuts pushes changed settings to lists that already exist.
// FreeQBLists destroys the lists it resets, so pointers to them must not be kept across it.
constexpr std::int32_t kNoTimeOut = -1;

} // namespace

// The slot is passed by reference so the new list lands in its owner. Once a slot is filled,
// timeOut and bind have no effect: a new time-out needs SetTimeOut on the list, a new binding
// needs a new list.
template <class List> List* TSchedulingData::CachedList(std::unique_ptr<List>& list, std::int32_t timeOut, bool bind) {
    if (!list) {
        // Set up in a local and moved into the slot last, so an exception on the way leaves the
        // slot empty and the next call starts over.
        auto created = std::make_unique<List>();
        if (bind)
            created->SetConnection(&GetQBConnection());
        // With kNoTimeOut the list keeps whatever time-out it was constructed with, as sales
        // orders and ship methods do.
        if (timeOut != kNoTimeOut)
            created->SetTimeOut(timeOut);
        list = std::move(created);
    }
    return list.get();
}

// Runs fill before returning, so the callers' lambdas can capture their locals and parameters by
// reference. An exception from fill still reaches the caller, after the log entry is written.
template <class Fill> void TSchedulingData::LoggedFill(const char* operation, Fill&& fill) {
    // Declared first and so destroyed last: the wait cursor also covers the logging.
    const TWaitScope wait;
    const auto start = std::chrono::steady_clock::now();
    // Logging from a destructor gives an entry whether fill returns or throws. A local struct has
    // no access to the enclosing this, hence the owner passed in as a member.
    struct TLogOnExit {
        TApplicationData& owner;
        const char* operation;
        std::chrono::steady_clock::time_point start;
        ~TLogOnExit() {
            std::string base;
            GetExeBaseName(base);
            // The steady clock is not moved by changes of the system time. The cast truncates, so
            // a fill of 1.9 ms is logged as 1 and one under a millisecond as 0.
            const auto elapsed =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
            owner.LogMethodCall(base + ":SchedulingData." + operation, 0, static_cast<std::int32_t>(elapsed.count()));
        }
    } log{owner_, operation, start};
    fill();
}

// --- getters -----------------------------------------------------------------------------

TQBCustomerCacheList* TSchedulingData::GetCustomerCache() {
    // The argument is evaluated on every call, so the setting is read even when the list exists
    // and the value goes unused.
    return CachedList(accounting_->CustomerCache, GetPrimaryTimeOut());
}
TQBInventoryItemList* TSchedulingData::GetInventoryItems() {
    return CachedList(accounting_->InventoryItems, GetPrimaryTimeOut());
}
TQBInventoryGroupList* TSchedulingData::GetInventoryGroups() {
    return CachedList(accounting_->InventoryGroups, GetPrimaryTimeOut());
}
TQBEmployeeList* TSchedulingData::GetEmployees() {
    // Without QuickBooks configured the list is created unbound, which lets ApplySecondaryTimeOuts
    // reach it without asking for a connection.
    return CachedList(accounting_->Employees, GetSecondaryTimeOut(), IsQuickBooksConfigured());
}
TQBSalesRepList* TSchedulingData::GetSalesReps() { return CachedList(accounting_->SalesReps, GetSecondaryTimeOut()); }
TQBSalesTaxCodeList* TSchedulingData::GetSalesTaxCodes() {
    return CachedList(accounting_->SalesTaxCodes, GetSecondaryTimeOut());
}
TQBItemSalesTaxList* TSchedulingData::GetItemSalesTaxes() {
    return CachedList(accounting_->ItemSalesTaxes, GetSecondaryTimeOut());
}
TQBCustomerMessageList* TSchedulingData::GetCustomerMessages() {
    return CachedList(accounting_->CustomerMessages, GetSecondaryTimeOut());
}
TQBPaymentMethodList* TSchedulingData::GetPaymentMethods() {
    return CachedList(accounting_->PaymentMethods, GetSecondaryTimeOut());
}
// Returns null when the connection lacks qbXML 4.1, so callers must test the result. The
// connection is asked only while no list exists; a list once created is returned without the
// check.
TQBPriceLevelList* TSchedulingData::GetPriceLevels() {
    if (!accounting_->PriceLevels && !GetQBConnection().SupportsQBXML41())
        return nullptr;
    return CachedList(accounting_->PriceLevels, GetSecondaryTimeOut());
}
TQBCustomerTypeList* TSchedulingData::GetCustomerTypes() {
    return CachedList(accounting_->CustomerTypes, GetSecondaryTimeOut());
}
TQBDateDrivenTermList* TSchedulingData::GetDateDrivenTerms() {
    return CachedList(accounting_->DateDrivenTerms, GetSecondaryTimeOut());
}
TQBStandardTermList* TSchedulingData::GetStandardTerms() {
    return CachedList(accounting_->StandardTerms, GetSecondaryTimeOut());
}
TQBClassList* TSchedulingData::GetClasses() { return CachedList(accounting_->Classes, GetSecondaryTimeOut()); }
TQBSalesOrderList* TSchedulingData::GetSalesOrders() { return CachedList(accounting_->SalesOrders, kNoTimeOut); }
TQBShipMethodList* TSchedulingData::GetShipMethods() { return CachedList(accounting_->ShipMethods, kNoTimeOut); }
// Follows the steps of CachedList without a time-out: bound first, stored last.
TQBTransactionList* TSchedulingData::GetTransactions() {
    if (!accounting_->Transactions) {
        auto list = std::make_unique<TQBTransactionList>();
        list->SetConnection(&GetQBConnection());
        accounting_->Transactions = std::move(list);
    }
    return accounting_->Transactions.get();
}
TQBReceivedPaymentList* TSchedulingData::GetReceivedPayments() {
    if (!accounting_->ReceivedPayments) {
        auto list = std::make_unique<TQBReceivedPaymentList>();
        list->SetConnection(&GetQBConnection());
        accounting_->ReceivedPayments = std::move(list);
    }
    return accounting_->ReceivedPayments.get();
}

// --- time-outs ----------------------------------------------------------------------------

std::int32_t TSchedulingData::GetPrimaryTimeOut() { return GetSettings()->ReadInteger("PrimaryTimeOut", 3600000); }
std::int32_t TSchedulingData::GetSecondaryTimeOut() {
    // The default is the largest signed 32-bit value, so unless configured these lists stay fresh
    // as long as the type can express, against 3600000 for the primary ones.
    return GetSettings()->ReadInteger("SecondaryTimeOut", 2147483647);
}
std::int32_t TSchedulingData::GetScheduleTimeOut() { return GetSettings()->ReadInteger("ScheduleTimeOut", 60000); }

void TSchedulingData::ApplyTimeOuts() {
    ApplyPrimaryTimeOuts();
    ApplySecondaryTimeOuts();
    ApplyScheduleTimeOut();
}

// Goes through the getters, so a missing list is created here, though not filled. One read of the
// setting gives all three lists the same value.
void TSchedulingData::ApplyPrimaryTimeOuts() {
    const std::int32_t timeOut = GetPrimaryTimeOut();
    GetCustomerCache()->SetTimeOut(timeOut);
    GetInventoryGroups()->SetTimeOut(timeOut);
    GetInventoryItems()->SetTimeOut(timeOut);
}

// Leaves out sales orders and ship methods, which are created without a time-out from the
// settings.
void TSchedulingData::ApplySecondaryTimeOuts() {
    const std::int32_t timeOut = GetSecondaryTimeOut();
    GetDateDrivenTerms()->SetTimeOut(timeOut);
    GetStandardTerms()->SetTimeOut(timeOut);
    GetSalesReps()->SetTimeOut(timeOut);
    GetSalesTaxCodes()->SetTimeOut(timeOut);
    GetCustomerMessages()->SetTimeOut(timeOut);
    GetItemSalesTaxes()->SetTimeOut(timeOut);
    GetPaymentMethods()->SetTimeOut(timeOut);
    // The one getter here that can answer null, when price levels are not supported.
    if (TQBPriceLevelList* priceLevels = GetPriceLevels())
        priceLevels->SetTimeOut(timeOut);
    GetCustomerTypes()->SetTimeOut(timeOut);
    GetEmployees()->SetTimeOut(timeOut);
    GetClasses()->SetTimeOut(timeOut);
}

// --- fills ----------------------------------------------------------------------------------

TQBCustomerCache* TSchedulingData::PopulateCustomers(const std::string& prefix) {
    // LoggedFill returns nothing, so the lambda writes its answer to this local through the
    // capture.
    TQBCustomerCache* cache = nullptr;
    LoggedFill("PopulateCustomers", [&] { cache = GetCustomerCache()->GetStartsWithCache(prefix); });
    return cache;
}

TQBCustomerCache* TSchedulingData::PopulateCustomerRange(const std::string& from, const std::string& to) {
    TQBCustomerCache* cache = nullptr;
    LoggedFill("PopulateCustomerRange", [&] { cache = GetCustomerCache()->GetNameRangeCache(from, to); });
    return cache;
}

void TSchedulingData::PopulateInventoryItems() {
    // The getter runs inside the fill, so the logged time includes creating the list when it is
    // missing.
    LoggedFill("PopulateInventoryItems", [&] { GetInventoryItems()->Populate(false); });
}
void TSchedulingData::PopulateInventoryGroups() {
    LoggedFill("PopulateInventoryGroups", [&] { GetInventoryGroups()->Populate(); });
}
void TSchedulingData::PopulateSalesOrders(TDateTime fromDate, TDateTime toDate) {
    LoggedFill("PopulateSalesOrders", [&] { GetSalesOrders()->Populate(fromDate, toDate); });
}
void TSchedulingData::PopulateEmployees() {
    // Tested before LoggedFill: without QuickBooks there is neither a wait cursor nor a log entry.
    if (!IsQuickBooksConfigured())
        return;
    LoggedFill("PopulateEmployees", [&] { GetEmployees()->Populate(); });
}
void TSchedulingData::PopulatePriceLevels() {
    LoggedFill("PopulatePriceLevels", [&] {
        // Tested inside the fill, unlike the employees' check, so an unsupported connection still
        // leaves a log entry.
        if (TQBPriceLevelList* list = GetPriceLevels())
            list->Populate();
    });
}
void TSchedulingData::PopulateItemSalesTaxes() {
    LoggedFill("PopulateItemSalesTaxes", [&] { GetItemSalesTaxes()->Populate(); });
}
void TSchedulingData::PopulateCustomerMessages() {
    LoggedFill("PopulateCustomerMessages", [&] { GetCustomerMessages()->Populate(); });
}
void TSchedulingData::PopulateCustomerTypes() {
    LoggedFill("PopulateCustomerTypes", [&] { GetCustomerTypes()->Populate(); });
}
void TSchedulingData::PopulateDateDrivenTerms() {
    LoggedFill("PopulateDateDrivenTerms", [&] { GetDateDrivenTerms()->Populate(); });
}
void TSchedulingData::PopulatePaymentMethods() {
    LoggedFill("PopulatePaymentMethods", [&] { GetPaymentMethods()->Populate(); });
}
void TSchedulingData::PopulateSalesReps() {
    LoggedFill("PopulateSalesReps", [&] { GetSalesReps()->Populate(); });
}
void TSchedulingData::PopulateSalesTaxCodes() {
    LoggedFill("PopulateSalesTaxCodes", [&] { GetSalesTaxCodes()->Populate(); });
}
void TSchedulingData::PopulateShipMethods() {
    LoggedFill("PopulateShipMethods", [&] { GetShipMethods()->Populate(); });
}
void TSchedulingData::PopulateStandardTerms() {
    LoggedFill("PopulateStandardTerms", [&] { GetStandardTerms()->Populate(); });
}
void TSchedulingData::PopulateClasses() {
    LoggedFill("PopulateClasses", [&] { GetClasses()->Populate(); });
}

// --- freeing --------------------------------------------------------------------------------

void TSchedulingData::FreeQBLists() {
    // Only the lists go, not their holder, so the getters keep working and build new lists on the
    // next call.
    TSchedulingAccounting& a = *accounting_;
    a.CustomerCache.reset();
    a.InventoryItems.reset();
    a.InventoryGroups.reset();
    a.Employees.reset();
    a.SalesReps.reset();
    a.SalesTaxCodes.reset();
    a.ItemSalesTaxes.reset();
    a.CustomerMessages.reset();
    a.PaymentMethods.reset();
    a.PriceLevels.reset();
    a.CustomerTypes.reset();
    a.DateDrivenTerms.reset();
    a.StandardTerms.reset();
    a.Classes.reset();
    a.SalesOrders.reset();
    a.ShipMethods.reset();
}

// Nothing is reloaded here; each list freed comes back when its getter is next called, with the
// time-out settings of that moment.
void TSchedulingData::ResetQBLists() { FreeQBLists(); }

} // namespace torvane
