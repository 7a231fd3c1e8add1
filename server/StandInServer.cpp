#include "StandInServer.h"

#include <sys/socket.h>

#include <chrono>
#include <sstream>

#include "platform/remoting/transport/ROMessageFrame.h"
#include "server/ConnectionWorkers.h"

namespace torvane::server {

namespace {

// A regular expression that matches path exactly, letters without case.
std::string PathPattern(const std::string& path) {
    std::string pattern;
    for (char c : path) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            const char upper = static_cast<char>(c & ~0x20);
            const char lower = static_cast<char>(c | 0x20);
            pattern += '[';
            pattern += upper;
            pattern += lower;
            pattern += ']';
        } else if ((c >= '0' && c <= '9') || c == '/' || c == '_' || c == '-') {
            pattern += c;
        } else {
            pattern += '\\';
            pattern += c;
        }
    }
    return pattern;
}

// A Range header names one range at most: several, overlapping or not, would
// make the answer many times the file (the library neither merges nor
// limits them).
bool RangesWithinLimit(const httplib::Request& req) {
    if (!req.has_header("Range"))
        return true;
    return req.get_header_value_count("Range") == 1 && req.get_header_value("Range").find(',') == std::string::npos;
}

std::string FormatName(TROMessageFormat format) { return format == TROMessageFormat::SOAP ? "SOAP" : "BIN"; }

} // namespace

void WidenListenBacklog(socket_t listening) {
    if (listening != INVALID_SOCKET)
        ::listen(listening, SOMAXCONN);
}

void ApplyRequestLimits(httplib::Server& http, std::size_t maxBodySize, socket_t* listening) {
    http.set_payload_max_length(maxBodySize);
    // A client that stops sending (or receiving) for this long is dropped.
    http.set_read_timeout(TStandInServer::kReadTimeoutSeconds, 0);
    http.set_write_timeout(TStandInServer::kReadTimeoutSeconds, 0);
    http.set_keep_alive_max_count(TStandInServer::kKeepAliveMaxRequests);
    // An idle kept-alive connection holds a worker until this runs out, and
    // Stop waits for the workers: keep it short (clients reconnect by themselves).
    http.set_keep_alive_timeout(TStandInServer::kKeepAliveIdleSeconds);
    // Replies go out at once, not after the client's delayed acknowledgement.
    http.set_tcp_nodelay(true);
    // SO_REUSEADDR alone: a restart may take over a port in TIME_WAIT, but a
    // second listener on a port in use fails (SO_REUSEPORT would let two
    // servers split the connections between them).
    http.set_socket_options([listening](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        if (listening)
            *listening = sock;
    });
    http.new_task_queue = [] { return new TConnectionWorkers(TStandInServer::kMaxConnectionWorkers); };
    // Before any body is read: the library would inflate a Content-Encoding
    // of its own without bound, and would read a body of unknown length
    // without the size limit.
    http.set_pre_routing_handler(RefuseUnlimitedBody);
}

httplib::Server::HandlerResponse RefuseUnlimitedBody(const httplib::Request& req, httplib::Response& res) {
    std::string refusal;
    if (req.has_header("Content-Encoding")) {
        res.status = 415;
        refusal = "Content-Encoding is not accepted: send the body as it is.\n";
    } else if (req.has_header("Transfer-Encoding") || (req.method == "POST" && !req.has_header("Content-Length"))) {
        res.status = 411;
        refusal = "A request body needs a Content-Length.\n";
    } else if (!RangesWithinLimit(req)) {
        res.status = 416;
        refusal = "Ask for one range of bytes at most.\n";
        // The library would answer the refusal itself in those ranges. The
        // request is the library's own object, handed over as const.
        const_cast<httplib::Request&>(req).ranges.clear();
    } else {
        return httplib::Server::HandlerResponse::Unhandled;
    }
    // The body was not read: the connection cannot serve another request.
    res.set_header("Connection", "close");
    res.set_content(refusal, "text/plain");
    return httplib::Server::HandlerResponse::Handled;
}

