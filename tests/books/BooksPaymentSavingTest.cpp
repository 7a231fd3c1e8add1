// Received payments saved into the stand-in package: the invoices' balances,
// the recorded payment, its announcements, a card charged only once and for
// what is recorded, a kept charge never recorded as another payment, and the
// journal of approved charges.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "sales/core/CardChargeJournal.h"
#include "sales/core/QBEnvelope.h"
#include "sales/core/QBValues.h"
#include "sales/core/RecordedCardCharges.h"
#include "sales/core/ibqCustomer.h"
#include "sales/core/ibqInvoice.h"
#include "sales/core/ibqQBObject.h"
#include "sales/core/ibqReceivePayment.h"
#include "sales/core/uPaymentSaving.h"
#include "sales/core/uQBReceivedPayments.h"
#include "tests/books/BooksSampleListIds.h"
#include "tests/books/BooksTestSupport.h"

namespace torvane::test {
namespace {

// Drives one payment saver against a company file holding a single customer with three open
// invoices, 140.00 due in all. A test enters an amount, sets the entry, the connection or the
// charge's outcome through the fields, then calls Save, whose callbacks stand in for the charge
// form and log what was charged and announced. Results are read from the saver, the payment list
// and, through the local connection, the package itself. Because the saver holds an approved
// charge between calls, a failed save and its retry have to go through the same saver.
class BooksPaymentSaving : public BooksTest {
protected:
    // The customer is added before its CustomerId is copied into the entry and the invoices, since
    // both refer to the customer by that id. The untaxed code keeps each invoice's total equal to
    // its line amount, which is what makes the 140.00 used in the tests exact.
    void SetUp() override {
        BooksTest::SetUp();
        TibqCustomer customer;
        customer.QBConnectionString = LocalConnection();
        // The ampersand has to be escaped in a qbXML request, so the journal test that compares
        // this name also covers its round trip.
        customer.CustomerName = "Dues & Sons";
        customer.TaxCodeId = kNotTaxable;
        customer.Add();
        entry_.CustomerListID = customer.CustomerId;
        entry_.CustomerFullName = customer.CustomerName;
        entry_.PaymentMethodName = "Visa";
        entry_.PaymentMethodListID = kVisa;
        entry_.TxnDate = 46000;
        // Due 60.00, 30.00 and 50.00 in load order.
        for (std::int32_t due : {6000, 3000, 5000}) {
            // Each invoice is created in the package first, because the application needs the
            // TxnId it was given there. The load order matters: the amounts are applied in this
            // order, so a partial payment falls short on the last invoice.
            const TibqInvoice invoice =
                AddOneLineInvoice(LocalConnection(), customer.CustomerId, kLabor, due, kNotTaxable);
            application_.AddInvoice({invoice.TxnId(), invoice.RefNumber, "2026-03-01", due, due});
        }
        // Tests overwrite this to send a save elsewhere; the balance reads stay on the local
        // connection and do not follow it.
        connectionString_ = LocalConnection();
    }

    // Reads the balance afresh from the package, in cents, for whichever customer entry_ names at
    // that moment. A test that changes the entry's customer must put it back before calling this.
    // A negative result is credit in the customer's favour.
    TCents CustomerBalance() {
        TibqCustomer customer;
        customer.QBConnectionString = LocalConnection();
        customer.GetByListId(entry_.CustomerListID);
        return customer.Balance;
    }

    // Passes the fixture's fields to the saver together with a scripted charge. The charge
    // callback runs when the saver wants a new charge, so a retry that reuses a kept charge leaves
    // charges_ and charged_ as they were.
    TPaymentSaver::TResult Save(bool chargeCard = false) {
        return saver_.Save(
            connectionString_, application_, entry_, chargeCard,
            [&](TQBCCCharge& charge, std::string& transactionInfo) {
                // Counted before the outcome is known, so a cancelled charge counts as well.
                ++charges_;
                // The saver has already set the amount when it calls, so this is what the card
                // would pay, not what the user typed.
                charged_.push_back(charge.Amount);
                charge.CardNumber = "4111111111111111";
                // With no id set, the transaction info stays as the saver passed it, and the
                // charge is still approved.
                if (!transactionId_.empty())
                    transactionInfo = "<CreditCardTxnResultInfo><ResultCode>0</ResultCode><CreditCardTransID>" +
                                      transactionId_ + "</CreditCardTransID></CreditCardTxnResultInfo>";
                // False tells the saver the charge was cancelled, which ends the save with nothing
                // recorded.
                return !cancelCharge_;
            },
            payments_, [&](TQBInvoicePayment& paid) { announced_.push_back(paid.TxnID); });
    }

