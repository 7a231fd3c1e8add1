// The sample company agrees with the stand-in server's scheduling seed: every
// work order, estimate, invoice, customer, installer and UPC product whose id
// an appointment names is in the company file, of the right kind.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "books/BooksCompanyFile.h"
#include "server/SeedFolders.h"
#include "tests/books/BooksTestSupport.h"

namespace torvane::test {
namespace {

// Reads the scheduling seed as plain text, picks the ids out of its rows with regular expressions
// and looks each one up in the company file. A seed that cannot be opened gives empty text, which
// the first test rejects before matching anything. Exact totals after the loops catch a pattern
// that no longer fits the seed's rows, since a loop without matches would otherwise pass. The
// second test leaves the seed aside and checks the sample's size and sums.
std::string SchedulingSeed() {
    std::ifstream in(server::StandInSeedFolder() + "70-scheduling.sql");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gathers one capture group of every match; an id that occurs twice is kept once. The regex needs
// a name of its own because the iterator refers to it while it runs.
std::set<std::string> Matches(const std::string& text, const std::string& pattern, int group = 1) {
    std::set<std::string> found;
    const std::regex expression(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), expression); it != std::sregex_iterator(); ++it)
        found.insert((*it)[group].str());
    return found;
}

class BooksSeed : public BooksTest {};

TEST_F(BooksSeed, HoldsWhatTheSchedulingSeedNames) {
    const std::string seed = SchedulingSeed();
    ASSERT_FALSE(seed.empty()) << server::StandInSeedFolder() << "70-scheduling.sql not found";
    auto company = books::OpenCompanyFile(companyFile_);
    // The statement must take the id as ?1. An id that is not in the file counts 0 and fails the
    // check for 1.
    auto count = [&](const std::string& sql, const std::string& id) {
        server::TSqlStatement q = company->Prepare(sql);
        q.Bind(1, id);
        return q.Step() ? q.Int(0) : 0;
    };
    // Linked transactions: (install, type, id) with type 0 estimate, 1 work order, 2 invoice.
    const char* const types[] = {"Estimate", "SalesOrder", "Invoice"};
    int transactions = 0;
    const std::regex linked(R"(\((\d+), ([012]), '([0-9A-F]+-\d+)'\))");
    for (auto it = std::sregex_iterator(seed.begin(), seed.end(), linked); it != std::sregex_iterator(); ++it) {
        // The pattern admits only 0, 1 or 2 here, so the index stays within types: '1' gives
        // SalesOrder.
        const std::string type = types[std::stoi((*it)[2].str())];
        EXPECT_EQ(count("SELECT count(*) FROM txns WHERE txn_id = ?1 AND txn_type = '" + type + "'", (*it)[3].str()), 1)
            << type << " " << (*it)[3].str();
        ++transactions;
    }
    // Rows added to or removed from the seed need this number changed too.
    EXPECT_EQ(transactions, 40);
    // Appointments: their work order and customer; the work order belongs to that customer.
    const std::regex install(
        R"(\(\d+, \d, '[\d,]*', '[^']*', '[^']*', \d+, [^\n]*?'([0-9A-F]*-?\d*)', '(8\d{7}-\d{10})', )");
    int installs = 0;
    for (auto it = std::sregex_iterator(seed.begin(), seed.end(), install); it != std::sregex_iterator(); ++it) {
        const std::string workOrder = (*it)[1].str();
        const std::string customer = (*it)[2].str();
        EXPECT_EQ(count("SELECT count(*) FROM customers WHERE list_id = ?1", customer), 1) << customer;
        // The pattern also accepts '' as the work order. Such an appointment has only its customer
        // checked, but still counts toward the total.
        if (!workOrder.empty()) {
            server::TSqlStatement q =
                company->Prepare("SELECT customer_list_id FROM txns WHERE txn_id = ?1 AND txn_type = 'SalesOrder'");
            q.Bind(1, workOrder);
            // Stops the test when the work order is missing, since there would be no row to read
            // the customer from.
            ASSERT_TRUE(q.Step()) << workOrder;
            EXPECT_EQ(q.Text(0), customer) << workOrder;
        }
        ++installs;
    }
    EXPECT_EQ(installs, 29);
    const std::set<std::string> installers = Matches(seed, R"(\(\d, '(8\d{7}-\d{10})', '[A-Z][a-z]+ [A-Z][a-z]+')");
    EXPECT_EQ(installers.size(), 7u);
    for (const std::string& id : installers)
        EXPECT_EQ(count("SELECT count(*) FROM employees WHERE list_id = ?1 AND is_active = 1", id), 1) << id;
    const std::regex upc(R"(\(\d, \d, '(8\d{7}-\d{10})', '(\d{12})'\))");
    int products = 0;
    for (auto it = std::sregex_iterator(seed.begin(), seed.end(), upc); it != std::sregex_iterator(); ++it) {
        // Gives no row when the item is missing, is not of kind Inventory or has no UPC value, so
        // the one assertion below covers all three.
        server::TSqlStatement q = company->Prepare(
            "SELECT e.value FROM items i JOIN item_data_ext e ON e.list_id = i.list_id AND e.owner_id = '0' AND "
            "e.name = 'UPC' WHERE i.list_id = ?1 AND i.kind = 'Inventory'");
        q.Bind(1, (*it)[1].str());
        ASSERT_TRUE(q.Step()) << (*it)[1].str();
        // Compared as text, so leading zeros count.
        EXPECT_EQ(q.Text(0), (*it)[2].str());
        ++products;
    }
    EXPECT_EQ(products, 8);
}

TEST_F(BooksSeed, IsARealisticShopOfModestSize) {
    auto company = books::OpenCompanyFile(companyFile_);
    auto scalar = [&](const std::string& sql) {
        server::TSqlStatement q = company->Prepare(sql);
        return q.Step() ? q.Int(0) : -1;
    };
    EXPECT_GE(scalar("SELECT count(*) FROM customers WHERE parent_list_id IS NULL"), 300);
    EXPECT_GE(scalar("SELECT count(*) FROM customers WHERE parent_list_id IS NOT NULL"), 100);
    EXPECT_GE(scalar("SELECT count(*) FROM items"), 250);
    EXPECT_EQ(scalar("SELECT count(DISTINCT kind) FROM items"), 12);
    // Counted back from today, so the sample needs documents with recent dates whenever the test
    // runs.
    EXPECT_GE(scalar("SELECT count(*) FROM txns WHERE txn_date >= date('now', 'localtime', '-30 days')"), 50);
    EXPECT_GE(scalar("SELECT count(*) FROM payments"), 20);
    // Counts documents whose subtotal differs from the sum of their lines: lines of 5000 and 2500
    // need 7500. A document without lines has a NULL sum, and comparing with NULL is not true, so
    // it is not counted.
    EXPECT_EQ(scalar("SELECT count(*) FROM txns t WHERE subtotal_cents <> (SELECT sum(amount_cents) FROM txn_lines l "
                     "WHERE l.txn_id = t.txn_id)"),
              0);
}

} // namespace
} // namespace torvane::test
