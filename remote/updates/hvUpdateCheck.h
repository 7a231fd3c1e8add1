#pragma once
// The update check as both of its callers make it (the silent weekly check
// after start-up and the update wizard): the request that names the program
// and its version, one call of the update service's CheckForUpdates at the
// session's service location, and the "LastUpdateCheck" setting written once
// the call has returned.
//
//   hvUpdatesRequest request;
//   FillUpdatesRequest(request, kApplicationId);
//   if (auto update = CallCheckForUpdates(UpdateServiceSession(*sessionManager), request, *settings))
//       ... update->Version, update->DownloadUrl, update->WhatsNew ...
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/SysUtils.h"
#include "remote/updates/hvUpdates_Intf.h"

namespace torvane {

class ThvSessionManager;
class TkbxSettings;

// The main settings store's value that holds the time of the last completed
// check (a date-time written as a float; 0 when never).
inline constexpr const char* kLastUpdateCheckSetting = "LastUpdateCheck";

// A newer version the update service offers.
struct TAvailableUpdate {
    std::string Version;     // "Major.Minor.Release"
    std::string DownloadUrl; // the setup program's address
    std::string WhatsNew;    // HTML; may be empty
};

// What a call needs of the session: the service location the session uses
// and its session id. GetSessionID may sign in first; the location is read
// after it, so a sign-in that changes the location is followed.
struct TUpdateServiceSession {
    std::function<std::string()> Location;
    std::function<std::string()> GetSessionID;
};

// The seam over the program's session manager (which must outlive it).
TUpdateServiceSession UpdateServiceSession(ThvSessionManager& manager);

// A request as every caller sends it: ApplicationId = applicationId and the
// version's Major, Minor and Release from the running program's version
// (0.0.0 when it has none); Version.Build stays 0.
void FillUpdatesRequest(hvUpdatesRequest& request, const std::string& applicationId);
// The same with the version given.
void FillUpdatesRequest(hvUpdatesRequest& request, const std::string& applicationId, std::int32_t major,
                        std::int32_t minor, std::int32_t release);

// "Major.Minor.Release" of a version ("0.0.0" for none).
std::string FormatUpdateVersion(const hvVersion* version);

// A proxy of the update service over the location's shared channel and
// message.
std::shared_ptr<IhvUpdateServices> CreateUpdateServices(const std::string& location);

// The local date and time now as a date-time.
TDateTime LocalNow();

// One call of CheckForUpdates with the session's id and the request. When it
// has returned, with True or False, "LastUpdateCheck" := now() (LocalNow when
// not given) in settings. The found update when the service offers one,
// nullopt otherwise. A failed call (transport, server fault, failed sign-in)
// and an answer of True without its response raise and write nothing, so the
// next start checks again.
std::optional<TAvailableUpdate> CallCheckForUpdates(const TUpdateServiceSession& session, hvUpdatesRequest& request,
                                                    TkbxSettings& settings, const std::function<TDateTime()>& now = {});

} // namespace torvane
