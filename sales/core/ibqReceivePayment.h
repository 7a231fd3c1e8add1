#pragma once
// The kit's receive-payment: one payment from a customer, added to the
// package and applied to invoices chosen by the caller or kept for future
// transactions.
//
// Configuration entry (Config): "AppliedToTransactionDetails=" followed by
// AppliedToTxnAdd elements (each with TxnID and PaymentAmount), the
// applications of an atCustom payment.
#include <cstdint>
#include <string>

#include "sales/core/Cents.h"
#include "sales/core/ibqComponent.h"

namespace torvane {

enum TibqApplyTo { atCustom, atFutureTransactions };

class TibqReceivePayment : public TibqComponent {
public:
    // The customer by list id, else by full name.
    std::string CustomerId;
    std::string CustomerName;
    // Cents.
    TCents Amount = 0;
    std::string PaymentMethodId;
    // "yyyy-mm-dd"; empty: today.
    std::string TransactionDate;
    std::string RefNumber;
    std::string Memo;
    TibqApplyTo ApplyTo = atCustom;
    // The card transaction's information: the inner markup of
    // CreditCardTxnInfo (CreditCardTxnInputInfo, CreditCardTxnResultInfo);
    // empty: no card was charged. Must be well-formed.
    std::string CreditCardTxnInfo;

    std::string Config(const std::string& entry);

    // Sends ReceivePaymentAddRq; the package's ReceivePaymentRet becomes the
    // response aggregate.
    void Add();

    const std::string& TxnId() const { return txnId_; }
    const std::string& QBResponseAggregate() const { return aggregate_; }

protected:
    void ThrowError(int code, const std::string& text, bool answerLost) const override {
        throw EibqReceivePayment(code, text, answerLost);
    }

private:
    std::string applications_;
    std::string txnId_;
    std::string aggregate_;
};

} // namespace torvane
