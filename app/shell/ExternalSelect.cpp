/*
 * Takes one-line SELECT requests from other processes of the same user over a local socket and
 * passes them to the main window as messages. StartExternalSelect creates the server under the
 * form and Listen claims the socket path. Each connection is checked for its user and given a time
 * limit, then Read collects bytes up to the first line end, parses them and replies through
 * Answer, which closes the connection. The state of a connection lives in properties of its
 * socket, so it disappears with the socket.
 */
#include "ExternalSelect.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <vector>

#include "app/shell/fMain.h"
#include "app/shell/fMainCommands.h"
#include "platform/Paths.h"
#include "platform/SysUtils.h"
#include "utils/ExceptionChain.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

// The longest path a local socket address holds (sockaddr_un.sun_path).
constexpr std::size_t kMaxSocketPath = 107;

// Holds the part of a request received so far, separately for each socket.
const char* const kBufferProperty = "RequestBuffer";

// What a log line may show of a request: printable ASCII, at most 60
// characters.
std::string Excerpt(const std::string& text) {
    std::string result;
    for (char c : text) {
        if (result.size() >= 60) {
            result += "...";
            break;
        }
        // Control characters become '?', so a request cannot start a new log line. Bytes from 0x80
        // up fail one of the two bounds whether char is signed or not.
        result += (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    return result;
}

bool ParseId(const std::string& token, std::int32_t& value) {
    // Ten digits fit easily into the 64-bit number, so the sum cannot overflow before the range
    // check: 2147483647 passes and 2147483648 does not. Signs are refused, and value stays
    // untouched on failure.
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
        // A run of blanks separates like a single one, since empty tokens are not kept.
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
    // An existing folder is accepted as it is; the mode is therefore set on every call and not
    // just on creation.
    QDir().mkpath(Q(folder));
    ::chmod(folder.c_str(), 0700);
    return folder;
}

// The first usable choice wins: a .run folder under TORVANE_HOME, then an existing
// XDG_RUNTIME_DIR, then Qt's runtime location. The answer ends in a slash, because SocketPath
// appends the file name directly, or is empty when there is no folder.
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
bool PeerUser(QLocalSocket& socket, uid_t& uid) {
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    const auto fd = static_cast<int>(socket.socketDescriptor());
    // The kernel supplies these credentials, not the client. A closed socket has descriptor -1.
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof(credentials))
        return false;
    uid = credentials.uid;
    return true;
}

} // namespace

std::optional<TExternalSelectRequest> ParseExternalSelectRequest(const std::string& line, std::string* error) {
    // Every refusal goes through here, so error is filled whenever nothing is returned, provided
    // the caller passed one.
    const auto fail = [error](const char* reason) -> std::optional<TExternalSelectRequest> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    const std::vector<std::string> tokens = Tokens(line);
    if (tokens.empty())
        return fail("empty request");
    // The keyword may be in any case: "select 42" gives WParam 42 and leaves LParam at its
    // default, while "SELECT 7 12" gives 7 and 12.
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
    : QObject(parent), post_(std::move(post)), server_(new QLocalServer(this)) {
    setObjectName("ExternalSelectServer");
    // Has to be set before listen, which applies it when it creates the socket.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, Guarded([this] { NewConnection(); }));
}

TExternalSelectServer::~TExternalSelectServer() { Close(); }

std::string TExternalSelectServer::SocketPath() {
    const std::string folder = RuntimeFolder();
    return folder.empty() ? std::string() : folder + "torvane-select";
}

bool TExternalSelectServer::Listen(const std::string& path) {
    // A server still listening at this path would answer the probe below and be taken for another
    // instance.
    Close();
    const std::string target = path.empty() ? SocketPath() : path;
    if (target.empty() || target.size() > kMaxSocketPath) {
        Log("external select: no usable socket path, external requests are off");
        return false;
    }
    {
        // A running instance keeps its socket; only a stale one is replaced.
        QLocalSocket probe;
        // An accepted connection within 300 ms proves a live instance; the probe then leaves
        // without sending a request.
        probe.connectToServer(Q(target));
        if (probe.waitForConnected(300)) {
            probe.abort();
            Log("external select: another instance answers at " + target + ", external requests are off");
            return false;
        }
    }
    // A socket file left by a run that ended abruptly would make listen fail because the address
    // is in use.
    QLocalServer::removeServer(Q(target));
    if (!server_->listen(Q(target))) {
        Log("external select: cannot listen at " + target + ": " + server_->errorString().toStdString());
        return false;
    }
    ::chmod(target.c_str(), 0600);
    return true;
}

void TExternalSelectServer::Close() {
    // The check allows repeated calls, as both Listen and the destructor come through here.
    if (server_ && server_->isListening())
        server_->close();
}

bool TExternalSelectServer::IsListening() const { return server_->isListening(); }

std::string TExternalSelectServer::ServerPath() const { return server_->fullServerName().toStdString(); }

void TExternalSelectServer::Log(const std::string& line) {
    if (OnLog)
        OnLog(line);
    else
        std::cerr << "torvane: " << line << std::endl;
}

void TExternalSelectServer::NewConnection() {
    // One signal can stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        uid_t uid = 0;
        // An unknown user is refused like a different one. The abort ends the connection without
        // any reply.
        if (!PeerUser(*socket, uid) || uid != ::geteuid()) {
            Log("external select: a connection from another user was refused");
            socket->abort();
            continue;
        }
        socket->setProperty(kBufferProperty, QByteArray());
        // A child of the socket, so it is gone as soon as the socket is deleted and cannot fire
        // for it later.
        auto* timer = new QTimer(socket);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, socket, Guarded([this, socket] {
                    Log("external select: a request took too long and was ignored");
                    Answer(socket, "ERROR timed out");
                }));
        timer->start(kExternalSelectTimeoutMs);
        connect(socket, &QLocalSocket::readyRead, this, Guarded([this, socket] { Read(socket); }));
        // Bytes that arrived before the connect above may bring no further readyRead, so they are
        // read now.
        if (socket->bytesAvailable() > 0)
            Read(socket);
    }
}

