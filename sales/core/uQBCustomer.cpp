#include "uQBCustomer.h"

#include <iterator>
#include <string_view>
#include <vector>

#include "sales/core/QBValues.h"
#include "sales/core/ibqXml.h"
#include "sales/core/uQBConnection.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

namespace {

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
constexpr TTextField kTexts[] = {{"ListID", &TQBCustomer::ListID},     {"Name", &TQBCustomer::Name},
                                 {"FullName", &TQBCustomer::FullName}, {"AltPhone", &TQBCustomer::AltPhone},
                                 {"Phone", &TQBCustomer::Phone},       {"Contact", &TQBCustomer::Contact},
                                 {"Fax", &TQBCustomer::Fax},           {"Email", &TQBCustomer::Email}};
constexpr TTextField kAddress[] = {
    {"Addr1", &TQBCustomer::Addr1},          {"Addr2", &TQBCustomer::Addr2}, {"Addr3", &TQBCustomer::Addr3},
    {"Addr4", &TQBCustomer::Addr4},          {"City", &TQBCustomer::City},   {"State", &TQBCustomer::State},
    {"PostalCode", &TQBCustomer::PostalCode}};
constexpr TTextField kCardTexts[] = {{"CreditCardNumber", &TQBCustomer::CreditCardNumber},
                                     {"CreditCardAddress", &TQBCustomer::CreditCardAddress},
                                     {"CreditCardPostalCode", &TQBCustomer::CreditCardPostalCode},
                                     {"NameOnCard", &TQBCustomer::NameOnCard}};

// The entry of a table named name (compared without case), or nullptr.
template <class Table> auto FindNamed(const Table& table, std::string_view name) -> decltype(&*std::begin(table)) {
    for (const auto& field : table)
        if (SameNameAscii(field.Element, name))
            return &field;
    return nullptr;
}

// What a child element of CustomerRet fills, looked up once per child.
enum class TChildKind { Text, TimeCreated, TimeModified, IsActive, Balance, BillAddress, CreditCardInfo, Ref };
struct TChildField {
    const char* Element;
    TChildKind Kind;
    std::string TQBCustomer::*Text = nullptr;
    const TRefFields* Ref = nullptr;
};

const TChildField* FindChildField(std::string_view name) {
    static const std::vector<TChildField> fields = [] {
        std::vector<TChildField> all;
        for (const TTextField& field : kTexts)
            all.push_back({field.Element, TChildKind::Text, field.Value});
        all.push_back({"TimeCreated", TChildKind::TimeCreated});
        all.push_back({"TimeModified", TChildKind::TimeModified});
        all.push_back({"IsActive", TChildKind::IsActive});
        all.push_back({"Balance", TChildKind::Balance});
        all.push_back({"BillAddress", TChildKind::BillAddress});
        all.push_back({"CreditCardInfo", TChildKind::CreditCardInfo});
        for (const TRefFields& ref : kRefs)
            all.push_back({ref.Element, TChildKind::Ref, nullptr, &ref});
        return all;
    }();
    return FindNamed(fields, name);
}

// The element's children, text nodes skipped.
std::string Element(const char* name, const std::string& value) {
    return std::string("<") + name + ">" + value + "</" + name + ">";
}

} // namespace

void TQBCustomer::LoadFromXML(const std::string& Text) {
    pugi::xml_document document;
    LoadQBXMLText(document, Text);
    LoadFromNode(document.document_element());
}

void TQBCustomer::LoadFromNode(const pugi::xml_node& Node) {
    ForEachChildElement(Node, [&](const pugi::xml_node& child) {
        const TChildField* field = FindChildField(child.name());
        if (!field)
            return;
        const char* value = child.text().get();
        switch (field->Kind) {
        case TChildKind::Text:
            this->*field->Text = value;
            break;
        case TChildKind::TimeCreated:
            TimeCreated = ISOToDateTime(value);
            break;
        case TChildKind::TimeModified:
            TimeModified = ISOToDateTime(value);
            break;
        case TChildKind::IsActive:
            IsActive = QBTextToBool(value);
            break;
        case TChildKind::Balance:
            Balance = QBAmountCentsOrZero(value);
            break;
        case TChildKind::BillAddress:
            ForEachChildElement(child, [&](const pugi::xml_node& line) {
                if (const TTextField* text = FindNamed(kAddress, line.name()))
                    this->*text->Value = line.text().get();
            });
            break;
        case TChildKind::CreditCardInfo:
            ForEachChildElement(child, [&](const pugi::xml_node& card) {
                if (const TTextField* text = FindNamed(kCardTexts, card.name()))
                    this->*text->Value = card.text().get();
                else if (IsNamed(card, "ExpirationMonth"))
                    ExpirationMonth = QBInteger(card.text().get());
                else if (IsNamed(card, "ExpirationYear"))
                    ExpirationYear = QBInteger(card.text().get());
            });
            break;
        case TChildKind::Ref:
            ForEachChildElement(child, [&](const pugi::xml_node& part) {
                if (IsNamed(part, "ListID"))
                    this->*field->Ref->Id = part.text().get();
                else if (IsNamed(part, "FullName"))
                    this->*field->Ref->Name = part.text().get();
            });
            break;
        }
    });
}

std::string TQBCustomer::GetCustomerRetXML() const {
    std::string text = "<CustomerRet>" + Element("ListID", XMLEscape(ListID)) +
                       Element("TimeCreated", DateTimeToISO(TimeCreated)) +
                       Element("TimeModified", DateTimeToISO(TimeModified)) + Element("Name", XMLEscape(Name)) +
                       Element("FullName", XMLEscape(FullName)) + Element("IsActive", IsActive ? "true" : "false");
    text += "<BillAddress>";
    for (const TTextField& field : kAddress)
        text += Element(field.Element, XMLEscape(this->*field.Value));
    text += "</BillAddress>" + Element("Contact", XMLEscape(Contact)) + Element("Phone", XMLEscape(Phone)) +
            Element("AltPhone", XMLEscape(AltPhone)) + Element("Fax", XMLEscape(Fax)) +
            Element("Email", XMLEscape(Email)) + Element("Balance", QBAmountText(Balance));
    for (const TRefFields& ref : kRefs) {
        const std::string& id = this->*ref.Id;
        const std::string& name = this->*ref.Name;
        if (id.empty() && name.empty())
            continue;
        text += std::string("<") + ref.Element + ">";
        if (!id.empty())
            text += Element("ListID", XMLEscape(id));
        if (!name.empty())
            text += Element("FullName", XMLEscape(name));
        text += std::string("</") + ref.Element + ">";
    }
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