    TPaymentApplication application_;
    TPaymentEntry entry_;
    std::string connectionString_;
    // Holds an approved charge from a failed save until a later save records its payment.
    TPaymentSaver saver_;
    TQBReceivedPaymentList payments_;
    // The TxnID of each paid invoice, in the order announced.
    std::vector<std::string> announced_;
    // Currency counts in ten-thousandths, so cents times 100 gives the raw value: 3000 cents is
    // raw 300000.
    std::vector<Currency> charged_;
    int charges_ = 0;
    bool cancelCharge_ = false;
    // The merchant service's id of the next charge; empty: it gives none.
    std::string transactionId_;
};

// How many payments the customer has in the company file.
int PaymentsOf(const std::string& connection, const std::string& customerListId) {
    TQBReceivedPaymentList payments;
    TibqQBObject raw;
    raw.QBConnectionString = connection;
    const std::string answer =
        raw.SendRequest(QBXMLRequestText("2.1", "<ReceivePaymentQueryRq><EntityFilter><ListID>" + customerListId +
                                                    "</ListID></EntityFilter></ReceivePaymentQueryRq>"));
    int count = 0;
    // Counts opening tags, resuming one character past each match so that the same tag is not
    // found twice. An answer without such an element gives 0.
    for (std::size_t at = answer.find("<ReceivePaymentRet>"); at != std::string::npos;
         at = answer.find("<ReceivePaymentRet>", at + 1))
        ++count;
    return count;
}

// 100.00 over 60.00, 30.00 and 50.00 pays the first two in full and puts the remaining 10.00 on
// the third, leaving 40.00 due.
TEST_F(BooksPaymentSaving, APaymentOverThreeInvoicesLowersTheirBalancesAndIsAnnouncedOncePerInvoice) {
    application_.EnterAmount(10000);
    ASSERT_EQ(Save(), TPaymentSaver::TResult::Saved);
    EXPECT_EQ(CustomerBalance(), 4000);
    EXPECT_EQ(announced_.size(), 3u);
    ASSERT_EQ(payments_.GetCount(), 1);
    const TQBReceivedPayment* payment = payments_.GetLast();
    EXPECT_EQ(payment->TotalAmount, Currency::FromRaw(1000000));
    // The amount due before this payment, 140.00, not the 40.00 left after it.
    EXPECT_EQ(payment->AmountDue, Currency::FromRaw(1400000));
    EXPECT_EQ(payment->AppliedTo.GetCount(), 3);
    EXPECT_EQ(payment->AppliedTo.GetItem(2)->Amount, Currency::FromRaw(100000));
}

// All 200.00 is recorded against 140.00 due, so the balance ends at 60.00 in credit.
TEST_F(BooksPaymentSaving, AnOverpaymentKeptAsCreditIsSavedWhole) {
    application_.EnterAmount(20000);
    entry_.KeepAsCredit = true;
    ASSERT_EQ(Save(), TPaymentSaver::TResult::Saved);
    EXPECT_EQ(saver_.Component().Amount, 20000);
    EXPECT_EQ(CustomerBalance(), -6000);
}

// The same 200.00 without the credit is cut to the 140.00 the invoices can take, so the balance
// ends at zero and not below.
TEST_F(BooksPaymentSaving, AnOverpaymentNotKeptSavesWhatWasApplied) {
    application_.EnterAmount(20000);
    ASSERT_EQ(Save(), TPaymentSaver::TResult::Saved);
    EXPECT_EQ(saver_.Component().Amount, 14000);
    EXPECT_EQ(CustomerBalance(), 0);
}

TEST_F(BooksPaymentSaving, AnAmountBeyondThePackagesRangeIsRefusedBeforeAnyCharge) {
    application_.EnterAmount(kQBAmountLimitCents);
    // Without the credit the amount would be cut to the 140.00 due and fall back within range, so
    // the limit would not be reached.
    entry_.KeepAsCredit = true;
    EXPECT_THROW(Save(true), std::out_of_range);
    // The range check has to come before the charge callback; otherwise the card would be charged
    // for a payment the package cannot hold.
    EXPECT_EQ(charges_, 0);
    EXPECT_EQ(payments_.GetCount(), 0);
    EXPECT_EQ(CustomerBalance(), 14000);
}

TEST_F(BooksPaymentSaving, ACancelledChargeSavesNothing) {
    application_.EnterAmount(3000);
    cancelCharge_ = true;
    EXPECT_EQ(Save(true), TPaymentSaver::TResult::Cancelled);
    EXPECT_EQ(payments_.GetCount(), 0);
    EXPECT_EQ(CustomerBalance(), 14000);
    // A cancelled charge must not be kept, or the next save would take it for an approved one and
    // record a payment nobody made.
    EXPECT_FALSE(saver_.HoldsKeptCharge());
}

TEST_F(BooksPaymentSaving, ACardChargedForARefusedPaymentIsNotChargedAgain) {
    application_.EnterAmount(3000);
    // The wrong password makes the package turn the payment away, which happens after the charge
    // callback has approved the card.
    connectionString_ = RemoteConnection("wrong password");
    EXPECT_THROW(Save(true), EPaymentNotRecorded);
    EXPECT_TRUE(saver_.HoldsKeptCharge());
    EXPECT_EQ(payments_.GetCount(), 0);
    EXPECT_TRUE(announced_.empty());

    connectionString_ = LocalConnection();
    ASSERT_EQ(Save(true), TPaymentSaver::TResult::Saved);
    // Still 1 after two saves: the second recorded the payment with the kept charge and did not
    // call the callback again.
    EXPECT_EQ(charges_, 1);
    EXPECT_FALSE(saver_.HoldsKeptCharge());
    EXPECT_EQ(payments_.GetLast()->Card.CardNumber, "4111111111111111");
    EXPECT_EQ(CustomerBalance(), 11000);
}

TEST_F(BooksPaymentSaving, TheCardIsChargedWhatIsRecorded) {
    // 200.00 against 140.00 due: without the credit the card pays 140.00 and
    // the receipt shows no change to give back.
    const struct {
        bool KeepCredit;
        std::int64_t Recorded;
    } cases[] = {{false, 14000}, {true, 20000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.KeepCredit);
        application_.ClearPayment();
        application_.EnterAmount(20000);
        entry_.KeepAsCredit = c.KeepCredit;
        // Emptied per case, so the size check below proves one charge for this save alone.
        charged_.clear();
        ASSERT_EQ(Save(true), TPaymentSaver::TResult::Saved);
        ASSERT_EQ(charged_.size(), 1u);
        EXPECT_EQ(charged_[0], Currency::FromRaw(c.Recorded * 100));
        EXPECT_EQ(saver_.Component().Amount, c.Recorded);
        EXPECT_EQ(payments_.GetLast()->TotalAmount, Currency::FromRaw(c.Recorded * 100));
        // The save has paid the invoices off, so the next case needs three new ones for 140.00 to
        // be due again.
        application_.ClearInvoices();
        for (std::int32_t due : {6000, 3000, 5000})
            application_.AddInvoice(
                {AddOneLineInvoice(LocalConnection(), entry_.CustomerListID, kLabor, due, kNotTaxable).TxnId(), "",
                 "2026-03-01", due, due});
    }
}

TEST_F(BooksPaymentSaving, AKeptChargeIsNeverRecordedAsAnotherPayment) {
    application_.EnterAmount(3000);
    connectionString_ = RemoteConnection("wrong password");
    EXPECT_THROW(Save(true), EPaymentNotRecorded);
    connectionString_ = LocalConnection();
    ASSERT_TRUE(saver_.HoldsKeptCharge());

    // The entry exactly as charged, used to build the variants and to restore entry_ after each.
    const TPaymentEntry kept = entry_;
    TPaymentEntry cash = entry_;
    cash.PaymentMethodName = "Cash";
    TPaymentEntry other = entry_;
    other.CustomerListID = "80000001-1234567890";
    other.CustomerFullName = "Someone Else";
    // Each case departs from the charged entry in one respect: amount, payment method, card box or
    // customer. Any of them must be enough for the saver to refuse the kept charge.
    const struct {
        const char* Change;
        TPaymentEntry Entry;
        std::int64_t Amount;
        bool CardMethod;
    } cases[] = {{"a changed amount", kept, 4500, true},
                 {"cash or check", cash, 3000, false},
                 {"the box unticked", kept, 3000, false},
                 {"another customer", other, 3000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Change);
        entry_ = c.Entry;
        application_.ClearPayment();
        application_.EnterAmount(c.Amount);
        try {
            Save(c.CardMethod);
            // Reached when Save returns without throwing. Another exception type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << "saved";
        } catch (const EKeptChargeMismatch& error) {
            // The message has to identify the held charge, so it gives the charged 30.00 even
            // where the entry now says 45.00, and the card masked down to its last four digits.
            EXPECT_NE(std::string(error.what()).find("$30.00"), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find("xxxxxxxxxxxx1111"), std::string::npos) << error.what();
        }
        // Restored before the checks because CustomerBalance looks up the customer in entry_; in
        // the last case that would be the other customer.
        entry_ = kept;
        EXPECT_EQ(charges_, 1);
        // A refusal must leave the charge held, since the following cases and the final save
        // depend on it.
        EXPECT_TRUE(saver_.HoldsKeptCharge());
        EXPECT_EQ(payments_.GetCount(), 0);
        EXPECT_EQ(CustomerBalance(), 14000);
    }

    // The entry as charged records the payment with the kept charge.
    entry_ = kept;
    application_.ClearPayment();
    application_.EnterAmount(3000);
    ASSERT_EQ(Save(true), TPaymentSaver::TResult::Saved);
    EXPECT_EQ(charges_, 1);
    EXPECT_EQ(payments_.GetLast()->Card.CardNumber, "4111111111111111");
    EXPECT_EQ(CustomerBalance(), 11000);
}

TEST_F(BooksPaymentSaving, AnApprovedChargeIsJournaledSealedUntilItsPaymentIsRecorded) {
    application_.EnterAmount(3000);
    connectionString_ = RemoteConnection("wrong password");
    EXPECT_THROW(Save(true), EPaymentNotRecorded);

    // A separate journal object from the one the saver writes through, so finding the entry here
    // shows it reached the file.
    const TCardChargeJournal journal;
    std::vector<TJournaledCharge> entries = journal.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Amount, 3000);
    EXPECT_EQ(entries[0].CardLastFour, "1111");
    EXPECT_EQ(entries[0].CustomerFullName, "Dues & Sons");
    EXPECT_EQ(entries[0].CustomerListID, entry_.CustomerListID);
    const std::string message = UnrecordedChargesMessage(entries);
    EXPECT_NE(message.find("$30.00 on the card ending in 1111 for Dues & Sons"), std::string::npos) << message;

