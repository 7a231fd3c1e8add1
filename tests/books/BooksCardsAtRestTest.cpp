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
#include "sales/core/QBEnvelope.h"
#include "sales/core/ibqCustomer.h"
#include "tests/books/BooksTestSupport.h"

namespace torvane::test {
namespace {

namespace fs = std::filesystem;

// Every card_number value as sqlite3 reads it.
std::vector<std::string> StoredCardNumbers(const std::string& file) {
    // This opens its own read-only connection beside the package's code, so the values are what
    // the column really holds and not what the package would answer. Customers without a card are
    // left out, so the size of the result counts the cards kept.
    std::vector<std::string> numbers;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* rows = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT card_number FROM customers WHERE card_number <> ''", -1, &rows, nullptr),
              SQLITE_OK);
    while (sqlite3_step(rows) == SQLITE_ROW)
        numbers.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(rows, 0)));
    // The statement goes first: sqlite3_close refuses to close a connection that still has an
    // unfinalized statement.
    sqlite3_finalize(rows);
    sqlite3_close(db);
    return numbers;
}

// The whole file as it lies on disk, read in binary mode. A file that is not there gives an empty
// string, so a search in it finds nothing and does not fail.
std::string Bytes(const std::string& file) {
    std::stringstream text;
    text << std::ifstream(file, std::ios::binary).rdbuf();
    return text.str();
}

// Only the permission bits are kept: a regular file's 0100600 becomes 0600, and a folder's 040700
// becomes 0700. If stat fails, the expectation reports the path and the result is 0, as info
// starts zeroed.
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
        // The std::string makes this a comparison of text; two const char pointers would be
        // compared by address.
        customer.QBConnectionString = std::string(c.Connection) == "local" ? LocalConnection() : RemoteConnection();
        customer.CustomerName = c.Name;
        customer.CreditCardNumber = c.Number;
        customer.CreditCardExpMonth = 7;
        customer.CreditCardExpYear = 2031;
        customer.Add();

        // A second object reads the customer back, so the number comes from the package's answer
        // and not from the field set above.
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
    // The remote card has 15 digits, so its mask is eleven x and the last four, 0005. Finding it
    // shows that the logs do hold the request; without this, the search for full numbers below
    // would also pass on empty logs.
    EXPECT_NE(logs.find("xxxxxxxxxxx0005"), std::string::npos) << logs;
    for (const auto& c : cases)
        EXPECT_EQ(logs.find(c.Number), std::string::npos) << c.Number;

    // A card number is taken as 13 to 19 digits in a row. regex_search looks anywhere in a value,
    // so a number with other text around it is caught too.
    const std::regex cardNumber("[0-9]{13,19}");
    const std::vector<std::string> stored = StoredCardNumbers(companyFile_);
    // An ASSERT, since the loop below would pass without checking anything if no row came back.
    ASSERT_GE(stored.size(), 4u) << "the sample's two cards and the two added";
    for (const std::string& number : stored)
        EXPECT_FALSE(std::regex_search(number, cardNumber)) << number;
    // In SQLite's write-ahead mode, fresh changes stand in the -wal file until they are copied
    // into the main one, so a readable number could be left in either.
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
    // The path is two folders deep, and both levels are checked below, not just the folder that
    // holds the file.
    const std::string folder = home_->Path() + "books/shop";
    const std::string file = folder + "/New Shop.qbw";
    ASSERT_TRUE(books::CreateCompanyFile(file));
    EXPECT_EQ(Mode(file), 0600u);
    EXPECT_EQ(Mode(folder), 0700u);
    EXPECT_EQ(Mode(home_->Path() + "books"), 0700u);
    {
        // The company stays open for the length of this block because SQLite normally deletes the
        // -wal and -shm files when the last connection closes. The update is there to make it
        // write; where no log file exists, its check is skipped.
        const auto company = books::OpenCompanyFile(file);
        company->ExecuteFixed("UPDATE customers SET notes = 'x' WHERE list_id = '80000001-1260000001'");
        for (const char* log : {"-wal", "-shm"}) {
            if (fs::exists(file + log)) {
                EXPECT_EQ(Mode(file + log), 0600u) << log;
            }
        }
    }
    for (const std::string& number : StoredCardNumbers(file))
        EXPECT_EQ(number.find("4111"), std::string::npos) << number;
}

