/*
 * Checks how a received amount is shared among open invoices, with money held as whole cents. A
 * TPaymentApplication is loaded through AddInvoice and then driven by entering an amount, ticking
 * rows or typing a payment, and these steps can change both the rows and the amount. The outcome
 * is read back from the rows, the totals, the saved amount and the request text. Invoices have to
 * be added first, because the spread and the row indexes work on what is loaded. The last test
 * covers the money text and the payment-method rules by themselves.
 */
#include "sales/core/uPaymentApplication.h"
#include "sales/core/QBValues.h"

#include <gtest/gtest.h>

#include <vector>

namespace torvane {
namespace {

// Open invoices due 60.00, 30.00 and 50.00 in load order.
TPaymentApplication ThreeInvoices() {
    // The second invoice has the earliest date, so paying T-1 first shows that load order counts
    // and not the date. T-3 has 50.00 due beside a larger figure of 80.00, so a payment based on
    // the wrong one would show.
    TPaymentApplication application;
    application.AddInvoice({"T-1", "101", "2026-03-02", 6000, 6000});
    application.AddInvoice({"T-2", "102", "2026-03-01", 3000, 3000});
    application.AddInvoice({"T-3", "103", "2026-03-03", 8000, 5000});
    return application;
}

std::vector<std::int64_t> Payments(const TPaymentApplication& application) {
    std::vector<std::int64_t> payments;
    for (const TOpenInvoiceRow& row : application.Rows())
        payments.push_back(row.Payment);
    return payments;
}

TEST(PaymentApplicationTest, AmountSpreadsOverInvoicesInLoadOrder) {
    struct Case {
        std::int64_t amount;
        std::vector<std::int64_t> payments;
        std::vector<bool> ticked;
        std::int64_t applied;
        std::int64_t difference;
        std::int64_t savedWithCredit;
        std::int64_t savedWithoutCredit;
    };
    // Difference is the entered amount less the dues of the ticked rows. With 7000 the spread
    // stops at T-2, which gets the last 1000, so the difference is 7000 - (6000 + 3000) = -2000
    // and the third invoice does not count. With 20000 all 14000 is paid, and the 6000 left over
    // is saved only if it is kept as credit.
    const Case cases[] = {
        {10000, {6000, 3000, 1000}, {true, true, true}, 10000, -4000, 10000, 10000},
        {20000, {6000, 3000, 5000}, {true, true, true}, 14000, 6000, 20000, 14000},
        {7000, {6000, 1000, 0}, {true, true, false}, 7000, -2000, 7000, 7000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        TPaymentApplication application = ThreeInvoices();
        // An empty string means the input was accepted; a refusal returns an error text.
        EXPECT_EQ(application.EnterAmount(c.amount), "");
        EXPECT_EQ(Payments(application), c.payments);
        for (std::size_t i = 0; i < c.ticked.size(); ++i)
            EXPECT_EQ(application.Rows()[i].Pay, c.ticked[i]) << i;
        const TPaymentTotals totals = application.Totals();
        EXPECT_EQ(totals.Applied, c.applied);
        EXPECT_EQ(totals.Difference, c.difference);
        EXPECT_EQ(application.SavedAmount(true), c.savedWithCredit);
        EXPECT_EQ(application.SavedAmount(false), c.savedWithoutCredit);
    }
}

TEST(PaymentApplicationTest, TotalsOfTheFirstAmountShowAsLabels) {
    TPaymentApplication application = ThreeInvoices();
    application.EnterAmount(10000);
    const TPaymentTotals totals = application.Totals();
    EXPECT_EQ(FormatDollars(totals.Applied), "$100.00");
    EXPECT_EQ(FormatDollars(totals.Due), "$140.00");
    // Difference is negative while money is still owed, so it is negated for the label: 10000 -
    // 14000 = -4000 shows as $40.00.
    EXPECT_EQ(FormatDollars(-totals.Difference), "$40.00");
}

TEST(PaymentApplicationTest, TickingWithoutAnAmountPaysTheInvoiceAndSetsTheAmount) {
    TPaymentApplication application;
    application.AddInvoice({"T-9", "109", "2026-03-01", 4500, 4500});
    // With no amount entered, a tick pays the full due and the amount follows it, from 0 to 4500.
    EXPECT_TRUE(application.SetPay(0, true));
    EXPECT_EQ(application.Rows()[0].Payment, 4500);
    EXPECT_EQ(application.Amount(), 4500);
    EXPECT_TRUE(application.SetPay(0, false));
    EXPECT_EQ(application.Rows()[0].Payment, 0);
    EXPECT_EQ(application.Amount(), 4500) << "unticking never shrinks the amount";
}

TEST(PaymentApplicationTest, TickingWhenTheGivenAmountIsUsedUpIsRefused) {
    TPaymentApplication application = ThreeInvoices();
    // The first invoice takes all 6000, which leaves nothing for a tick on the second.
    application.EnterAmount(6000);
    ASSERT_FALSE(application.Rows()[1].Pay);
    EXPECT_FALSE(application.SetPay(1, true));
    EXPECT_FALSE(application.Rows()[1].Pay);
    EXPECT_EQ(application.Rows()[1].Payment, 0);
    // Freeing part of the amount lets a tick take the rest.
    EXPECT_TRUE(application.SetPay(0, false));
    // Unticking row 0 released 6000, enough for the full 5000 due on row 2.
    EXPECT_TRUE(application.SetPay(2, true));
    EXPECT_EQ(Payments(application), (std::vector<std::int64_t>{0, 0, 5000}));
}

TEST(PaymentApplicationTest, RefusedInputKeepsTheOldValues) {
    TPaymentApplication application = ThreeInvoices();
    application.EnterAmount(5000);
    EXPECT_EQ(application.EnterAmount(-1), kNegativePaymentError);
    EXPECT_EQ(application.Amount(), 5000);
    EXPECT_EQ(application.EnterPayment(1, -100), kNegativePaymentError);
    // The due is 3000, so one cent more is already refused.
    EXPECT_EQ(application.EnterPayment(1, 3001), kPaymentAboveDueError);
    EXPECT_EQ(Payments(application), (std::vector<std::int64_t>{5000, 0, 0}));
}

TEST(PaymentApplicationTest, TypedPaymentAboveTheRestRaisesTheAmount) {
    TPaymentApplication application = ThreeInvoices();
    application.EnterAmount(5000);
    // 5000 already sits on the first invoice, so 5000 + 3000 needs an amount of 8000. A typed
    // payment raises the amount where a tick would be refused.
    EXPECT_EQ(application.EnterPayment(1, 3000), "");
    EXPECT_TRUE(application.Rows()[1].Pay);
    EXPECT_EQ(application.Amount(), 8000);
}

TEST(PaymentApplicationTest, ClearedPaymentLetsTicksAddUpAgain) {
    TPaymentApplication application = ThreeInvoices();
    application.EnterAmount(10000);
    application.ClearPayment();
    EXPECT_EQ(Payments(application), (std::vector<std::int64_t>{0, 0, 0}));
    EXPECT_EQ(application.Amount(), 0);
    // Without forgetting the given amount the next tick would be refused.
    EXPECT_TRUE(application.SetPay(1, true));
    EXPECT_EQ(application.Amount(), 3000);
}

TEST(PaymentApplicationTest, ApplicationGoesToPaidInvoicesOrToFutureTransactions) {
    TPaymentApplication application = ThreeInvoices();
    application.EnterAmount(7000);
    EXPECT_FALSE(application.AppliesToFuture());
    // The 7000 runs out on T-2, so T-3 with a payment of 0 gets no element.
    EXPECT_EQ(application.ApplicationDetails(),
              "AppliedToTransactionDetails="
              "<AppliedToTxnAdd><TxnID>T-1</TxnID><PaymentAmount>60.00</PaymentAmount></AppliedToTxnAdd>"
              "<AppliedToTxnAdd><TxnID>T-2</TxnID><PaymentAmount>10.00</PaymentAmount></AppliedToTxnAdd>");

    TPaymentApplication unticked = ThreeInvoices();
    unticked.EnterAmount(7000);
    for (std::size_t i = 0; i < 3; ++i)
        unticked.SetPay(i, false);
    // With every row unticked the amount belongs to no invoice, and it is saved whole even though
    // no credit is kept; saving just the applied part would record 0.
    EXPECT_TRUE(unticked.AppliesToFuture());
    EXPECT_EQ(unticked.SavedAmount(false), 7000);
}

TEST(PaymentApplicationTest, TransactionIdsCannotAddMarkup) {
    TPaymentApplication application;
    application.AddInvoice({"A</TxnID><X>", "1", "2026-03-01", 100, 100});
    application.EnterAmount(100);
    EXPECT_EQ(application.ApplicationDetails().find("<X>"), std::string::npos);
}

TEST(PaymentApplicationTest, MoneyTextAndMethodRules) {
    EXPECT_EQ(FormatDollars(0), "$0.00");
    // Thousands get no separator, and a minus sign goes before the dollar sign.
    EXPECT_EQ(FormatDollars(123456), "$1234.56");
    EXPECT_EQ(FormatDollars(-510), "-$5.10");
    EXPECT_EQ(QBAmountText(5), "0.05");
    struct Case {
        const char* method;
        const char* referenceLabel;
        bool cardControls;
    };
    // An empty method is neither cash nor check, so it gets the card controls just as Visa does.
    for (const Case& c : {Case{"Check", "Check #", false}, Case{"CASH", "Reference #", false},
                          Case{"Visa", "Reference #", true}, Case{"", "Reference #", true}}) {
        SCOPED_TRACE(c.method);
        EXPECT_EQ(ReferenceLabelFor(c.method), c.referenceLabel);
        EXPECT_EQ(CardControlsApply(c.method), c.cardControls);
    }
}

} // namespace
} // namespace torvane
