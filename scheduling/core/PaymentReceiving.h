#pragma once
// A received payment through the desk's gate, the same as the editor's save
// (AppointmentSaving.h) in the same order:
//   1. refusals, before anything is asked or written: the right to receive
//      payments (DeskCommandRights.h), the rule the scheduling service asks
//      for the desk's records; an entry without a customer;
//   2. the card as the user confirms it (the charge form; one without a
//      card number is refused there, never sent to be declined);
//   3. the charge, then the payment (TPaymentSaver: a charge whose payment
//      the package did not record is kept and recorded by the next save,
//      never charged again);
//   4. once the payment is recorded, and only when the charged card differs
//      from the customer's card on file: whether the customer keeps it from
//      now on, and then the customer's card.
// Nothing is asked between an approved charge and its payment's recording,
// and a card that was declined or whose payment is not recorded is never
// offered to be kept. A card update that fails after the payment was
// recorded leaves the payment saved and is told.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sales/core/uPaymentSaving.h"
#include "scheduling/core/SchedulingRights.h"

namespace torvane {

// What a payment asks and writes through beside the package: the payment
// window's side or a test's recording one.
class IPaymentWrites {
public:
    virtual ~IPaymentWrites() = default;
    virtual TSchedulingRights Rights() = 0;
    // The card to charge as the user confirms it (the amount is filled);
    // false when the user cancelled.
    virtual bool ConfirmCard(TQBCCCharge& charge) = 0;
    // Whether the customer keeps the charged card on file; asked only once
    // its payment is recorded, and only when it differs from the one there.
    virtual bool ConfirmCardUpdate(const TQBCCCharge& charge) = 0;
    // Charges the card; answers the card-transaction information for the
    // package (empty when the package takes none). Raises when nothing was
    // charged.
    virtual std::string Charge(const TQBCCCharge& charge) = 0;
    virtual void UpdateCustomerCard(const std::string& customerListId, const TQBCCCharge& charge) = 0;
};

enum class TPaymentResult {
    Saved,
    // The charge form was cancelled; nothing was written.
    Cancelled,
    // The login may not receive payments, or the entry names no customer:
    // nothing was asked or written. A card confirmed without a number:
    // nothing was charged or written.
    Refused,
};

inline constexpr const char* kNoPaymentCustomerRefusal =
    "Choose the customer who pays before applying the payment. Nothing was saved.";
inline constexpr const char* kNoCardNumberRefusal = "Enter the card number to charge. Nothing was charged or saved.";

struct TPaymentOutcome {
    TPaymentResult Result = TPaymentResult::Saved;
    // Why nothing was written (Refused), or what the saved payment left
    // undone (a card update that failed), one sentence for the window.
    std::string Message;
    // The customer's card on file is the charged one now.
    bool CardUpdated = false;
};

struct TPaymentRequest {
    std::string ConnectionString;
    TPaymentEntry Entry;
    bool ChargeCard = false;
    // The customer's card on file (name, number, expiry, street and postal
    // code); none: no card question is asked.
    std::optional<TQBCCCharge> CardOnFile;
};

class TPaymentReceiving {
public:
    explicit TPaymentReceiving(std::unique_ptr<TCardChargeJournal> journal = std::make_unique<TCardChargeJournal>())
        : saver_(std::move(journal)) {}

    // Raises as TPaymentSaver::Save (EPaymentNotRecorded, EKeptChargeMismatch,
    // the package's and the merchant service's errors).
    TPaymentOutcome Receive(const TPaymentRequest& request, const TPaymentApplication& application,
                            IPaymentWrites& writes, TQBReceivedPaymentList& payments,
                            const TPaymentSaver::AnnounceInvoicePayment& announce);

    const TPaymentSaver& Saver() const { return saver_; }

private:
    TPaymentSaver saver_;
};

// The charged card differs from the one on file (texts without case or
// surrounding blanks, the expiry exactly).
bool CardDiffers(const TQBCCCharge& charged, const TQBCCCharge& onFile);

} // namespace torvane
