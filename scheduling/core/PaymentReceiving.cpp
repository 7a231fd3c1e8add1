/*
 * Takes one payment from the rights check to the optional change of the customer's card on file.
 * Charging and recording belong to the saver; Receive hands it a callback that confirms the card
 * and charges it, so the window's card form runs inside Save. Afterwards the last payment in the
 * list tells which card was used. Refusals and cancelling come back in the outcome, while errors
 * raised by Save pass through to the caller.
 */
#include "scheduling/core/PaymentReceiving.h"

#include <utility>

#include "platform/SysUtils.h"
#include "sales/core/uQBReceivedPayments.h"
#include "scheduling/core/DeskCommandRights.h"

namespace torvane {

namespace {

bool SameText(const std::string& a, const std::string& b) { return SameTextAscii(Trim(a), Trim(b)); }

} // namespace

bool CardDiffers(const TQBCCCharge& charged, const TQBCCCharge& onFile) {
    // "12 Main St " equals "12 MAIN ST", but month 4 against month 5 is a difference.
    return !SameText(charged.NameOnCard, onFile.NameOnCard) || !SameText(charged.CardNumber, onFile.CardNumber) ||
           !SameText(charged.StreetAddress, onFile.StreetAddress) || !SameText(charged.PostalCode, onFile.PostalCode) ||
           charged.ExpirationMonth != onFile.ExpirationMonth || charged.ExpirationYear() != onFile.ExpirationYear();
}

TPaymentOutcome TPaymentReceiving::Receive(const TPaymentRequest& request, const TPaymentApplication& application,
                                           IPaymentWrites& writes, TQBReceivedPaymentList& payments,
                                           const TPaymentSaver::AnnounceInvoicePayment& announce) {
    TPaymentOutcome outcome;
    const TSchedulingRights rights = writes.Rights();
    if (!MayRunDeskCommand(rights, TDeskCommand::ReceivePayments)) {
        outcome.Result = TPaymentResult::Refused;
        outcome.Message = DeskCommandRefusal(rights, TDeskCommand::ReceivePayments);
        return outcome;
    }
    if (Trim(request.Entry.CustomerListID).empty()) {
        outcome.Result = TPaymentResult::Refused;
        outcome.Message = kNoPaymentCustomerRefusal;
        return outcome;
    }
    // The callback can only answer yes or no; this flag keeps a missing number apart from a
    // cancelled form, which both end as Cancelled below.
    bool noCardNumber = false;
    const TPaymentSaver::TResult saved = saver_.Save(
        request.ConnectionString, application, request.Entry, request.ChargeCard,
        [&](TQBCCCharge& charge, std::string& transactionInfo) {
            // Runs before the number is tested, because the user may fill in the card here.
            if (!writes.ConfirmCard(charge))
                return false;
            // The merchant service would only decline it.
            if (Trim(charge.CardNumber).empty()) {
                noCardNumber = true;
                return false;
            }
            transactionInfo = writes.Charge(charge);
            return true;
        },
        payments, announce);
    if (saved == TPaymentSaver::TResult::Cancelled) {
        outcome.Result = noCardNumber ? TPaymentResult::Refused : TPaymentResult::Cancelled;
        if (noCardNumber)
            outcome.Message = kNoCardNumberRefusal;
        return outcome;
    }
    // The card this payment was recorded with: charged by this save or by an
    // earlier one whose payment the package had not recorded.
    const TQBReceivedPayment* recorded = payments.GetLast();
    const bool cardCharged = request.ChargeCard && recorded && !Trim(recorded->Card.CardNumber).empty();
    // The order matters: the user is asked last, once the earlier tests have shown that there is a
    // different card to keep.
    if (cardCharged && request.CardOnFile && CardDiffers(recorded->Card, *request.CardOnFile) &&
        writes.ConfirmCardUpdate(recorded->Card)) {
        // Caught here because the payment is already recorded. An error leaving this method would
        // look like a failed payment; instead Result stays Saved and Message tells what was not
        // done.
        try {
            writes.UpdateCustomerCard(request.Entry.CustomerListID, recorded->Card);
            outcome.CardUpdated = true;
        } catch (const std::exception& error) {
            outcome.Message = "The payment is recorded, but the customer's card on file could not be changed: " +
                              std::string(error.what());
        }
    }
    return outcome;
}

} // namespace torvane
