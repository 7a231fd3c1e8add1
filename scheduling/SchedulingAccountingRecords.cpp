// The scheduling data module's reads and writes of single accounting
// records: an inventory group, a customer (from the cache when it holds
// one), a charged card kept on its customer, and the card authorizer.
#include <memory>

#include "sales/core/ibqCustomer.h"
#include "sales/core/uQBCCCharge.h"
#include "sales/core/uQBCustomer.h"
#include "sales/core/uQBMerchantTickets.h"
#include "scheduling/SchedulingAccounting.h"
#include "scheduling/dmScheduling.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane {

// Serves single records, using the module's cached lists where they can answer. Group lookups scan
// the cached list, and customer loads fall back to a read by id. Saving a card works on a newly
// read customer and then brings the cached copy into line. A returned group belongs to its list
// and lives no longer than it.
TQBInventoryGroup* TSchedulingData::FindInventoryGroup(const std::string& listId) {
    TQBInventoryGroupList* groups = GetInventoryGroups();
    // A fresh list that lacks the id is not filled again; the answer is then null.
    if (!groups->IsFresh())
        PopulateInventoryGroups();
    // Ids match without regard to ASCII case, so "8000-AB" finds "8000-ab".
    const std::string wanted = LowerCaseAscii(listId);
    for (std::int32_t i = 0; i < groups->GetCount(); ++i)
        if (LowerCaseAscii(groups->GetItem(i)->ListID) == wanted)
            return groups->GetItem(i);
    return nullptr;
}

void TSchedulingData::LoadCustomerObject(const std::string& listId, TibqCustomer& customer) {
    // On a hit the customer is built from the cached XML, and its connection string is left
    // untouched.
    if (const TQBCustomer* cached = GetCustomerCache()->FindCustomer(listId)) {
        customer.SetQBResponseAggregate(cached->GetCustomerRetXML());
        return;
    }
    customer.QBConnectionString = GetConnectionString();
    customer.GetByListId(listId);
}

void TSchedulingData::SaveCustomerCard(const std::string& listId, const TQBCCCharge& charge) {
    const TWaitScope wait;
    TibqCustomer customer;
    customer.QBConnectionString = GetQBConnection().ConnectionString();
    customer.QBXMLVersion = "3.0";
    // Read by id rather than taken from the cache, so the update starts from the record as it
    // stands now.
    customer.GetByListId(listId);
    customer.CreditCardAddress = charge.StreetAddress;
    customer.CreditCardExpMonth = charge.ExpirationMonth;
    customer.CreditCardExpYear = charge.ExpirationYear();
    customer.CreditCardNumber = charge.CardNumber;
    customer.CreditCardPostalCode = charge.PostalCode;
    customer.NameOnCard = charge.NameOnCard;
    customer.Update();
    // Reached only if Update did not throw. A customer the cache does not hold is not added.
    if (TQBCustomer* cached = GetCustomerCache()->FindCustomer(listId))
        cached->LoadFromXML(customer.QBResponseAggregate());
}

TQBCCAuthorize& TSchedulingData::GetCardAuthorizer() {
    if (!accounting_->CardAuthorizer) {
        // Stored only once configured, so a failed setup is retried on the next call.
        auto authorizer = std::make_unique<TQBCCAuthorize>();
        authorizer->SetRegistryKey(kQBMSRegistryKey);
        authorizer->SetApplicationLogin("");
        authorizer->SetApplicationId("");
        accounting_->CardAuthorizer = std::move(authorizer);
    }
    return *accounting_->CardAuthorizer;
}

} // namespace torvane
