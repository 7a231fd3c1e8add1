/*
 * Fills a customer from CustomerRet XML and writes it back as such XML. Tables pair element names
 * with pointers to members, so most texts are read by a lookup of the child's name instead of a
 * test written for each. LoadFromXML parses the text and passes the root element to LoadFromNode,
 * which does the reading. GetCustomerRetXML shares the address and reference tables with the
 * reader, so a row added there works in both directions, while its other fields are spelled out in
 * the order they are written.
 */
#include "uQBCustomer.h"

#include "sales/core/QBValues.h"
#include "sales/core/ibqXml.h"
#include "sales/core/uQBConnection.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

namespace {

// One reference aggregate: its element holds a ListID and a FullName, which go to the two strings
// the pointers pick out of the customer at hand.
struct TRefFields {
    const char* Element;
    std::string TQBCustomer::*Id;
    std::string TQBCustomer::*Name;
};
// In the order they are written.
constexpr TRefFields kRefs[] = {
    {"ParentRef", &TQBCustomer::ParentId, &TQBCustomer::ParentName},
    {"TermsRef", &TQBCustomer::TermsId, &TQBCustomer::TermsName},
    {"SalesRepRef", &TQBCustomer::SalesRepId, &TQBCustomer::SalesRepName},
    {"SalesTaxCodeRef", &TQBCustomer::SalesTaxCodeId, &TQBCustomer::SalesTaxCodeName},
    {"ItemSalesTaxRef", &TQBCustomer::ItemSalesTaxId, &TQBCustomer::ItemSalesTaxName},
    {"PreferredPaymentMethodRef", &TQBCustomer::PreferredPaymentMethodId, &TQBCustomer::PreferredPaymentMethodName}};

struct TTextField {
    const char* Element;
    std::string TQBCustomer::*Value;
};
// Used for reading only: a field added here is not written until GetCustomerRetXML names it too.
constexpr TTextField kTexts[] = {{"ListID", &TQBCustomer::ListID},     {"Name", &TQBCustomer::Name},
                                 {"FullName", &TQBCustomer::FullName}, {"AltPhone", &TQBCustomer::AltPhone},
                                 {"Phone", &TQBCustomer::Phone},       {"Contact", &TQBCustomer::Contact},
                                 {"Fax", &TQBCustomer::Fax},           {"Email", &TQBCustomer::Email}};
// Country is left out because the writer puts every row of this table, empty or not, but Country
// only when it has a value.
constexpr TTextField kAddress[] = {
    {"Addr1", &TQBCustomer::Addr1},          {"Addr2", &TQBCustomer::Addr2}, {"Addr3", &TQBCustomer::Addr3},
    {"Addr4", &TQBCustomer::Addr4},          {"City", &TQBCustomer::City},   {"State", &TQBCustomer::State},
    {"PostalCode", &TQBCustomer::PostalCode}};
// Used for reading only, since the writer puts the expiry between the number and the name and
// skips empty values.
constexpr TTextField kCardTexts[] = {{"CreditCardNumber", &TQBCustomer::CreditCardNumber},
                                     {"CreditCardAddress", &TQBCustomer::CreditCardAddress},
                                     {"CreditCardPostalCode", &TQBCustomer::CreditCardPostalCode},
                                     {"NameOnCard", &TQBCustomer::NameOnCard}};

// The element's children, text nodes skipped.
std::string Element(const char* name, const std::string& value) {
    // The value goes in unchanged, so a text must have passed through XMLEscape first; a raw
    // ampersand in a name would break the result.
    return std::string("<") + name + ">" + value + "</" + name + ">";
}

} // namespace

void TQBCustomer::LoadFromXML(const std::string& Text) {
    pugi::xml_document document;
    // A text that is not XML raises here, before any field has changed.
    LoadQBXMLText(document, Text);
    LoadFromNode(document.document_element());
}

