#pragma once
// External vehicle requests: another program of the same user asks the
// running main window to select a vehicle, by its id or by a company's own
// key of it. The request arrives on a local socket in the user's runtime
// folder and becomes the window's message 0x814; the protocol (one line per
// connection) is described in docs/external-select.md.
//
// Only the user running the program can connect (the socket and its folder
// are the user's alone, and the peer's user id is checked); numbers are
// validated before use; anything else is answered with an error, ignored
// and logged.
#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

class QSocketNotifier;
class QTimer;

namespace torvane {

// One request: the message's WParam (vehicle id, or the company's key) and
// LParam (company id; 0 selects by vehicle id).
struct TExternalSelectRequest {
    std::int32_t WParam = 0;
    std::int32_t LParam = 0;
};

// The longest request line accepted, without its line end.
inline constexpr std::size_t kExternalSelectMaxLine = 256;
// How long a connection may take to send its line.
inline constexpr int kExternalSelectTimeoutMs = 2000;
// Connections served at once; one more is answered "ERROR busy" at once.
inline constexpr int kExternalSelectMaxConnections = 16;
// How long accepting pauses after a failure (no descriptor left), before
// the listener takes connections again.
inline constexpr int kExternalSelectRearmMs = 1000;

// Parses a request line (without its line end): "SELECT <vehicle id>" or
// "SELECT <key> <company id>", the word in any case, the numbers decimal
// from 0 to 2147483647. Answers nothing for anything else, with the reason
// in error.
std::optional<TExternalSelectRequest> ParseExternalSelectRequest(const std::string& line, std::string* error = nullptr);

class TExternalSelectConnection;
class TMainForm;

class TExternalSelectServer : public QObject {
    Q_OBJECT
public:
    // Post queues a valid request (the main window's message 0x814).
    using TPost = std::function<void(const TExternalSelectRequest& request)>;

    explicit TExternalSelectServer(TPost post, QObject* parent = nullptr);
    ~TExternalSelectServer() override;

    // "<runtime folder>torvane-select": the runtime folder is
    // $TORVANE_HOME/.run/ when TORVANE_HOME is set, else $XDG_RUNTIME_DIR,
    // else the user's private runtime folder that Qt provides.
    static std::string SocketPath();

    // Listens at the path (SocketPath() when empty). False when another
    // running instance answers there (it keeps the socket) or listening
    // fails; either is logged.
    bool Listen(const std::string& path = std::string());
    void Close();
    bool IsListening() const;
    std::string ServerPath() const;
    // Connections open at the moment.
    int ConnectionCount() const { return static_cast<int>(connections_.size()); }

    // Receives one line per ignored request or failure (never more than an
    // excerpt of what was sent). By default the lines go to stderr.
    std::function<void(const std::string& line)> OnLog;
    // Takes a waiting connection off the listener at ListenFd as accept4()
    // does: its descriptor, or -1 with errno set (the connection stays
    // queued when no descriptor is left). By default accept4() itself; a
    // test runs the listener alone out of descriptors through it, as taking
    // the whole process's would fail its other threads.
    std::function<int(int listenFd)> AcceptConnection;

private:
    friend class TExternalSelectConnection;
    class TMainForm;

    void Accept();
    void PauseAccepting(const std::string& reason);
    void EndPause();
    void Handle(TExternalSelectConnection& connection, const std::string& line);
    void Log(const std::string& line);

    TPost post_;
    int listenFd_ = -1;
    std::string path_;
    QSocketNotifier* listenNotifier_ = nullptr;
    QTimer* rearmTimer_ = nullptr;
    bool acceptFailing_ = false; // logged once per run of failures
    bool busyLogged_ = false;    // logged once per time at the cap
    std::set<TExternalSelectConnection*> connections_;
};

// Opens the local socket for external vehicle requests (the guide's hook
// once the start-up completed). False when another instance of the user
// holds it or it cannot be opened; the program works on without it.
bool StartExternalSelect(TMainForm& form);

} // namespace torvane
