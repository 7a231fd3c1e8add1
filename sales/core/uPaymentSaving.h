#pragma once
// Saving a received payment: the receive-payment request filled from the
// entry and its application to invoices, the card charged first when asked,
// and the saved payment recorded with every invoice it paid announced.
//
// A card charged whose payment the package then refuses is kept with the
// entry: the next save of that entry records the payment with the kept
// charge and charges nothing again.
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/remoting/ROTypes.h"
#include "sales/core/uPaymentApplication.h"
#include "sales/core/uQBCCCharge.h"

namespace torvane {

class TibqReceivePayment;
class TQBInvoicePayment;
class TQBReceivedPayment;
class TQBReceivedPaymentList;

// The entry's fields beside the invoice rows.
struct TPaymentEntry {
    std::string CustomerListID;
    std::string CustomerFullName;
    std::string PaymentMethodName;
    // Empty: no method reference is sent.
    std::string PaymentMethodListID;
    TDateTime TxnDate = 0;
    std::string RefNumber;
    std::string Memo;
    bool KeepAsCredit = false;
    std::int64_t CustomerBalance = 0;
};

// The package refused a payment whose card was charged; the charge is kept.
class EPaymentNotRecorded : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TPaymentSaver {
public:
    // Charges the card (the charge record filled by the callee); returns
    // false when the user cancelled. Service errors propagate. On success
    // transactionInfo holds the card-transaction information for the
    // package, or stays empty when the package does not take it.
    using ChargeCard = std::function<bool(TQBCCCharge& charge, std::string& transactionInfo)>;
    using AnnounceInvoicePayment = std::function<void(TQBInvoicePayment&)>;

    enum class TResult { Saved, Cancelled };

    TPaymentSaver();
    ~TPaymentSaver();

    // Sends the payment to the package of that connection string and
    // records it in payments. Raises EPaymentNotRecorded when the card was
    // charged but the add failed; other errors propagate with nothing
    // recorded.
    TResult Save(const std::string& connectionString, const TPaymentApplication& application,
                 const TPaymentEntry& entry, bool chargeCard, const ChargeCard& charge,
                 TQBReceivedPaymentList& payments, const AnnounceInvoicePayment& announce);
    // The receive-payment request as last sent.
    const TibqReceivePayment& Component() const { return *component_; }

    bool HoldsKeptCharge() const { return kept_.has_value(); }
    // The entry was given up: a kept charge no longer belongs to it.
    void ForgetKeptCharge() { kept_.reset(); }

private:
    struct TCharged {
        TQBCCCharge Charge;
        std::string TransactionInfo;
    };

    static void Record(const TPaymentApplication& application, const TPaymentEntry& entry, const TQBCCCharge& card,
                       TQBReceivedPaymentList& payments, const AnnounceInvoicePayment& announce);

    std::unique_ptr<TibqReceivePayment> component_;
    std::optional<TCharged> kept_;
};

} // namespace torvane
