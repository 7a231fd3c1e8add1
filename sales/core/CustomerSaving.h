#pragma once
// Reading one customer for the customer editor and writing it back: the
// editor's values go into the kit's customer component, which is added when
// new and updated otherwise with the highest qbXML version the package
// takes; the saved customer is announced on the dispatcher (the component
// as the message's data) and replaces or joins its copy in the customer
// cache.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "sales/core/Cents.h"

namespace torvane {

class ThvMessageDispatcher;
class TibqAddress;
class TibqCustomer;
class TQBConnection;
class TQBCustomerCacheList;

// What the editor's controls hold.
struct TCustomerValues {
    std::string CustomerName;
    std::string CompanyName;
    std::string Salutation, FirstName, MiddleInitial, LastName;
    std::string ContactName, AltContactName;
    // As typed; saved in the phone number format.
    std::string Phone, AltPhone, Fax;
    std::string Email;
    // The address memos' texts.
    std::string BillingAddress, ShippingAddress;
    // Sent for a new customer only; an empty date sends none ("yyyy-mm-dd").
    TCents OpeningBalance = 0;
    std::string OpeningBalanceDate;
    std::string AccountNumber;
    // 0.00 also for a customer the books hold no limit for; saved unchanged
    // that customer keeps none.
    TCents CreditLimit = 0;
    // The card number kept behind the mask, never the masked text.
    std::string CreditCardNumber;
    std::int32_t CreditCardExpMonth = 0;
    // As typed: 1 to 999 are years of this century.
    std::int32_t CreditCardExpYear = 0;
    std::string NameOnCard, CreditCardAddress, CreditCardPostalCode;
    std::string ResaleNumber;
    // The references the user chose; nullopt leaves the customer's as read.
    // The payment method goes with a new customer, or for an existing one
    // as a change of its own after the update; both only under qbXML 3.0.
    std::optional<std::string> CustomerTypeId, TermsId, SalesRepId, TaxCodeId, TaxItemId, PaymentMethodId, PriceLevelId;
};

// A customer read from the package, as the editor shows it.
struct TShownCustomer {
    // The reference ids are all set.
    TCustomerValues Values;
    TCents Balance = 0;
    std::string CustomerTypeName, TermsName, SalesRepName, TaxCodeName, TaxItemName, PriceLevelName, PaymentMethodName;
};

// Where a save goes and whom it tells.
struct TCustomerStore {
    TQBConnection& Connection;
    // The cached customers kept in step; null: none.
    TQBCustomerCacheList* Cache = nullptr;
    // Told of the added or changed customer; null: nobody.
    ThvMessageDispatcher* Dispatcher = nullptr;
};

class TCustomerSaver {
public:
    TCustomerSaver();
    ~TCustomerSaver();

    // Reads the customer of that list id anew (qbXML 3.0 when accepted);
    // the kit's errors reach the caller.
    TShownCustomer Load(TQBConnection& connection, const std::string& listId);
    // Adds the customer when it has no id yet, else updates the one read.
    // The kit's errors (201 no name, 805 name in use) reach the caller with
    // nothing announced; the values stay in the component for another try.
    void Save(const TCustomerStore& store, const TCustomerValues& values);

    // The address memo that holds more lines than an address keeps (four
    // address lines before the city line and the country); nothing of it
    // would be saved, so the editor refuses the save. None when both fit.
    enum class TAddressMemo { None, Billing, Shipping };
    TAddressMemo OverfullAddressMemo(const TCustomerValues& values) const;

    // Whether the package stores a customer's preferred payment method
    // (qbXML 3.0): the editor resolves the chosen method only then.
    static bool TakesPaymentMethod(TQBConnection& connection);

    bool IsNew() const;
    const std::string& CustomerId() const;
    const std::string& CustomerName() const;
    // The component, as last read or saved.
    const TibqCustomer& Component() const { return *customer_; }

private:
    void Fill(TQBConnection& connection, const TCustomerValues& values, bool isNew);
    void ChangePreferredPaymentMethod(TQBConnection& connection, const std::string& methodId);
    void KeepInCache(TQBCustomerCacheList& cache, bool isNew);

    std::unique_ptr<TibqCustomer> customer_;
    // The addresses as read, which memos that still show them give back
    // unchanged; none for a new customer.
    std::unique_ptr<TibqAddress> shownBilling_, shownShipping_;
};

// What an added or changed customer's message carries.
struct TCustomerMessage {
    bool Added = false;
    std::string CustomerName;
    // The saved customer as CustomerRet text.
    std::string CustomerRet;
};
// Nullopt for another message or without data.
std::optional<TCustomerMessage> ReadCustomerMessage(std::int32_t message, const void* data);

} // namespace torvane
