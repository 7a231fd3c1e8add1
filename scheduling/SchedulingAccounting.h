#pragma once
// What the scheduling data module keeps of the accounting package: the one
// shared connection, the keep-open connection, the company objects, the card
// authorizer and the cached lists, each created on first use.
#include <cstdint>
#include <memory>

#include "sales/core/ibqCompany.h"
#include "sales/core/uQBCCAuthorize.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBCustomerCache.h"
#include "sales/core/uQBInventory.h"
#include "sales/core/uQBLists.h"
#include "sales/core/uQBProductUpcs.h"
#include "sales/core/uQBReceivedPayments.h"
#include "sales/core/uQBTransactions.h"

namespace torvane {

struct TSchedulingAccounting {
    std::unique_ptr<TQBConnection> Connection;
    // Opened at most once, while the module lives, for a local company file.
    std::unique_ptr<TibqCompany> InternalConnection;
    bool InternalConnectionOpen = false;
    TibqCompany QBCompany;
    std::unique_ptr<TibqCompany> Company;
    std::uint64_t CompanyReadTick = 0;
    std::unique_ptr<TQBCCAuthorize> CardAuthorizer;

    std::unique_ptr<TQBCustomerCacheList> CustomerCache;
    std::unique_ptr<TQBInventoryItemList> InventoryItems;
    std::unique_ptr<TQBInventoryGroupList> InventoryGroups;
    std::unique_ptr<TQBEmployeeList> Employees;
    std::unique_ptr<TQBSalesRepList> SalesReps;
    std::unique_ptr<TQBSalesTaxCodeList> SalesTaxCodes;
    std::unique_ptr<TQBItemSalesTaxList> ItemSalesTaxes;
    std::unique_ptr<TQBCustomerMessageList> CustomerMessages;
    std::unique_ptr<TQBPaymentMethodList> PaymentMethods;
    std::unique_ptr<TQBPriceLevelList> PriceLevels;
    std::unique_ptr<TQBCustomerTypeList> CustomerTypes;
    std::unique_ptr<TQBDateDrivenTermList> DateDrivenTerms;
    std::unique_ptr<TQBStandardTermList> StandardTerms;
    std::unique_ptr<TQBClassList> Classes;
    std::unique_ptr<TQBSalesOrderList> SalesOrders;
    std::unique_ptr<TQBShipMethodList> ShipMethods;
    std::unique_ptr<TQBTransactionList> Transactions;
    std::unique_ptr<TQBReceivedPaymentList> ReceivedPayments;

    // Made by the first look-up that reaches the service; never cleared.
    std::unique_ptr<TQBProductUpcMap> ProductUpcs;
};

} // namespace torvane
