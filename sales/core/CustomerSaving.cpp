/*
 * Loads a customer into form values, writes edited values back, and passes the result to listeners
 * and the customer cache. One kit object, customer_, serves throughout: Load fills it, Fill
 * overwrites its fields with the edited values, and Save sends it, so what the form does not carry
 * stays as read. Whether its CustomerId is empty decides between adding and updating.
 * shownBilling_ and shownShipping_ keep the addresses last read, against which edited address text
 * is stored; they are null until a Load or a completed save.
 */
#include "CustomerSaving.h"

#include "sales/core/AddressMemo.h"
#include "sales/core/Cents.h"
#include "sales/core/QBValues.h"
#include "sales/core/SalesMessages.h"
#include "sales/core/ibqAddress.h"
#include "sales/core/ibqCustomer.h"
#include "sales/core/ibqQBObject.h"
#include "sales/core/uCustomerEditing.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBCustomer.h"
#include "sales/core/uQBCustomerCache.h"
#include "utils/hvMessageDispatcher.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

namespace {

constexpr const char* kEmptyAddress = "<Addr1></Addr1><Addr2></Addr2><Addr3></Addr3><Addr4></Addr4><City></City>"
                                      "<State></State><PostalCode></PostalCode><Country></Country>";

std::unique_ptr<TibqAddress> AddressOfAggregate(const std::string& aggregate) {
    auto address = std::make_unique<TibqAddress>();
    if (!aggregate.empty())
        address->SetAggregate(aggregate);
    return address;
}

std::string AggregateOfMemo(const std::string& memo, const std::unique_ptr<TibqAddress>& shown) {
    TibqAddress address;
    StoreAddressMemo(memo, address, shown.get());
    return address.Aggregate();
}

bool MemoOverflows(const std::string& memo, const std::unique_ptr<TibqAddress>& shown) {
    // A trial run on a throwaway address: the text is stored as Fill would store it, with the same
    // shown address, and just the overflow count is used.
    TibqAddress address;
    return StoreAddressMemo(memo, address, shown.get()) > 0;
}

// The preferred payment method's name in a CustomerRet; empty when the
// text holds none or cannot be read.
std::string PreferredPaymentMethodName(const std::string& aggregate) {
    // A failure to read the method costs just its name; Load still answers the rest of the
    // customer.
    try {
        TibqQBObject reader;
        reader.SetQBResponseAggregate(aggregate);
        return reader.GetXPathValue("/CustomerRet/PreferredPaymentMethodRef/FullName");
    } catch (const std::exception&) {
        return {};
    }
}

void SetWhenChosen(std::string& field, const std::optional<std::string>& chosen) {
    // No value leaves the kit's field as loaded, while a chosen empty string clears it.
    if (chosen)
        field = *chosen;
}

} // namespace

TCustomerSaver::TCustomerSaver() : customer_(std::make_unique<TibqCustomer>()) {
    customer_->BillingAddress = kEmptyAddress;
    customer_->ShippingAddress = kEmptyAddress;
}

TCustomerSaver::~TCustomerSaver() = default;

TCustomerSaver::TAddressMemo TCustomerSaver::OverfullAddressMemo(const TCustomerValues& values) const {
    // Billing is tested first, so when both overflow the answer is Billing.
    if (MemoOverflows(values.BillingAddress, shownBilling_))
        return TAddressMemo::Billing;
    if (MemoOverflows(values.ShippingAddress, shownShipping_))
        return TAddressMemo::Shipping;
    return TAddressMemo::None;
}

bool TCustomerSaver::TakesPaymentMethod(TQBConnection& connection) { return connection.SupportsQBXML30(); }

bool TCustomerSaver::IsNew() const { return customer_->CustomerId.empty(); }
const std::string& TCustomerSaver::CustomerId() const { return customer_->CustomerId; }
const std::string& TCustomerSaver::CustomerName() const { return customer_->CustomerName; }

