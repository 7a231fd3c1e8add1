#pragma once
// What the sales screens reach of the scheduling data module's accounting
// door: the shared connection, the customer cache and the cached lists with
// their fills (each fill logged and re-read only as the module decides).
// The scheduling windows' folder registers the door at start; null until
// then and while no scheduling module exists.
#include <functional>
#include <string>

#include "platform/SysUtils.h"

namespace torvane {

class hvLinkedTransaction;
class TSchedulerEvent;
class TibqCompany;
class TibqCustomer;
class TQBCCAuthorize;
class TQBCCCharge;
class TQBConnection;
class TQBCustomerMessageList;
class TQBCustomerCache;
class TQBCustomerCacheList;
class TQBInventoryItemList;
class TQBInventoryGroup;
class TQBClassList;
class TQBSalesRepList;
class TQBSalesTaxCodeList;
class TQBItemSalesTaxList;
class TQBPaymentMethodList;
class TQBPriceLevelList;
class TQBCustomerTypeList;
class TQBDateDrivenTermList;
class TQBStandardTermList;
class TQBShipMethodList;
class TQBSalesOrderList;
class hvEmployeeArray;
class TQBTransactionList;
class TQBReceivedPaymentList;

class ISalesAccounting {
public:
    virtual ~ISalesAccounting() = default;

    virtual TQBConnection& GetQBConnection() = 0;
    // The set-up of the connection: the folder the company-file dialog
    // starts in (empty: none), a company query on a "QBFileName" text (the
    // first-access and open-dialog errors offer a retry), and the shared
    // connection taking the stored text again. Neutral here (no folder, no
    // connection) for doors that serve no set-up.
    virtual std::string GetQuickBooksFolder() { return {}; }
    virtual bool TestCompanyFile(const std::string& /*text*/) { return false; }
    virtual void ResetConnectionString() {}
    // The kit's connection string of the configured company file; raises
    // with the user's message when none is configured.
    virtual std::string GetConnectionString() = 0;
    // The work-order memo that lists the appointment's schedule.
    virtual std::string FormatScheduleMemo(const TSchedulerEvent& event) = 0;
    // Records on the scheduling service that transaction was made from
    // linked.
    virtual void AddLinkedTransaction(const hvLinkedTransaction& transaction, const hvLinkedTransaction& linked) = 0;
    virtual TQBCustomerMessageList* GetCustomerMessages() = 0;
    virtual void PopulateCustomerMessages() = 0;
    // The company information, read again when it is old.
    virtual TibqCompany& GetCompany() = 0;
    // The customer from the cache when it holds it, else from the package.
    virtual void LoadCustomerObject(const std::string& listId, TibqCustomer& customer) = 0;
    // The merchant service's card charges, and storing a charged card on
    // the customer.
    virtual TQBCCAuthorize& GetCardAuthorizer() = 0;
    virtual void SaveCustomerCard(const std::string& listId, const TQBCCCharge& charge) = 0;
    virtual TQBCustomerCacheList* GetCustomerCache() = 0;
    // The slice of names starting with the prefix's letter, and the slice
    // of names in a range; each read from the package only when stale.
    virtual TQBCustomerCache* PopulateCustomers(const std::string& prefix) = 0;
    virtual TQBCustomerCache* PopulateCustomerRange(const std::string& from, const std::string& to) = 0;

    virtual TQBInventoryItemList* GetInventoryItems() = 0;
    virtual void PopulateInventoryItems() = 0;
    // The group of that id, the groups read first when stale; null: none.
    virtual TQBInventoryGroup* FindInventoryGroup(const std::string& listId) = 0;

    virtual TQBClassList* GetClasses() = 0;
    virtual void PopulateClasses() = 0;
    virtual TQBSalesRepList* GetSalesReps() = 0;
    virtual void PopulateSalesReps() = 0;
    virtual TQBSalesTaxCodeList* GetSalesTaxCodes() = 0;
    virtual void PopulateSalesTaxCodes() = 0;
    virtual TQBItemSalesTaxList* GetItemSalesTaxes() = 0;
    virtual void PopulateItemSalesTaxes() = 0;
    virtual TQBPaymentMethodList* GetPaymentMethods() = 0;
    virtual void PopulatePaymentMethods() = 0;
    // Null when the package does not accept qbXML 4.1.
    virtual TQBPriceLevelList* GetPriceLevels() = 0;
    virtual void PopulatePriceLevels() = 0;
    virtual TQBCustomerTypeList* GetCustomerTypes() = 0;
    virtual void PopulateCustomerTypes() = 0;
    virtual TQBDateDrivenTermList* GetDateDrivenTerms() = 0;
    virtual void PopulateDateDrivenTerms() = 0;
    virtual TQBStandardTermList* GetStandardTerms() = 0;
    virtual void PopulateStandardTerms() = 0;
    virtual TQBShipMethodList* GetShipMethods() = 0;
    virtual void PopulateShipMethods() = 0;
    // The work orders of the last fill; the fill rereads those dated in the
    // range, its ends included.
    virtual TQBSalesOrderList* GetSalesOrders() = 0;
    virtual void PopulateSalesOrders(TDateTime fromDate, TDateTime toDate) = 0;
    // The list id of the item carrying a scanned UPC; empty when unknown.
    virtual std::string GetUpcQBProduct(const std::string& upc) = 0;

    // The installers of the appointment being edited.
    virtual const hvEmployeeArray& GetAppointmentInstallers() = 0;
    // The shared transaction and received-payment lists, refilled by every
    // search.
    virtual TQBTransactionList* GetTransactions() = 0;
    virtual TQBReceivedPaymentList* GetReceivedPayments() = 0;
};

// The door of the scheduling module the application holds; null without.
ISalesAccounting* SalesAccounting();
void RegisterSalesAccounting(std::function<ISalesAccounting*()> door);

} // namespace torvane
