// Card charges against the stand-in merchant service on an ephemeral loopback
// port: the values as the service receives them, the session-ticket retries,
// declines and an unreachable service, the ticket pages, tickets that expire
// or are revoked, amounts that are no money, and a log that never shows a
// full card number.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <pugixml.hpp>

#include "books/BooksMerchant.h"
#include "platform/Base64.h"
#include "platform/net/NetClient.h"
#include "sales/core/ibqQBMSAuthorize.h"
#include "sales/core/uQBCCAuthorize.h"
#include "sales/core/uQBConst.h"
#include "sales/core/uQBMerchantForms.h"
#include "sales/core/uQBMerchantTickets.h"
#include "tests/books/BooksTestSupport.h"

namespace torvane::test {
namespace {

// Runs credit card charges through TQBCCAuthorize and checks both ends: what the client raises or
// keeps, and what the service wrote to its charge log. The fixture points the configuration at the
// test's own HTTP server and registers forms that hand out queued tickets, so a charge needing a
// ticket runs without a user. Client and tests meet in the ticket store under kQBMSRegistryKey.
// Tests therefore store or queue their tickets before charging. RawChargeStatus leaves the client
// out, for rules the service has to keep by itself.
constexpr const char* kVisaCard = "4111111111111111";
// The service declines this number once the tickets are accepted. Its last four digits differ from
// the Visa card's, so the masked forms of the two can be told apart in a log.
constexpr const char* kUnknownCard = "4000000000000002";

// Stands in for the ticket forms: each showing stores the next queued ticket
// (an empty one: the user closed the form without saving).
class TQueuedTicketForms : public IMerchantTicketForms {
public:
    void ShowConnectionForm(const std::string& key, const std::string&) override {
        // Counted before the queue is looked at, so a showing that yields no ticket still counts.
        ++ConnectionShown;
        Save(key, kQBMSConnectionTicket, ConnectionTickets);
    }
    void ShowSessionForm(const std::string& key, const std::string&) override {
        ++SessionShown;
        Save(key, kQBMSSessionTicket, SessionTickets);
    }

    std::deque<std::string> ConnectionTickets;
    std::deque<std::string> SessionTickets;
    int ConnectionShown = 0;
    int SessionShown = 0;

private:
    // Uses up one queue entry per showing, first in first out. With {"", "A"} the first showing
    // stores nothing and the second stores "A".
    static void Save(const std::string& key, const char* name, std::deque<std::string>& queue) {
        // front() and pop_front() on an empty deque are undefined, so a form shown more often than
        // the test queued for just saves nothing.
        if (queue.empty())
            return;
        // An empty entry leaves whatever is already stored under that name untouched, but is still
        // popped below.
        if (!queue.front().empty())
            StoreMerchantTicket(key, name, queue.front());
        queue.pop_front();
    }
};

class MerchantCharges : public BooksTest {
protected:
    void SetUp() override {
        // The base set-up has to come first: http_, whose port and merchant service are used next,
        // comes from there.
        BooksTest::SetUp();
        Merchant().EnableChargeLog();
        PointAtMerchantService("127.0.0.1:" + std::to_string(http_->Port()));
        // The test keeps its own pointer to the registered forms, to fill their queues and read
        // their counters while charges run.
        forms_ = std::make_shared<TQueuedTicketForms>();
        RegisterMerchantTicketForms(forms_);
        // The same key StoreConnectionTicket writes under; with another one the authorizer would
        // not find the stored ticket.
        authorizer_.SetRegistryKey(kQBMSRegistryKey);
    }
    void TearDown() override {
        // Takes this test's forms out again, so that a later test cannot be served from their
        // queues.
        RegisterMerchantTicketForms(nullptr);
        BooksTest::TearDown();
    }

    // A configuration of its own per address: the configuration is read
    // again when its path changes.
    void PointAtMerchantService(const std::string& address) {
        // The counter gives each call a new path: SetUp writes merchant-1.conf, and a test that
        // calls this again gets merchant-2.conf. Rewriting the same file would leave the old
        // address in use.
        const std::string file = home_->Path() + "merchant-" + std::to_string(++configs_) + ".conf";
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the variable names it.
        std::ofstream(file) << DefaultTestConfig() << "MerchantService = " << address << "\n";
        // The last argument makes setenv replace a value that is already set.
        setenv("TORVANE_CONFIG", file.c_str(), 1);
    }

    books::TBooksMerchantService& Merchant() { return http_->Merchant(); }