TShownCustomer TCustomerSaver::Load(TQBConnection& connection, const std::string& listId) {
    TibqCustomer& kit = *customer_;
    kit.QBConnectionString = connection.ConnectionString();
    // Set before GetByListId, since the version governs the request that read sends. Below 3.0 the
    // kit's own default stands.
    if (connection.SupportsQBXML30())
        kit.QBXMLVersion = "3.0";
    kit.GetByListId(listId);

    TShownCustomer shown;
    TCustomerValues& values = shown.Values;
    values.CustomerName = kit.CustomerName;
    values.CompanyName = kit.CompanyName;
    values.Salutation = kit.Config("Salutation");
    values.FirstName = kit.Config("FirstName");
    values.MiddleInitial = kit.Config("MiddleInitial");
    values.LastName = kit.Config("LastName");
    values.ContactName = kit.ContactName;
    values.AltContactName = kit.AltContactName;
    values.Phone = FormatPhoneNumber(kit.Phone);
    values.AltPhone = FormatPhoneNumber(kit.AltPhone);
    values.Fax = FormatPhoneNumber(kit.Fax);
    values.Email = kit.Email;
    shownBilling_ = AddressOfAggregate(kit.BillingAddress);
    shownShipping_ = AddressOfAggregate(kit.ShippingAddress);
    values.BillingAddress = AddressMemoText(*shownBilling_);
    values.ShippingAddress = AddressMemoText(*shownShipping_);
    values.AccountNumber = kit.AccountNumber;
    // A limit the books do not hold shows as 0; Fill compares against the same 0 to tell whether
    // the user changed it.
    values.CreditLimit = kit.CreditLimit.value_or(0);
    values.CreditCardNumber = kit.CreditCardNumber;
    values.CreditCardExpMonth = kit.CreditCardExpMonth;
    values.CreditCardExpYear = kit.CreditCardExpYear;
    values.NameOnCard = kit.NameOnCard;
    values.CreditCardAddress = kit.CreditCardAddress;
    values.CreditCardPostalCode = kit.CreditCardPostalCode;
    values.ResaleNumber = kit.ResaleNumber;
    values.CustomerTypeId = kit.CustomerTypeId;
    values.TermsId = kit.TermsId;
    values.SalesRepId = kit.SalesRepId;
    values.TaxCodeId = kit.TaxCodeId;
    values.TaxItemId = kit.TaxItemId;
    shown.Balance = kit.Balance;
    shown.CustomerTypeName = kit.CustomerTypeName;
    shown.TermsName = kit.TermsName;
    shown.SalesRepName = kit.SalesRepName;
    shown.TaxCodeName = kit.TaxCodeName;
    shown.TaxItemName = kit.TaxItemName;
    shown.PriceLevelName = kit.Config("PriceLevelName");
    shown.PaymentMethodName = PreferredPaymentMethodName(kit.QBResponseAggregate());
    return shown;
}

void TCustomerSaver::Fill(TQBConnection& connection, const TCustomerValues& values, bool isNew) {
    TibqCustomer& kit = *customer_;
    kit.QBConnectionString = connection.ConnectionString();
    kit.CustomerName = values.CustomerName;
    kit.CompanyName = values.CompanyName;
    // Config with "Name=value" sets an entry; with the bare name, as in Load, it reads one.
    kit.Config("Salutation=" + values.Salutation);
    kit.Config("FirstName=" + values.FirstName);
    kit.Config("MiddleInitial=" + values.MiddleInitial);
    kit.Config("LastName=" + values.LastName);
    kit.ContactName = values.ContactName;
    kit.AltContactName = values.AltContactName;
    kit.Phone = FormatPhoneNumber(values.Phone);
    kit.AltPhone = FormatPhoneNumber(values.AltPhone);
    kit.Fax = FormatPhoneNumber(values.Fax);
    kit.Email = values.Email;
    kit.BillingAddress = AggregateOfMemo(values.BillingAddress, shownBilling_);
    kit.ShippingAddress = AggregateOfMemo(values.ShippingAddress, shownShipping_);
    if (isNew) {
        // An opening balance belongs to the adding of a customer, so an update leaves it out. The
        // balance is sent even when zero, its date when given.
        kit.Config("OpeningBalance=" + QBAmountText(values.OpeningBalance));
        if (!values.OpeningBalanceDate.empty())
            kit.Config("OpeningBalanceDate=" + values.OpeningBalanceDate);
    }
    kit.AccountNumber = values.AccountNumber;
    // A limit shown as read goes back as read: one the books do not hold
    // (shown as 0.00) stays unheld.
    if (values.CreditLimit != kit.CreditLimit.value_or(0))
        kit.CreditLimit = values.CreditLimit;
    kit.CreditCardNumber = values.CreditCardNumber;
    kit.CreditCardExpMonth = values.CreditCardExpMonth;
    kit.CreditCardExpYear = FullExpiryYear(values.CreditCardExpYear);
    kit.NameOnCard = values.NameOnCard;
    kit.CreditCardAddress = values.CreditCardAddress;
    kit.CreditCardPostalCode = values.CreditCardPostalCode;
    SetWhenChosen(kit.CustomerTypeId, values.CustomerTypeId);
    SetWhenChosen(kit.TermsId, values.TermsId);
    SetWhenChosen(kit.SalesRepId, values.SalesRepId);
    SetWhenChosen(kit.TaxCodeId, values.TaxCodeId);
    SetWhenChosen(kit.TaxItemId, values.TaxItemId);
    // Placed after CreditLimit because qbXML fixes the order of elements. The id is escaped since
    // it is pasted into raw XML, where a bare "&" would break the request. An existing customer
    // goes through ChangePreferredPaymentMethod instead.
    if (isNew && values.PaymentMethodId && TakesPaymentMethod(connection))
        kit.Config("AppendAfter:CreditLimit=<PreferredPaymentMethodRef><ListID>" + XMLEscape(*values.PaymentMethodId) +
                   "</ListID></PreferredPaymentMethodRef>");
    kit.ResaleNumber = values.ResaleNumber;
    if (values.PriceLevelId)
        kit.Config("PriceLevelId=" + *values.PriceLevelId);
    // The highest supported version wins, so a customer loaded under 3.0 can be saved under 4.1.
    if (connection.SupportsQBXML41())
        kit.QBXMLVersion = "4.1";
    else if (connection.SupportsQBXML30())
        kit.QBXMLVersion = "3.0";
}

