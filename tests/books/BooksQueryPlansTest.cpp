// The company file's queries planned for a shop's size: the customer-scoped
// joins find their rows through an index of the customer key's collation,
// one RefNumber through its own index; a file built before those indexes
// gets them when opened; adds keep the planner's statistics in step.
#include <gtest/gtest.h>

#include "books/BooksCompanyFile.h"
#include "tests/books/BooksSampleListIds.h"
#include "tests/books/BooksTestSupport.h"

namespace torvane::test {
namespace {

// Reads SQLite's own plan text to see which index each query uses, and checks that the indexes and
// statistics behind those plans exist. Each test opens the fixture's company file for itself, and
// small helpers turn a statement into text or a number to compare. The later tests first change
// the file, by dropping indexes and statistics or by inserting many documents, then look again.
class BooksQueryPlans : public BooksTest {};

// EXPLAIN QUERY PLAN makes SQLite describe the statement without running it. Column 3 of each row
// is the readable detail, so the result has one line per plan step.
std::string PlanOf(server::TServerDatabase& company, const std::string& sql) {
    server::TSqlStatement plan = company.Prepare("EXPLAIN QUERY PLAN " + sql);
    std::string details;
    while (plan.Step())
        details += plan.Text(3) + "\n";
    return details;
}

// -1 means no row at all, which keeps it apart from a count of 0.
int Scalar(server::TServerDatabase& company, const std::string& sql) {
    server::TSqlStatement row = company.Prepare(sql);
    return row.Step() ? row.Int(0) : -1;
}

// The joins and filters of the package's customer-scoped answers.
TEST_F(BooksQueryPlans, CustomerScopedQueriesUseTheirIndexes) {
    const std::string documents = "SELECT t.txn_id FROM txns t JOIN customers c ON c.list_id = t.customer_list_id ";
    struct TCase {
        const char* Name;
        std::string Sql;
        // The index name and the columns it is searched by, as the plan prints them. A search by
        // customer_list_id alone does not match the text that also wants txn_type.
        const char* Index;
    };
    const TCase cases[] = {
        {"invoices of a customer by name",
         documents + "WHERE t.txn_type = 'Invoice' AND c.full_name = 'x' COLLATE NOCASE ORDER BY t.txn_date",
         "txns_customer_type_date (customer_list_id=? AND txn_type=?)"},
        {"invoices of a customer by id",
         documents + "WHERE t.txn_type = 'Invoice' AND c.list_id = 'x' COLLATE NOCASE ORDER BY t.txn_date",
         "txns_customer_type_date (customer_list_id=? AND txn_type=?)"},
        {"transactions of a customer", documents + "WHERE c.full_name = 'x' COLLATE NOCASE ORDER BY t.txn_date",
         "txns_customer_type_date (customer_list_id=?)"},
        {"payments of a customer",
         "SELECT p.txn_id FROM payments p JOIN customers c ON c.list_id = p.customer_list_id "
         "WHERE c.full_name = 'x' COLLATE NOCASE ORDER BY p.txn_date",
         "payments_customer_date (customer_list_id=?)"},
        {"one invoice by RefNumber",
         documents + "WHERE t.txn_type = 'Invoice' AND (t.ref_number = 'x') ORDER BY t.txn_date, t.txn_number",
         "txns_ref_number (ref_number=?)"},
    };
    auto company = books::OpenCompanyFile(companyFile_);
    for (const TCase& c : cases) {
        const std::string plan = PlanOf(*company, c.Sql);
        EXPECT_NE(plan.find(c.Index), std::string::npos) << c.Name << ":\n" << plan;
    }
}

TEST_F(BooksQueryPlans, AFileBuiltBeforeTheIndexesGetsThemWhenOpened) {
    const std::string indexes = "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name IN "
                                "('txns_customer_type_date', 'payments_customer_date')";
    const std::string statistics = "SELECT count(*) FROM sqlite_master WHERE name = 'sqlite_stat1'";
    {
        auto company = books::OpenCompanyFile(companyFile_);
        EXPECT_EQ(Scalar(*company, indexes), 2);
        EXPECT_EQ(Scalar(*company, statistics), 1);
        // Leaves the file without these indexes and statistics, so the checks after the block
        // depend on what the next opening restores.
        company->ExecuteFixed("DROP INDEX txns_customer_type_date; DROP INDEX payments_customer_date; "
                              "DROP TABLE sqlite_stat1");
        EXPECT_EQ(Scalar(*company, indexes), 0);
    }
    auto company = books::OpenCompanyFile(companyFile_);
    EXPECT_EQ(Scalar(*company, indexes), 2);
    EXPECT_EQ(Scalar(*company, statistics), 1);
    // The table could exist and be empty; rows for txns show that statistics were gathered.
    EXPECT_GT(Scalar(*company, "SELECT count(*) FROM sqlite_stat1 WHERE tbl = 'txns'"), 0);
}

// An add answered by the package takes new statistics once the documents
// have grown many times since the last were taken.
TEST_F(BooksQueryPlans, AddsRefreshTheStatisticsOfAGrownFile) {
    auto company = books::OpenCompanyFile(companyFile_);
    // stat is text that starts with the index's row count, and the cast keeps just that number:
    // '120 4' gives 120.
    const std::string counted = "SELECT CAST(stat AS INTEGER) FROM sqlite_stat1 WHERE idx = 'txns_ref_number'";
    const int before = Scalar(*company, counted);
    ASSERT_GT(before, 0);
    // The recursive part counts i from 0 to ?1 - 1, so ?1 rows go in, each with its own txn_id: i
    // = 26 gives QP000001A-1400000000.
    server::TSqlStatement grow = company->Prepare(
        "INSERT INTO txns (txn_id, txn_type, txn_number, ref_number, txn_date, customer_list_id, time_created, "
        "time_modified, edit_sequence) WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?1 - "
        "1) "
        "SELECT printf('QP%07X-1400000000', i), 'Invoice', 500000 + i, printf('QP%d', i), '2024-01-01', ?2, "
        "'2024-01-02T09:00:00', '2024-01-02T09:00:00', '1' FROM n");
    grow.Bind(1, before * 30).Bind(2, kHollis).Execute();
    EXPECT_NO_THROW(AddOneLineInvoice(LocalConnection(), kHollis, kLabor, 8500, kNotTaxable));
    // With 120 counted at first, 3600 invoices went in, so a count still at 120 fails here.
    EXPECT_GE(Scalar(*company, counted), before * 30);
}

} // namespace
} // namespace torvane::test
