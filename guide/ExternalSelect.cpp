#include "ExternalSelect.h"

#include <QDir>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <set>
#include <vector>

#include "app/shell/fMain.h"
#include "platform/Paths.h"
#include "platform/SysUtils.h"
#include "utils/ExceptionChain.h"
#include "utils/LogText.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

// The longest path a local socket address holds (sockaddr_un.sun_path).
constexpr std::size_t kMaxSocketPath = 107;

// What a log line may show of a request: its first 60 bytes, escaped.
std::string Excerpt(const std::string& text) {
    if (text.size() <= 60)
        return EscapeForLog(text);
    return EscapeForLog(text.substr(0, 60)) + "...";
}

bool ParseId(const std::string& token, std::int32_t& value) {
    if (token.empty() || token.size() > 10)
        return false;
    std::int64_t number = 0;
    for (char c : token) {
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
    }
    if (number > 2147483647LL)
        return false;
    value = static_cast<std::int32_t>(number);
    return true;
}

std::vector<std::string> Tokens(const std::string& line) {
    std::vector<std::string> tokens;
    std::string token;
    for (char c : line) {
        if (c == ' ' || c == '\t') {
            if (!token.empty())
                tokens.push_back(token);
            token.clear();
        } else {
            token += c;
        }
    }
    if (!token.empty())
        tokens.push_back(token);
    return tokens;
}

// The folder only its owner may enter, created when missing.
std::string PrivateFolder(const std::string& folder) {
    QDir().mkpath(Q(folder));
    ::chmod(folder.c_str(), 0700);
    return folder;
}

std::string RuntimeFolder() {
    if (const char* home = std::getenv("TORVANE_HOME"); home && *home)
        return PrivateFolder(paths::IncludeTrailingSlash(home) + ".run/");
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime && QDir(runtime).exists())
        return paths::IncludeTrailingSlash(runtime);
    // Qt makes this folder the user's own (mode 0700) or refuses it.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? std::string() : paths::IncludeTrailingSlash(folder.toStdString());
}

// The user id of the process at the other end; false when unknown.
bool PeerUser(int fd, uid_t& uid) {
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof(credentials))
        return false;
    uid = credentials.uid;
    return true;
}

