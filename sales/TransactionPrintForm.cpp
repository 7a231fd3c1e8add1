#include "TransactionPrintForm.h"

#include "app/core/AppServices.h"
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

std::vector<const TBasePrintPage*> TTransactionPrintForm::Pages() const {
    std::vector<const TBasePrintPage*> pages;
    for (int at = 0; report_ && at < report_->LinkCount(); ++at)
        pages.push_back(&dynamic_cast<const TBasePrintPage&>(report_->LinkAt(at)));
    return pages;
}

bool TTransactionPrintForm::Output(bool preview) {
    if (!report_ || report_->LinkCount() == 0)
        return false;
    if (OutputHook())
        return OutputHook()(*report_, preview);
    TPrintSystem* printing = AppPrintSystem();
    if (!printing)
        return false;
    return preview ? printing->PreviewReport(*report_, false, false) : printing->PrintReport(*report_, false, false);
}

} // namespace torvane
