// A received payment through the desk's gate, against the stand-in package:
// a login without the right asks and writes nothing, the card question comes
// once the charge went through and its payment is recorded, and a package
// that stops after the charge leaves nothing reported as saved and nothing
// asked until the payment is recorded.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sales/core/QBEnvelope.h"
#include "sales/core/ibqCustomer.h"
#include "sales/core/ibqInvoice.h"
#include "sales/core/ibqQBObject.h"
#include "sales/core/uQBReceivedPayments.h"
#include "scheduling/core/PaymentReceiving.h"
#include "tests/books/BooksSampleListIds.h"
#include "tests/books/BooksTestSupport.h"

namespace torvane::test {
namespace {

// The payment window's side, scripted: every question and write logged in
// order.
class TRecordingPaymentWrites : public IPaymentWrites {
public:
    TSchedulingRights Rights() override { return rights; }
    bool ConfirmCard(TQBCCCharge& charge) override {
        log.push_back("charge form");
        charge.NameOnCard = "B Reyes";
        charge.CardNumber = cardNumber;
        charge.ExpirationMonth = 7;
        charge.SetExpirationYear(2031);
        return true;
    }
    bool ConfirmCardUpdate(const TQBCCCharge&) override {
        log.push_back("update the card?");
        if (onCardQuestion)
            onCardQuestion();
        return updateCard;
    }
    std::string Charge(const TQBCCCharge&) override {
        log.push_back("charge");
        ++charges;
        return "<CreditCardTxnResultInfo><ResultCode>0</ResultCode><CreditCardTransID>TX-" + std::to_string(charges) +
               "</CreditCardTransID></CreditCardTxnResultInfo>";
    }
    void UpdateCustomerCard(const std::string& customerListId, const TQBCCCharge& charge) override {
        log.push_back("card of " + customerListId + " " + charge.CardNumber);
    }

    TSchedulingRights rights{true, true, false};
    // What the user confirms in the charge form.
    std::string cardNumber = "4111111111111111";
    bool updateCard = true;
    std::function<void()> onCardQuestion;
    int charges = 0;
    std::vector<std::string> log;
};

class BooksPaymentReceiving : public BooksTest {
protected:
    void SetUp() override {
        BooksTest::SetUp();
        TibqCustomer customer;
        customer.QBConnectionString = LocalConnection();
        customer.CustomerName = "Reyes Audio";
        customer.TaxCodeId = kNotTaxable;
        customer.Add();
        request_.ConnectionString = LocalConnection();
        request_.Entry.CustomerListID = customer.CustomerId;
        request_.Entry.CustomerFullName = customer.CustomerName;
        request_.Entry.PaymentMethodName = "Visa";
        request_.Entry.PaymentMethodListID = kVisa;
        request_.Entry.TxnDate = 46000;
        request_.ChargeCard = true;
        // On file: another card.
        TQBCCCharge onFile;
        onFile.NameOnCard = "B Reyes";
        onFile.CardNumber = "5555555555554444";
        onFile.ExpirationMonth = 7;
        onFile.SetExpirationYear(2031);
        request_.CardOnFile = onFile;
        const TibqInvoice invoice =
            AddOneLineInvoice(LocalConnection(), customer.CustomerId, kLabor, 4500, kNotTaxable);
        application_.AddInvoice({invoice.TxnId(), invoice.RefNumber, "2026-03-01", 4500, 4500});
        application_.EnterAmount(4500);
    }

    // A second payment, kept on the customer's account.
    void NextPaymentOnAccount() {
        application_.ClearInvoices();
        application_.EnterAmount(1000);
    }
    TPaymentOutcome Receive() {
        return receiving_.Receive(request_, application_, writes_, payments_, [](TQBInvoicePayment&) {});
    }
    int PaymentsInPackage() {
        TibqQBObject raw;
        raw.QBConnectionString = LocalConnection();
        const std::string answer = raw.SendRequest(
            QBXMLRequestText("2.1", "<ReceivePaymentQueryRq><EntityFilter><ListID>" + request_.Entry.CustomerListID +
                                        "</ListID></EntityFilter></ReceivePaymentQueryRq>"));
        int count = 0;
        for (std::size_t at = answer.find("<ReceivePaymentRet>"); at != std::string::npos;
             at = answer.find("<ReceivePaymentRet>", at + 1))
            ++count;
        return count;
    }

