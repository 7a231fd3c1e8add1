// Received payments saved into the stand-in package: the invoices' balances,
// the recorded payment, its announcements and a card charged only once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sales/core/QBValues.h"
#include "sales/core/ibqCustomer.h"
#include "sales/core/ibqInvoice.h"
#include "sales/core/ibqReceivePayment.h"
#include "sales/core/uPaymentSaving.h"
#include "sales/core/uQBReceivedPayments.h"
#include "tests/books/BooksSampleListIds.h"
#include "tests/books/BooksTestSupport.h"

namespace torvane::test {
namespace {

class BooksPaymentSaving : public BooksTest {
protected:
    void SetUp() override {
        BooksTest::SetUp();
        TibqCustomer customer;
        customer.QBConnectionString = LocalConnection();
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
            const TibqInvoice invoice =
                AddOneLineInvoice(LocalConnection(), customer.CustomerId, kLabor, due, kNotTaxable);
            application_.AddInvoice({invoice.TxnId(), invoice.RefNumber, "2026-03-01", due, due});
        }
        connectionString_ = LocalConnection();
    }

    TCents CustomerBalance() {
        TibqCustomer customer;
        customer.QBConnectionString = LocalConnection();
        customer.GetByListId(entry_.CustomerListID);
        return customer.Balance;
    }

    TPaymentSaver::TResult Save(bool chargeCard = false) {
        return saver_.Save(
            connectionString_, application_, entry_, chargeCard,
            [&](TQBCCCharge& charge, std::string&) {
                ++charges_;
                charge.CardNumber = "4111111111111111";
                return !cancelCharge_;
            },
            payments_, [&](TQBInvoicePayment& paid) { announced_.push_back(paid.TxnID); });
    }

    TPaymentApplication application_;
    TPaymentEntry entry_;
    std::string connectionString_;
    TPaymentSaver saver_;
    TQBReceivedPaymentList payments_;
    std::vector<std::string> announced_;
    int charges_ = 0;
    bool cancelCharge_ = false;
};

TEST_F(BooksPaymentSaving, APaymentOverThreeInvoicesLowersTheirBalancesAndIsAnnouncedOncePerInvoice) {
    application_.EnterAmount(10000);
    ASSERT_EQ(Save(), TPaymentSaver::TResult::Saved);
    EXPECT_EQ(CustomerBalance(), 4000);
    EXPECT_EQ(announced_.size(), 3u);
    ASSERT_EQ(payments_.GetCount(), 1);
    const TQBReceivedPayment* payment = payments_.GetLast();
    EXPECT_EQ(payment->TotalAmount, Currency::FromRaw(1000000));
    EXPECT_EQ(payment->AmountDue, Currency::FromRaw(1400000));
    EXPECT_EQ(payment->AppliedTo.GetCount(), 3);
    EXPECT_EQ(payment->AppliedTo.GetItem(2)->Amount, Currency::FromRaw(100000));
}

TEST_F(BooksPaymentSaving, AnOverpaymentKeptAsCreditIsSavedWhole) {
    application_.EnterAmount(20000);
    entry_.KeepAsCredit = true;
    ASSERT_EQ(Save(), TPaymentSaver::TResult::Saved);
    EXPECT_EQ(saver_.Component().Amount, 20000);
    EXPECT_EQ(CustomerBalance(), -6000);
}

TEST_F(BooksPaymentSaving, AnOverpaymentNotKeptSavesWhatWasApplied) {
    application_.EnterAmount(20000);
    ASSERT_EQ(Save(), TPaymentSaver::TResult::Saved);
    EXPECT_EQ(saver_.Component().Amount, 14000);
    EXPECT_EQ(CustomerBalance(), 0);
}

TEST_F(BooksPaymentSaving, AnAmountBeyondThePackagesRangeIsRefusedBeforeAnyCharge) {
    application_.EnterAmount(kQBAmountLimitCents);
    entry_.KeepAsCredit = true;
    EXPECT_THROW(Save(true), std::out_of_range);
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
    EXPECT_FALSE(saver_.HoldsKeptCharge());
}

TEST_F(BooksPaymentSaving, ACardChargedForARefusedPaymentIsNotChargedAgain) {
    application_.EnterAmount(3000);
    connectionString_ = RemoteConnection("wrong password");
    EXPECT_THROW(Save(true), EPaymentNotRecorded);
    EXPECT_TRUE(saver_.HoldsKeptCharge());
    EXPECT_EQ(payments_.GetCount(), 0);
    EXPECT_TRUE(announced_.empty());

    connectionString_ = LocalConnection();
    ASSERT_EQ(Save(true), TPaymentSaver::TResult::Saved);
    EXPECT_EQ(charges_, 1);
    EXPECT_FALSE(saver_.HoldsKeptCharge());
    EXPECT_EQ(payments_.GetLast()->Card.CardNumber, "4111111111111111");
    EXPECT_EQ(CustomerBalance(), 11000);
}

} // namespace
} // namespace torvane::test
