#pragma once
// TAccountingSession: the desk's one session with the accounting package,
// kept with the application data module for its lifetime
// (AccountingSession()): the shared connection of "QBFileName", the
// keep-open connection, the company information, the card authorizer, the
// customer cache, every cached accounting list and the product UPC map.
// The sales and scheduling windows and the reports call it directly.
//
// Getters create their object on first use, bound to the shared connection
// and with the time-out of "PrimaryTimeOut" or "SecondaryTimeOut", and return
// the same object on every later call; callers never free them. Every fill
// runs under the wait cursor with one method-call log entry.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/core/dmApplication.h"
#include "platform/SysUtils.h"

namespace torvane {

class TibqCompany;
class TibqCustomer;
class TQBCCAuthorize;
class TQBCCCharge;
class TQBConnection;
class TQBCustomerCache;
class TQBCustomerCacheList;
class TQBInventoryItemList;
class TQBInventoryGroupList;
class TQBInventoryGroup;
class TQBEmployeeList;
class TQBSalesRepList;
class TQBSalesTaxCodeList;
class TQBItemSalesTaxList;
class TQBCustomerMessageList;
class TQBPaymentMethodList;
class TQBPriceLevelList;
class TQBCustomerTypeList;
class TQBDateDrivenTermList;
class TQBStandardTermList;
class TQBClassList;
class TQBSalesOrderList;
class TQBShipMethodList;
class TQBTransactionList;
class TQBReceivedPaymentList;
class TQBProductUpcMap;
class TkbxSettings;

// Whether the accounting package is set up, from the setting "QBFileName": a
// company file that exists, or a remote connection text (one holding "URL=",
// in capitals).
bool QuickBooksFileConfigured(const std::string& qbFileName);

class TAccountingSession : public TFeatureState {
public:
    explicit TAccountingSession(TApplicationData& owner);
    // Closes the keep-open connection.
    ~TAccountingSession() override;
    TAccountingSession(const TAccountingSession&) = delete;
    TAccountingSession& operator=(const TAccountingSession&) = delete;

    // --- the package's program ---
    bool IsQuickBooksConfigured();
    // Whether the shop chose a company file or remote connection, whether
    // or not it can be reached now (its folder renamed, say).
    bool IsCompanyFileChosen();
    bool IsQuickBooksInstalled();
    bool IsQuickBooksRunning();
    void LaunchQuickBooks(bool wait);
    // The folder the company-file dialog starts in (empty: none).
    std::string GetQuickBooksFolder();
    // Whether the package's program runs (tests replace the process probe).
    void SetRunningProbe(std::function<bool()> running);

    // --- connection ---
    // The kit's connection string for "QBFileName"; raises with the user's
    // message when it is empty or names no file and no remote connection.
    // May open the keep-open connection ("KeepQBOpen").
    std::string GetConnectionString();
    // The connection string of a "QBFileName" text, with the password of
    // "QBPassword" joined in for a remote one.
    std::string BuildConnectionString(const std::string& text);
    // Earlier settings kept a remote connection's password in "QBFileName":
    // it moves, sealed, to "QBPassword". Answers the setting's text after.
    std::string SealStoredQBPassword();
    TQBConnection& GetQBConnection();
    // Starts opening the local company file of "QBFileName" in the
    // in-process package off the window's thread, so the session's first
    // command finds it open; nothing for a remote connection or a missing
    // file.
    void OpenCompanyFileAhead();
    // While the in-process package is still opening the company file of
    // "QBFileName": a wait for that open for a worker to run (a request on
    // the window's thread would hold it as long); empty otherwise.
    std::function<void()> CompanyFileOpenWait();
    // A copy of the shared connection for a read on a worker thread, which
    // must not touch the session. The package's versions are not probed
    // here: the worker probes what is not known yet (a company query each,
    // once a session), and the shared connection learns the answers with it.
    TQBConnection ConnectionForWorker();
    // The shared connection takes the stored text again.
    void ResetConnectionString();
    void UpdateInternalConnectionString();
    void CloseInternalConnection();
    bool InternalConnectionOpen() const;

    // --- company ---
    // One company query on a "QBFileName" text; the kit's error reaches the
    // caller.
    void ReadCompanyInfo(const std::string& text);
    // The company information, read again at most every 300000 ms.
    TibqCompany& GetCompany();
    // The milliseconds clock of the company re-read (tests replace it).
    void SetTickSource(std::function<std::uint64_t()> tick);