// Nothing is reset first, and elements that no table or test knows are passed over. If a text
// element occurs twice, the later one wins.
void TQBCustomer::LoadFromNode(const pugi::xml_node& Node) {
    ForEachChildElement(Node, [&](const pugi::xml_node& child) {
        // An element without text yields an empty string, so an empty Fax element clears Fax,
        // while a missing one leaves it alone.
        const std::string value = child.text().get();
        for (const TTextField& field : kTexts)
            if (IsNamed(child, field.Element)) {
                // The return below ends the lambda for this child only; the walk goes on with the
                // next one.
                this->*field.Value = value;
                return;
            }
        if (IsNamed(child, "TimeCreated"))
            TimeCreated = ISOToDateTime(value);
        else if (IsNamed(child, "TimeModified"))
            TimeModified = ISOToDateTime(value);
        else if (IsNamed(child, "IsActive"))
            IsActive = QBTextToBool(value);
        else if (IsNamed(child, "Balance"))
            Balance = QBAmountCentsOrZero(value);
        else if (IsNamed(child, "BillAddress"))
            ForEachChildElement(child, [&](const pugi::xml_node& line) {
                // Lines are set one by one: reading an address without Addr2 over one that had it
                // keeps the former Addr2.
                for (const TTextField& field : kAddress)
                    if (IsNamed(line, field.Element))
                        this->*field.Value = line.text().get();
                if (IsNamed(line, "Country"))
                    Country = line.text().get();
            });
        else if (IsNamed(child, "CreditCardInfo"))
            ForEachChildElement(child, [&](const pugi::xml_node& card) {
                for (const TTextField& field : kCardTexts)
                    if (IsNamed(card, field.Element))
                        this->*field.Value = card.text().get();
                if (IsNamed(card, "ExpirationMonth"))
                    ExpirationMonth = QBInteger(card.text().get());
                else if (IsNamed(card, "ExpirationYear"))
                    ExpirationYear = QBInteger(card.text().get());
            });
        else
            for (const TRefFields& ref : kRefs)
                if (IsNamed(child, ref.Element))
                    ForEachChildElement(child, [&](const pugi::xml_node& part) {
                        // Either half may be missing and then keeps its value: a TermsRef with
                        // only a ListID sets TermsId and not TermsName.
                        if (IsNamed(part, "ListID"))
                            this->*ref.Id = part.text().get();
                        else if (IsNamed(part, "FullName"))
                            this->*ref.Name = part.text().get();
                    });
    });
}

// Times, the active flag and the balance go in without XMLEscape because they are formatted from
// typed values, not taken from text.
std::string TQBCustomer::GetCustomerRetXML() const {
    std::string text = "<CustomerRet>" + Element("ListID", XMLEscape(ListID)) +
                       Element("TimeCreated", DateTimeToISO(TimeCreated)) +
                       Element("TimeModified", DateTimeToISO(TimeModified)) + Element("Name", XMLEscape(Name)) +
                       Element("FullName", XMLEscape(FullName)) + Element("IsActive", IsActive ? "true" : "false");
    text += "<BillAddress>";
    // Empty lines are written as empty elements, so reading the result into another customer also
    // clears that customer's old lines.
    for (const TTextField& field : kAddress)
        text += Element(field.Element, XMLEscape(this->*field.Value));
    if (!Country.empty())
        text += Element("Country", XMLEscape(Country));
    text += "</BillAddress>" + Element("Contact", XMLEscape(Contact)) + Element("Phone", XMLEscape(Phone)) +
            Element("AltPhone", XMLEscape(AltPhone)) + Element("Fax", XMLEscape(Fax)) +
            Element("Email", XMLEscape(Email)) + Element("Balance", QBAmountText(Balance));
    for (const TRefFields& ref : kRefs) {
        const std::string& id = this->*ref.Id;
        const std::string& name = this->*ref.Name;
        // A reference with neither half is left out whole. With ParentId 7 and no ParentName, a
        // ParentRef holding just the ListID 7 is written.
        if (id.empty() && name.empty())
            continue;
        text += std::string("<") + ref.Element + ">";
        if (!id.empty())
            text += Element("ListID", XMLEscape(id));
        if (!name.empty())
            text += Element("FullName", XMLEscape(name));
        text += std::string("</") + ref.Element + ">";
    }
    // One value is enough to open the aggregate, and 0 stands for an expiry part that is not set.
    // With just ExpirationMonth 4, the aggregate holds that one element.
    if (!CreditCardNumber.empty() || !NameOnCard.empty() || !CreditCardAddress.empty() ||
        !CreditCardPostalCode.empty() || ExpirationMonth > 0 || ExpirationYear > 0) {
        text += "<CreditCardInfo>";
        if (!CreditCardNumber.empty())
            text += Element("CreditCardNumber", XMLEscape(CreditCardNumber));
        if (ExpirationMonth > 0)
            text += Element("ExpirationMonth", std::to_string(ExpirationMonth));
        if (ExpirationYear > 0)
            text += Element("ExpirationYear", std::to_string(ExpirationYear));
        if (!NameOnCard.empty())
            text += Element("NameOnCard", XMLEscape(NameOnCard));
        if (!CreditCardAddress.empty())
            text += Element("CreditCardAddress", XMLEscape(CreditCardAddress));
        if (!CreditCardPostalCode.empty())
            text += Element("CreditCardPostalCode", XMLEscape(CreditCardPostalCode));
        text += "</CreditCardInfo>";
    }
    return text + "</CustomerRet>";
}

} // namespace torvane
