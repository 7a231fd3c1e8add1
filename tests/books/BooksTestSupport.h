#pragma once
// A fresh sample company file per test in its own TORVANE_HOME, the package
// in-process (registered with the kit) and over HTTP on an ephemeral loopback
// port, each over that file.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "books/BooksHttpServer.h"
#include "books/BooksLocal.h"
#include "sales/core/Cents.h"
#include "sales/core/ibqInvoice.h"
#include "tests/books/BooksCompanyRows.h"
#include "tests/support/TestHome.h"

namespace torvane::test {

class BooksTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string LocalConnection() const;
    std::string RemoteConnection(const std::string& password = "books-demo", const std::string& user = "Admin") const;

    // The in-process package's request log, names of requests only.
    int CountRequests(const std::string& name) const;

    std::unique_ptr<TestHome> home_;
    std::string companyFile_;
    std::shared_ptr<books::TBooksLocalPackage> local_;
    std::shared_ptr<books::TBooksPackage> remotePackage_;
    std::unique_ptr<books::TBooksHttpServer> http_;
    std::vector<std::string> httpLog_;
};

// While it lives, an add of the same sale as one in the books is saved as
// another, as a user who means each one answers (QBSettleQuestion.h): for
// tests that make the very same document more than once on purpose.
class TEveryAddAnotherSale {
public:
    TEveryAddAnotherSale();
    ~TEveryAddAnotherSale();
    TEveryAddAnotherSale(const TEveryAddAnotherSale&) = delete;
    TEveryAddAnotherSale& operator=(const TEveryAddAnotherSale&) = delete;
};

// Gives the document one line, quantity 1, of the item at that amount and
// tax code.
void SetOneLine(TibqSalesTxn& document, const std::string& itemId, TCents amount, const std::string& taxCodeId);
// Adds an invoice for the customer of one line, quantity 1, of the item at
// that amount and tax code, a sale of its own however many are the same;
// returns it as the package answered.
TibqInvoice AddOneLineInvoice(const std::string& connection, const std::string& customerId, const std::string& itemId,
                              TCents amount, const std::string& taxCodeId);

// A raw HTTP client of the package on 127.0.0.1:port: sends a set as the
// user (password "books-demo") and keeps its connection open until it goes.
class TRawBooksClient {
public:
    TRawBooksClient(int port, const std::string& user, const std::string& set);
    ~TRawBooksClient() { Go(); }
    TRawBooksClient(const TRawBooksClient&) = delete;
    TRawBooksClient& operator=(const TRawBooksClient&) = delete;

    // Whether an answer (or the connection's end) has come, without waiting.
    bool Answered() const;
    // Everything the server sends until it closes the connection.
    std::string ReadToEnd();
    // The client goes: its connection closes.
    void Go();

private:
    int fd_;
};

// The sample company file, built once per process and copied for each test.
std::string CopyOfSampleCompany(const std::string& folder);

} // namespace torvane::test
