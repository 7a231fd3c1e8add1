/*
 * Writes a customer as qbXML add and update requests and replaces its fields with the CustomerRet
 * that comes back. GetByListId, Add and Update send through ExchangeForRet and hand the answer to
 * Load, which SetQBResponseAggregate uses too. Fields builds the body both writes share, and
 * Config reaches the private fields. Load stores the edit sequence the next Update sends, so a
 * customer is read or added before it is updated. Whatever Load does not find in the aggregate is
 * reset, including values set through Config.
 */
#include "ibqCustomer.h"

#include <pugixml.hpp>

#include "sales/core/QBValues.h"
#include "sales/core/ibqXml.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

namespace {

constexpr const char* kAppendAfterCreditLimit = "AppendAfter:CreditLimit";

// A reference by list id; an empty id is sent only by an update, where it
// clears the reference.
std::string CustomerRefElement(const char* name, const std::string& id, bool add) {
    if (id.empty() && add)
        return {};
    return std::string("<") + name + ">" + XmlElement("ListID", id) + "</" + name + ">";
}

// An add leaves out an empty text; an update sends it as an empty element, so a field emptied here
// is emptied in the request too.
std::string CustomerTextElement(const char* name, const std::string& value, bool add) {
    return value.empty() && add ? std::string() : XmlElement(name, value);
}

} // namespace

// qbXML expects child elements in the order of its schema, so the sequence of these lines matters
// and a new field has to go in at its schema place.
std::string TibqCustomer::Fields(bool add) const {
    std::string fields = XmlElement("Name", CustomerName);
    fields += CustomerTextElement("CompanyName", CompanyName, add);
    fields += CustomerTextElement("Salutation", salutation_, add);
    fields += CustomerTextElement("FirstName", firstName_, add);
    fields += CustomerTextElement("MiddleName", middleInitial_, add);
    fields += CustomerTextElement("LastName", lastName_, add);
    // The address fields already hold markup, as Load takes them with InnerXml, so they are put in
    // as they are and not passed through XmlElement.
    if (!BillingAddress.empty() || !add)
        fields += "<BillAddress>" + BillingAddress + "</BillAddress>";
    if (!ShippingAddress.empty() || !add)
        fields += "<ShipAddress>" + ShippingAddress + "</ShipAddress>";
    fields += CustomerTextElement("Phone", Phone, add);
    fields += CustomerTextElement("AltPhone", AltPhone, add);
    fields += CustomerTextElement("Fax", Fax, add);
    fields += CustomerTextElement("Email", Email, add);
    fields += CustomerTextElement("Contact", ContactName, add);
    fields += CustomerTextElement("AltContact", AltContactName, add);
    fields += CustomerRefElement("CustomerTypeRef", CustomerTypeId, add);
    fields += CustomerRefElement("TermsRef", TermsId, add);
    fields += CustomerRefElement("SalesRepRef", SalesRepId, add);
    // Opening values belong to an add only; an update leaves them out even when Config has set
    // them.
    if (add && !openingBalance_.empty())
        fields += XmlElement("OpenBalance", openingBalance_);
    if (add && !openingBalanceDate_.empty())
        fields += XmlElement("OpenBalanceDate", openingBalanceDate_);
    fields += CustomerRefElement("SalesTaxCodeRef", TaxCodeId, add);
    fields += CustomerRefElement("ItemSalesTaxRef", TaxItemId, add);
    fields += CustomerTextElement("ResaleNumber", ResaleNumber, add);
    fields += CustomerTextElement("AccountNumber", AccountNumber, add);
    // A limit of 0 is a value and is sent; only an unset optional is left out.
    if (CreditLimit)
        fields += XmlElement("CreditLimit", QBAmountText(*CreditLimit));
    // Raw markup that Config has checked for well-formedness. It serves one write: the answer goes
    // through Load, which leaves it empty again.
    fields += afterCreditLimit_;
    // One filled card field is enough for an add to send the whole block. An update sends the
    // block even with no card, its texts empty.
    const bool hasCard = !CreditCardNumber.empty() || !NameOnCard.empty() || !CreditCardAddress.empty() ||
                         !CreditCardPostalCode.empty() || CreditCardExpMonth > 0 || CreditCardExpYear > 0;
    if (hasCard || !add) {
        fields += "<CreditCardInfo>" + XmlElement("CreditCardNumber", CreditCardNumber);
        // 0 stands for no month or year and is never sent, not even by an update.
        if (CreditCardExpMonth > 0)
            fields += XmlElement("ExpirationMonth", std::to_string(CreditCardExpMonth));
        if (CreditCardExpYear > 0)
            fields += XmlElement("ExpirationYear", std::to_string(CreditCardExpYear));
        fields += XmlElement("NameOnCard", NameOnCard) + XmlElement("CreditCardAddress", CreditCardAddress) +
                  XmlElement("CreditCardPostalCode", CreditCardPostalCode) + "</CreditCardInfo>";
    }
    fields += CustomerRefElement("PriceLevelRef", priceLevelId_, add);
    return fields;
}

