#include "TransactionPrintForm.h"

#include "app/core/dmApplication.h"
#include "app/kit/PrintSystem.h"
#include "sales/core/ibqCustomer.h"
#include "sales/core/ibqSalesTxn.h"
#include "scheduling/core/SalesAccounting.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane {

namespace {

TTransactionPrintForm::TOutputHook& OutputHook() {
    static TTransactionPrintForm::TOutputHook hook;
    return hook;
}

ISalesAccounting& Door() {
    ISalesAccounting* door = SalesAccounting();
    if (!door)
        throw Exception("The accounting package is not set up.");
    return *door;
}

} // namespace

TTransactionPrintForm::~TTransactionPrintForm() = default;

void TTransactionPrintForm::SetOutputHook(TOutputHook hook) { OutputHook() = std::move(hook); }

void TTransactionPrintForm::ReadDocument(TibqSalesTxn& txn, const std::string& txnId, TibqCustomer& customer) {
    ISalesAccounting& door = Door();
    txn.IncludeLinkedTxns = true;
    txn.QBConnectionString = door.GetConnectionString();
    txn.GetByTxnId(txnId);
    door.LoadCustomerObject(txn.CustomerId, customer);
}

bool TTransactionPrintForm::Output(bool preview) {
    if (pages_.empty())
        return false;
    if (OutputHook()) {
        std::vector<TBasePrintPage*> pages;
        for (const auto& page : pages_)
            pages.push_back(page.get());
        return OutputHook()(pages, preview);
    }
    TPrintSystem* printing = ApplicationData ? ApplicationData->GetPrintSystem() : nullptr;
    if (!printing)
        return false;
    bool shown = false;
    for (const auto& page : pages_)
        shown = (preview ? printing->PreviewReport(*page, false, false) : printing->PrintReport(*page, false, false)) ||
                shown;
    return shown;
}

} // namespace torvane
