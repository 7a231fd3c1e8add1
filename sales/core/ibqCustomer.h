#pragma once
// The kit's customer: one customer (or job) of the package, read by its list
// id, added or updated, or loaded from a CustomerRet aggregate.
//
// Configuration entries (Config): "Salutation", "FirstName", "MiddleInitial",
// "LastName" read by name and set with "name=value"; "PriceLevelName" and
// "EditSequence" read; "OpeningBalance=" (an amount) and
// "OpeningBalanceDate=" ("yyyy-mm-dd") for an add; "PriceLevelId=";
// "AppendAfter:CreditLimit=" with well-formed markup that follows the credit
// limit in the next add or update (a preferred payment method reference).
#include <cstdint>
#include <optional>
#include <string>

#include "sales/core/Cents.h"
#include "sales/core/ibqComponent.h"

namespace torvane {

class TibqCustomer : public TibqComponent {
public:
    // The list id; empty for a customer not yet in the package.
    std::string CustomerId;
    std::string CustomerName;
    // The parent's full name of a job (read only; empty for a customer).
    std::string ParentName;
    std::string CompanyName;
    std::string ContactName;
    std::string AltContactName;
    std::string Phone;
    std::string AltPhone;
    std::string Fax;
    std::string Email;
    // Address aggregates (TibqAddress writes and reads them).
    std::string BillingAddress;
    std::string ShippingAddress;
    // Cents; Balance is read only.
    TCents Balance = 0;
    // None: the customer has no limit; an add or update then sends none and
    // the package keeps what it holds.
    std::optional<TCents> CreditLimit;
    std::string AccountNumber;
    std::string ResaleNumber;
    std::string CreditCardNumber;
    std::int32_t CreditCardExpMonth = 0;
    std::int32_t CreditCardExpYear = 0;
    std::string NameOnCard;
    std::string CreditCardAddress;
    std::string CreditCardPostalCode;
    // References: the id is written, the name read.
    std::string CustomerTypeId, CustomerTypeName;
    std::string TermsId, TermsName;
    std::string SalesRepId, SalesRepName;
    std::string TaxCodeId, TaxCodeName;
    std::string TaxItemId, TaxItemName;

    // Reads the customer with that list id; EibqCustomer 702 when none.
    void GetByListId(const std::string& listId);
    // Adds the customer (CustomerAddRq); 201 without a name, 805 when the
    // name is in use. The package's answer replaces the fields.
    void Add();
    // Updates the customer CustomerId names (CustomerModRq) with the edit
    // sequence last read; every field is sent.
    void Update();

    std::string Config(const std::string& entry);

    // The CustomerRet last read or given; setting one replaces every field
    // (EibqCustomer 601 for text that is no readable CustomerRet).
    const std::string& QBResponseAggregate() const { return aggregate_; }
    void SetQBResponseAggregate(const std::string& aggregate);

protected:
    void ThrowError(int code, const std::string& text, bool answerLost) const override {
        throw EibqCustomer(code, text, answerLost);
    }

private:
    std::string Fields(bool add) const;
    void Load(const std::string& aggregate, int failureCode);

    std::string aggregate_;
    std::string salutation_, firstName_, middleInitial_, lastName_;
    std::string priceLevelId_, priceLevelName_;
    std::string editSequence_;
    std::string openingBalance_, openingBalanceDate_;
    std::string afterCreditLimit_;
};

} // namespace torvane
