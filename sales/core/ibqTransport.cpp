#include "ibqTransport.h"

#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/Base64.h"
#include "platform/TorvaneConfig.h"
#include "platform/net/NetClient.h"
#include "sales/core/ibqConnectionString.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/ibqLocalPackage.h"
#include "sales/core/ibqMessageSetRecovery.h"
#include "sales/core/ibqXml.h"

namespace torvane {

namespace {

// A remote answer larger than this is refused.
constexpr std::uint64_t kMaxResponseSize = std::uint64_t(64) << 20;

std::mutex& WaitLock() {
    static std::mutex lock;
    return lock;
}

TQBExchangeWait& ExchangeWait() {
    static TQBExchangeWait wait;
    return wait;
}

// Runs one call to the package as the installed wait has it: elsewhere
// while a thread kept free waits, else in place.
void WaitForPackage(const std::function<void()>& exchange) {
    TQBExchangeWait wait;
    {
        const std::lock_guard hold(WaitLock());
        wait = ExchangeWait();
    }
    if (!wait || !wait(exchange))
        exchange();
}

std::string SendLocal(const TibqConnectionSettings& settings, const std::string& request) {
    const std::shared_ptr<IQBLocalPackage> package = QBLocalPackage();
    if (!package)
        throw EIBizQB(qb_codes::kPackageUnreachable, "The accounting package is not available on this machine.");
    try {
        return package->ProcessRequest(settings.ApplicationName, settings.CompanyFile, request);
    } catch (const EIBizQB&) {
        throw;
    } catch (const std::exception& error) {
        // The package had the request: it may have acted on it.
        throw EIBizQB(qb_codes::kPackageUnreachable, std::string("The accounting package failed: ") + error.what(),
                      true);
    }
}

// One client per thread, so its kept-alive connection serves the next call.
TNetClient& RemoteClient() {
    thread_local TNetClient client;
    return client;
}

// Posts the request to the remote package, the answer's body to body as it
// arrives; raises EIBizQB for a failed exchange or a status other than 200.
void PostRemote(TibqConnectionSettings& settings, const std::string& request, INetSink& body) {
    TWipeOnExit wipe(settings.Password);
    const bool secure = !settings.IsLoopback();
    const std::string url = QBRemoteURL(settings);
    std::string credentials = settings.User + ":" + settings.Password;
    TWipeOnExit wipeCredentials(credentials);
    std::string authorization = "Basic " + Base64Encode(credentials);
    TWipeOnExit wipeAuthorization(authorization);

    TNetClient& client = RemoteClient();
    client.ConnectTimeoutMs = 10000;
    client.TimeoutMs = static_cast<long>(settings.TimeoutSeconds) * 1000;
    client.MaxBodySize = kMaxResponseSize;
    client.MaxRedirects = 0;
    client.FailOnHttpError = false;
    client.CAFile = settings.CertificateFile;
    TNetResponse response;
    try {
        response = client.Post(
            url, request, {{"Content-Type", "application/xml; charset=utf-8"}, {"Authorization", authorization}}, body);
    } catch (const ENetError& error) {
        const std::string where = Format("%s:%d", settings.Host.c_str(), settings.Port);
        // Sent, and the answer lost or late (a secure connection was made
        // before it went): the package may have acted on it.
        if (error.RequestSent() && error.Kind() != TNetErrorKind::TooLarge)
            throw EIBizQB(qb_codes::kPackageUnreachable,
                          "The accounting package at " + where + " did not answer: " + error.what(), true);
        switch (error.Kind()) {
        case TNetErrorKind::Protocol:
            if (secure)
                throw EIBizQB(qb_codes::kSecureConnectionFailed,
                              "No trusted secure connection to the accounting package at " + where + ": " +
                                  error.what());
            throw EIBizQB(qb_codes::kUnreadableAnswer, "The accounting package at " + where +
                                                           " answered in a way the kit cannot read: " + error.what());
        case TNetErrorKind::TooLarge:
            throw EIBizQB(qb_codes::kUnreadableAnswer,
                          "The answer of the accounting package at " + where + " is too large.");
        default:
            throw EIBizQB(qb_codes::kPackageUnreachable,
                          "The accounting package at " + where + " cannot be reached: " + error.what());
        }
    }
    if (response.Status == 401 || response.Status == 403)
        throw EIBizQB(qb_codes::kCredentialsRefused,
                      "The accounting package refused the user name or password of user \"" + settings.User + "\".");
    if (response.Status != 200)
        throw EIBizQB(qb_codes::kUnreadableAnswer,
                      Format("The accounting package answered with HTTP status %ld.", response.Status));
}

std::string SendRemote(TibqConnectionSettings& settings, const std::string& request) {
    TNetStringSink body;
    PostRemote(settings, request, body);
    return body.TakeText();
}

// The package and the user, never the password.
std::string TargetName(const TibqConnectionSettings& target) {
    return target.Remote ? Format("%s:%d\n%s", target.Host.c_str(), target.Port, target.User.c_str())
                         : target.ApplicationName + "\n" + target.CompanyFile;
}

} // namespace

std::string ServiceBaseURL(const std::string& hostAndPort) {
    const std::string text = Trim(hostAndPort);
    return (IsLoopbackHost(SplitHostPort(text).Host) ? "http://" : "https://") + text;
}

std::string QBRemoteURL(const TibqConnectionSettings& settings) {
    const std::string host = settings.Host.find(':') != std::string::npos ? "[" + settings.Host + "]" : settings.Host;
    return Format("%s://%s:%d%s", settings.IsLoopback() ? "http" : "https", host.c_str(), settings.Port, kQBXMLPath);
}

std::string QBMessageSetTarget(const std::string& connectionString) {
    TibqConnectionSettings target = ParseQBConnectionString(connectionString);
    TWipeOnExit wipe(target.Password);
    return TargetName(target);
}

namespace {

// The transport of one connection string; every copy of the string (it may
// hold the password) is wiped when it goes.
class TTransportSend {
public:
    explicit TTransportSend(std::string connectionString) : connectionString_(std::move(connectionString)) {}
    TTransportSend(const TTransportSend&) = default;
    TTransportSend& operator=(const TTransportSend&) = delete;
    ~TTransportSend() { WipeString(connectionString_); }

