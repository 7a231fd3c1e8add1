/*
 * Sends a received payment to the package, with the card charged first when asked, and records it
 * in the session's list. The steps run in a fixed order: fill the request, check it against a kept
 * charge, charge, journal, send, clear the journal entry, record. A charge is stored in the saver
 * before the payment is sent, so a failed send leaves it there for the next save. The same saver
 * object must therefore be used for the retry. The request component is reused too, and each save
 * overwrites the fields set here.
 */
#include "sales/core/uPaymentSaving.h"

#include <stdexcept>

#include "sales/core/QBValues.h"
#include "sales/core/RecordedCardCharges.h"
#include "sales/core/ibqReceivePayment.h"
#include "sales/core/uCardTransactionInfo.h"
#include "sales/core/uQBReceivedPayments.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {
namespace {

// Raw currency units are ten-thousandths: 1234 cents become 123400, which is 12.34.
Currency FromCents(std::int64_t cents) { return Currency::FromRaw(cents * 100); }

void FillRequest(TibqReceivePayment& component, const TPaymentApplication& application, const TPaymentEntry& entry) {
    component.CustomerId.clear();
    component.CustomerName = entry.CustomerFullName;
    const TCents amount = application.SavedAmount(entry.KeepAsCredit);
    // The request is filled before the card is charged, so an amount at or above the limit stops
    // the save with no charge made.
    if (amount >= kQBAmountLimitCents)
        throw std::out_of_range("The payment of " + FormatDollars(amount) + " is too large to record.");
    component.Amount = amount;
    // An id left over from an earlier choice is not sent once the method name is empty.
    component.PaymentMethodId = entry.PaymentMethodName.empty() ? std::string() : entry.PaymentMethodListID;
    component.Memo = entry.Memo;
    component.TransactionDate = QBDateText(entry.TxnDate);
    component.RefNumber = entry.RefNumber;
    component.QBXMLVersion = "2.1";
    // Cleared because the component may still hold the card information of the previous save; Save
    // sets it again when there is a charge.
    component.CreditCardTxnInfo.clear();
    if (application.AppliesToFuture()) {
        component.ApplyTo = atFutureTransactions;
        component.Config("AppliedToTransactionDetails=");
    } else {
        component.ApplyTo = atCustom;
        component.Config(application.ApplicationDetails());
    }
}

} // namespace

TPaymentSaver::TPaymentSaver() : TPaymentSaver(std::make_unique<TCardChargeJournal>()) {}
TPaymentSaver::TPaymentSaver(std::unique_ptr<TCardChargeJournal> journal)
    : component_(std::make_unique<TibqReceivePayment>()), journal_(std::move(journal)) {}
// Defined here because the header only declares TibqReceivePayment, and destroying the unique_ptr
// needs the complete type.
TPaymentSaver::~TPaymentSaver() = default;

bool TPaymentSaver::KeptChargeIsFor(const std::string& customerListId) const {
    return kept_ && kept_->CustomerListID == customerListId;
}

std::string TPaymentSaver::KeptChargeText() const {
    if (!kept_)
        return std::string();
    return "The card " + MaskCardNumber(kept_->Charge.CardNumber) + " was charged " + FormatDollars(kept_->Amount) +
           " for " + kept_->CustomerFullName + ", but that payment is not recorded yet. To record it, apply " +
           FormatDollars(kept_->Amount) + " for " + kept_->CustomerFullName +
           " with the card's payment method and \"Process credit card payment when saving\" ticked; the card is "
           "not charged again.";
}

void TPaymentSaver::CheckKeptCharge(const TPaymentEntry& entry, bool chargeCard, TCents amount) const {
    if (!kept_)
        return;
    // The match must be exact in cents: a charge kept for 50.00 refuses an entry that now records
    // 60.00, and also one saved without card processing.
    if (!chargeCard || entry.CustomerListID != kept_->CustomerListID || amount != kept_->Amount)
        throw EKeptChargeMismatch("Nothing was saved. " + KeptChargeText());
}

std::string TPaymentSaver::Journal(const TCharged& charged) {
    if (!journal_)
        return std::string();
    // A failure here must not escape: the card is already charged, and the payment still has to be
    // sent. The id is then empty.
    try {
        return journal_->Add(charged.CustomerListID, charged.CustomerFullName, charged.Amount,
                             charged.Charge.CardNumber, charged.TransactionId);
    } catch (const std::exception&) {
        return std::string();
    }
}