bool SocketAddress(const std::string& path, sockaddr_un& address) {
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Whether a running program answers at the path (a socket left behind by
// one that ended refuses the connection).
bool SomeoneAnswers(const std::string& path) {
    sockaddr_un address{};
    if (!SocketAddress(path, address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const int result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    const bool answers = result == 0 || errno == EAGAIN; // EAGAIN: its queue is full, it runs
    ::close(fd);
    return answers;
}

// Writes a short reply without waiting: the peer's queue has room for it.
void SendReply(int fd, const std::string& text) {
    (void)!::send(fd, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

} // namespace

// One accepted connection: its descriptor, the bytes of its line so far and
// its deadline. It closes itself once it has answered or the peer has gone.
class TExternalSelectConnection : public QObject {
public:
    TExternalSelectConnection(TExternalSelectServer& server, int fd)
        : QObject(&server), server_(server), fd_(fd), notifier_(new QSocketNotifier(fd, QSocketNotifier::Read, this)),
          timer_(new QTimer(this)) {
        server_.connections_.insert(this);
        timer_->setSingleShot(true);
        connect(timer_, &QTimer::timeout, this, [this] {
            server_.Log("external select: a request took too long and was ignored");
            Answer("ERROR timed out");
        });
        timer_->start(kExternalSelectTimeoutMs);
        connect(notifier_, &QSocketNotifier::activated, this, Guarded([this] { Read(); }));
    }

    ~TExternalSelectConnection() override { Release(); }

    void Answer(const std::string& answer) {
        if (fd_ >= 0)
            SendReply(fd_, answer + "\n");
        Finish();
    }

private:
    void Read() {
        if (fd_ < 0)
            return;
        char chunk[kExternalSelectMaxLine + 2];
        const std::size_t room = sizeof(chunk) - std::min(buffer_.size(), sizeof(chunk));
        const ssize_t n = ::recv(fd_, chunk, room, MSG_DONTWAIT);
        if (n < 0) {
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                Finish();
            return;
        }
        if (n == 0) {
            // The peer closed its side: a line without its end is answered
            // all the same, a connection that sent nothing (a probe) is not.
            if (buffer_.empty()) {
                Finish();
            } else {
                server_.Log("external select: a request without a line end was ignored: " + Excerpt(buffer_));
                Answer("ERROR request without a line end");
            }
            return;
        }
        buffer_.append(chunk, static_cast<std::size_t>(n));
        const std::size_t end = buffer_.find('\n');
        if (end != std::string::npos) {
            server_.Handle(*this, buffer_.substr(0, end));
        } else if (buffer_.size() > kExternalSelectMaxLine) {
            server_.Log("external select: an overlong request was ignored: " + Excerpt(buffer_));
            Answer("ERROR request too long");
        }
    }

    // Done: the descriptor is closed now, the object goes later.
    void Finish() {
        Release();
        deleteLater();
    }

    void Release() {
        if (fd_ < 0)
            return;
        // Off before its descriptor closes; deleted later, as this may run
        // within its own signal.
        notifier_->setEnabled(false);
        notifier_->deleteLater();
        notifier_ = nullptr;
        timer_->stop();
        ::close(fd_);
        fd_ = -1;
        server_.connections_.erase(this);
    }

    TExternalSelectServer& server_;
    int fd_;
    QSocketNotifier* notifier_;
    QTimer* timer_;
    std::string buffer_;
};

std::optional<TExternalSelectRequest> ParseExternalSelectRequest(const std::string& line, std::string* error) {
    const auto fail = [error](const char* reason) -> std::optional<TExternalSelectRequest> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    const std::vector<std::string> tokens = Tokens(line);
    if (tokens.empty())
        return fail("empty request");
    if (UpperCaseAscii(tokens[0]) != "SELECT")
        return fail("unknown request");
    if (tokens.size() < 2 || tokens.size() > 3)
        return fail("expected SELECT <vehicle id> or SELECT <key> <company id>");
    TExternalSelectRequest request;
    if (!ParseId(tokens[1], request.WParam))
        return fail("the vehicle id or key is not a number from 0 to 2147483647");
    if (tokens.size() == 3 && !ParseId(tokens[2], request.LParam))
        return fail("the company id is not a number from 0 to 2147483647");
    return request;
}

TExternalSelectServer::TExternalSelectServer(TPost post, QObject* parent)
    : QObject(parent), post_(std::move(post)), rearmTimer_(new QTimer(this)) {
    setObjectName("ExternalSelectServer");
    rearmTimer_->setSingleShot(true);
    connect(rearmTimer_, &QTimer::timeout, this, [this] {
        if (!listenNotifier_)
            return;
        listenNotifier_->setEnabled(true);
        Accept(); // what waits in the queue is taken now, and an empty queue ends the pause
    });
}

TExternalSelectServer::~TExternalSelectServer() {
    Close();
    // Closed while this object is whole (they are its children).
    const std::set<TExternalSelectConnection*> open = connections_;
    for (TExternalSelectConnection* connection : open)
        delete connection;
}

std::string TExternalSelectServer::SocketPath() {
    const std::string folder = RuntimeFolder();
    return folder.empty() ? std::string() : folder + "torvane-select";
}

bool TExternalSelectServer::Listen(const std::string& path) {
    Close();
    const std::string target = path.empty() ? SocketPath() : path;
    sockaddr_un address{};
    if (target.empty() || target.size() > kMaxSocketPath || !SocketAddress(target, address)) {
        Log("external select: no usable socket path, external requests are off");
        return false;
    }
    // A running instance keeps its socket; only a stale one is replaced.
    if (SomeoneAnswers(target)) {
        Log("external select: another instance answers at " + target + ", external requests are off");
        return false;
    }
    struct stat info {};
    if (::lstat(target.c_str(), &info) == 0 && S_ISSOCK(info.st_mode))
        ::unlink(target.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(fd, kExternalSelectMaxConnections) != 0) {
        Log("external select: cannot listen at " + target + ": " + std::strerror(errno));
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    ::chmod(target.c_str(), 0600);
    listenFd_ = fd;
    path_ = target;
    acceptFailing_ = false;
    listenNotifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(listenNotifier_, &QSocketNotifier::activated, this, Guarded([this] { Accept(); }));
    return true;
}

void TExternalSelectServer::Close() {
    rearmTimer_->stop();
    delete listenNotifier_;
    listenNotifier_ = nullptr;
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        ::unlink(path_.c_str());
    }
    listenFd_ = -1;
    path_.clear();
}

bool TExternalSelectServer::IsListening() const { return listenFd_ >= 0; }

std::string TExternalSelectServer::ServerPath() const { return path_; }

void TExternalSelectServer::Log(const std::string& line) {
    if (OnLog)
        OnLog(line);
    else
        std::cerr << "torvane: " << line << std::endl;
}

void TExternalSelectServer::Accept() {
    for (;;) {
        const int fd = AcceptConnection ? AcceptConnection(listenFd_)
                                        : ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                PauseAccepting(std::strerror(errno));
            else
                EndPause(); // the kernel finds a free descriptor before it looks at the queue
            return;
        }
        EndPause();
        uid_t uid = 0;
        if (!PeerUser(fd, uid) || uid != ::geteuid()) {
            Log("external select: a connection from another user was refused");
            ::close(fd);
            continue;
        }
        if (static_cast<int>(connections_.size()) >= kExternalSelectMaxConnections) {
            if (!busyLogged_)
                Log("external select: too many connections at once, further ones are refused");
            busyLogged_ = true;
            SendReply(fd, "ERROR busy\n");
            ::close(fd);
            continue;
        }
        busyLogged_ = false;
        new TExternalSelectConnection(*this, fd); // owned by this server as a child
    }
}

void TExternalSelectServer::EndPause() {
    if (!acceptFailing_)
        return;
    acceptFailing_ = false;
    Log("external select: accepting requests again");
}

void TExternalSelectServer::PauseAccepting(const std::string& reason) {
    if (!acceptFailing_)
        Log("external select: cannot accept a connection (" + reason + "), trying again in " +
            std::to_string(kExternalSelectRearmMs / 1000) + " s");
    acceptFailing_ = true;
    // The connection stays queued; the listener stays open and is taken up
    // again when the timer runs out.
    listenNotifier_->setEnabled(false);
    rearmTimer_->start(kExternalSelectRearmMs);
}

void TExternalSelectServer::Handle(TExternalSelectConnection& connection, const std::string& received) {
    std::string line = received;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    std::string error;
    const std::optional<TExternalSelectRequest> request =
        line.size() <= kExternalSelectMaxLine ? ParseExternalSelectRequest(line, &error) : std::nullopt;
    if (!request) {
        if (error.empty())
            error = "request too long";
        Log("external select: a malformed request was ignored (" + error + "): " + Excerpt(line));
        connection.Answer("ERROR " + error);
        return;
    }
    if (post_)
        post_(*request);
    connection.Answer("OK");
}

bool StartExternalSelect(TMainForm& form) {
    auto* server = form.findChild<TExternalSelectServer*>("ExternalSelectServer");
    if (!server) {
        TMainForm* window = &form;
        server = new TExternalSelectServer(
            [window](const TExternalSelectRequest& request) {
                window->PostMessage(WM_SELECTVEHICLE, request.WParam, request.LParam);
            },
            &form);
    }
    return server->IsListening() || server->Listen();
}

} // namespace torvane
