#pragma once
// Saving a received payment: the receive-payment request filled from the
// entry and its application to invoices, the card charged first when asked,
// and the saved payment recorded with every invoice it paid announced.
//
// The card is charged what is recorded (an overpayment not kept as credit is
// no card charge). An approved charge is written to the card charge journal
// before the payment is sent and taken out once it is recorded. A charge
// whose payment the package then refuses, or whose save goes unanswered, is
// kept with the entry: the next save first asks the package for a payment
// carrying the charge's transaction id (a payment it recorded though its
// answer was lost is not recorded again), else records the payment with the
// kept charge and charges nothing again; a save whose customer, amount or
// card method no longer match the charge is refused, so the charge is never
// recorded as another payment.
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/remoting/ROTypes.h"
#include "sales/core/CardChargeJournal.h"
#include "sales/core/Cents.h"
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

// The entry no longer matches the kept charge; nothing was saved or charged.
class EKeptChargeMismatch : public std::runtime_error {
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
    // Journals approved charges in that journal (tests).
    explicit TPaymentSaver(std::unique_ptr<TCardChargeJournal> journal);
    ~TPaymentSaver();

    // Sends the payment to the package of that connection string and
    // records it in payments. Raises EPaymentNotRecorded when the card was
    // charged but the add failed, EKeptChargeMismatch when a kept charge
    // belongs to another customer, amount or method (chargeCard false);
    // other errors propagate with nothing recorded.
    TResult Save(const std::string& connectionString, const TPaymentApplication& application,
                 const TPaymentEntry& entry, bool chargeCard, const ChargeCard& charge,
                 TQBReceivedPaymentList& payments, const AnnounceInvoicePayment& announce);
    // The receive-payment request as last sent.
    const TibqReceivePayment& Component() const { return *component_; }

    bool HoldsKeptCharge() const { return kept_.has_value(); }
    // Whether the kept charge was made for that customer.
    bool KeptChargeIsFor(const std::string& customerListId) const;
    // What the user is told about the kept charge when the entry no longer
    // matches it.
    std::string KeptChargeText() const;

private:
    struct TCharged {
        TQBCCCharge Charge;
        std::string TransactionInfo;
        std::string CustomerListID;
        std::string CustomerFullName;
        TCents Amount = 0;
        // The merchant service's id of the charge; empty when it gave none.
        std::string TransactionId;
        std::string JournalId;
    };

    void CheckKeptCharge(const TPaymentEntry& entry, bool chargeCard, TCents amount) const;
    // The journal entry of an approved charge; a journal that cannot be
    // written does not stop the payment from being recorded.
    std::string Journal(const TCharged& charged);
    static void Record(const TPaymentApplication& application, const TPaymentEntry& entry, const TQBCCCharge& card,
                       TCents total, TQBReceivedPaymentList& payments, const AnnounceInvoicePayment& announce);

    std::unique_ptr<TibqReceivePayment> component_;
    std::unique_ptr<TCardChargeJournal> journal_;
    std::optional<TCharged> kept_;
};

} // namespace torvane