    std::stringstream text;
    // Reads the raw file without the journal's own decoding, to see what is actually stored on
    // disk.
    text << std::ifstream(journal.File()).rdbuf();
    EXPECT_EQ(text.str().find("4111"), std::string::npos) << "the card number is not written";
    EXPECT_EQ(text.str().find("Dues"), std::string::npos) << "the entry is sealed";
    struct stat file {};
    ASSERT_EQ(::stat(journal.File().c_str(), &file), 0);
    // The mask drops the file type bits that st_mode also carries, leaving the permissions: read
    // and write for the owner alone.
    EXPECT_EQ(file.st_mode & 0777, 0600u);
    struct stat folder {};
    ASSERT_EQ(::stat(journal.File().substr(0, journal.File().rfind('/')).c_str(), &folder), 0);
    // The folder also needs the execute bit for its owner to reach the file inside, hence 0700 and
    // not 0600.
    EXPECT_EQ(folder.st_mode & 0777, 0700u);

    connectionString_ = LocalConnection();
    ASSERT_EQ(Save(true), TPaymentSaver::TResult::Saved);
    EXPECT_TRUE(journal.Entries().empty()) << "a recorded payment leaves the journal";
    EXPECT_TRUE(UnrecordedChargesMessage(journal.Entries()).empty());
}

TEST_F(BooksPaymentSaving, ACardPaymentWhoseAnswerIsLostLowersTheBalanceOnce) {
    // The package commits the payment and its answer is lost: the kit's
    // recovery takes the kept answer; when even that goes unanswered, the
    // next save finds the payment by the charge's id instead of adding it.
    const struct {
        // One lost answer is recovered within the same save; two also lose the recovery's check,
        // so the save throws and has to be repeated.
        const char* Case;
        bool Remote;
        int LostAnswers;
    } cases[] = {{"in-process, answer lost", false, 1},
                 {"over HTTP, answer lost", true, 1},
                 {"in-process, answer and check lost", false, 2},
                 {"over HTTP, answer and check lost", true, 2}};
    int serial = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        // This empties the application's list but not the package, where the fixture's 140.00
        // stays due. Every case therefore starts at 170.00 and ends at 140.00.
        application_.ClearInvoices();
        application_.ClearPayment();
        application_.AddInvoice(
            {AddOneLineInvoice(LocalConnection(), entry_.CustomerListID, kLabor, 3000, kNotTaxable).TxnId(), "",
             "2026-03-01", 3000, 3000});
        application_.EnterAmount(3000);
        // Both starting figures are read before answers begin to be lost, because these reads are
        // package requests themselves and could use up the losses meant for the save.
        const TCents before = CustomerBalance();
        const int paymentsBefore = PaymentsOf(LocalConnection(), entry_.CustomerListID);
        connectionString_ = c.Remote ? RemoteConnection() : LocalConnection();
        (c.Remote ? *remotePackage_ : local_->Package()).LoseAnswers("*", c.LostAnswers);
        // A new id for each case, T-1 to T-4. As a payment is looked up by its charge's id, a
        // repeated one could match the payment of an earlier case.
        transactionId_ = "T-" + std::to_string(++serial);
        charges_ = 0;
        if (c.LostAnswers == 1) {
            ASSERT_EQ(Save(true), TPaymentSaver::TResult::Saved);
        } else {
            EXPECT_THROW(Save(true), EPaymentNotRecorded);
            EXPECT_TRUE(saver_.HoldsKeptCharge());
            // The payment is already in the package at this point, so this save must find it and
            // not add a second one.
            ASSERT_EQ(Save(true), TPaymentSaver::TResult::Saved);
        }
        EXPECT_EQ(charges_, 1);
        EXPECT_FALSE(saver_.HoldsKeptCharge());
        EXPECT_EQ(CustomerBalance(), before - 3000) << "$30.00 charged, $30.00 off the balance";
        // Guards against a duplicate payment kept as credit or otherwise not visible from the
        // charge count.
        EXPECT_EQ(PaymentsOf(LocalConnection(), entry_.CustomerListID), paymentsBefore + 1);
        EXPECT_TRUE(TCardChargeJournal().Entries().empty());
    }
}