// Files an earlier version left readable by others are the user's alone once
// opened, with the log files SQLite makes beside them from then on.
TEST_F(BooksCardsAtRest, AnOlderCompanyFileOpenedIsTightenedWithItsFolderAndLogs) {
    const struct {
        const char* Case;
        bool StaleLogs; // log files left beside it, readable by others
    } cases[] = {{"the file alone", false}, {"with log files left beside it", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        // The flag becomes part of the folder's name (old-0, old-1), so the second case does not
        // meet files the first one tightened.
        const std::string folder = home_->Path() + "old-" + std::to_string(c.StaleLogs) + "/";
        fs::create_directories(folder);
        const std::string file = folder + "Old Shop.qbw";
        // The modes are set with chmod after the copy, because the umask narrows what a newly made
        // folder or file gets but does not affect chmod.
        fs::copy_file(companyFile_, file);
        ::chmod(folder.c_str(), 0755);
        ::chmod(file.c_str(), 0644);
        if (c.StaleLogs)
            for (const char* log : {"-wal", "-shm"}) {
                // This makes an empty file, closed again at the end of the statement, before its
                // mode is loosened.
                std::ofstream(file + log).flush();
                ::chmod((file + log).c_str(), 0644);
            }
        const auto company = books::OpenCompanyFile(file);
        // A write makes SQLite use its log files. It gives those it creates the mode of the
        // database file, so the file itself has to be tightened before this point.
        company->ExecuteFixed("UPDATE customers SET notes = 'x' WHERE list_id = '80000001-1260000001'");
        EXPECT_EQ(Mode(folder), 0700u);
        EXPECT_EQ(Mode(file), 0600u);
        for (const char* log : {"-wal", "-shm"}) {
            if (fs::exists(file + log)) {
                EXPECT_EQ(Mode(file + log), 0600u) << log;
            }
        }
    }
}

// The request log keeps each request's text, but no card number in full,
// whatever element holds it and however it is written.
TEST_F(BooksCardsAtRest, TheRequestLogMasksCardNumbersWhereverTheyStand) {
    auto company = books::OpenCompanyFile(companyFile_);
    books::TBooksPackage& package = local_->Package();
    // Gives back the text logged for the request just processed. It relies on the newest entry
    // standing last in the log.
    const auto logged = [&](const std::string& request) {
        package.Process(*company, request);
        return package.RequestLog().back().Text;
    };
    const auto inRequest = [](const std::string& body) { return QBXMLRequestText("4.0", body); };
    // The padding alone is as long as the largest request allowed, so with the text before it the
    // request is past the limit.
    std::string huge = inRequest("<CustomerQueryRq><CreditCardNumber>4111111111111111</CreditCardNumber>");
    huge += std::string(books::TBooksPackage::kMaxRequestSize, ' ');
    // The mask expected has one x for each digit but the last four, with separators dropped:
    // 3782-822463-10005 has 15 digits and shows as eleven x and 0005. An empty Masked means that
    // only the absence of the digits is checked.
    const struct {
        const char* Case;
        std::string Request;
        const char* Masked; // as the log shows it ("": withheld or cut)
    } cases[] = {
        {"the usual element", inRequest("<CustomerModRq><CreditCardNumber>4111111111111111</CreditCardNumber>"),
         "xxxxxxxxxxxx1111"},
        {"a blank in the tag", inRequest("<CustomerModRq><CreditCardNumber >4111111111111111</CreditCardNumber >"),
         "xxxxxxxxxxxx1111"},
        {"another element, in groups", inRequest("<CardAuthorizeRq><CardNumber>5555 5555 5555 4444</CardNumber>"),
         "xxxxxxxxxxxx4444"},
        {"a memo with dashes and line breaks", inRequest("<InvoiceAddRq><Memo>\n 3782-822463-10005\n</Memo>"),
         "xxxxxxxxxxx0005"},
        {"a CDATA section", inRequest("<X><Number><![CDATA[6011111111111117]]></Number></X>"), "xxxxxxxxxxxx1117"},
        {"a prefixed element", inRequest("<X><c:Number xmlns:c=\"urn:x\">4111111111111111</c:Number></X>"),
         "xxxxxxxxxxxx1111"},
        {"a digit written as a reference",
         inRequest("<X><CreditCardNumber>&#52;111111111111111</CreditCardNumber></X>"), ""},
        {"no XML", "<<QBXML><CreditCardNumber>4111111111111111<", "xxxxxxxxxxxx1111"},
        {"a request too large to read", huge, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        const std::string text = logged(c.Request);
        // Blanks and dashes are taken out first, so a number logged in groups, such as 5555 5555
        // 5555, is joined up and found by the search below.
        std::string digits;
        for (const char ch : text)
            if (ch != ' ' && ch != '-')
                digits += ch;
        // The last entry, eleven ones, is for the number whose first digit is written as a
        // reference: there the ones follow a semicolon, so the first entry, which begins with 4,
        // would miss them. A proper mask leaves only four ones.
        for (const char* start : {"411111111111", "555555555555", "378282246310", "601111111111", "11111111111"})
            EXPECT_EQ(digits.find(start), std::string::npos) << text.substr(0, 400);
        if (*c.Masked) {
            EXPECT_NE(text.find(c.Masked), std::string::npos) << text.substr(0, 400);
        }
    }
    // Ids and other numbers stay as they came.
    const std::string ids = inRequest("<CustomerQueryRq><ListID>80000001-1260000001</ListID><MaxReturned>1234567890123"
                                      "4567890</MaxReturned></CustomerQueryRq>");
    // Both values come near to looking like cards: joined over its dash the ListID has 18 digits,
    // a length within 13 to 19, and MaxReturned has 20, one more than the longest. The text must
    // come back unchanged.
    EXPECT_EQ(logged(ids), ids);
}

} // namespace
} // namespace torvane::test