    TPaymentRequest request_;
    TPaymentApplication application_;
    TRecordingPaymentWrites writes_;
    TPaymentReceiving receiving_;
    TQBReceivedPaymentList payments_;
};

TEST_F(BooksPaymentReceiving, ALoginWithoutTheRightIsAskedNothingAndNothingIsChargedOrRecorded) {
    for (const TSchedulingRights rights :
         {TSchedulingRights{true, false, false}, TSchedulingRights{false, true, true}, TSchedulingRights{}}) {
        writes_.rights = rights;
        const TPaymentOutcome outcome = Receive();
        EXPECT_EQ(outcome.Result, TPaymentResult::Refused);
        EXPECT_FALSE(outcome.Message.empty());
        EXPECT_TRUE(writes_.log.empty());
        EXPECT_EQ(payments_.GetCount(), 0);
        EXPECT_EQ(PaymentsInPackage(), 0);
    }
}

// A payment goes only for a customer, and a card only with its number: an
// entry without a customer is asked nothing, a card confirmed without a
// number never reaches the merchant service to be declined; nothing is
// charged or recorded and the user is told why.
TEST_F(BooksPaymentReceiving, NoCustomerOrNoCardNumberIsRefusedBeforeAnythingIsChargedOrRecorded) {
    const struct {
        const char* name;
        const char* customerListId;
        const char* cardNumber;
        const char* message;
        std::vector<std::string> log;
    } cases[] = {
        {"no customer", "", "4111111111111111", kNoPaymentCustomerRefusal, {}},
        {"blank customer", "  ", "4111111111111111", kNoPaymentCustomerRefusal, {}},
        {"no card number", nullptr, "", kNoCardNumberRefusal, {"charge form"}},
        {"blank card number", nullptr, " \t ", kNoCardNumberRefusal, {"charge form"}},
    };
    const std::string customerListId = request_.Entry.CustomerListID;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        request_.Entry.CustomerListID = each.customerListId ? each.customerListId : customerListId;
        writes_.cardNumber = each.cardNumber;
        writes_.log.clear();
        const TPaymentOutcome outcome = Receive();
        EXPECT_EQ(outcome.Result, TPaymentResult::Refused);
        EXPECT_EQ(outcome.Message, each.message);
        EXPECT_EQ(writes_.log, each.log);
        EXPECT_EQ(writes_.charges, 0);
        EXPECT_EQ(payments_.GetCount(), 0);
        EXPECT_FALSE(receiving_.Saver().HoldsKeptCharge());
    }
    request_.Entry.CustomerListID = customerListId;
    EXPECT_EQ(PaymentsInPackage(), 0);
    // With the number typed the same entry goes through.
    writes_.cardNumber = "4111111111111111";
    EXPECT_EQ(Receive().Result, TPaymentResult::Saved);
    EXPECT_EQ(PaymentsInPackage(), 1);
}

// The card question comes once the card was charged and its payment is
// recorded; the card goes on file after it.
TEST_F(BooksPaymentReceiving, TheCardQuestionComesOnceTheChargedPaymentIsRecorded) {
    int paymentsWhenAsked = -1;
    writes_.onCardQuestion = [&] { paymentsWhenAsked = PaymentsInPackage(); };
    const TPaymentOutcome outcome = Receive();
    ASSERT_EQ(outcome.Result, TPaymentResult::Saved) << outcome.Message;
    EXPECT_TRUE(outcome.CardUpdated);
    EXPECT_EQ(writes_.log,
              (std::vector<std::string>{"charge form", "charge", "update the card?",
                                        "card of " + request_.Entry.CustomerListID + " 4111111111111111"}));
    EXPECT_EQ(paymentsWhenAsked, 1);
    EXPECT_EQ(PaymentsInPackage(), 1);

    // The card on file charged again: nothing to ask, nothing to update.
    writes_.log.clear();
    request_.CardOnFile->CardNumber = "4111111111111111";
    NextPaymentOnAccount();
    ASSERT_EQ(Receive().Result, TPaymentResult::Saved);
    EXPECT_EQ(writes_.log, (std::vector<std::string>{"charge form", "charge"}));

    // No card charged: nothing to ask either.
    writes_.log.clear();
    request_.CardOnFile->CardNumber = "5555555555554444";
    request_.ChargeCard = false;
    NextPaymentOnAccount();
    ASSERT_EQ(Receive().Result, TPaymentResult::Saved);
    EXPECT_TRUE(writes_.log.empty());
}

// The package stops after the card was charged: no payment is reported
// saved, the card stays as on file and nothing is asked about it; the next
// save records the payment without charging again, then asks and updates
// the card.
TEST_F(BooksPaymentReceiving, APackageStoppedAfterTheChargeReportsNothingSaved) {
    local_->Package().InjectError("ReceivePaymentAddRq", 3100, "The company file failed.");
    EXPECT_THROW(Receive(), EPaymentNotRecorded);
    EXPECT_EQ(writes_.log, (std::vector<std::string>{"charge form", "charge"}));
    EXPECT_EQ(payments_.GetCount(), 0);
    EXPECT_EQ(PaymentsInPackage(), 0);

    writes_.log.clear();
    const TPaymentOutcome outcome = Receive();
    ASSERT_EQ(outcome.Result, TPaymentResult::Saved) << outcome.Message;
    EXPECT_EQ(writes_.charges, 1);
    EXPECT_EQ(writes_.log, (std::vector<std::string>{"update the card?", "card of " + request_.Entry.CustomerListID +
                                                                             " 4111111111111111"}));
    EXPECT_EQ(PaymentsInPackage(), 1);
}

TEST_F(BooksPaymentReceiving, ACardUpdateDeclinedOrFailedLeavesTheRecordedPaymentSaved) {
    writes_.updateCard = false;
    ASSERT_EQ(Receive().Result, TPaymentResult::Saved);
    EXPECT_EQ(writes_.log, (std::vector<std::string>{"charge form", "charge", "update the card?"}));

    // The update agreed to fails: the payment is recorded and said so.
    class TFailingCard : public TRecordingPaymentWrites {
    public:
        void UpdateCustomerCard(const std::string&, const TQBCCCharge&) override {
            throw Exception("The customer is in use.");
        }
    } failing;
    NextPaymentOnAccount();
    const TPaymentOutcome outcome =
        receiving_.Receive(request_, application_, failing, payments_, [](TQBInvoicePayment&) {});
    EXPECT_EQ(outcome.Result, TPaymentResult::Saved);
    EXPECT_FALSE(outcome.CardUpdated);
    EXPECT_NE(outcome.Message.find("The payment is recorded"), std::string::npos) << outcome.Message;
    EXPECT_EQ(PaymentsInPackage(), 2);
}

} // namespace
} // namespace torvane::test
