// The package's sales-by-item summary of last week: only invoices dated
// Monday to Sunday of the previous week count, summed per item; the weekly
// market-research report reads it into its lines.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "sales/core/QBNPDReport.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/ibqQBObject.h"
#include "sales/core/uQBConnection.h"
#include "tests/books/BooksTestSupport.h"

namespace torvane::test {
namespace {

// Numbers from the test instead of the scheduling service.
class TLocalReport : public TQBNPDReport {
protected:
    // One number per id, the same 7 each time, so the expected line of text can be written out in
    // the test.
    std::vector<std::int32_t> MapIdsToNumbers(const std::vector<std::string>& ids) override {
        return std::vector<std::int32_t>(ids.size(), 7);
    }
};

class BooksSalesReport : public BooksTest {
protected:
    // Replaces the sample's invoices with a known few, so that the sums depend on the rows added
    // here. The base set-up comes first because the steps after it work on its company file.
    void SetUp() override {
        BooksTest::SetUp();
        connection_.SetConnectionString(LocalConnection());
        Sql("DELETE FROM txns WHERE txn_type = 'Invoice'");
        // Three levels, parents before children: Audio, Speakers under it, and GTO-938 under that.
        // Only the last has a price (9999 cents) and stock (5).
        Sql("INSERT INTO items (list_id, kind, name, full_name, parent_list_id, sublevel, sales_desc, "
            "sales_price_cents, quantity_on_hand, time_created, time_modified, edit_sequence) VALUES "
            "('T-1', 'Inventory', 'Audio', 'Audio', NULL, 0, '', NULL, 0, " +
            kStamp + "), ('P-1', 'Inventory', 'Speakers', 'Audio:Speakers', 'T-1', 1, '', NULL, 0, " + kStamp +
            "), ('I-1', 'Inventory', 'GTO-938', 'Audio:Speakers:GTO-938', 'P-1', 2, '6x9 coaxial', 9999, 5, " + kStamp +
            ")");
        // Last week's Wednesday counts twice; the Monday before it, this
        // week's Monday and an estimate of last week do not.
        Invoice("X-1", "Invoice", "'weekday 0', '-11 days'", 1, 9999);
        // 'weekday 0' moves to the coming Sunday, or stays on today if it is one. Last week is
        // then 13 to 7 days before that Sunday, so -10 falls inside it.
        Invoice("X-2", "Invoice", "'weekday 0', '-10 days'", 1, 9999);
        Invoice("X-3", "Invoice", "'weekday 0', '-20 days'", 5, 50000);
        // One day past the end of last week. The larger figures make a wrongly counted document
        // show: this one would lift the quantity from 2 to 7.
        Invoice("X-4", "Invoice", "'weekday 0', '-6 days'", 5, 50000);
        // The date is inside last week, so its type alone keeps it out.
        Invoice("X-5", "Estimate", "'weekday 0', '-11 days'", 5, 50000);
    }

    // Opens and closes a connection of its own for each call. ASSERT_EQ returns from this helper
    // only, not from the caller.
    void Sql(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(companyFile_.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }
    // Adds a document of the given type with a single line for item I-1. The shift is pasted in as
    // date() modifiers, so it must carry its own quotes; the customer is whichever row comes
    // first.
    void Invoice(const std::string& id, const std::string& type, const std::string& shift, int quantity, int cents) {
        Sql("INSERT INTO txns (txn_id, txn_type, txn_number, txn_date, customer_list_id, time_created, "
            "time_modified, edit_sequence) SELECT '" +
            id + "', '" + type + "', 900, date('now', 'localtime', " + shift + "), list_id, " + kStamp +
            " FROM customers LIMIT 1");
        Sql("INSERT INTO txn_lines (txn_id, position, txn_line_id, item_list_id, quantity, rate_cents, amount_cents) "
            "VALUES ('" +
            id + "', 0, 'L-" + id + "', 'I-1', " + std::to_string(quantity) + ", 9999, " + std::to_string(cents) + ")");
    }

    // Values for time_created, time_modified and edit_sequence, in that order; the column lists
    // above must end with those three.
    const std::string kStamp = "'2020-01-01T00:00:00', '2020-01-01T00:00:00', '1'";
    TQBConnection connection_;
};

TEST_F(BooksSalesReport, LastWeeksInvoicesGiveOneRowPerItem) {
    TLocalReport report;
    report.SetConnection(&connection_);
    report.SetNPDId("123");
    report.SetStoreCount(3);
    report.SetStoreNumber(1);
    const std::string text = report.Build();
    ASSERT_EQ(report.Rows().Count(), 1) << text;
    const TQBNPDRow& row = *report.Rows().Items(0);
    EXPECT_EQ(row.ItemName, "GTO-938");
    EXPECT_EQ(row.TopLevelName, "Audio");
    EXPECT_EQ(row.ParentName, "Speakers");
    EXPECT_EQ(row.Quantity, 2);
    // Two invoices of 9999 cents each, merged into the one row.
    EXPECT_EQ(row.Amount, 19998);
    EXPECT_EQ(row.Price, 9999);
    EXPECT_EQ(row.QuantityOnHand, 5);
    // Compares the text up to the first line break. State, country and postal code are taken from
    // the row, so the test does not fix their values.
    EXPECT_EQ(text.substr(0, text.find("\r\n")), "7|7||6x9 coaxial||GTO-938||2|9999|19998|5||" + row.State + "|" +
                                                     row.Country + "|1|" + row.PostalCode + "|Audio|Speakers");
}

TEST_F(BooksSalesReport, OtherReportsAndDateMacrosAreRefused) {
    TibqQBObject object;
    object.QBConnectionString = LocalConnection();
    std::string request = TQBNPDReport::RequestText();
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"SalesByItemSummary", "ProfitAndLossStandard"},
                                   {"LastWeek", "ThisWeek"}}) {
        // A fresh copy each time, so each request differs from the accepted one in one place only.
        std::string changed = request;
        changed.replace(changed.find(from), from.size(), to);
        EXPECT_THROW(object.SendRequest(changed), EibqQBObject) << to;
    }
}

} // namespace
} // namespace torvane::test