void TibqCustomer::GetByListId(const std::string& listId) {
    const std::string ret = ExchangeForRet("<CustomerQueryRq>" + XmlElement("ListID", listId) + "</CustomerQueryRq>",
                                           "CustomerQueryRs", "CustomerRet");
    if (ret.empty())
        RaiseError(qb_codes::kNotFound, "The customer " + listId + " was not found.");
    Load(ret, qb_codes::kUnreadableAnswer);
}

void TibqCustomer::Add() {
    // Trim only tests for a name of nothing but blanks; the name itself is sent as it was entered.
    if (Trim(CustomerName).empty())
        RaiseError(qb_codes::kNoName, "The customer has no name.");
    const std::string ret =
        ExchangeForRet("<CustomerAddRq><CustomerAdd>" + Fields(true) + "</CustomerAdd></CustomerAddRq>",
                       "CustomerAddRs", "CustomerRet");
    if (ret.empty())
        RaiseError(qb_codes::kUnreadableAnswer, "The accounting package did not return the added customer.");
    // Brings in the new list id and edit sequence, so Update can follow without another read.
    Load(ret, qb_codes::kUnreadableAnswer);
}

// Both checks come before anything is sent. The package refuses an edit sequence that is out of
// date; the one sent here is from the last Load, and a successful update loads the new one, so
// updates can follow each other.
void TibqCustomer::Update() {
    if (CustomerId.empty())
        RaiseError(qb_codes::kBadArgument, "The customer to update has no list id.");
    if (Trim(CustomerName).empty())
        RaiseError(qb_codes::kNoName, "The customer has no name.");
    const std::string ret =
        ExchangeForRet("<CustomerModRq><CustomerMod>" + XmlElement("ListID", CustomerId) +
                           XmlElement("EditSequence", editSequence_) + Fields(false) + "</CustomerMod></CustomerModRq>",
                       "CustomerModRs", "CustomerRet");
    if (ret.empty())
        RaiseError(qb_codes::kUnreadableAnswer, "The accounting package did not return the updated customer.");
    Load(ret, qb_codes::kUnreadableAnswer);
}

std::string TibqCustomer::Config(const std::string& entry) {
    // The flag tells whether an entry may be set; the price level's name and the edit sequence can
    // only be read.
    static const TConfigEntry<TibqCustomer> kEntries[] = {
        {"Salutation", &TibqCustomer::salutation_, true},
        {"FirstName", &TibqCustomer::firstName_, true},
        {"MiddleInitial", &TibqCustomer::middleInitial_, true},
        {"LastName", &TibqCustomer::lastName_, true},
        {"PriceLevelName", &TibqCustomer::priceLevelName_, false},
        {"PriceLevelId", &TibqCustomer::priceLevelId_, true},
        {"EditSequence", &TibqCustomer::editSequence_, false},
        {"OpeningBalance", &TibqCustomer::openingBalance_, true},
        {"OpeningBalanceDate", &TibqCustomer::openingBalanceDate_, true},
        {kAppendAfterCreditLimit, &TibqCustomer::afterCreditLimit_, true}};
    const TConfigRequest request = ParseConfigEntry(entry);
    // A reference into this object, so comparing addresses below tells which entry was asked for
    // without comparing names again.
    std::string& field = ConfigField(*this, kEntries, request);
    if (!request.Set)
        return field;
    // Checked and converted as a copy, so a refused value leaves the field as it was.
    std::string value = request.Value;
    // Fields puts this text straight into the request, where broken markup would spoil the whole
    // document.
    if (&field == &afterCreditLimit_ && !IsWellFormedContent(value))
        RaiseError(qb_codes::kBadArgument, "The value of " + request.Name + " is not well-formed XML.");
    // Brought to the kit's amount format by way of cents. An empty value skips this: converted, it
    // would become a zero amount and Fields would send it, while empty means no opening balance.
    if (&field == &openingBalance_ && !value.empty()) {
        try {
            value = QBAmountText(QBAmountCentsOrZero(value));
        } catch (const EConvertError& error) {
            // Raised again as the customer's own error class, which callers of this component
            // expect.
            RaiseError(qb_codes::kBadArgument, error.what());
        }
    }
    field = value;
    return {};
}