    std::string operator()(const std::string& text) const {
        // Each sending wipes its own copy of the password.
        TibqConnectionSettings settings = ParseQBConnectionString(connectionString_);
        TWipeOnExit wipe(settings.Password);
        std::string answer;
        WaitForPackage([&] { answer = settings.Remote ? SendRemote(settings, text) : SendLocal(settings, text); });
        return answer;
    }

private:
    std::string connectionString_;
};

} // namespace

std::function<std::string(const std::string&)> QBTransportSend(const std::string& connectionString) {
    return TTransportSend(connectionString);
}

std::string ExchangeQBXML(const std::string& connectionString, const std::string& request) {
    return ExchangeWithRecovery(QBMessageSetTarget(connectionString), request, QBTransportSend(connectionString));
}

std::optional<std::string> KeptQBMessageSetAnswer(const std::string& connectionString, const std::string& id) {
    return KeptMessageSetAnswer(QBMessageSetTarget(connectionString), id,
                                [&](const std::string& text) { return ExchangeQBXML(connectionString, text); });
}

TQBEarlierSet EarlierQBMessageSet(const std::string& connectionString, const std::string& id) {
    return EarlierMessageSet(QBMessageSetTarget(connectionString), id, QBTransportSend(connectionString));
}

bool QBMessageSetOpen(const std::string& connectionString, const std::string& id) {
    return OpenMessageSet(QBMessageSetTarget(connectionString), id);
}

pugi::xml_node ParseQBXMLResponse(const std::string& response, pugi::xml_document& document) {
    const pugi::xml_parse_result parsed = document.load_buffer(response.data(), response.size());
    if (!parsed)
        throw EIBizQB(qb_codes::kUnreadableAnswer,
                      std::string("The answer of the accounting package is no XML: ") + parsed.description() + ".");
    const pugi::xml_node messages = QBXMLMessages(document);
    if (!messages)
        throw EIBizQB(qb_codes::kUnreadableAnswer, "The answer of the accounting package holds no QBXMLMsgsRs.");
    return messages;
}

void CheckQBXMLStatus(const pugi::xml_node& messages) {
    auto check = [](const pugi::xml_node& node) {
        if (!SameTextAscii(node.attribute("statusSeverity").value(), "Error"))
            return;
        const std::string codeText = node.attribute("statusCode").value();
        int code = 0;
        try {
            code = std::stoi(codeText);
        } catch (const std::exception&) {
            throw EIBizQB(qb_codes::kUnreadableAnswer, "The accounting package reported an error without a code.");
        }
        std::string message = node.attribute("statusMessage").value();
        if (message.empty())
            message = "The accounting package reported an error.";
        throw EIBizQB(code, message);
    };
    check(messages);
    for (const pugi::xml_node& response : messages.children())
        if (response.type() == pugi::node_element)
            check(response);
}

namespace {

// Hands the body on to the reader of the answer while it takes it; what the
// reader raises is kept until the answer's status is known, so a refused
// login or an error page is told as such, not as the reader's failure to
// read it. The bytes after it are dropped.
class TStatusFirstSink : public INetSink {
public:
    explicit TStatusFirstSink(INetSink& answer) : answer_(answer) {}
    void Write(std::string_view data) override {
        if (error_)
            return;
        try {
            answer_.Write(data);
        } catch (...) {
            error_ = std::current_exception();
        }
    }
    void RaiseKept() const {
        if (error_)
            std::rethrow_exception(error_);
    }

private:
    INetSink& answer_;
    std::exception_ptr error_;
};

} // namespace

void ExchangeQBXMLQuery(const std::string& connectionString, const std::string& request, INetSink& answer) {
    TibqConnectionSettings settings = ParseQBConnectionString(connectionString);
    TWipeOnExit wipe(settings.Password);
    const std::thread::id caller = std::this_thread::get_id();
    std::optional<std::string> whole;
    WaitForPackage([&] {
        if (std::this_thread::get_id() != caller) {
            // The reader of the answer runs on the caller's thread: it gets
            // the answer whole, once it is all there.
            whole = settings.Remote ? SendRemote(settings, request) : SendLocal(settings, request);
            return;
        }
        if (!settings.Remote) {
            answer.Write(SendLocal(settings, request));
            return;
        }
        TStatusFirstSink body(answer);
        PostRemote(settings, request, body);
        body.RaiseKept();
    });
    if (whole)
        answer.Write(*whole);
}

void SetQBExchangeWait(TQBExchangeWait wait) {
    const std::lock_guard hold(WaitLock());
    ExchangeWait() = std::move(wait);
}

} // namespace torvane
