#pragma once
// torvane-books' HTTP side (cpp-httplib): qbXML requests are POSTed to
// /qbxml with HTTP basic authorisation, checked against the company file's
// remote users on every request; the answer is the package's response text.
// A wrong user or password is answered 401, and neither reaches a log.
// Clients are held to the stand-in server's bounds (TGuardedHttpServer): a
// whole-request deadline and a budget of request bytes in flight. A set
// whose client closes its connection leaves the package's queue or stops
// (TBooksCaller::Gone), and a set the package turns away (busy) ends its
// connection once answered.
//
// With TestHooks, the /_test/ routes reach the package's hooks:
//   GET  /_test/log        one line per request: sequence, version, requests,
//                          statuses, then the request text in base64
//   POST /_test/clear-log
//   POST /_test/error      body "<request kind>\n<code>\n<message>"
//   POST /_test/version    body: the highest accepted version
//   POST /_test/lose-answer body "<request kind>\n<count>": the answers of
//                          the next message sets holding it are lost after
//                          their commit (answered 502)
//   GET  /_test/made-by?object=ID  the message set that made the object
//   GET  /_test/made-by?set=ID     the objects the set made, one a line
//                          (a test's oracle, BooksMadeBy.h)
//
// Card charges (BooksMerchant.h): POST /merchant/authorize; the ticket pages
// (the company's remote users sign in with basic authorisation) and the
// sign-up page; with TestHooks also
//   GET  /_test/merchant-log      one line per charge: sequence, status,
//                                 masked card number, amount
//   POST /_test/merchant-refusal  body: the status of the next charge (651, 653)
#include <httplib.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "books/BooksCredentials.h"
#include "books/BooksMerchant.h"
#include "books/BooksPackage.h"
#include "books/BooksSignInGuard.h"
#include "server/GuardedHttpServer.h"
#include "server/ServingThread.h"

namespace torvane::books {

class TBooksHttpServer {
public:
    struct Options {
        std::string Host = "127.0.0.1";
        int Port = 0; // 0: any free port
        bool TestHooks = false;
    };

    // Limits: the clients' bounds (the stand-in server's unless a test sets others).
    TBooksHttpServer(std::shared_ptr<server::TServerDatabase> company, std::shared_ptr<TBooksPackage> package,
                     const server::TGuardedHttpServer::Limits& limits = {});
    ~TBooksHttpServer();
    TBooksHttpServer(const TBooksHttpServer&) = delete;
    TBooksHttpServer& operator=(const TBooksHttpServer&) = delete;

    // Binds and serves on a thread of its own; returns the port. Raises
    // torvane::Exception when the address cannot be bound.
    int Start(const Options& options);
    // Stops within moments: the sets waiting are turned away, those running
    // stopped (a write set changes nothing then), idle connections ended.
    void Stop();
    int Port() const { return port_; }

    // Told about refused requests (the user name, never the password) and
    // about card charges (the card number masked).
    std::function<void(const std::string&)> OnLog;

    TBooksMerchantService& Merchant() { return merchant_; }

private:
    // Whether the request carries a remote user's name and password; answers
    // 401 when not, or while the name or the address is refused for failed
    // sign-ins (TSignInGuard). SignedIn, when given, gets the user's name.
    bool CheckUser(const httplib::Request& req, httplib::Response& res, std::string* signedIn = nullptr);
    void AddMerchantRoutes();
    void AddMerchantTestRoutes();

    std::shared_ptr<server::TServerDatabase> company_;
    std::shared_ptr<TBooksPackage> package_;
    TBooksCredentials credentials_;
    TSignInGuard signIns_;
    TBooksMerchantService merchant_;
    server::TGuardedHttpServer http_;
    server::TServingThread serving_{http_};
    int port_ = 0;
    std::atomic<bool> stopping_{false};
};

} // namespace torvane::books
