// What the company file keeps of customers' cards and how it is kept: card
// numbers sealed at rest (no number readable with sqlite3 or in the file's
// bytes) yet answered to the signed-in caller in full for charging the card
// on file, and a new company file and its folders the user's alone.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "books/BooksCompanyFile.h"
#include "sales/core/ibqCustomer.h"
#include "tests/books/BooksTestSupport.h"

namespace torvane::test {
namespace {

namespace fs = std::filesystem;

// Every card_number value as sqlite3 reads it.
std::vector<std::string> StoredCardNumbers(const std::string& file) {
    std::vector<std::string> numbers;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* rows = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT card_number FROM customers WHERE card_number <> ''", -1, &rows, nullptr),
              SQLITE_OK);
    while (sqlite3_step(rows) == SQLITE_ROW)
        numbers.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(rows, 0)));
    sqlite3_finalize(rows);
    sqlite3_close(db);
    return numbers;
}

std::string Bytes(const std::string& file) {
    std::stringstream text;
    text << std::ifstream(file, std::ios::binary).rdbuf();
    return text.str();
}

unsigned Mode(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

class BooksCardsAtRest : public BooksTest {};

TEST_F(BooksCardsAtRest, CardNumbersAreSealedInTheFileAndAnsweredInFullToTheCaller) {
    const struct {
        const char* Name;
        const char* Connection;
        const char* Number;
    } cases[] = {{"Card Local", "local", "5555555555554444"}, {"Card Remote", "remote", "378282246310005"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TibqCustomer customer;
        customer.QBConnectionString = std::string(c.Connection) == "local" ? LocalConnection() : RemoteConnection();
        customer.CustomerName = c.Name;
        customer.CreditCardNumber = c.Number;
        customer.CreditCardExpMonth = 7;
        customer.CreditCardExpYear = 2031;
        customer.Add();

        TibqCustomer read;
        read.QBConnectionString = customer.QBConnectionString;
        read.GetByListId(customer.CustomerId);
        EXPECT_EQ(read.CreditCardNumber, c.Number) << "the card on file is charged with it";
    }

    // No log of the package holds a number in full.
    std::string logs;
    for (const auto& package : {local_->Package().RequestLog(), remotePackage_->RequestLog()})
        for (const auto& entry : package)
            logs += entry.Text + "\n";
    for (const std::string& line : httpLog_)
        logs += line + "\n";
    EXPECT_NE(logs.find("xxxxxxxxxxx0005"), std::string::npos) << logs;
    for (const auto& c : cases)
        EXPECT_EQ(logs.find(c.Number), std::string::npos) << c.Number;

    const std::regex cardNumber("[0-9]{13,19}");
    const std::vector<std::string> stored = StoredCardNumbers(companyFile_);
    ASSERT_GE(stored.size(), 4u) << "the sample's two cards and the two added";
    for (const std::string& number : stored)
        EXPECT_FALSE(std::regex_search(number, cardNumber)) << number;
    for (const std::string& file : {companyFile_, companyFile_ + "-wal"})
        for (const char* number : {"4111111111111111", "5555555555554444", "378282246310005"})
            EXPECT_EQ(Bytes(file).find(number), std::string::npos) << number << " in " << file;
    // A sample customer's card, sealed at the file's first opening.
    TibqCustomer sample;
    sample.QBConnectionString = LocalConnection();
    sample.GetByListId("80000001-1260000001");
    EXPECT_EQ(sample.CreditCardNumber, "4111111111111111");
}

TEST_F(BooksCardsAtRest, ANewCompanyFileAndItsFoldersAreTheUsersAlone) {
    const std::string folder = home_->Path() + "books/shop";
    const std::string file = folder + "/New Shop.qbw";
    ASSERT_TRUE(books::CreateCompanyFile(file));
    EXPECT_EQ(Mode(file), 0600u);
    EXPECT_EQ(Mode(folder), 0700u);
    EXPECT_EQ(Mode(home_->Path() + "books"), 0700u);
    {
        const auto company = books::OpenCompanyFile(file);
        company->ExecuteFixed("UPDATE customers SET notes = 'x' WHERE list_id = '80000001-1260000001'");
        for (const char* log : {"-wal", "-shm"})
            if (fs::exists(file + log))
                EXPECT_EQ(Mode(file + log), 0600u) << log;
    }
    for (const std::string& number : StoredCardNumbers(file))
        EXPECT_EQ(number.find("4111"), std::string::npos) << number;
}

} // namespace
} // namespace torvane::test