TPaymentSaver::TResult TPaymentSaver::Save(const std::string& connectionString, const TPaymentApplication& application,
                                           const TPaymentEntry& entry, bool chargeCard, const ChargeCard& charge,
                                           TQBReceivedPaymentList& payments, const AnnounceInvoicePayment& announce) {
    TibqReceivePayment& component = *component_;
    component.QBConnectionString = connectionString;
    FillRequest(component, application, entry);
    // The card pays what the package records: an overpayment not kept as
    // credit is no part of the charge.
    const TCents recorded = application.SavedAmount(entry.KeepAsCredit);
    CheckKeptCharge(entry, chargeCard, recorded);
    // A kept charge's payment went unanswered or was refused before: the
    // package may hold it all the same.
    const bool keptBefore = kept_.has_value();
    // A kept charge skips this block, which is what prevents a second charge on a retry.
    if (chargeCard && !kept_) {
        TCharged charged;
        charged.Charge.Amount = FromCents(recorded);
        // Cancelling or an exception from the callback leaves kept_ empty, so no charge is carried
        // into the next save.
        if (!charge(charged.Charge, charged.TransactionInfo))
            return TResult::Cancelled;
        charged.CustomerListID = entry.CustomerListID;
        charged.CustomerFullName = entry.CustomerFullName;
        charged.Amount = recorded;
        charged.TransactionId = CardTransactionId(charged.TransactionInfo);
        charged.JournalId = Journal(charged);
        // Must happen before the payment is sent: if the send throws, this is the only place in
        // the saver that still holds the charge.
        kept_ = std::move(charged);
    }
    TQBCCCharge card;
    if (kept_) {
        card = kept_->Charge;
        if (!kept_->TransactionInfo.empty()) {
            // The request version is raised only when card information goes along; otherwise it
            // stays at the 2.1 set when the request was filled.
            component.QBXMLVersion = "4.1";
            component.CreditCardTxnInfo = kept_->TransactionInfo;
        }
    }
    try {
        // The package is asked only about a charge from an earlier save; a new one goes straight
        // to Add. If the package already has the payment, Add is skipped and the save carries on
        // as a success. A failure of the query itself ends in the catch below, with the charge
        // still kept.
        if (!keptBefore || !PackageRecordsCharge(connectionString, kept_->CustomerListID, kept_->CustomerFullName,
                                                 kept_->TransactionId))
            component.Add();
    } catch (const std::exception& error) {
        // The different exception type tells the caller that money was taken; without a charge the
        // original error passes through unchanged.
        if (kept_)
            throw EPaymentNotRecorded("The card was charged but the payment was not recorded: " +
                                      std::string(error.what()));
        throw;
    }
    // Read before the reset below, since it also decides which total is recorded.
    const bool cardCharged = kept_.has_value();
    if (cardCharged && journal_) {
        try {
            journal_->Remove(kept_->JournalId);
        } catch (const std::exception&) {
            // The payment is recorded; the next start names the charge once more.
        }
    }
    // Dropped only after the package has the payment; the card details needed for the record were
    // copied into card above.
    kept_.reset();
    // For 120.00 entered on 100.00 due, without keeping credit, a cash payment is recorded as
    // 120.00 so that the receipt can show 20.00 change. A card payment is recorded as the 100.00
    // charged.
    Record(application, entry, card, cardCharged ? recorded : application.Amount(), payments, announce);
    return TResult::Saved;
}

void TPaymentSaver::Record(const TPaymentApplication& application, const TPaymentEntry& entry, const TQBCCCharge& card,
                           TCents total, TQBReceivedPaymentList& payments, const AnnounceInvoicePayment& announce) {
    TQBReceivedPayment* payment = payments.AddPayment();
    const TPaymentTotals totals = application.Totals();
    payment->TotalAmount = FromCents(total);
    payment->AmountDue = FromCents(totals.Due);
    payment->KeepAsCredit = entry.KeepAsCredit;
    payment->CustomerFullName = entry.CustomerFullName;
    payment->CustomerListID = entry.CustomerListID;
    payment->CustomerBalance = FromCents(entry.CustomerBalance);
    payment->PaymentMethodName = entry.PaymentMethodName;
    payment->TxnDate = entry.TxnDate;
    payment->Memo = entry.Memo;
    payment->RefNumber = entry.RefNumber;
    payment->Card = card;
    // Only rows with a payment become entries, the same rows the application text sent to the
    // package lists.
    for (const TOpenInvoiceRow& row : application.Rows()) {
        if (row.Payment <= 0)
            continue;
        TQBInvoicePayment* applied = payment->AppliedTo.AddEntry();
        applied->TxnID = row.TxnId;
        applied->RefNumber = row.RefNumber;
        applied->AmountDue = FromCents(row.AmountDue);
        applied->Amount = FromCents(row.Payment);
        // An invoice without a date gets 0 instead of having empty text parsed.
        applied->TxnDate = row.TxnDate.empty() ? 0 : ISOToDateTime(row.TxnDate);
        applied->OriginalAmount = FromCents(row.OriginalAmount);
        // Called once the entry's fields are all set, but before the entries of later rows exist.
        // An empty callback is allowed.
        if (announce)
            announce(*applied);
    }
}

} // namespace torvane