    // --- cached lists ---
    TQBCustomerCacheList* GetCustomerCache();
    TQBInventoryItemList* GetInventoryItems();
    TQBInventoryGroupList* GetInventoryGroups();
    // Bound to the connection only when the package is configured.
    TQBEmployeeList* GetEmployees();
    TQBSalesRepList* GetSalesReps();
    TQBSalesTaxCodeList* GetSalesTaxCodes();
    TQBItemSalesTaxList* GetItemSalesTaxes();
    TQBCustomerMessageList* GetCustomerMessages();
    TQBPaymentMethodList* GetPaymentMethods();
    // Null when the package does not accept qbXML 4.1.
    TQBPriceLevelList* GetPriceLevels();
    TQBCustomerTypeList* GetCustomerTypes();
    TQBDateDrivenTermList* GetDateDrivenTerms();
    TQBStandardTermList* GetStandardTerms();
    TQBClassList* GetClasses();
    // The work orders of the last fill.
    TQBSalesOrderList* GetSalesOrders();
    TQBShipMethodList* GetShipMethods();
    // The shared transaction and received-payment lists, refilled by every
    // search; never freed with the other lists.
    TQBTransactionList* GetTransactions();
    TQBReceivedPaymentList* GetReceivedPayments();
    // Made on first use; never cleared.
    TQBProductUpcMap& GetProductUpcs();

    std::int32_t GetPrimaryTimeOut();
    std::int32_t GetSecondaryTimeOut();
    // The lists take the time-outs of the settings again.
    void ApplyPrimaryTimeOuts();
    void ApplySecondaryTimeOuts();

    // --- fills ---
    // The slice of names starting with the prefix's letter, and the slice of
    // names in a range; each read from the package only when stale.
    TQBCustomerCache* PopulateCustomers(const std::string& prefix);
    TQBCustomerCache* PopulateCustomerRange(const std::string& from, const std::string& to);
    void PopulateInventoryItems();
    void PopulateInventoryGroups();
    // Rereads the work orders dated in the range, its ends included.
    void PopulateSalesOrders(TDateTime fromDate, TDateTime toDate);
    // Nothing while the package is not configured.
    void PopulateEmployees();
    void PopulatePriceLevels();
    void PopulateItemSalesTaxes();
    void PopulateCustomerMessages();
    void PopulateCustomerTypes();
    void PopulateDateDrivenTerms();
    void PopulatePaymentMethods();
    void PopulateSalesReps();
    void PopulateSalesTaxCodes();
    void PopulateShipMethods();
    void PopulateStandardTerms();
    void PopulateClasses();

    // --- single records ---
    // The group of that list id (without case), the groups read first when
    // stale; null when none.
    TQBInventoryGroup* FindInventoryGroup(const std::string& listId);
    // Fills the kit customer from the customer cache when it holds the
    // customer, else reads it from the package.
    void LoadCustomerObject(const std::string& listId, TibqCustomer& customer);
    // Stores the charged card's data on the customer (and in the cache).
    void SaveCustomerCard(const std::string& listId, const TQBCCCharge& charge);
    // The merchant service's card charges.
    TQBCCAuthorize& GetCardAuthorizer();
    // Replaces the work order's memo; its lines stay as they are.
    void SetWorkOrderMemo(const std::string& workOrderId, const std::string& memo);

    // Frees every cached list but the transactions and received payments.
    void FreeQBLists();

private:
    TkbxSettings& Settings() const;
    template <class List> List* CachedList(std::unique_ptr<List>& list, std::int32_t timeOut, bool bind = true);
    template <class Fill> void LoggedFill(const char* operation, Fill&& fill);

    TApplicationData& owner_;
    std::function<std::uint64_t()> tick_;
    std::function<bool()> running_;

    std::unique_ptr<TQBConnection> connection_;
    // Opened at most once, while the session lives, for a local company file.
    std::unique_ptr<TibqCompany> internalConnection_;
    bool internalConnectionOpen_ = false;
    std::unique_ptr<TibqCompany> company_;
    std::uint64_t companyReadTick_ = 0;
    std::unique_ptr<TQBCCAuthorize> cardAuthorizer_;

    std::unique_ptr<TQBCustomerCacheList> customerCache_;
    std::unique_ptr<TQBInventoryItemList> inventoryItems_;
    std::unique_ptr<TQBInventoryGroupList> inventoryGroups_;
    std::unique_ptr<TQBEmployeeList> employees_;
    std::unique_ptr<TQBSalesRepList> salesReps_;
    std::unique_ptr<TQBSalesTaxCodeList> salesTaxCodes_;
    std::unique_ptr<TQBItemSalesTaxList> itemSalesTaxes_;
    std::unique_ptr<TQBCustomerMessageList> customerMessages_;
    std::unique_ptr<TQBPaymentMethodList> paymentMethods_;
    std::unique_ptr<TQBPriceLevelList> priceLevels_;
    std::unique_ptr<TQBCustomerTypeList> customerTypes_;
    std::unique_ptr<TQBDateDrivenTermList> dateDrivenTerms_;
    std::unique_ptr<TQBStandardTermList> standardTerms_;
    std::unique_ptr<TQBClassList> classes_;
    std::unique_ptr<TQBSalesOrderList> salesOrders_;
    std::unique_ptr<TQBShipMethodList> shipMethods_;
    std::unique_ptr<TQBTransactionList> transactions_;
    std::unique_ptr<TQBReceivedPaymentList> receivedPayments_;
    std::unique_ptr<TQBProductUpcMap> productUpcs_;
};

// The accounting session of the application data module, which must exist.
TAccountingSession& AccountingSession();

} // namespace torvane
