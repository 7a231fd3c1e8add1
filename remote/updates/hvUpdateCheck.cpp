/*
 * Runs one update check against the service and turns its answer into a TAvailableUpdate or
 * nullopt. A caller fills the request from the program's file version, wraps the session manager
 * with UpdateServiceSession and passes both to CallCheckForUpdates. That call takes the session
 * id, builds a proxy at the location, tests the answer and writes the time of the check last.
 * Whatever raises before that write leaves the setting as it was.
 */
#include "remote/updates/hvUpdateCheck.h"

#include <chrono>
#include <ctime>

#include "remote/users/hvSessionManager.h"
#include "remote/users/kbxROFuncs.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"

namespace torvane {

TUpdateServiceSession UpdateServiceSession(ThvSessionManager& manager) {
    TUpdateServiceSession session;
    // Both lambdas ask the manager when they are called, not now, so they see the location and
    // session of that moment.
    session.Location = [&manager] { return manager.Location(); };
    session.GetSessionID = [&manager] { return manager.GetSessionID(); };
    return session;
}

void FillUpdatesRequest(hvUpdatesRequest& request, const std::string& applicationId, std::int32_t major,
                        std::int32_t minor, std::int32_t release) {
    request.ApplicationId = applicationId;
    hvVersion* version = request.GetVersion();
    version->Major = major;
    version->Minor = minor;
    version->Release = release;
    version->Build = 0;
}

void FillUpdatesRequest(hvUpdatesRequest& request, const std::string& applicationId) {
    std::uint16_t major = 0, minor = 0, release = 0, build = 0;
    GetFileVersionNumbers(GetProgramFileName(), major, minor, release, build); // all 0 when none
    FillUpdatesRequest(request, applicationId, major, minor, release);
}

std::string FormatUpdateVersion(const hvVersion* version) {
    if (!version)
        return "0.0.0";
    return Format("%d.%d.%d", version->Major, version->Minor, version->Release);
}

std::shared_ptr<IhvUpdateServices> CreateUpdateServices(const std::string& location) {
    return CohvUpdateServices::Create(GetROMessage(location), GetROChannel(location));
}

// Days since 30 December 1899, with the time of day as the fraction: 1 January 2000 at 06:00 local
// time is day 36526 plus 21600 / 86400, which gives 36526.25.
TDateTime LocalNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm counts years from 1900 and months from 0, so both are shifted before the calendar date is
    // built.
    const sys_days day = year_month_day{year(local.tm_year + 1900), month(static_cast<unsigned>(local.tm_mon + 1)),
                                        std::chrono::day(static_cast<unsigned>(local.tm_mday))};
    const sys_days epoch = year_month_day{year(1899), December, std::chrono::day(30)};
    // tm holds whole seconds only, so the milliseconds come from the clock reading itself.
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    const double secondsOfDay = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + millis / 1000.0;
    return static_cast<double>((day - epoch).count()) + secondsOfDay / 86400.0;
}

std::optional<TAvailableUpdate> CallCheckForUpdates(const TUpdateServiceSession& session, hvUpdatesRequest& request,
                                                    TkbxSettings& settings, const std::function<TDateTime()>& now) {
    if (!session.GetSessionID || !session.Location)
        throw Exception("No session for the update service.");
    // The session id first: it may sign in, which may set the location.
    const std::string sessionId = session.GetSessionID();
    const std::shared_ptr<IhvUpdateServices> service = CreateUpdateServices(session.Location());
    std::unique_ptr<hvUpdatesResponse> response;
    const bool available = service->CheckForUpdates(sessionId, &request, response);
    if (available && !response)
        throw Exception("The update server reported an update but sent no details of it.");

    std::optional<TAvailableUpdate> update;
    if (available) {
        update.emplace();
        update->DownloadUrl = response->DownloadUrl;
        update->Version = FormatUpdateVersion(response->GetVersion());
        update->WhatsNew = response->WhatsNew;
    }
    settings.WriteFloat(kLastUpdateCheckSetting, now ? now() : LocalNow());
    return update;
}

} // namespace torvane
