// The accounting door of the sales screens, passed to the scheduling data
// module the application holds.
#include "SalesAccountingDoor.h"

#include "scheduling/core/SalesAccounting.h"
#include "scheduling/dmScheduling.h"

namespace torvane {

namespace {

// Holds no state. Each call goes to whatever SchedulingData points to at that moment, so a module
// created anew is used from the next call on. The methods do not test the pointer, so a caller has
// to get the door from the registered function, which answers null without a module, and ask again
// instead of keeping it past the module's life.
class TSalesAccountingDoor final : public ISalesAccounting {
public:
    TQBConnection& GetQBConnection() override { return SchedulingData->GetQBConnection(); }
    std::string GetQuickBooksFolder() override { return SchedulingData->GetQuickBooksFolder(); }
    // Can keep the caller for as long as the user goes on retrying, since the module shows a
    // dialog for the errors the user can put right. False means the user gave up; other company
    // errors are thrown through this call.
    bool TestCompanyFile(const std::string& text) override { return SchedulingData->TestCompanyFile(text); }
    void ResetConnectionString() override { SchedulingData->ResetConnectionString(); }
    std::string GetConnectionString() override { return SchedulingData->GetConnectionString(); }
    std::string FormatScheduleMemo(const TSchedulerEvent& event) override {
        return SchedulingData->FormatScheduleMemo(event);
    }
    void AddLinkedTransaction(const hvLinkedTransaction& transaction, const hvLinkedTransaction& linked) override {
        SchedulingData->AddLinkedTransaction(transaction, linked);
    }
    // For this and the lists below, getting and filling are separate calls. The door does not fill
    // a list when it is asked for, so a screen that needs fresh entries calls the matching
    // Populate method itself. The pointers are passed on as the module gives them and the caller
    // does not own them.
    TQBCustomerMessageList* GetCustomerMessages() override { return SchedulingData->GetCustomerMessages(); }
    void PopulateCustomerMessages() override { return SchedulingData->PopulateCustomerMessages(); }
    TibqCompany& GetCompany() override { return SchedulingData->GetCompany(); }
    // The result comes back in the caller's own object, so that object must outlive the call.
    void LoadCustomerObject(const std::string& listId, TibqCustomer& customer) override {
        SchedulingData->LoadCustomerObject(listId, customer);
    }
    TQBCCAuthorize& GetCardAuthorizer() override { return SchedulingData->GetCardAuthorizer(); }
    void SaveCustomerCard(const std::string& listId, const TQBCCCharge& charge) override {
        SchedulingData->SaveCustomerCard(listId, charge);
    }
    TQBCustomerCacheList* GetCustomerCache() override { return SchedulingData->GetCustomerCache(); }
    // Unlike the Populate methods that return nothing, this one and the range version below hand
    // back the cache for the customers asked for.
    TQBCustomerCache* PopulateCustomers(const std::string& prefix) override {
        return SchedulingData->PopulateCustomers(prefix);
    }
    TQBCustomerCache* PopulateCustomerRange(const std::string& from, const std::string& to) override {
        return SchedulingData->PopulateCustomerRange(from, to);
    }
    TQBInventoryItemList* GetInventoryItems() override { return SchedulingData->GetInventoryItems(); }
    void PopulateInventoryItems() override { return SchedulingData->PopulateInventoryItems(); }
    TQBInventoryGroup* FindInventoryGroup(const std::string& listId) override {
        return SchedulingData->FindInventoryGroup(listId);
    }
    TQBClassList* GetClasses() override { return SchedulingData->GetClasses(); }
    void PopulateClasses() override { return SchedulingData->PopulateClasses(); }
    TQBSalesRepList* GetSalesReps() override { return SchedulingData->GetSalesReps(); }
    void PopulateSalesReps() override { return SchedulingData->PopulateSalesReps(); }
    TQBSalesTaxCodeList* GetSalesTaxCodes() override { return SchedulingData->GetSalesTaxCodes(); }
    void PopulateSalesTaxCodes() override { return SchedulingData->PopulateSalesTaxCodes(); }
    TQBItemSalesTaxList* GetItemSalesTaxes() override { return SchedulingData->GetItemSalesTaxes(); }
    void PopulateItemSalesTaxes() override { return SchedulingData->PopulateItemSalesTaxes(); }
    TQBPaymentMethodList* GetPaymentMethods() override { return SchedulingData->GetPaymentMethods(); }
    void PopulatePaymentMethods() override { return SchedulingData->PopulatePaymentMethods(); }
    TQBPriceLevelList* GetPriceLevels() override { return SchedulingData->GetPriceLevels(); }
    void PopulatePriceLevels() override { return SchedulingData->PopulatePriceLevels(); }
    TQBCustomerTypeList* GetCustomerTypes() override { return SchedulingData->GetCustomerTypes(); }
    void PopulateCustomerTypes() override { return SchedulingData->PopulateCustomerTypes(); }
    TQBDateDrivenTermList* GetDateDrivenTerms() override { return SchedulingData->GetDateDrivenTerms(); }
    void PopulateDateDrivenTerms() override { return SchedulingData->PopulateDateDrivenTerms(); }
    TQBStandardTermList* GetStandardTerms() override { return SchedulingData->GetStandardTerms(); }
    void PopulateStandardTerms() override { return SchedulingData->PopulateStandardTerms(); }
    TQBShipMethodList* GetShipMethods() override { return SchedulingData->GetShipMethods(); }
    void PopulateShipMethods() override { return SchedulingData->PopulateShipMethods(); }
    TQBSalesOrderList* GetSalesOrders() override { return SchedulingData->GetSalesOrders(); }
    // The door starts no worker, so the call lasts on the caller's thread until the module
    // returns. The bounds are passed on in the same order and unchecked.
    void PopulateSalesOrders(TDateTime fromDate, TDateTime toDate) override {
        SchedulingData->PopulateSalesOrders(fromDate, toDate);
    }
    std::string GetUpcQBProduct(const std::string& upc) override { return SchedulingData->GetUpcQBProduct(upc); }
    // A reference to an array held elsewhere, not a copy; a caller that needs the names after the
    // module has gone has to copy them.
    const hvEmployeeArray& GetAppointmentInstallers() override { return SchedulingData->GetAppointmentInstallers(); }
    TQBTransactionList* GetTransactions() override { return SchedulingData->GetTransactions(); }
    TQBReceivedPaymentList* GetReceivedPayments() override { return SchedulingData->GetReceivedPayments(); }
};

} // namespace

// Registers a function and not the door itself, so the module's presence is tested at each
// request. Registration can therefore come before the module exists, and need not be repeated when
// it goes or comes back.
void RegisterSalesAccountingDoor() {
    RegisterSalesAccounting([]() -> ISalesAccounting* {
        // Made at the first request and kept until the program ends. One object serves all
        // callers, since it has no data of its own.
        static TSalesAccountingDoor door;
        return SchedulingData ? &door : nullptr;
    });
}

} // namespace torvane