void TCustomerSaver::Save(const TCustomerStore& store, const TCustomerValues& values) {
    TibqCustomer& kit = *customer_;
    // Asked before Fill and Add and then kept, because the answer rests on CustomerId, which the
    // kit may fill in while adding; the message and the cache step below still need it.
    const bool isNew = IsNew();
    Fill(store.Connection, values, isNew);
    if (isNew)
        kit.Add();
    else {
        kit.Update();
        if (values.PaymentMethodId)
            ChangePreferredPaymentMethod(store.Connection, *values.PaymentMethodId);
    }
    // An exception from Add or Update leaves before this point, so neither listeners nor the cache
    // see a save that failed there. Listeners get the kit object itself, which ReadCustomerMessage
    // reads.
    if (store.Dispatcher)
        store.Dispatcher->Broadcast(isNew ? kMsgCustomerAdded : kMsgCustomerChanged, &kit, nullptr);
    if (store.Cache)
        KeepInCache(*store.Cache, isNew);
    // The addresses as the package now keeps them, for another save.
    try {
        // The customer is saved by now, so an address that cannot be read is no reason to report a
        // failure. Both are dropped together, lest one come from this save and the other from an
        // older read.
        shownBilling_ = AddressOfAggregate(kit.BillingAddress);
        shownShipping_ = AddressOfAggregate(kit.ShippingAddress);
    } catch (const std::exception&) {
        shownBilling_.reset();
        shownShipping_.reset();
    }
}

// An update cannot carry the method, so it goes as a change of its own.
void TCustomerSaver::ChangePreferredPaymentMethod(TQBConnection& connection, const std::string& methodId) {
    if (!TakesPaymentMethod(connection))
        return;
    TibqQBObject request;
    request.QBConnectionString = connection.ConnectionString();
    request.QBXMLVersion = "3.0";
    // Has to follow Update: qbXML refuses a change whose EditSequence is out of date, and the
    // sequence is taken from the kit as Update left it.
    request.SetQBResponseAggregate(request.SendRequest(
        PreferredPaymentMethodRequest(customer_->CustomerId, customer_->Config("EditSequence"), methodId)));
}

void TCustomerSaver::KeepInCache(TQBCustomerCacheList& cache, bool isNew) {
    const TibqCustomer& kit = *customer_;
    if (!isNew) {
        if (TQBCustomer* cached = cache.FindCustomer(kit.CustomerId))
            cache.ReadAgain(*cached, kit.QBResponseAggregate());
        return;
    }
    // Filed by the parent's name when there is one, as full names begin with the parent: a job
    // "Kitchen" of "Adams" belongs with the names under "A", not "K".
    if (TQBCustomerCache* slice = cache.GetCacheForName(kit.ParentName.empty() ? kit.CustomerName : kit.ParentName))
        slice->Customers.AddAndRead(kit.QBResponseAggregate());
}

std::optional<TCustomerMessage> ReadCustomerMessage(std::int32_t message, const void* data) {
    if ((message != kMsgCustomerAdded && message != kMsgCustomerChanged) || !data)
        return std::nullopt;
    // data arrives untyped, so the cast relies on these two messages being broadcast with a
    // TibqCustomer, as Save does.
    const auto& kit = *static_cast<const TibqCustomer*>(data);
    return TCustomerMessage{message == kMsgCustomerAdded, kit.CustomerName, kit.QBResponseAggregate()};
}

} // namespace torvane