    void StoreConnectionTicket() {
        // Issuing a ticket ends the one issued before, so the store is given the new one in the
        // same step.
        StoreMerchantTicket(kQBMSRegistryKey, kQBMSConnectionTicket, Merchant().IssueConnectionTicket());
    }

    // A charge the service approves as it stands; tests change just the field they are about.
    static TQBCCCharge SampleCharge(const std::string& number = kVisaCard) {
        TQBCCCharge charge;
        charge.CardNumber = number;
        charge.NameOnCard = "Dana Whitfield";
        charge.ExpirationMonth = 7;
        // Goes through the setter because that is where short years are completed, such as 9 to
        // 2009.
        charge.SetExpirationYear(2031);
        charge.SecurityCode = 123;
        charge.StreetAddress = "12 Harbour Road";
        charge.PostalCode = "30301";
        // Raw currency counts ten-thousandths: 125000 is 12.50.
        charge.Amount = Currency::FromRaw(125000);
        return charge;
    }

    // The code the charge raised as the merchant component's error; 0 when
    // it returned, -1 when it raised something else.
    int ChargeCode(const TQBCCCharge& charge) {
        try {
            authorizer_.Charge(charge);
            return 0;
        } catch (const EibqQBMSAuthorize& error) {
            return error.Code();
        } catch (const std::exception&) {
            // No test expects -1, so an error of another kind shows as a mismatch instead of
            // passing for a status.
            return -1;
        }
    }

    // A GET (or an empty POST) to the service, signed in with "user:password"
    // unless empty; answers the status and the body.
    long Send(bool post, const std::string& path, const std::string& credentials, std::string* body = nullptr) {
        TNetClient client;
        // Keeps a 401 an ordinary result, so the tests can compare the status.
        client.FailOnHttpError = false;
        TNetStringSink sink;
        TNetHeaders headers;
        // Without credentials no header is sent at all, which is the case of a caller who has not
        // signed in.
        if (!credentials.empty())
            headers.push_back({"Authorization", "Basic " + Base64Encode(credentials)});
        const std::string url = "http://127.0.0.1:" + std::to_string(http_->Port()) + path;
        const long status = post ? client.Post(url, "", headers, sink).Status : client.Get(url, sink, headers).Status;
        if (body)
            *body = sink.Text();
        return status;
    }

    // The status of a charge of the Visa card sent straight to the service
    // with these tickets ("": none) and amount.
    int RawChargeStatus(const std::string& connection, const std::string& session, const std::string& amount) {
        // Calls the service object directly, so the client's retries and amount formatting play no
        // part. The arguments go into the XML unescaped and must hold no markup characters. An
        // empty ticket is sent as an empty element.
        const std::string answer = Merchant().Authorize(
            "<?xml version=\"1.0\"?><CardAuthorizeRq><ConnectionTicket>" + connection +
            "</ConnectionTicket><SessionTicket>" + session +
            "</SessionTicket><CardNumber>4111111111111111</CardNumber><CardExpMonth>7</CardExpMonth>"
            "<CardExpYear>2031</CardExpYear><TransactionAmount>" +
            amount + "</TransactionAmount></CardAuthorizeRq>");
        pugi::xml_document document;
        document.load_string(answer.c_str());
        // An answer without this element or attribute gives -1, which no test expects.
        return document.child("CardAuthorizeRs").attribute("statusCode").as_int(-1);
    }