void TExternalSelectServer::Read(QLocalSocket* socket) {
    // Once a reply is on its way, later input is ignored: a connection carries a single request.
    if (socket->property("Answered").toBool())
        return;
    QByteArray buffer = socket->property(kBufferProperty).toByteArray();
    // The 2 extra bytes leave room for "\r\n" after a line of full length. With a limit of 100 and
    // 40 bytes stored, at most 62 more are read. What is stored never exceeds the limit, so the
    // count stays positive.
    buffer += socket->read(static_cast<qint64>(kExternalSelectMaxLine) + 2 - buffer.size());
    const qsizetype end = buffer.indexOf('\n');
    if (end < 0) {
        if (static_cast<std::size_t>(buffer.size()) > kExternalSelectMaxLine) {
            Log("external select: an overlong request was ignored: " + Excerpt(buffer.toStdString()));
            Answer(socket, "ERROR request too long");
        } else {
            socket->setProperty(kBufferProperty, buffer);
        }
        return;
    }
    // Anything after the first line end is dropped.
    std::string line = buffer.left(end).toStdString();
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    std::string error;
    // Without a '\r' the line can still be one character over the limit, so the length is checked
    // once more before parsing.
    const std::optional<TExternalSelectRequest> request =
        line.size() <= kExternalSelectMaxLine ? ParseExternalSelectRequest(line, &error) : std::nullopt;
    if (!request) {
        // The parser names a reason for every refusal, so an empty error can only come from the
        // length check.
        if (error.empty())
            error = "request too long";
        Log("external select: a malformed request was ignored (" + error + "): " + Excerpt(line));
        Answer(socket, "ERROR " + error);
        return;
    }
    if (post_)
        post_(*request);
    // OK confirms a well-formed request; it says nothing about whether the vehicle was found.
    Answer(socket, "OK");
}

void TExternalSelectServer::Answer(QLocalSocket* socket, const std::string& answer) {
    // Marked before writing, so that a Read triggered while the socket closes returns at once.
    socket->setProperty("Answered", true);
    socket->write(QByteArray::fromStdString(answer + "\n"));
    socket->flush();
    // Closes only after pending bytes are written; the disconnected signal then deletes the
    // socket.
    socket->disconnectFromServer();
}

bool StartExternalSelect(TMainForm& form) {
    // The constructor gives the server this object name, so a second call finds the existing one,
    // and tries again if it is not listening.
    auto* server = form.findChild<TExternalSelectServer*>("ExternalSelectServer");
    if (!server) {
        TMainForm* window = &form;
        // The form is the server's parent, so the server is deleted along with the window its
        // callback points to.
        server = new TExternalSelectServer(
            [window](const TExternalSelectRequest& request) {
                window->PostMessage(WM_SELECTVEHICLE, request.WParam, request.LParam);
            },
            &form);
    }
    return server->IsListening() || server->Listen();
}

} // namespace torvane