void TibqCustomer::SetQBResponseAggregate(const std::string& aggregate) { Load(aggregate, qb_codes::kBadArgument); }

// failureCode tells whose text was bad: the package's answer (kUnreadableAnswer) or an aggregate
// given by the caller (kBadArgument).
void TibqCustomer::Load(const std::string& aggregate, int failureCode) {
    static const TAggregateText<TibqCustomer> kTexts[] = {
        {"ListID", &TibqCustomer::CustomerId},
        {"Name", &TibqCustomer::CustomerName},
        {"ParentRef/FullName", &TibqCustomer::ParentName},
        {"CompanyName", &TibqCustomer::CompanyName},
        {"Salutation", &TibqCustomer::salutation_},
        {"FirstName", &TibqCustomer::firstName_},
        {"MiddleName", &TibqCustomer::middleInitial_},
        {"LastName", &TibqCustomer::lastName_},
        {"Contact", &TibqCustomer::ContactName},
        {"AltContact", &TibqCustomer::AltContactName},
        {"Phone", &TibqCustomer::Phone},
        {"AltPhone", &TibqCustomer::AltPhone},
        {"Fax", &TibqCustomer::Fax},
        {"Email", &TibqCustomer::Email},
        {"AccountNumber", &TibqCustomer::AccountNumber},
        {"ResaleNumber", &TibqCustomer::ResaleNumber},
        {"CreditCardInfo/CreditCardNumber", &TibqCustomer::CreditCardNumber},
        {"CreditCardInfo/NameOnCard", &TibqCustomer::NameOnCard},
        {"CreditCardInfo/CreditCardAddress", &TibqCustomer::CreditCardAddress},
        {"CreditCardInfo/CreditCardPostalCode", &TibqCustomer::CreditCardPostalCode},
        {"CustomerTypeRef/ListID", &TibqCustomer::CustomerTypeId},
        {"CustomerTypeRef/FullName", &TibqCustomer::CustomerTypeName},
        {"TermsRef/ListID", &TibqCustomer::TermsId},
        {"TermsRef/FullName", &TibqCustomer::TermsName},
        {"SalesRepRef/ListID", &TibqCustomer::SalesRepId},
        {"SalesRepRef/FullName", &TibqCustomer::SalesRepName},
        {"SalesTaxCodeRef/ListID", &TibqCustomer::TaxCodeId},
        {"SalesTaxCodeRef/FullName", &TibqCustomer::TaxCodeName},
        {"ItemSalesTaxRef/ListID", &TibqCustomer::TaxItemId},
        {"ItemSalesTaxRef/FullName", &TibqCustomer::TaxItemName},
        {"PriceLevelRef/ListID", &TibqCustomer::priceLevelId_},
        {"PriceLevelRef/FullName", &TibqCustomer::priceLevelName_},
        {"EditSequence", &TibqCustomer::editSequence_}};
    // Filled apart from this object and moved over it at the end, so an exception on the way
    // leaves the customer unchanged.
    TibqCustomer loaded;
    ReadAggregate(aggregate, "customer", failureCode, [&](const pugi::xml_node& ret) {
        ReadAggregateTexts(ret, kTexts, loaded);
        loaded.BillingAddress = InnerXml(ChildNoCase(ret, "BillAddress"));
        loaded.ShippingAddress = InnerXml(ChildNoCase(ret, "ShipAddress"));
        loaded.Balance = QBAmountCentsOrZero(PathText(ret, "Balance"));
        // A blank limit has to stay unset. Read as zero, it would become a limit of 0 that the
        // next update sends.
        if (const std::string limit = PathText(ret, "CreditLimit"); !Trim(limit).empty())
            loaded.CreditLimit = QBAmountCentsOrZero(limit);
        loaded.CreditCardExpMonth = QBRoundedInteger(PathText(ret, "CreditCardInfo/ExpirationMonth"));
        loaded.CreditCardExpYear = QBRoundedInteger(PathText(ret, "CreditCardInfo/ExpirationYear"));
    });
    // The connection settings are not part of the aggregate; without these copies the move would
    // replace them with those of a new object.
    loaded.QBConnectionString = QBConnectionString;
    loaded.QBXMLVersion = QBXMLVersion;
    // Copied before the move because aggregate may refer to this object's own aggregate_, as when
    // QBResponseAggregate() is passed back in.
    loaded.aggregate_ = aggregate;
    *this = std::move(loaded);
}

} // namespace torvane
