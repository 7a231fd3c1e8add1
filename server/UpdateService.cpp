#include "UpdateService.h"

#include <memory>
#include <tuple>

#include "platform/TorvaneConfig.h"
#include "remote/common/hvCommon_Intf.h"
#include "remote/updates/hvUpdates_Intf.h"
#include "server/hvUpdates_Server.h"

namespace torvane::server {

namespace {

bool StartsWithText(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && SameTextAscii(text.substr(0, prefix.size()), prefix);
}

// "http://<content host>", the configured one unless given.
std::string ContentHostAddress(const std::string& contentHost) {
    return "http://" + (contentHost.empty() ? TorvaneConfig::Current().Get(TorvaneConfig::kContentHost) : contentHost);
}

// A stored download address as the caller receives it: full addresses as
// they are, paths on the content host behind "http://<host>".
std::string DownloadAddress(const std::string& stored, const std::string& contentHost) {
    if (StartsWithText(stored, "http://") || StartsWithText(stored, "https://"))
        return stored;
    return ContentHostAddress(contentHost) + (stored.empty() || stored[0] != '/' ? "/" : "") + stored;
}

// The stored news as the caller receives it: a picture named by a path on
// the content host (src="/...") gets "http://<host>" before it, since the
// caller shows the text without an address to resolve a path against.
std::string WhatsNewText(std::string stored, const std::string& contentHost) {
    const std::string path = "src=\"/";
    const std::string address = "src=\"" + ContentHostAddress(contentHost) + "/";
    for (auto at = stored.find(path); at != std::string::npos; at = stored.find(path, at + address.size()))
        stored.replace(at, path.size(), address);
    return stored;
}

// CheckForUpdates after its session check: a newer version than the
// request's for its application, or false.
bool CheckForUpdates(TServerCall& call, hvUpdatesRequest* request, std::unique_ptr<hvUpdatesResponse>& response,
                     const std::string& contentHost) {
    if (!request)
        throw Exception("No update request was sent.");
    TServerDatabase& db = RequireDatabase(call, "The update service has no database.");
    const hvVersion* current = request->GetVersion();

    auto q = db.Prepare("SELECT major, minor, release, build, download_url, whats_new "
                        "FROM app_updates WHERE application_id = ?1");
    q.Bind(1, request->ApplicationId);
    if (!q.Step())
        return false;
    const auto latest = std::make_tuple(q.Int(0), q.Int(1), q.Int(2));
    // The build number is not sent; versions compare by their first three parts.
    if (latest <= std::make_tuple(current->Major, current->Minor, current->Release))
        return false;
    response = std::make_unique<hvUpdatesResponse>();
    hvVersion* version = response->GetVersion();
    version->Major = q.Int(0);
    version->Minor = q.Int(1);
    version->Release = q.Int(2);
    version->Build = q.Int(3);
    response->DownloadUrl = DownloadAddress(q.Text(4), contentHost);
    response->WhatsNew = WhatsNewText(q.Text(5), contentHost);
    return true;
}

} // namespace

void RegisterUpdateServices(TServerDispatcher& dispatcher, TUpdateSessionCheck checkSession,
                            const std::string& contentHost) {
    // Requests name their record classes; the server finds them by name.
    hvCommon_Intf::Register();
    hvUpdates_Intf::Register();
    ThvUpdateServices_Server server;
    server.SessionCheck = [checkSession = std::move(checkSession)](TServerCall& call, const std::string& sessionId) {
        if (!checkSession)
            RaiseInvalidSession();
        checkSession(call, sessionId);
    };
    server.CheckForUpdates = [contentHost](TServerCall& call, const std::string&, hvUpdatesRequest* Request,
                                           std::unique_ptr<hvUpdatesResponse>& Response) {
        return CheckForUpdates(call, Request, Response, contentHost);
    };
    server.Register(dispatcher);
}

void RegisterUpdateServices(TServerDispatcher& dispatcher, std::shared_ptr<TServerSessions> sessions) {
    RegisterUpdateServices(
        dispatcher, [sessions](TServerCall&, const std::string& sessionId) { CheckSession(sessions, sessionId); });
}

} // namespace torvane::server
