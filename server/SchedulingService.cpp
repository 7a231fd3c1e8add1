#include "SchedulingService.h"

#include <string>
#include <utility>

#include "remote/common/hvCommon_Intf.h"
#include "remote/scheduling/hvScheduling_Intf.h"
#include "server/ScheduledInstalls.h"
#include "server/SchedulingLookups.h"
#include "server/SchedulingSetup.h"
#include "server/hvScheduling_Server.h"

namespace torvane::server {

namespace {

TServerDatabase& Db(TServerCall& call) { return RequireDatabase(call, "The scheduling service has no database."); }

// A record or array the call must send: nil is refused with `what` named.
template <class T> T& Sent(T* value, const char* what) {
    if (!value)
        throw Exception(Format("No %s was sent.", what));
    return *value;
}

} // namespace

void RegisterSchedulingServices(TServerDispatcher& dispatcher, std::shared_ptr<TServerSessions> sessions) {
    // Requests name their record classes; the server finds them by name.
    hvCommon_Intf::Register();
    hvScheduling_Intf::Register();
    // The company of a call's session; the session was checked before.
    auto company = [sessions](const std::string& sessionId) { return sessions->Check(sessionId).CompanyId; };
    // The appointments of the caller's company.
    auto installs = [company](TServerCall& call, const std::string& sessionId) {
        return TScheduledInstalls(Db(call), company(sessionId));
    };

    ThvSchedulingServices_Server server;
    // Checked before anything else of a call is read, also for the
    // operations this server does not carry out.
    server.SessionCheck = [sessions](TServerCall&, const std::string& sessionId) { CheckSession(sessions, sessionId); };

    // ---- appointments
    server.AddScheduledInstall4 = [installs](TServerCall& call, const std::string& SessionId,
                                             hvScheduledInstall5* ScheduledInstall, int32_t& ScheduledInstallId) {
        ScheduledInstallId = installs(call, SessionId).Add(Sent(ScheduledInstall, "scheduled install"));
    };
    server.SetScheduledInstall4 = [installs](TServerCall& call, const std::string& SessionId,
                                             hvScheduledInstall5* ScheduledInstall) {
        installs(call, SessionId).Replace(Sent(ScheduledInstall, "scheduled install"));
    };
    server.DeleteScheduledInstall = [installs](TServerCall& call, const std::string& SessionId,
                                               int32_t ScheduledInstallId) {
        installs(call, SessionId).Delete(ScheduledInstallId);
    };
    server.GetScheduledInstall5 = [installs](TServerCall& call, const std::string& SessionId,
                                             int32_t ScheduledInstallId,
                                             std::unique_ptr<hvScheduledInstall5>& ScheduledInstall) {
        ScheduledInstall = installs(call, SessionId).Find(ScheduledInstallId);
    };
    server.GetScheduledInstalls5 = [installs](TServerCall& call, const std::string& SessionId, TDateTime StartDate,
                                              TDateTime EndDate,
                                              std::unique_ptr<hvScheduledInstall5Array>& ScheduledInstalls) {
        ScheduledInstalls = installs(call, SessionId).StartingBetween(StartDate, EndDate);
    };
    server.GetScheduledInstallForTransaction3 = [installs](TServerCall& call, const std::string& SessionId,
                                                           const std::string& TransactionId,
                                                           std::unique_ptr<hvScheduledInstall5>& ScheduledInstall) {
        ScheduledInstall = installs(call, SessionId).ForTransaction(TransactionId);
    };
    server.SearchForScheduledInstalls5 = [installs](TServerCall& call, const std::string& SessionId,
                                                    hvSearchInstallsBy SearchBy, hvStringArray* SearchTerms,
                                                    std::unique_ptr<hvScheduledInstall5Array>& Results) {
        const hvStringArray none;
        Results = installs(call, SessionId).Search(SearchBy, SearchTerms ? *SearchTerms : none);
    };
    server.GetCustomerVehicle3 = [installs](TServerCall& call, const std::string& SessionId,
                                            const std::string& CustomerId,
                                            std::unique_ptr<hvScheduledVehicle3>& ScheduledVehicle) {
        ScheduledVehicle = installs(call, SessionId).CustomerVehicle(CustomerId);
    };
    server.AddLinkedTransaction = [installs](TServerCall& call, const std::string& SessionId,
                                             hvLinkedTransaction* Transaction, hvLinkedTransaction* LinkedTransaction) {
        installs(call, SessionId).Link(Sent(Transaction, "transaction"), Sent(LinkedTransaction, "linked transaction"));
    };

    // ---- bays, default installers and options
    server.GetInstallBays = [company](TServerCall& call, const std::string& SessionId,
                                      std::unique_ptr<hvInstallBayArray>& InstallBays) {
        InstallBays = LoadInstallBays(Db(call), company(SessionId));
    };
    server.SetInstallBays = [company](TServerCall& call, const std::string& SessionId, hvInstallBayArray* InstallBays) {
        StoreInstallBays(Db(call), company(SessionId), Sent(InstallBays, "install bay list"));
    };
    server.GetBayInstallers = [company](TServerCall& call, const std::string& SessionId,
                                        std::unique_ptr<hvBayInstallersArray>& BayInstallers) {
        BayInstallers = LoadBayInstallers(Db(call), company(SessionId));
    };
    server.SetBayInstallers = [company](TServerCall& call, const std::string& SessionId,
                                        hvBayInstallersArray* BayInstallers) {
        StoreBayInstallers(Db(call), company(SessionId), Sent(BayInstallers, "bay installer list"));
    };
    // The bays only when asked for; otherwise InstallBays goes out nil.
    server.GetSchedulingOptions3 = [company](TServerCall& call, const std::string& SessionId, bool GetBays,
                                             std::unique_ptr<hvSchedulingOptions3>& Options,
                                             std::unique_ptr<hvInstallBayArray>& InstallBays) {
        Options = LoadSchedulingOptions(Db(call), company(SessionId));
        if (GetBays)
            InstallBays = LoadInstallBays(Db(call), company(SessionId));
    };
    server.SetSchedulingOptions3 = [company](TServerCall& call, const std::string& SessionId,
                                             hvSchedulingOptions3* Options) {
        StoreSchedulingOptions(Db(call), company(SessionId), Sent(Options, "scheduling options record"));
    };

    // ---- lookups of the sales desk
    server.GetUpcQBProduct = [company](TServerCall& call, const std::string& SessionId, const std::string& UPC,
                                       std::string& ProductId) {
        ProductId = FindUpcProduct(Db(call), company(SessionId), UPC);
    };
    server.SetQBProductUpcs = [company](TServerCall& call, const std::string& SessionId,
                                        hvQBProductUpcArray* ProductUpcs) {
        StoreProductUpcs(Db(call), company(SessionId), Sent(ProductUpcs, "product UPC list"));
    };
    server.MapIdsToNumbers = [company](TServerCall& call, const std::string& SessionId, hvStringArray* Ids,
                                       std::unique_ptr<hvIntegerArray>& Numbers) {
        const hvStringArray none;
        Numbers = MapIdsToNumbers(Db(call), company(SessionId), Ids ? *Ids : none);
    };
    server.AddNPDSubmission = [company](TServerCall& call, const std::string& SessionId) {
        NoteNPDSubmission(Db(call), company(SessionId));
    };
    server.Register(dispatcher);
}

} // namespace torvane::server