TEST_F(BooksPaymentSaving, TheStartNoticeNamesOnlyChargesThePackageDoesNotHold) {
    // A crash right after the package committed the payment: its answer and
    // the status check went unanswered, so the charge stays journaled.
    application_.EnterAmount(3000);
    transactionId_ = "T-recorded";
    // Two losses, as in the test above: the payment is committed, but the saver cannot learn of it
    // and leaves the charge in the journal.
    local_->Package().LoseAnswers("*", 2);
    EXPECT_THROW(Save(true), EPaymentNotRecorded);
    // A charge whose payment the package refused.
    application_.ClearPayment();
    application_.EnterAmount(5000);
    // A second saver is needed because saver_ still holds the 30.00 charge and would refuse this
    // 50.00 payment as a mismatch.
    TPaymentSaver refused;
    transactionId_ = "T-refused";
    const auto charge = [&](TQBCCCharge& card, std::string& info) {
        card.CardNumber = "5555555555554444";
        info = "<CreditCardTxnResultInfo><CreditCardTransID>T-refused</CreditCardTransID></CreditCardTxnResultInfo>";
        return true;
    };
    EXPECT_THROW(refused.Save(RemoteConnection("wrong password"), application_, entry_, true, charge, payments_, {}),
                 EPaymentNotRecorded);

    TCardChargeJournal journal;
    ASSERT_EQ(journal.Entries().size(), 2u);
    // The callback answers, for each journaled charge, whether the package has a payment with its
    // transaction id. Charges it confirms are dropped from the journal and the rest go into the
    // notice, so two entries become one.
    const TUnrecordedChargeNotice notice = ReadUnrecordedCharges(journal, [&](const TJournaledCharge& charged) {
        return PackageRecordsCharge(LocalConnection(), charged.CustomerListID, charged.CustomerFullName,
                                    charged.TransactionId);
    });
    ASSERT_EQ(notice.Unrecorded.size(), 1u);
    EXPECT_EQ(notice.Unrecorded[0].TransactionId, "T-refused");
    // The 30.00 charge did get its payment, so naming it could lead the user to record that
    // payment twice.
    EXPECT_EQ(notice.Text().find("$30.00"), std::string::npos) << notice.Text();
    EXPECT_NE(notice.Text().find("$50.00 on the card ending in 4444"), std::string::npos) << notice.Text();
    ASSERT_EQ(journal.Entries().size(), 1u) << "the recorded charge left the journal";
    EXPECT_EQ(journal.Entries()[0].TransactionId, "T-refused");
}

} // namespace
} // namespace torvane::test