TStandInServer::TStandInServer(std::shared_ptr<TServerDispatcher> dispatcher)
    : dispatcher_(std::move(dispatcher)),
      http_(TServerDispatcher::kMaxRequestSize + 65536,
            TGuardedHttpServer::Limits{kRequestDeadline, std::size_t(1) << 20, kBytesInFlight, kMaxConnectionWorkers,
                                       std::chrono::seconds(kReadTimeoutSeconds),
                                       std::chrono::seconds(kKeepAliveIdleSeconds)}) {
    auto serve = [this](const httplib::Request& req, httplib::Response& res) {
        TGuardedHttpServer::RequestRead(); // the dispatcher's time is its own

        const auto* data = reinterpret_cast<const std::uint8_t*>(req.body.data());
        TROBytes reply;
        try {
            reply = dispatcher_->DispatchRequest({data, req.body.size()});
        } catch (const EROAnswerLost&) {
            // A test's lost answer: no reply frame comes back.
            res.status = 502;
            return;
        }
        res.status = 200;
        res.set_content(std::string(reply.begin(), reply.end()), "application/octet-stream");
    };
    http_.Post(PathPattern(kServicePath), serve);
    http_.Post(PathPattern(kSOAPServicePath), serve);
}

TStandInServer::~TStandInServer() { Stop(); }

int TStandInServer::Start(const Options& options) {
    if (Running())
        throw Exception("The server is running already.");
    if (options.TestHooks) {
        dispatcher_->EnableRequestLog();
        http_.Get("/_test/log", [this](const httplib::Request&, httplib::Response& res) {
            std::ostringstream out;
            for (const TServerLogEntry& e : dispatcher_->RequestLog())
                out << e.Sequence << '\t' << FormatName(e.Format) << '\t' << e.InterfaceName << '\t' << e.MessageName
                    << '\t' << e.RequestSize << '\t' << e.RequestDigest << '\t'
                    << (e.Failed ? e.FaultName : std::string("OK")) << '\n';
            res.set_content(out.str(), "text/plain");
        });
        http_.Post("/_test/clear-log", [this](const httplib::Request&, httplib::Response& res) {
            dispatcher_->ClearRequestLog();
            res.set_content("OK\n", "text/plain");
        });
        // Body: the fault class name, a line break, the fault's text.
        http_.Post("/_test/fault", [this](const httplib::Request& req, httplib::Response& res) {
            const auto eol = req.body.find('\n');
            dispatcher_->InjectFault(req.body.substr(0, eol),
                                     eol == std::string::npos ? std::string() : req.body.substr(eol + 1));
            res.set_content("OK\n", "text/plain");
        });
        // Body: the operation's name, then the count (1 unless given), one a
        // line.
        http_.Post("/_test/lose-answer", [this](const httplib::Request& req, httplib::Response& res) {
            std::istringstream body(req.body);
            std::string operation;
            std::string count;
            std::getline(body, operation);
            std::getline(body, count);
            if (operation.empty() || count.size() > 4 || count.find_first_not_of("0123456789") != std::string::npos) {
                res.status = 400;
                res.set_content("body: operation, then the count of answers to lose (1 unless given)\n", "text/plain");
                return;
            }
            dispatcher_->LoseAnswers(operation, count.empty() ? 1 : std::stoi(count));
            res.set_content("OK\n", "text/plain");
        });
        // Body: the delay in milliseconds.
        http_.Post("/_test/delay", [this](const httplib::Request& req, httplib::Response& res) {
            long ms = 0;
            try {
                ms = std::stol(req.body);
            } catch (const std::exception&) {
                ms = -1;
            }
            if (ms < 0 || ms > 600000) {
                res.status = 400;
                res.set_content("delay must be 0 to 600000 ms\n", "text/plain");
                return;
            }
            dispatcher_->InjectDelay(std::chrono::milliseconds(ms));
            res.set_content("OK\n", "text/plain");
        });
    }
    host_ = options.Host;
    port_ = serving_.Start(host_, options.Port,
                           "the port is in use (is another torvane-server running?). Stop that program or choose "
                           "another port with --port");
    return port_;
}

void TStandInServer::Stop() { serving_.Stop(); }

std::string TStandInServer::ServiceURL() const { return Format("http://%s:%d%s", host_.c_str(), port_, kServicePath); }

std::string TStandInServer::SOAPServiceURL() const {
    return Format("http://%s:%d%s", host_.c_str(), port_, kSOAPServicePath);
}

} // namespace torvane::server
