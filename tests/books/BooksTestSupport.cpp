/*
 * Gives each test a company file of its own and two ways to reach it: an in-process package and an
 * HTTP server, both opened on the same copy. The sample is built on the first request and then
 * copied, so later tests pay only for a file copy. SetUp and TearDown hold the order in which
 * home, file, package and server come and go. The remaining helpers make one-line invoices and
 * drive the server over a bare socket, where a test can see an answer still pending.
 */
#include "tests/books/BooksTestSupport.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>

#include "books/BooksCompanyFile.h"
#include "platform/Base64.h"
#include "sales/core/QBSettleQuestion.h"
#include "sales/core/ibqLocalPackage.h"
#include "sales/core/ibqTransport.h"
#include "server/ServerDatabase.h"
#include "tests/support/LoopbackSocket.h"

namespace torvane::test {

namespace fs = std::filesystem;

// The folder must end with a separator, since the file name is simply appended.
std::string CopyOfSampleCompany(const std::string& folder) {
    // Made once for the process, and removed when it ends.
    static const TempFolder sampleFolder("torvane-books-sample-");
    static const std::string sample = [] {
        const std::string file = sampleFolder.Path() + "Sample.qbw";
        // Built as the seeds give it: each copy seals its card numbers at its
        // first opening with the key of the test's own home.
        const auto open = [] {
            return server::TServerDatabase(sampleFolder.Path(), books::DefaultBooksSeedFolder(), "Sample.qbw");
        };
        // The temporary closes the database at the end of the statement, so the file is complete
        // before it is opened again.
        open();
        // One file: the copies need no write-ahead log beside them.
        open().ExecuteFixed("PRAGMA wal_checkpoint(TRUNCATE)");
        return file;
    }();
    const std::string copy = folder + "Demo Shop.qbw";
    // Only the main file is copied; rows still in a write-ahead log would be missing from the
    // copy.
    fs::copy_file(sample, copy, fs::copy_options::overwrite_existing);
    return copy;
}

TEveryAddAnotherSale::TEveryAddAnotherSale() {
    SetQBSameSaleQuestion([](const TQBSameSale&) { return TQBSameSaleAnswer{TQBSameSaleChoice::SaveAnother, {}}; });
}

// Leaves no question set instead of restoring an earlier one, so a test with its own must set it
// again after this object, or after AddOneLineInvoice.
TEveryAddAnotherSale::~TEveryAddAnotherSale() { SetQBSameSaleQuestion({}); }

TRawBooksClient::TRawBooksClient(int port, const std::string& user, const std::string& set)
    : fd_(ConnectToLoopback(port)) {
    const std::string request = std::string("POST ") + kQBXMLPath +
                                " HTTP/1.1\r\nHost: x\r\nContent-Type: application/xml\r\nAuthorization: Basic " +
                                Base64Encode(user + ":books-demo") +
                                "\r\nContent-Length: " + std::to_string(set.size()) + "\r\n\r\n" + set;
    // send may take only part of the request, so the loop goes on from what was sent. MSG_NOSIGNAL
    // turns a closed connection into an error instead of a signal that ends the test process.
    for (std::size_t sent = 0; sent < request.size();) {
        const ssize_t n = ::send(fd_, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        EXPECT_GT(n, 0) << "sending a set";
        if (n <= 0)
            break;
        sent += static_cast<std::size_t>(n);
    }
}

// poll also reports a hang-up or error that was not asked for, which is how the connection's end
// counts.
bool TRawBooksClient::Answered() const {
    pollfd ready{fd_, POLLIN, 0};
    return fd_ >= 0 && ::poll(&ready, 1, 0) > 0;
}

// Blocks until the server closes; the text includes the status line and headers.
std::string TRawBooksClient::ReadToEnd() {
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::recv(fd_, buffer, sizeof buffer, 0)) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

void TRawBooksClient::Go() {
    if (fd_ >= 0)
        ::close(fd_);
    // Lets Go run again from the destructor without closing a descriptor number that has since
    // been reused.
    fd_ = -1;
}

TibqInvoice AddOneLineInvoice(const std::string& connection, const std::string& customerId, const std::string& itemId,
                              TCents amount, const std::string& taxCodeId) {
    TibqInvoice invoice;
    invoice.QBConnectionString = connection;
    invoice.CustomerId = customerId;
    SetOneLine(invoice, itemId, amount, taxCodeId);
    // Each a sale of its own, however many are the same.
    const TEveryAddAnotherSale another;
    invoice.Add();
    return invoice;
}

void SetOneLine(TibqSalesTxn& document, const std::string& itemId, TCents amount, const std::string& taxCodeId) {
    document.SetItemCount(1);
    document.Item(0).ItemId = itemId;
    document.Config("Items[0].Quantity=1");
    document.Item(0).ItemRate = amount;
    document.Item(0).ItemAmount = amount;
    document.Item(0).ItemTaxCodeId = taxCodeId;
}

void BooksTest::SetUp() {
    home_ = std::make_unique<TestHome>();
    home_->WriteConfig(DefaultTestConfig());
    companyFile_ = CopyOfSampleCompany(home_->Path());
    local_ = std::make_shared<books::TBooksLocalPackage>(books::DefaultBooksSeedFolder());
    local_->Package().EnableRequestLog();
    RegisterQBLocalPackage(local_);
    remotePackage_ = std::make_shared<books::TBooksPackage>();
    remotePackage_->EnableRequestLog();
    http_ = std::make_unique<books::TBooksHttpServer>(books::OpenCompanyFile(companyFile_), remotePackage_);
    // Set before Start, so no line is missed.
    http_->OnLog = [this](const std::string& line) { httpLog_.push_back(line); };
    http_->Start({});
}

void BooksTest::TearDown() {
    // The server goes first, because its log callback writes into this fixture and its file lies
    // in the home, which goes last.
    http_.reset();
    RegisterQBLocalPackage(nullptr);
    local_.reset();
    home_.reset();
}

std::string BooksTest::LocalConnection() const {
    return "ApplicationName = \"Torvane\" CompanyFile = \"" + companyFile_ + "\" DelayAfterClose = \"1000\"";
}

std::string BooksTest::RemoteConnection(const std::string& password, const std::string& user) const {
    return "URL='127.0.0.1:" + std::to_string(http_->Port()) + "' User='" + user + "' Password='" + password +
           "' Timeout = \"60\"";
}

int BooksTest::CountRequests(const std::string& name) const {
    int count = 0;
    // Matches an entry's whole Requests text, and leaves out what came over HTTP, which has its
    // own package.
    for (const books::TBooksLogEntry& entry : local_->Package().RequestLog())
        count += entry.Requests == name ? 1 : 0;
    return count;
}

} // namespace torvane::test
