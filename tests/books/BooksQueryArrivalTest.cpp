// A query's answer from a remote package is read as it arrives: the first
// records are read while the rest is still on its way, and the list ends
// the same as read in-process or whole; a refused login or an error page is
// told as such, never as an answer the kit could not read.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "books/BooksCompanyFile.h"
#include "platform/SysUtils.h"
#include "sales/core/PaymentListing.h"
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

// Enough records that half of the answer holds many of them, and the first can be read well before
// the end.
constexpr int kPayments = 3000;

class BooksQueryArrival : public BooksTest {
protected:
    void SetUp() override {
        // The base class goes first, since the rows below are written into the company file it
        // prepares.
        BooksTest::SetUp();
        auto company = books::OpenCompanyFile(companyFile_);
        // Writes the payments straight into the file in one statement, with n counting from 0 to
        // ?1 - 1. The day is i % 365, so the dates stay within 2031: payment 365 falls on January
        // 1 again. The memos hold <, > and &, so they come through right only if the answer is
        // escaped and read back properly.
        server::TSqlStatement payments = company->Prepare(
            "INSERT INTO payments (txn_id, txn_number, customer_list_id, txn_date, ref_number, total_amount_cents, "
            "memo, time_created, time_modified, edit_sequence) "
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?1 - 1) "
            "SELECT printf('AP%07X-150%07d', i, i), 900000 + i, (SELECT list_id FROM customers LIMIT 1), "
            "date('2031-01-01', printf('+%d days', i % 365)), printf('A%d', i), 1000 + i, "
            "printf('Payment <%d> & more', i), '2024-01-02T09:00:00', '2024-01-02T09:00:00', '1704186000' FROM n");
        payments.Bind(1, kPayments).Execute();
    }

    // Serves the in-process package's answers on loopback through answer(request, package's answer, response).
    void Serve(std::function<void(const std::string&, const std::string&, httplib::Response&)> answer) {
        // Runs on the server's thread for each request, with a company file opened for that
        // request. The answer function is captured by value because Serve has returned by the time
        // requests come in.
        server_.Post("/qbxml", [this, answer](const httplib::Request& request, httplib::Response& response) {
            auto company = books::OpenCompanyFile(companyFile_);
            answer(request.body, local_->Package().Process(*company, request.body), response);
        });
        // One request a connection: the kit's client keeps its connection
        // open, which would hold the server's stop for its keep-alive.
        server_.set_keep_alive_max_count(1);
        // The port is bound before the thread starts, so port_ is known to ServedConnection as
        // soon as Serve returns. The loop then gives the server up to 2 s (1000 rounds of 2 ms) to
        // begin listening.
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 1000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_TRUE(server_.is_running());
    }

    void TearDown() override {
        // The order matters: stop makes the listening call return, the join then waits for the
        // thread, and only after that does the base class take down what the handler uses. A test
        // that never called Serve has no thread to join.
        server_.stop();
        if (thread_.joinable())
            thread_.join();
        BooksTest::TearDown();
    }

    std::string ServedConnection() const {
        return "URL='127.0.0.1:" + std::to_string(port_) + "' User='Admin' Password='books-demo' Timeout = \"60\"";
    }

    // Id and memo in list order, so comparing two results also catches records out of order and
    // text decoded differently.
    static std::vector<std::string> Ids(const TQBReceivedPaymentList& list) {
        std::vector<std::string> ids;
        for (std::int32_t at = 0; at < list.GetCount(); ++at)
            ids.push_back(list.GetItem(at)->TxnID + "/" + list.GetItem(at)->Memo);
        return ids;
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

TEST_F(BooksQueryArrival, ARemoteYearIsReadWhileTheRestIsOnItsWay) {
    // The same text is sent below and recognised in the handler; other requests the kit may send
    // are answered at once and whole.
    const std::string request = TQBReceivedPaymentList::RequestText("", "", 0, 0, true);
    std::mutex mutex;
    std::condition_variable changed;
    // Stays -1 if the answer was never sent in parts, which fails the first check below as 0 does.
    int readBeforeTheRest = -1;
    std::atomic<int> read{0};
    Serve([&](const std::string& body, const std::string& answer, httplib::Response& response) {
        if (body != request) {
            response.set_content(answer, "application/xml");
            return;
        }
        // Half the answer, then the rest once the client has read records
        // of the first half (or after a while, when it reads none).
        response.set_chunked_content_provider("application/xml", [&, answer](std::size_t, httplib::DataSink& sink) {
            // The cut falls wherever the middle is, quite possibly inside a tag or a record, so
            // the reader has to carry an unfinished piece over to the next part.
            const std::size_t half = answer.size() / 2;
            sink.write(answer.data(), half);
            {
                std::unique_lock lock(mutex);
                // Ends when the client reports a record or after 20 s. A client that waits for the
                // whole answer therefore leaves 0 here and fails the test, rather than both sides
                // waiting for each other.
                changed.wait_for(lock, std::chrono::seconds(20), [&] { return read > 0; });
                readBeforeTheRest = read;
            }
            // Taking the length from the total covers odd sizes: 1001 bytes go out as 500 and 501.
            sink.write(answer.data() + half, answer.size() - half);
            sink.done();
            return true;
        });
    });

    TQBConnection remote;
    remote.SetConnectionString(ServedConnection());
    TQBReceivedPaymentList list;
    // Called as records arrive, possibly many times for one answer, with the list growing at each
    // call. The count is changed under the lock so that the waiting server cannot miss the
    // notification between its check and its sleep.
    SendListQuery(remote, "4.1", request, "ReceivePaymentQueryRq", [&](const pugi::xml_node& records) {
        list.ReadRecords(records);
        const std::lock_guard lock(mutex);
        read = list.GetCount();
        changed.notify_all();
    });
    EXPECT_GT(readBeforeTheRest, 0) << "no record read before the rest of the answer was sent";
    // Fewer than were added: with half of the answer held back, the list cannot be complete yet.
    EXPECT_LT(readBeforeTheRest, kPayments);

    TQBConnection local;
    local.SetConnectionString(LocalConnection());
    // The same query twice more, once through a local connection and once read from the answer in
    // one piece, as the measure for the list that arrived in parts.
    TQBReceivedPaymentList inProcess;
    inProcess.SetConnection(&local);
    inProcess.Query("", "", 0, 0);
    TQBReceivedPaymentList whole;
    whole.ReadResponse(local_->Package().Process(*books::OpenCompanyFile(companyFile_), request));
    // At least, not exactly: the company file may hold payments besides those SetUp added.
    EXPECT_GE(list.GetCount(), kPayments);
    EXPECT_EQ(Ids(list), Ids(inProcess));
    EXPECT_EQ(Ids(list), Ids(whole));
}

// What the remote package's HTTP status says wins over what its body holds.
TEST_F(BooksQueryArrival, TheStatusOfTheExchangeIsToldBeforeTheBody) {
    struct TCase {
        const char* Name;
        int Status;
        const char* Body;
        int Code;
        const char* Says;
    };
    // The first body is readable qbXML with a record and a status of its own, so a kit that looked
    // at the body first would report "Not this" or pass on a record. The other two are pages that
    // are no qbXML, and there the message must name the HTTP status.
    const TCase cases[] = {
        {"a refused login with a qbXML body", 401,
         "<?xml version=\"1.0\" ?><QBXML><QBXMLMsgsRs statusCode=\"500\" statusSeverity=\"Error\" "
         "statusMessage=\"Not this\"><ReceivePaymentQueryRs><ReceivePaymentRet/></ReceivePaymentQueryRs>"
         "</QBXMLMsgsRs></QBXML>",
         qb_codes::kCredentialsRefused, "refused the user name or password"},
        {"an error page", 502, "<html><body>Bad gateway</body></html>", qb_codes::kUnreadableAnswer, "HTTP status 502"},
        {"a redirect", 302, "<html>moved</html>", qb_codes::kUnreadableAnswer, "HTTP status 302"},
    };
    // One server serves all the cases: the handler follows this pointer, which is set before each
    // request is sent.
    const TCase* current = nullptr;
    Serve([&](const std::string&, const std::string&, httplib::Response& response) {
        response.status = current->Status;
        response.set_content(current->Body, "text/html");
    });
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        current = &c;
        // A new connection for each case, so that nothing from a refused login carries over to the
        // next.
        TQBConnection remote;
        remote.SetConnectionString(ServedConnection());
        int records = 0;
        try {
            SendListQuery(remote, "4.1", TQBReceivedPaymentList::RequestText("", "", 0, 0, true),
                          "ReceivePaymentQueryRq", [&](const pugi::xml_node&) { ++records; });
            ADD_FAILURE() << "no error";
        } catch (const EIBizQB& error) {
            EXPECT_EQ(error.Code(), c.Code) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.Says), std::string::npos) << error.what();
        }
        // Holds for the 401 case too, whose body does contain a payment record.
        EXPECT_EQ(records, 0);
    }
}

} // namespace
} // namespace torvane::test
