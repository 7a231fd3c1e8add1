/*
 * Serves the accounting package over HTTP: message sets posted by signed-in users, card charges,
 * and the pages that hand out merchant tickets. A message set passes CheckUser first, then goes to
 * the package together with a caller record that tells it whose request it is and whether anyone
 * still waits for the answer. The constructor adds the regular routes; Start adds the test routes
 * when asked to, and only then opens the port. Stop raises stopping_, which running sets read
 * through that caller record, and lowers it once the server has ended.
 */
#include "BooksHttpServer.h"

#include <sstream>

#include "books/BooksMadeBy.h"
#include "platform/Base64.h"
#include "sales/core/ibqQBMSAuthorize.h"
#include "sales/core/ibqTransport.h"
#include "sales/core/uQBConst.h"
#include "server/StandInServer.h"
#include "utils/LogText.h"

namespace torvane::books {

namespace {

// User and password of a basic authorisation header; false when there is none.
bool BasicCredentials(const httplib::Request& req, std::string& user, std::string& password) {
    const std::string header = req.get_header_value("Authorization");
    // The six characters include the space after the scheme. On any failure the two outputs are
    // left as they came in, so CheckUser goes on with an empty name.
    if (header.size() < 6 || header.compare(0, 6, "Basic ") != 0)
        return false;
    std::string decoded;
    if (!Base64Decode(header.substr(6), decoded))
        return false;
    // The first colon divides the two, so a password may hold colons itself: ann:a:b gives the
    // user ann and the password a:b.
    const std::size_t colon = decoded.find(':');
    if (colon == std::string::npos) {
        // The decoded text contains the password, so it is wiped on this way out as well as on the
        // regular one.
        WipeString(decoded);
        return false;
    }
    user = decoded.substr(0, colon);
    password = decoded.substr(colon + 1);
    WipeString(decoded);
    return true;
}

// Sets in work and waiting hold a connection worker each: they never hold
// them all.
static_assert(TBooksPackage::kSetsAtOnce + TBooksPackage::kWaitingSets <=
                  server::TStandInServer::kMaxConnectionWorkers / 2,
              "the package's sets leave connection workers to the other clients");

} // namespace

// The sign-in store and the merchant service are built from the member company_, as the parameter
// has been moved from by then. Members are initialised in the order they are declared, so company_
// has to be declared before both.
TBooksHttpServer::TBooksHttpServer(std::shared_ptr<server::TServerDatabase> company,
                                   std::shared_ptr<TBooksPackage> package,
                                   const server::TGuardedHttpServer::Limits& limits)
    : company_(std::move(company)), package_(std::move(package)), credentials_(*company_), merchant_(company_),
      http_(TBooksPackage::kMaxRequestSize, limits) {
    http_.Post(kQBXMLPath, [this](const httplib::Request& req, httplib::Response& res) {
        server::TGuardedHttpServer::RequestRead(); // the package's time is its own
        std::string user;
        if (!CheckUser(req, res, &user))
            return;
        TBooksCaller caller;
        // The owner is built from the canonical form of the name and not from the spelling the
        // client happened to send.
        caller.Owner = "user:" + CanonicalUserName(user);
        // Lets the package ask during a long set whether to go on: the answer changes when the
        // client leaves or when Stop begins.
        caller.Gone = [this] { return stopping_ || server::TGuardedHttpServer::ClientGone(); };
        try {
            res.set_content(package_->Process(*company_, req.body, caller), "application/xml; charset=utf-8");
        } catch (const EBooksAnswerLost&) {
            // A lost answer reaches the client as a gateway error without a body; it gets no
            // package status to read.
            res.status = 502;
        }
        // A client turned away reconnects: kept alive, a client that sends
        // again at once on many connections would hold every connection
        // worker with its refusals, and the others' connections would wait.
        if (caller.TurnedAway) {
            // The header tells the client not to reuse the connection, and the call below ends it
            // from this side even if the client would keep it.
            res.set_header("Connection", "close");
            server::TGuardedHttpServer::EndConnectionAfterAnswer();
        }
    });
    AddMerchantRoutes();
}

// Decides on a request's sign-in and, when it fails, writes the complete refusal, so a caller just
// returns on false. The signed-in name is handed out on success alone.
bool TBooksHttpServer::CheckUser(const httplib::Request& req, httplib::Response& res, std::string* signedIn) {
    std::string user;
    std::string password;
    // Set up before the password is read, so that it is wiped on every return.
    TWipeOnExit wipe(password);
    const bool given = BasicCredentials(req, user, password);
    const int refusedFor = signIns_.SecondsRefused(user, req.remote_addr);
    // The waiting time is tested first: during it even the right password is not checked, and the
    // attempt is refused like the others.
    if (refusedFor == 0 && given && credentials_.Check(user, password)) {
        signIns_.Succeeded(user);
        if (signedIn)
            *signedIn = user;
        return true;
    }
    // Every failure counts, also one without a name; one made while refused
    // does not (it was never checked).
    if (refusedFor == 0)
        signIns_.Failed(user, req.remote_addr, credentials_.IsUser(user));
    // MayLog limits how often refusals are logged and reports how many were left out since, which
    // the line then mentions. The name comes from the client, so it is cut to 64 characters and
    // escaped before it goes into the log.
    if (std::size_t leftOut = 0; OnLog && signIns_.MayLog(leftOut))
        OnLog("refused a request for user \"" + EscapeForLog(user.substr(0, 64)) + "\" from " + req.remote_addr +
              (refusedFor > 0 ? " (too many failed sign-ins)" : "") +
              (leftOut > 0 ? "; " + std::to_string(leftOut) + " more refusals not logged" : ""));
    res.status = 401;
    res.set_header("WWW-Authenticate", "Basic realm=\"torvane-books\"");
    // The client learns how long to wait, both in the header for programs and in the text for
    // people. The other refusal does not say whether the name or the password was wrong.
    if (refusedFor > 0) {
        res.set_header("Retry-After", std::to_string(refusedFor));
        res.set_content("Too many failed sign-ins: try again in " + std::to_string(refusedFor) + " seconds.\n",
                        "text/plain");
    } else {
        res.set_content("The user name or password is not valid.\n", "text/plain");
    }
    return false;
}

// The route handlers hold this object's address, so serving has to end before the members go.
TBooksHttpServer::~TBooksHttpServer() { Stop(); }

int TBooksHttpServer::Start(const Options& options) {
    if (serving_.Running())
        throw Exception("torvane-books is serving already.");
    // Test routes and the logs behind them are set up before the port opens, so the first request
    // already finds them and is recorded.
    if (options.TestHooks) {
        AddMerchantTestRoutes();
        package_->EnableRequestLog();
        http_.Get("/_test/log", [this](const httplib::Request&, httplib::Response& res) {
            std::ostringstream out;
            // One entry a line with tabs between the fields. The text is Base64 because its own
            // tabs and line breaks would otherwise break up the columns.
            for (const TBooksLogEntry& e : package_->RequestLog())
                out << e.Sequence << '\t' << e.Version << '\t' << e.Requests << '\t' << e.Statuses << '\t'
                    << Base64Encode(e.Text) << '\n';
            res.set_content(out.str(), "text/plain");
        });
        http_.Post("/_test/clear-log", [this](const httplib::Request&, httplib::Response& res) {
            package_->ClearRequestLog();
            res.set_content("OK\n", "text/plain");
        });
        http_.Post("/_test/error", [this](const httplib::Request& req, httplib::Response& res) {
            std::istringstream body(req.body);
            std::string kind;
            std::string code;
            std::string message;
            std::getline(body, kind);
            std::getline(body, code);
            std::getline(body, message);
            // At most nine digits keep std::stoi within an int, as 999999999 is below 2147483647,
            // and the tests for empty and non-digit text keep it from throwing. The message may be
            // empty.
            if (kind.empty() || code.empty() || code.size() > 9 ||
                code.find_first_not_of("0123456789") != std::string::npos) {
                res.status = 400;
                res.set_content("body: request kind, code and message, one a line\n", "text/plain");
                return;
            }
            package_->InjectError(kind, std::stoi(code), message);
            res.set_content("OK\n", "text/plain");
        });
        http_.Post("/_test/lose-answer", [this](const httplib::Request& req, httplib::Response& res) {
            std::istringstream body(req.body);
            std::string kind;
            std::string count;
            std::getline(body, kind);
            std::getline(body, count);
            // An empty count passes on purpose and means 1 below; four digits allow up to 9999.
            if (kind.empty() || count.size() > 4 || count.find_first_not_of("0123456789") != std::string::npos) {
                res.status = 400;
                res.set_content("body: request kind, then the count of answers to lose (1 unless given)\n",
                                "text/plain");
                return;
            }
            package_->LoseAnswers(kind, count.empty() ? 1 : std::stoi(count));
            res.set_content("OK\n", "text/plain");
        });
        package_->RecordMakers();
        http_.Get("/_test/made-by", [this](const httplib::Request& req, httplib::Response& res) {
            server::TGuardedHttpServer::RequestRead();
            std::string out;
            // When both parameters are given, object wins and set is ignored.
            if (req.has_param("object")) {
                out = TBooksMadeBy::SetOf(*company_, req.get_param_value("object")) + "\n";
            } else if (req.has_param("set")) {
                for (const std::string& object : TBooksMadeBy::ObjectsOf(*company_, req.get_param_value("set")))
                    out += object + "\n";
            } else {
                res.status = 400;
                out = "parameter: object=<TxnID or ListID>, or set=<message set id>\n";
            }
            res.set_content(out, "text/plain");
        });
        http_.Post("/_test/version", [this](const httplib::Request& req, httplib::Response& res) {
            // A version the package rejects arrives as an exception and is answered as a bad
            // request, with its message as the text.
            try {
                package_->SetHighestVersion(req.body);
                res.set_content("OK\n", "text/plain");
            } catch (const std::exception& error) {
                res.status = 400;
                res.set_content(std::string(error.what()) + "\n", "text/plain");
            }
        });
    }
    // Keeps the port that serving_ reports back, which is also what the caller gets.
    port_ = serving_.Start(options.Host, options.Port, "the port is in use (is another torvane-books running?)");
    return port_;
}

// May be called at any time and more than once; when nothing is serving it returns at once, so the
// destructor can call it after an explicit stop.
void TBooksHttpServer::Stop() {
    if (!serving_.Running())
        return;
    // Sets waiting leave and running ones stop (each within a tenth of a
    // second), idle connections end, then the workers are waited for.
    stopping_ = true;
    http_.EndConnections();
    serving_.Stop();
    // Lowered only after the workers have ended. Earlier, a set still running could miss the
    // signal; left raised, every set after a new Start would believe its caller gone.
    stopping_ = false;
}

// --- card charges

void TBooksHttpServer::AddMerchantRoutes() {
    // Passes lines on through a lambda that looks at OnLog for each line, so a log set after
    // construction is used too.
    merchant_.OnLog = [this](const std::string& line) {
        if (OnLog)
            OnLog(line);
    };
    http_.Post(kMerchantAuthorizePath, [this](const httplib::Request& req, httplib::Response& res) {
        server::TGuardedHttpServer::RequestRead();
        res.set_content(merchant_.Authorize(req.body), "application/xml; charset=utf-8");
    });
    // Builds the handler for a ticket page; the two pages differ in a word and in the member
    // function that issues the ticket. Both are captured by value because the handler outlives
    // this function.
    const auto ticketPage = [this](const char* what, std::string (TBooksMerchantService::*issue)()) {
        return [this, what, issue](const httplib::Request& req, httplib::Response& res) {
            // Stands before the issuing call, so a refused visitor causes no ticket to be made.
            if (!CheckUser(req, res))
                return;
            // The page contains a ticket, which no browser or proxy should keep a copy of.
            res.set_header("Cache-Control", "no-store");
            res.set_content(
                std::string("Your ") + what + " ticket for the demo merchant account:\n\n" + (merchant_.*issue)() +
                    "\n\nCopy the ticket line above alone, without these words, into the window that asked for it "
                    "and save it.\n",
                "text/plain; charset=utf-8");
        };
    };
    http_.Get(kMerchantConnectionPagePath, ticketPage("connection", &TBooksMerchantService::IssueConnectionTicket));
    http_.Get(kMerchantSessionPagePath, ticketPage("session", &TBooksMerchantService::IssueSessionTicket));
    // Signing out ends the session tickets; a POST, so no page merely fetched does it.
    http_.Post(kMerchantSignOutPath, [this](const httplib::Request& req, httplib::Response& res) {
        if (!CheckUser(req, res))
            return;
        server::TGuardedHttpServer::RequestRead();
        merchant_.SignOut();
        res.set_header("Cache-Control", "no-store");
        res.set_content("Signed out: the session tickets of the demo merchant account no longer charge cards.\n",
                        "text/plain; charset=utf-8");
    });
    // Fixed text that depends on no state, hence neither a captured object nor a sign-in.
    http_.Get(kMerchantSignUpPagePath, [](const httplib::Request&, httplib::Response& res) {
        res.set_content("The stand-in accounting package keeps one demo merchant account; no sign-up is needed.\n"
                        "Get its connection ticket from the set-up page, signing in as a remote user of the "
                        "company file.\n",
                        "text/plain; charset=utf-8");
    });
}

// Called from Start with the other test routes; without it the charge log is not switched on here.
// The rows show the masked card number, with tabs between the fields as in the request log.
void TBooksHttpServer::AddMerchantTestRoutes() {
    merchant_.EnableChargeLog();
    http_.Get("/_test/merchant-log", [this](const httplib::Request&, httplib::Response& res) {
        std::ostringstream out;
        for (const TMerchantChargeRecord& charge : merchant_.ChargeLog())
            out << charge.Sequence << '\t' << charge.Code << '\t' << charge.MaskedCardNumber << '\t'
                << charge.TransactionAmount << '\n';
        res.set_content(out.str(), "text/plain");
    });
    http_.Post("/_test/merchant-refusal", [this](const httplib::Request& req, httplib::Response& res) {
        // Trimming lets a body that ends in a line break pass the digits test. The limit of nine
        // digits again keeps the number within an int.
        const std::string code = Trim(req.body);
        if (code.empty() || code.size() > 9 || code.find_first_not_of("0123456789") != std::string::npos) {
            res.status = 400;
            res.set_content("body: the status of the next charge\n", "text/plain");
            return;
        }
        merchant_.InjectRefusal(std::stoi(code));
        res.set_content("OK\n", "text/plain");
    });
}

} // namespace torvane::books
