// Lists larger than one answer of the package: the list's request goes as
// written first; refused as too large by a package whose version has
// iterators, a customer's transactions and a year's payments arrive whole,
// read a page at a time under that version; an older package's refusal is
// the list's error. The customer is asked for whenever one is given; and a
// page the client cannot take is an error, never an empty list. The answer
// bound is lowered so that a few thousand rows pass it.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "books/BooksCompanyFile.h"
#include "platform/SysUtils.h"
#include "sales/core/PaymentListing.h"
#include "sales/core/QBEnvelope.h"
#include "sales/core/QBPagedQuery.h"
#include "sales/core/QBStatusCodes.h"
#include "sales/core/TransactionListing.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBReceivedPayments.h"
#include "sales/core/uQBTransactions.h"
#include "tests/books/BooksTestSupport.h"

namespace torvane::test {
namespace {

constexpr const char* kCustomer = "Year, Customer";
// More rows than one page of the lists' reads.
constexpr int kRows = static_cast<int>(kQueryPageRows) + kQueryPageRows / 2;

class BooksYearLists : public BooksTest {
protected:
    void SetUp() override {
        BooksTest::SetUp();
        auto company = books::OpenCompanyFile(companyFile_);
        company->ExecuteFixed(
            "INSERT INTO customers (list_id, name, full_name, time_created, time_modified, edit_sequence) VALUES "
            "('YC000001-1300000001', 'Year, Customer', 'Year, Customer', '2024-01-02T09:00:00', "
            "'2024-01-02T09:00:00', '1704186000')");
        server::TSqlStatement documents = company->Prepare(
            "INSERT INTO txns (txn_id, txn_type, txn_number, ref_number, txn_date, customer_list_id, subtotal_cents, "
            "time_created, time_modified, edit_sequence) "
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?1 - 1) "
            "SELECT printf('YT%07X-140%07d', i, i), 'Invoice', 700000 + i, printf('Y%d', i), "
            "date('2024-01-01', printf('+%d days', i % 365)), 'YC000001-1300000001', 10000, "
            "'2024-01-02T09:00:00', '2024-01-02T09:00:00', '1704186000' FROM n");
        documents.Bind(1, kRows).Execute();
        server::TSqlStatement payments = company->Prepare(
            "INSERT INTO payments (txn_id, txn_number, customer_list_id, txn_date, ref_number, total_amount_cents, "
            "time_created, time_modified, edit_sequence) "
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?1 - 1) "
            "SELECT printf('YP%07X-150%07d', i, i), 800000 + i, 'YC000001-1300000001', "
            "date('2031-01-01', printf('+%d days', i % 365)), printf('P%d', i), 10000, '2024-01-02T09:00:00', "
            "'2024-01-02T09:00:00', '1704186000' FROM n");
        payments.Bind(1, kRows).Execute();
        company->ExecuteFixed("INSERT INTO payment_applications (payment_txn_id, position, invoice_txn_id, "
                              "amount_cents) SELECT p.txn_id, 0, printf('YT%07X-140%07d', p.txn_number - 800000, "
                              "p.txn_number - 800000), 10000 FROM payments p WHERE p.txn_id LIKE 'YP%'");
        connection_.SetConnectionString(LocalConnection());
    }

    // The size of the package's whole answer to the request, unbounded.
    std::size_t WholeAnswerSize(const std::string& request) {
        auto company = books::OpenCompanyFile(companyFile_);
        return local_->Package().Process(*company, request).size();
    }

    std::vector<std::string> LoggedTexts(const std::string& name) const {
        std::vector<std::string> texts;
        for (const books::TBooksLogEntry& entry : local_->Package().RequestLog())
            if (entry.Requests == name)
                texts.push_back(entry.Text);
        return texts;
    }

    TQBConnection connection_;
};

// Payments -> Find for a year, and a customer's transactions without dates:
// each larger than one answer, each arrives row for row.
TEST_F(BooksYearLists, ListsLargerThanOneAnswerArriveWhole) {
    TListCriteria year;
    year.FromDate = ISOToDateTime("2031-01-01");
    year.ToDate = ISOToDateTime("2031-12-31");
    TListCriteria customer;
    customer.CustomerFullName = kCustomer;
    // A page of the read (two thirds of the rows) passes the bound; the
    // whole answer to the list's one request does not.
    local_->Package().SetMaxAnswerSize(
        WholeAnswerSize(TQBReceivedPaymentList::RequestText("", "", year.FromDate, year.ToDate, true)) * 5 / 6);
    const TPaymentRead paid = ReadPaymentRows(connection_, year);
    EXPECT_EQ(paid.Rows.size(), static_cast<std::size_t>(kRows));
    EXPECT_EQ(paid.Payments->GetCount(), kRows);

    local_->Package().SetMaxAnswerSize(WholeAnswerSize(TQBTransactionList::RequestText(0, kCustomer, 0, 0, "")) * 5 /
                                       6);
    local_->Package().ClearRequestLog();
    const TListRead<TTransactionRow> read = ReadTransactionRows({connection_, ""}, 0, customer);
    EXPECT_EQ(read.Rows.size(), static_cast<std::size_t>(kRows));
    const std::vector<std::string> sent = LoggedTexts("TransactionQueryRq");
    ASSERT_EQ(sent.size(), 3u) << "the request as written, then a page of rows and the rest";
    EXPECT_EQ(sent[0], TQBTransactionList::RequestText(0, kCustomer, 0, 0, "")) << "first as written";
    for (std::size_t i = 1; i < sent.size(); ++i) {
        EXPECT_NE(sent[i].find("<?qbxml version=\"6.0\"?>"), std::string::npos) << "a version with iterators";
        EXPECT_NE(sent[i].find(i == 1 ? "iterator=\"Start\"" : "iterator=\"Continue\""), std::string::npos);
    }
    for (const std::string& text : sent)
        EXPECT_NE(text.find("<TransactionEntityFilter><FullName>Year, Customer</FullName>"), std::string::npos)
            << "the customer is asked for: " << text;
}