    std::shared_ptr<TQueuedTicketForms> forms_;
    // Lives as long as one test, so its session ticket and last response carry over from charge to
    // charge within it.
    TQBCCAuthorize authorizer_;
    int configs_ = 0;
};

TEST_F(MerchantCharges, TheServiceReceivesTheValuesInItsForm) {
    StoreConnectionTicket();
    struct TRow {
        int Year;
        std::int64_t AmountRaw;
        int SecurityCode;
        const char* SentYear;
        const char* SentAmount;
        const char* SentCode;
        int Status; // an amount that rounds to nothing charges nothing
    };
    // Years below 100 count from 2000: 0 gives 2000 and 99 gives 2099. Amounts are rounded to
    // cents: 12345678 is 1234.5678 and goes out as 1234.57, 49 is 0.0049 and becomes 0.00, 50 is
    // 0.0050 and becomes 0.01. A security code of 0 is sent as "0", not left out.
    const TRow rows[] = {
        {9, 125000, 123, "2009", "12.50", "123", 0},
        {99, 0, 0, "2099", "0.00", "0", qbms_codes::kUnreadableRequest},
        {0, 12345678, 4567, "2000", "1234.57", "4567", 0},
        {2031, 49, 0, "2031", "0.00", "0", qbms_codes::kUnreadableRequest},
        {2031, 50, 0, "2031", "0.01", "0", 0},
    };
    for (const TRow& row : rows) {
        TQBCCCharge charge = SampleCharge();
        charge.SetExpirationYear(row.Year);
        charge.Amount = Currency::FromRaw(row.AmountRaw);
        charge.SecurityCode = row.SecurityCode;
        // Stops the test on a surprise, since the last log entry read below might then belong to
        // an earlier row or not exist.
        ASSERT_EQ(ChargeCode(charge), row.Status) << row.AmountRaw;
        // Only an approved charge fills the response; after a refused one it would still show an
        // earlier row's.
        if (row.Status == 0) {
            const TQBCCResponse& response = authorizer_.Response();
            EXPECT_EQ(response.Code, 0);
            EXPECT_EQ(response.Message, "Approved");
            EXPECT_FALSE(response.TransactionId.empty());
            EXPECT_FALSE(response.AuthCode.empty());
            EXPECT_NE(response.TransactionInfo.find("xxxxxxxxxxxx1111"), std::string::npos) << response.TransactionInfo;
            EXPECT_EQ(response.TransactionInfo.find(kVisaCard), std::string::npos);
        }

        // Checked for the refused rows too: the service logs an attempt even when it cannot accept
        // the amount.
        const books::TMerchantChargeRecord sent = Merchant().ChargeLog().back();
        EXPECT_EQ(sent.CardExpYear, row.SentYear) << row.Year;
        EXPECT_EQ(sent.TransactionAmount, row.SentAmount) << row.AmountRaw;
        EXPECT_EQ(sent.CardSecurityCode, row.SentCode);
        EXPECT_EQ(sent.CardExpMonth, "7");
        EXPECT_EQ(sent.NameOnCard, "Dana Whitfield");
        EXPECT_EQ(sent.StreetAddress, "12 Harbour Road");
        EXPECT_EQ(sent.PostalCode, "30301");
    }
    // A stored connection ticket is enough here, because no session ticket has been issued for the
    // account.
    EXPECT_EQ(forms_->ConnectionShown, 0);
    EXPECT_EQ(forms_->SessionShown, 0);
}

TEST_F(MerchantCharges, NoConnectionTicketAfterTheSetUpFormChargesNothing) {
    // One showing in which the user closes the form without saving.
    forms_->ConnectionTickets = {""};
    try {
        authorizer_.Charge(SampleCharge());
        FAIL() << "charged without a connection ticket";
    } catch (const EIBizQB& error) {
        // A missing ticket has to be noticed before anything is sent, so an error of the service's
        // kind is a failure here. This handler stands first to keep it apart from the plain
        // exception expected below.
        FAIL() << "reached the service: " << error.what();
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(),
                     "A QuickBooks Merchant Services connection ticket is required to process credit cards.");
    }
    EXPECT_EQ(forms_->ConnectionShown, 1);
    EXPECT_TRUE(Merchant().ChargeLog().empty());
}

TEST_F(MerchantCharges, TheSetUpFormsTicketServesEveryLaterCharge) {
    // The line breaks around the ticket must not spoil it: the charges below go through in spite
    // of them.
    forms_->ConnectionTickets = {"\r\n" + Merchant().IssueConnectionTicket() + "\r\n"};
    EXPECT_EQ(ChargeCode(SampleCharge()), 0);
    EXPECT_EQ(ChargeCode(SampleCharge()), 0);
    // A second authorizer shares nothing with the first but the ticket store, so its charge shows
    // that the ticket was kept there and not just in memory.
    TQBCCAuthorize nextRun;
    nextRun.SetRegistryKey(kQBMSRegistryKey);
    EXPECT_NO_THROW(nextRun.Charge(SampleCharge()));
    EXPECT_EQ(forms_->ConnectionShown, 1);
    EXPECT_EQ(Merchant().ChargeLog().size(), 3u);
}

TEST_F(MerchantCharges, ATicketTheServiceDidNotIssueIsRefused) {
    StoreMerchantTicket(kQBMSRegistryKey, kQBMSConnectionTicket, "CT-made-up");
    EXPECT_EQ(ChargeCode(SampleCharge()), qbms_codes::kConnectionTicketRefused);
    StoreConnectionTicket();
    // The charge below is refused with this ticket, forgets it and is tried again without one.
    // That succeeds because no session ticket was ever issued here; had there been one, the retry
    // would be refused as well.
    authorizer_.StoreSessionTicket("ST-made-up");
    // A session ticket it did not issue is refused like an expired one.
    EXPECT_EQ(ChargeCode(SampleCharge()), 0);
    EXPECT_EQ(authorizer_.GetSessionTicket(), "");
}

TEST_F(MerchantCharges, ASessionTicketAskedForServesTheNextCharges) {
    StoreConnectionTicket();
    const std::string session = Merchant().IssueSessionTicket();
    forms_->SessionTickets = {session};
    // Refuses the next attempt only. The charge then shows the session form, takes the queued
    // ticket and goes out again.
    Merchant().InjectRefusal(qbms_codes::kSessionTicketRequired);
    EXPECT_EQ(ChargeCode(SampleCharge()), 0);
    EXPECT_EQ(forms_->SessionShown, 1);
    EXPECT_EQ(authorizer_.GetSessionTicket(), session);

    EXPECT_EQ(ChargeCode(SampleCharge()), 0);
    const auto log = Merchant().ChargeLog();
    // Three attempts for two charges: the refused one without a ticket, its retry with the form's
    // ticket, and the second charge, which sends the stored ticket straight away.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_FALSE(log[0].SessionTicketSent);
    EXPECT_TRUE(log[1].SessionTicketSent);
    EXPECT_TRUE(log[2].SessionTicketSent);
    EXPECT_EQ(forms_->SessionShown, 1);
}

TEST_F(MerchantCharges, EachRefusalOfTheSessionIsRetriedOnceOnly) {
    StoreConnectionTicket();
    struct TRow {
        const char* Case;
        std::vector<int> Refusals;
        const char* RetriedCard;
        int Raised;
    };
    // With 653 the form supplies another ticket and the retry meets the second refusal. With 651
    // the ticket is dropped and the retry goes without. In the last two rows just the first
    // attempt's refusal is injected; the 653 that is raised is the service's own answer to the
    // missing ticket.
    const TRow rows[] = {
        {"653 twice", {653, 653}, kVisaCard, 653},
        {"651 twice", {651, 651}, kVisaCard, 651},
        // The retry goes without a session ticket, which the account asks
        // for once it has issued one, whatever the card.
        {"651, then a card that would be declined", {651}, kUnknownCard, 653},
        {"651, then a card that would be approved", {651}, kVisaCard, 653},
    };
    for (const TRow& row : rows) {
        authorizer_.StoreSessionTicket(Merchant().IssueSessionTicket());
        // Issuing this ticket ends the one stored just above. That does not matter, as the
        // injected refusal answers the first attempt before the ticket is judged.
        forms_->SessionTickets = {Merchant().IssueSessionTicket()};
        // The log grows over the rows, so each row counts from here.
        const std::size_t before = Merchant().ChargeLog().size();
        for (const int code : row.Refusals)
            Merchant().InjectRefusal(code);
        // The first attempt is refused before the card is looked at.
        EXPECT_EQ(ChargeCode(SampleCharge(row.RetriedCard)), row.Raised) << row.Case;
        EXPECT_EQ(Merchant().ChargeLog().size() - before, 2u) << row.Case;
        if (row.Refusals[0] == 651) {
            EXPECT_EQ(authorizer_.GetSessionTicket(), "") << row.Case;
            EXPECT_FALSE(Merchant().ChargeLog().back().SessionTicketSent) << row.Case;
        }
        forms_->SessionTickets.clear();
    }
    // Only the first row opens the form: a 651 does not ask for a ticket, and a 653 met on the
    // retry is raised at once.
    EXPECT_EQ(forms_->SessionShown, 1);
}

TEST_F(MerchantCharges, ADeclinedCardRaisesAndNoLogShowsAFullNumber) {
    StoreConnectionTicket();
    authorizer_.Charge(SampleCharge());
    // Kept to show that the declined charge leaves the response of the approved one in place.
    const std::string approvedId = authorizer_.Response().TransactionId;
    try {
        authorizer_.Charge(SampleCharge(kUnknownCard));
        FAIL() << "a declined card was taken for approved";
    } catch (const EibqQBMSAuthorize& error) {
        EXPECT_EQ(error.Code(), qbms_codes::kCardDeclined);
        EXPECT_STREQ(error.what(), "670: The card was declined.");
    }
    EXPECT_EQ(authorizer_.Response().TransactionId, approvedId); // not refilled

    // Gathers the HTTP server's log and the service's charge log, so one search covers both.
    std::string logs;
    for (const std::string& line : httpLog_)
        logs += line + "\n";
    for (const books::TMerchantChargeRecord& charge : Merchant().ChargeLog())
        logs += charge.MaskedCardNumber + "\n";
    // The masked numbers are looked for first: they prove that both cards were logged, without
    // which the absence of the full numbers would say nothing.
    EXPECT_NE(logs.find("xxxxxxxxxxxx0002"), std::string::npos) << logs;
    EXPECT_NE(logs.find("xxxxxxxxxxxx1111"), std::string::npos) << logs;
    EXPECT_EQ(logs.find(kUnknownCard), std::string::npos) << logs;
    EXPECT_EQ(logs.find(kVisaCard), std::string::npos) << logs;
}

TEST_F(MerchantCharges, AnUnreachableServiceChargesNothing) {
    StoreConnectionTicket();
    // A port on which nothing is expected to listen. The real service keeps running, so its empty
    // log below shows that the charge did not go to the former address.
    PointAtMerchantService("127.0.0.1:1");
    try {
        authorizer_.Charge(SampleCharge());
        FAIL() << "charged without a service";
    } catch (const EibqQBMSAuthorize& error) {
        EXPECT_EQ(error.Code(), qb_codes::kPackageUnreachable);
        EXPECT_NE(std::string(error.what()).find("cannot be reached"), std::string::npos) << error.what();
        EXPECT_EQ(std::string(error.what()).find(kVisaCard), std::string::npos);
    }
    EXPECT_TRUE(Merchant().ChargeLog().empty());
}

TEST_F(MerchantCharges, TheTicketPagesIssueTicketsToTheCompanysUsersOnly) {
    const auto fetch = [&](const std::string& path, const std::string& credentials, std::string& body) {
        return Send(false, path, credentials, &body);
    };
    std::string page;
    EXPECT_EQ(fetch(kMerchantConnectionPagePath, "", page), 401);
    EXPECT_EQ(fetch(kMerchantConnectionPagePath, "Admin:wrong", page), 401);
    ASSERT_EQ(fetch(std::string(kMerchantConnectionPagePath) + "?serviceid=1002&appid=", "Admin:books-demo", page),
              200);
    const std::size_t at = page.find("CT-");
    ASSERT_NE(at, std::string::npos) << page;
    // The ticket runs from "CT-" to the end of its line: found at 40 with the line break at 60, it
    // is 20 characters long. If no line break follows, substr takes the rest of the page.
    StoreMerchantTicket(kQBMSRegistryKey, kQBMSConnectionTicket, page.substr(at, page.find('\n', at) - at));
    EXPECT_EQ(ChargeCode(SampleCharge()), 0);

    // Fetched after the charge on purpose: once a session ticket has been issued, a charge without
    // one is refused.
    ASSERT_EQ(fetch(kMerchantSessionPagePath, "Admin:books-demo", page), 200);
    EXPECT_NE(page.find("ST-"), std::string::npos) << page;
    EXPECT_EQ(fetch(kMerchantSignUpPagePath, "", page), 200);
}

TEST_F(MerchantCharges, TicketsExpireAndAreRevokedByANewTicketOrASignOut) {
    const std::time_t start = std::time(nullptr);
    std::time_t now = start;
    // The service asks this clock for the time, so a test can pass a year by setting now.
    Merchant().Clock = [&] { return now; };
    const auto signOut = [&](const std::string& credentials) {
        return Send(true, books::kMerchantSignOutPath, credentials);
    };
    // What ends a ticket, and whether the session ticket (else the connection ticket) it ends.
    const struct {
        const char* Case;
        std::function<void()> End;
        bool Session;
    } cases[] = {
        {"the connection ticket's year is over", [&] { now = start + books::kConnectionTicketSeconds + 1; }, false},
        {"a new connection ticket", [&] { Merchant().IssueConnectionTicket(); }, false},
        {"the session's hours are over", [&] { now = start + books::kSessionTicketSeconds + 1; }, true},
        {"a new session ticket", [&] { Merchant().IssueSessionTicket(); }, true},
        {"a sign-out", [&] { EXPECT_EQ(signOut("Admin:books-demo"), 200); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        // The clock goes back before new tickets are issued. Left a year ahead by the first case,
        // they would be dated from then, and the step to the end of the session's hours would lead
        // into their past.
        now = start;
        StoreConnectionTicket();
        authorizer_.StoreSessionTicket(Merchant().IssueSessionTicket());
        c.End();
        const std::size_t before = Merchant().ChargeLog().size();
        if (c.Session) {
            // Refused, then retried without the session as an unknown one
            // is, which the account no longer takes.
            EXPECT_EQ(ChargeCode(SampleCharge()), qbms_codes::kSessionTicketRequired);
            // Makes sure both entries exist before they are read: the refused attempt at before,
            // its retry right after it.
            ASSERT_EQ(Merchant().ChargeLog().size() - before, 2u);
            EXPECT_EQ(Merchant().ChargeLog()[before].Code, qbms_codes::kSessionTicketRefused);
            EXPECT_EQ(Merchant().ChargeLog()[before + 1].Code, qbms_codes::kSessionTicketRequired);
            EXPECT_EQ(authorizer_.GetSessionTicket(), "");
        } else {
            // The session ticket has run out too when the year is over, yet the connection ticket
            // is what gets refused: the service judges it first.
            EXPECT_EQ(ChargeCode(SampleCharge()), qbms_codes::kConnectionTicketRefused);
        }
    }
    // Signing out takes valid credentials as well, so a stranger cannot end the company's session.
    EXPECT_EQ(signOut(""), 401);
    EXPECT_EQ(signOut("Admin:wrong"), 401);
}

TEST_F(MerchantCharges, AnAmountThatIsNoMoneyOrNothingIsRefused) {
    // Only a connection ticket is issued, so charges may go without a session ticket and the
    // amount alone decides.
    const std::string ticket = Merchant().IssueConnectionTicket();
    const auto status = [&](const std::string& amount) { return RawChargeStatus(ticket, "", amount); };
    // Accepted are plain digits, alone or with two decimals, that come to more than nothing. The
    // whole text has to fit: "1e3", "12." and " 12.50" are refused although a number could be read
    // from part of them. The last amount has the right form but is too large.
    const struct {
        const char* Amount;
        int Status;
    } cases[] = {
        {"12.50", 0}, {"0.00", 660},  {"0", 660},      {"000.0", 660},    {"0.01", 0},   {"10", 0},
        {"7", 0},     {"-5.00", 660}, {"1e3", 660},    {"12.345", 660},   {"12.", 660},  {".50", 660},
        {"abc", 660}, {"", 660},      {" 12.50", 660}, {"1,000.00", 660}, {"0x10", 660}, {"99999999999999.00", 660}};
    for (const auto& c : cases)
        EXPECT_EQ(status(c.Amount), c.Status) << "'" << c.Amount << "'";
    // A refused amount must not be copied into the log as it was sent.
    for (const books::TMerchantChargeRecord& charge : Merchant().ChargeLog())
        EXPECT_EQ(charge.TransactionAmount.find("abc"), std::string::npos);
}

// A sign-out must end charging until a new session: leaving the ticket out
// is no way around it.
TEST_F(MerchantCharges, OnceASessionTicketWasIssuedNoChargeGoesWithoutOne) {
    const std::string connection = Merchant().IssueConnectionTicket();
    // Returns an empty string so that it can serve as a step's Before: it signs out, then has the
    // charge sent without a ticket.
    const auto signOut = [&] {
        EXPECT_EQ(Send(true, books::kMerchantSignOutPath, "Admin:books-demo"), 200);
        return std::string();
    };
    // Kept outside the steps so that a later one can send the same ticket again after the
    // sign-out.
    std::string session;
    // The steps build on each other and must stay in this order. No ticket, or one of blanks only,
    // is answered as required; a ticket that was ended is answered as refused.
    const struct {
        const char* Case;
        std::function<std::string()> Before; // what happens first; answers the session ticket to send
        int Status;
    } steps[] = {
        {"no session ticket was ever issued", [] { return std::string(); }, 0},
        {"the session ticket", [&] { return session = Merchant().IssueSessionTicket(); }, 0},
        {"no ticket while one is valid", [] { return std::string(); }, qbms_codes::kSessionTicketRequired},
        {"no ticket after a sign-out", signOut, qbms_codes::kSessionTicketRequired},
        {"the signed-out ticket", [&] { return session; }, qbms_codes::kSessionTicketRefused},
        {"blanks for a ticket", [] { return std::string(" \r\n "); }, qbms_codes::kSessionTicketRequired},
        {"a new session ticket", [&] { return Merchant().IssueSessionTicket(); }, 0},
    };
    for (const auto& step : steps)
        EXPECT_EQ(RawChargeStatus(connection, step.Before(), "12.50"), step.Status) << step.Case;
}

} // namespace
} // namespace torvane::test
