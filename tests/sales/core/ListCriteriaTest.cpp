// The rules of the transaction and payment lists without windows: which
// customer a query is asked for, which returned rows stay, the report
// dialogs' texts and date spans, the search panel's captions, the rows made
// from query answers and payments, and a saved payment's open balance.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "sales/core/ListCriteria.h"
#include "sales/core/ListReportTexts.h"
#include "sales/core/PaymentRows.h"
#include "sales/core/TransactionRows.h"
#include "sales/core/TransactionTypes.h"
#include "sales/core/uQBReceivedPayments.h"
#include "sales/core/uQBTransactions.h"
#include "utils/kbxStringFuncs.h"

namespace torvane::test {
namespace {

// Takes a day with or without a time. One day counts as 1 in the result, so the cases below can
// add fractions as hours: 0.25 is six in the morning.
TDateTime Day(const char* iso) { return ISOToDateTime(iso); }

// A customer's rows are few: the package is asked for them whatever the
// span, never for every row of the span (or of all time, without dates).
TEST(ListCriteriaTest, CustomerIsAskedForWheneverGiven) {
    struct TCase {
        const char* From;
        const char* To;
    };
    for (const TCase& c : std::vector<TCase>{{"2027-03-01", "2027-03-31"},
                                             {"2027-01-01", "2027-04-03"},
                                             {"2027-03-01", "2027-03-08"},
                                             {"", ""},
                                             {"2027-03-01", ""}}) {
        TListCriteria criteria;
        criteria.CustomerFullName = "A";
        // An empty text becomes 0, which stands for no date. The list thus covers a month, a
        // quarter, a week, no span at all and a span with an open end.
        criteria.FromDate = *c.From ? Day(c.From) : 0;
        criteria.ToDate = *c.To ? Day(c.To) : 0;
        EXPECT_EQ(CustomerForQuery(criteria), "A") << c.From << " to " << c.To;
    }
    EXPECT_EQ(CustomerForQuery(TListCriteria{}), "") << "no customer: asked by dates";
}

TEST(ListCriteriaTest, ReturnedRowsAreKeptByAmountCustomerAndDay) {
    struct TCase {
        const char* Name;
        // An empty optional means no limit on that side.
        std::optional<double> Lower, Upper;
        const char* Customer;
        const char* From;
        const char* To;
        const char* RefNumber;
        double Amount;
        const char* RowCustomer;
        double RowDate; // offset from 2027-03-10
        bool Kept;
    };
    // Both amount limits are inclusive: 100 passes a lower limit of 100 and 99.99 does not. Limits
    // that cross keep nothing, since 75 is under 100 and over 50. Customer names must match in
    // case too.
    const std::vector<TCase> cases{
        {"no criteria", {}, {}, "", nullptr, nullptr, "", 10, "B", 0, true},
        {"below the lower", 100.0, {}, "", nullptr, nullptr, "", 99.99, "B", 0, false},
        {"at the lower", 100.0, {}, "", nullptr, nullptr, "", 100, "B", 0, true},
        {"above the upper", {}, 50.0, "", nullptr, nullptr, "", 50.01, "B", 0, false},
        {"lower above upper", 100.0, 50.0, "", nullptr, nullptr, "", 75, "B", 0, false},
        {"other customer", {}, {}, "A", nullptr, nullptr, "", 10, "B", 0, false},
        {"customer differing in case", {}, {}, "A", nullptr, nullptr, "", 10, "a", 0, false},
        {"same customer", {}, {}, "A", nullptr, nullptr, "", 10, "A", 0, true},
        {"before the from day", {}, {}, "", "2027-03-10T15:00:00", nullptr, "", 10, "B", -0.5, false},
        {"on the from day, earlier hour", {}, {}, "", "2027-03-10T15:00:00", nullptr, "", 10, "B", 0.25, true},
        {"after the to day", {}, {}, "", nullptr, "2027-03-10T08:00:00", "", 10, "B", 1.1, false},
        {"on the to day, later hour", {}, {}, "", nullptr, "2027-03-10T08:00:00", "", 10, "B", 0.9, true},
        {"reference number keeps everything", 100.0, 50.0, "A", "2027-04-01", "2027-04-02", "17", 10, "B", 0, true},
    };
    // Dates are compared by whole days. A from date of 15:00 on the 10th still keeps a row at
    // 06:00 that day (0.25) and drops noon on the 9th (-0.5). A to date of 08:00 keeps 21:36 that
    // day (0.9) and drops 02:24 on the 11th (1.1).
    for (const TCase& c : cases) {
        TListCriteria criteria;
        criteria.LowerAmount = c.Lower;
        criteria.UpperAmount = c.Upper;
        criteria.CustomerFullName = c.Customer;
        criteria.FromDate = c.From ? Day(c.From) : 0;
        criteria.ToDate = c.To ? Day(c.To) : 0;
        // A reference number switches off the other tests: the last case fails on amount, customer
        // and date and is still kept. KeepsListRow is not given the row's own number, so it cannot
        // compare the two.
        criteria.RefNumber = c.RefNumber;
        EXPECT_EQ(KeepsListRow(criteria, c.Amount, c.RowCustomer, Day("2027-03-10") + c.RowDate), c.Kept) << c.Name;
    }
}

TEST(ListReportTextsTest, NounsMakeEveryText) {
    // The date and month texts arrive already formatted and are only set into the sentences. The
    // singular noun is capitalized at the start of the caption and stays lower case inside the
    // title; the plural serves the explanations.
    const TListReportTexts texts = ListReportTexts("payment", "payments", "1/31/2027", "January 2027", "January");
    EXPECT_EQ(texts.Caption, "Payment Reporting");
    EXPECT_EQ(texts.Title, "Configure payment reporting");
    EXPECT_EQ(texts.TodayChoice, "Today (1/31/2027)");
    EXPECT_EQ(texts.TodayExplanation, "Print a report of payments returned for today's date, 1/31/2027.");
    EXPECT_EQ(texts.ThisMonthChoice, "This month (January 2027)");
    EXPECT_EQ(texts.ThisMonthExplanation, "Print a report of payments returned for the month of January.");
    EXPECT_EQ(texts.CustomExplanation, "Print a report of the payments for a date span specified by you.");
    EXPECT_EQ(texts.Description, "Use the controls below to customize your report. You can use the customer, "
                                 "amount, and date to control the payments printed in your report.");
}

TEST(ListReportTextsTest, DateChoicesSpanTheDayOrTheMonth) {
    struct TCase {
        TReportDateChoice Choice;
        const char* Today;
        const char* From;
        const char* To;
    };
    // The time of day is dropped from today's date, so 16:20 on the 31st gives midnight of the
    // 31st at both ends. A month runs from its first day to the start of its last, which differs
    // by month and year: February ends on the 29th in 2028 and on the 28th in 2027. December must
    // not run over into the next year.
    for (const TCase& c :
         std::vector<TCase>{{TReportDateChoice::Today, "2027-01-31T16:20:00", "2027-01-31", "2027-01-31"},
                            {TReportDateChoice::ThisMonth, "2027-01-31T16:20:00", "2027-01-01", "2027-01-31"},
                            {TReportDateChoice::ThisMonth, "2028-02-10", "2028-02-01", "2028-02-29"},
                            {TReportDateChoice::ThisMonth, "2027-02-01", "2027-02-01", "2027-02-28"},
                            {TReportDateChoice::ThisMonth, "2027-12-31", "2027-12-01", "2027-12-31"}}) {
        const TReportDateSpan span = ReportDateSpan(c.Choice, Day(c.Today));
        EXPECT_EQ(span.From, Day(c.From)) << c.Today;
        EXPECT_EQ(span.To, Day(c.To)) << c.Today;
    }
}

TEST(TransactionTypesTest, CaptionsFollowTheKind) {
    struct TCase {
        int Index;
        const char* Label;
        const char* Noun;
    };
    // The index is a position in TransactionTypeNames, where 0 is "Any". An index of -1, as a list
    // with nothing chosen gives, must read like "Any" and not reach outside the names.
    for (const TCase& c : std::vector<TCase>{{0, "Reference #:", "Transactions"},
                                             {1, "Estimate #:", "Estimates"},
                                             {2, "Work Order #:", "Work Orders"},
                                             {3, "Invoice #:", "Invoices"},
                                             {-1, "Reference #:", "Transactions"}}) {
        EXPECT_EQ(RefNumberCaption(c.Index), c.Label);
        EXPECT_EQ(TransactionTypeNoun(c.Index), c.Noun);
    }
    EXPECT_EQ(TransactionTypeNames(), (std::vector<std::string>{"Any", "Estimate", "Work Order", "Invoice"}));
}

TEST(TransactionRowsTest, QueryRowsFillTheirColumnsAndPaymentsLowerTheOpenBalance) {
    TQBTransaction query;
    query.TxnID = "3A66-1264000102";
    query.TxnType = "Invoice";
    query.EntityFullName = "Brightwater";
    query.RefNumber = "11005";
    // 250.555 dollars is 25055.5 cents, so the total has to be rounded, here to 25056.
    query.Amount = Currency::FromDouble(250.555);
    const TTransactionRow row = TransactionRowOf(query);
    // The query's id lands in WorkOrderId whatever the transaction's type: this one is an invoice.
    EXPECT_EQ(row.WorkOrderId, query.TxnID);
    EXPECT_EQ(row.TotalCents, 25056);
    EXPECT_FALSE(row.SubtotalCents.has_value()) << "a query row carries no subtotal";
    EXPECT_FALSE(row.OpenBalanceCents.has_value());

    // Three rows for the balance: one that must stay untouched, one that is lowered and one
    // without an open balance. They are found by TransactionId, not by the WorkOrderId filled
    // above.
    std::vector<TTransactionRow> rows(3);
    rows[2].TransactionId = "DD-4";
    rows[0].TransactionId = "AA-1";
    rows[0].OpenBalanceCents = 10000;
    rows[1].TransactionId = "bb-2";
    rows[1].OpenBalanceCents = 5000;
    // The id matches without regard to case. The payment is in dollars and the balance in cents:
    // 5000 - 1250 = 3750.
    EXPECT_TRUE(LowerOpenBalance(rows, "BB-2", Currency::FromDouble(12.5)));
    EXPECT_EQ(rows[1].OpenBalanceCents, 3750);
    // An id that no row has gives false and leaves the balances as they were.
    EXPECT_FALSE(LowerOpenBalance(rows, "CC-3", Currency::FromDouble(1)));
    EXPECT_EQ(rows[0].OpenBalanceCents, 10000);
    EXPECT_EQ(rows[1].OpenBalanceCents, 3750);
    // True means that the row was found, not that a balance changed. A missing balance must not
    // turn into a negative one.
    EXPECT_TRUE(LowerOpenBalance(rows, "dd-4", Currency::FromDouble(1)));
    EXPECT_FALSE(rows[2].OpenBalanceCents.has_value()) << "no open balance stays none";
}

TEST(PaymentRowsTest, CardNumbersAreMasked) {
    TQBReceivedPayment payment;
    payment.TxnID = "P1";
    payment.TotalAmount = Currency::FromDouble(100);
    payment.Card.CardNumber = "4111111111111111";
    // The year is set with two digits and must come out in the row with four.
    payment.Card.SetExpirationYear(29);
    const TPaymentRow row = PaymentRowOf(payment);
    // The mask keeps the length: 16 digits become twelve x's and the last four digits.
    EXPECT_EQ(row.CardNumber, "xxxxxxxxxxxx1111");
    EXPECT_EQ(row.ExpYear, 2029);
    EXPECT_EQ(row.TotalCents, 10000);
    payment.Card.CardNumber.clear();
    EXPECT_EQ(PaymentRowOf(payment).CardNumber, "") << "no card, no mask";
}

} // namespace
} // namespace torvane::test
