#pragma once
// The cached copy of one accounting customer (or job: a customer with a
// parent), filled from a CustomerRet aggregate and written back as one, which
// the sales screens hand to a kit customer as its response aggregate.
//
// Reading overwrites only the fields whose elements the text holds. A time,
// Balance or expiry that cannot be read raises EConvertError; the fields read
// before it keep their new values.
#include <pugixml.hpp>

#include <cstdint>
#include <string>

#include "sales/core/Cents.h"
#include "sales/core/uQBEntities.h"

namespace torvane {

class TQBCustomer : public TQBEntity {
public:
    std::string AltPhone;
    // Cents.
    TCents Balance = 0;
    std::string Addr1, Addr2, Addr3, Addr4;
    std::string State;
    std::string City;
    std::string PostalCode;
    // The bill address's country; written back only when there is one.
    std::string Country;
    std::string Contact;
    std::string CreditCardAddress;
    std::int32_t ExpirationMonth = 0;
    std::string CreditCardNumber;
    std::string CreditCardPostalCode;
    std::int32_t ExpirationYear = 0;
    std::string Email;
    std::string Fax;
    std::string FullName;
    std::string ItemSalesTaxId, ItemSalesTaxName;
    // The customer's id (the inherited ListID is not used for customers).
    std::string ListID;
    std::string Name;
    std::string NameOnCard;
    std::string ParentId, ParentName;
    std::string PreferredPaymentMethodId, PreferredPaymentMethodName;
    std::string Phone;
    std::string SalesRepId, SalesRepName;
    std::string SalesTaxCodeId, SalesTaxCodeName;
    std::string TermsId, TermsName;

    // Parses Text (one CustomerRet); raises EQBXMLReadError when it is not
    // XML.
    void LoadFromXML(const std::string& Text);
    // Reads one CustomerRet node.
    void LoadFromNode(const pugi::xml_node& Node);
    // The customer as CustomerRet text on one line, texts and ids escaped.
    std::string GetCustomerRetXML() const;
};

} // namespace torvane