// A list that fits one answer goes as the request is written, once; a
// package without iterators (4.1 at most) that refuses the whole answer is
// never sent one: its refusal is the list's error.
TEST_F(BooksYearLists, OnlyAPackageWithIteratorsIsAskedForPages) {
    TListCriteria customer;
    customer.CustomerFullName = kCustomer;
    local_->Package().ClearRequestLog();
    const TListRead<TTransactionRow> read = ReadTransactionRows({connection_, ""}, 0, customer);
    EXPECT_EQ(read.Rows.size(), static_cast<std::size_t>(kRows));
    EXPECT_EQ(LoggedTexts("TransactionQueryRq"),
              std::vector<std::string>{TQBTransactionList::RequestText(0, kCustomer, 0, 0, "")});
    for (const books::TBooksLogEntry& entry : local_->Package().RequestLog())
        EXPECT_NE(entry.Version, "6.0") << "no version with iterators asked about for a list that fits";

    local_->Package().SetHighestVersion("4.1");
    local_->Package().SetMaxAnswerSize(WholeAnswerSize(TQBTransactionList::RequestText(0, kCustomer, 0, 0, "")) / 2);
    TListCriteria year;
    year.FromDate = ISOToDateTime("2031-01-01");
    year.ToDate = ISOToDateTime("2031-12-31");
    for (const auto& [list, read] : std::initializer_list<std::pair<const char*, std::function<void()>>>{
             {"TransactionQueryRq",
              [&] {
                  ReadTransactionRows({connection_, ""}, 0, customer);
              }},
             {"ReceivePaymentQueryRq", [&] { ReadPaymentRows(connection_, year); }}}) {
        SCOPED_TRACE(list);
        local_->Package().ClearRequestLog();
        try {
            read();
            ADD_FAILURE() << "rows from an answer the package refused";
        } catch (const EIBizQB& error) {
            EXPECT_EQ(error.Code(), qb_codes::kAnswerTooLarge) << error.what();
        }
        const std::vector<std::string> sent = LoggedTexts(list);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].find("iterator"), std::string::npos) << sent[0];
        EXPECT_EQ(sent[0].find("MaxReturned"), std::string::npos) << sent[0];
    }
}

// A short span with a customer asks for the customer too: only its rows
// travel, and the days are kept on this side.
TEST_F(BooksYearLists, TheCustomerIsAskedForWhateverTheSpan) {
    TListCriteria week;
    week.CustomerFullName = kCustomer;
    week.FromDate = ISOToDateTime("2024-03-04");
    week.ToDate = ISOToDateTime("2024-03-10");
    const TListRead<TTransactionRow> read = ReadTransactionRows({connection_, ""}, 0, week);
    // Row i is dated day i % 365 of 2024; the week is days 63 to 69.
    std::size_t inWeek = 0;
    for (int i = 0; i < kRows; ++i)
        inWeek += i % 365 >= 63 && i % 365 <= 69 ? 1 : 0;
    EXPECT_EQ(read.Rows.size(), inWeek);
    for (const std::string& text : LoggedTexts("TransactionQueryRq"))
        EXPECT_NE(text.find("<FullName>Year, Customer</FullName>"), std::string::npos) << text;
}

// A page the package cannot send even alone is an error the page shows,
// never an empty list.
TEST_F(BooksYearLists, APageTooLargeForAnyAnswerIsAnError) {
    local_->Package().SetMaxAnswerSize(300);
    TListCriteria year;
    year.FromDate = ISOToDateTime("2031-01-01");
    year.ToDate = ISOToDateTime("2031-12-31");
    try {
        ReadPaymentRows(connection_, year);
        ADD_FAILURE() << "no error for a page the package refuses";
    } catch (const EIBizQB& error) {
        EXPECT_EQ(error.Code(), qb_codes::kAnswerTooLarge) << error.what();
    }
}

} // namespace
} // namespace torvane::test
