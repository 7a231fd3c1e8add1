/*
 * Connects the remote scheduling operations to the code that carries them out.
 * RegisterSchedulingServices fills the slots of a ThvSchedulingServices_Server with lambdas and
 * registers it with the dispatcher. Each operation's lambda turns the session id into a company id
 * and passes that to TScheduledInstalls or to a Load, Store or lookup function. Writes go through
 * writer, which tests the company's scheduling switch and the login's right, and the records they
 * carry pass a bounds check before they are handed on. Reads need a session but neither the switch
 * nor a right.
 */
#include "SchedulingService.h"

#include <string>
#include <utility>

#include "remote/common/hvCommon_Intf.h"
#include "remote/scheduling/hvScheduling_Intf.h"
#include "server/ScheduledInstalls.h"
#include "server/SchedulingBounds.h"
#include "server/SchedulingLookups.h"
#include "server/SchedulingSetup.h"
#include "server/hvScheduling_Server.h"

namespace torvane::server {

namespace {

// Every handler gets its database here, so the message for a service without one is written once.
TServerDatabase& SchedulingDb(TServerCall& call) {
    return RequireDatabase(call, "The scheduling service has no database.");
}

// A record or array the call must send: nil is refused with `what` named.
template <class T> T& Sent(T* value, const char* what) {
    // The text of `what` goes into the message as it stands: "install bay list" gives "No install
    // bay list was sent." The result refers to the caller's own object; nothing is copied.
    if (!value)
        throw Exception(Format("No %s was sent.", what));
    return *value;
}

// What a scheduling write changes, and so the right it needs.
enum class TSchedulingWrite {
    // appointments and their transaction links, and what the sales desk keeps
    // for the company (the UPC map, the weekly report's numbers and mark): the
    // edit right
    DeskRecords,
    SetUp, // bays, default installers, options: the administrator right
};

// A record the call must send, within the bounds of what a write stores.
template <class T> T& SentWithinBounds(T* value, const char* what) {
    // The nil test has to come first, because CheckWithinBounds is given a reference.
    T& sent = Sent(value, what);
    CheckWithinBounds(sent);
    return sent;
}

// Every write needs the company's scheduling switched on and the login's
// right for it; anything else is refused before the write reads its records.
void RequireWriteRight(TServerCall& call, const TServerSession& session, TSchedulingWrite write) {
    // The switch is read from the database on each write, so turning it off takes effect for
    // sessions that are already open.
    auto q = SchedulingDb(call).Prepare("SELECT scheduling_enabled FROM companies WHERE company_id = ?1");
    q.Bind(1, session.CompanyId);
    // A company without a row is refused just like one whose scheduling_enabled is 0; a NULL there
    // also reads as 0.
    if (!q.Step() || q.Int(0) == 0)
        throw hvInsufficientPrivileges("Scheduling is not switched on for this company.");
    // The two rights are tested separately: here CanAdmin alone does not allow DeskRecords, nor
    // CanEdit alone SetUp.
    if (write == TSchedulingWrite::SetUp && !session.CanAdmin)
        throw hvInsufficientPrivileges("Changing the scheduling set-up needs the administrator right.");
    if (write == TSchedulingWrite::DeskRecords && !session.CanEdit)
        throw hvInsufficientPrivileges("Changing appointments and the sales desk's records needs the edit right.");
}

} // namespace

// The helper lambdas hold their own copies of the sessions pointer, and the handlers hold copies
// of the helpers. The sessions therefore stay alive as long as a handler does, although every
// local here ends with this function.
void RegisterSchedulingServices(TServerDispatcher& dispatcher, std::shared_ptr<TServerSessions> sessions) {
    // Requests name their record classes; the server finds them by name.
    hvCommon_Intf::Register();
    hvScheduling_Intf::Register();
    // The company of a call's session; the session was checked before.
    auto company = [sessions](const std::string& sessionId) { return sessions->Check(sessionId).CompanyId; };
    // The appointments of the caller's company.
    auto installs = [company](TServerCall& call, const std::string& sessionId) {
        // Bound to one database and one company for a single call; a handler makes a new one each
        // time and keeps none between calls.
        return TScheduledInstalls(SchedulingDb(call), company(sessionId));
    };
    // The company of a caller allowed to make this write.
    auto writer = [sessions](TServerCall& call, const std::string& sessionId, TSchedulingWrite write) {
        // Kept as a local so that the rights tested and the company returned come from the same
        // check of the session.
        const TServerSession session = sessions->Check(sessionId);
        RequireWriteRight(call, session, write);
        return session.CompanyId;
    };
    // The counterpart of installs for handlers that write. Getting the object already implies the
    // DeskRecords right, so those handlers have no test of their own.
    auto installsToChange = [writer](TServerCall& call, const std::string& sessionId) {
        return TScheduledInstalls(SchedulingDb(call), writer(call, sessionId, TSchedulingWrite::DeskRecords));
    };

    ThvSchedulingServices_Server server;
    // Checked before anything else of a call is read, also for the
    // operations this server does not carry out.
    server.SessionCheck = [sessions](TServerCall&, const std::string& sessionId) { CheckSession(sessions, sessionId); };

    // ---- appointments
    server.AddScheduledInstall4 = [installsToChange](TServerCall& call, const std::string& SessionId,
                                                     hvScheduledInstall5* ScheduledInstall,
                                                     int32_t& ScheduledInstallId) {
        // A statement of its own, so the right is tested before the record is looked at: a caller
        // without it gets the privileges fault even when the record is nil or too large.
        TScheduledInstalls installs = installsToChange(call, SessionId);
        // The new appointment's id goes back to the caller through the output parameter.
        ScheduledInstallId = installs.Add(SentWithinBounds(ScheduledInstall, "scheduled install"));
    };
    server.SetScheduledInstall4 = [installsToChange](TServerCall& call, const std::string& SessionId,
                                                     hvScheduledInstall5* ScheduledInstall) {
        TScheduledInstalls installs = installsToChange(call, SessionId);
        installs.Replace(SentWithinBounds(ScheduledInstall, "scheduled install"));
    };
    server.DeleteScheduledInstall = [installsToChange](TServerCall& call, const std::string& SessionId,
                                                       int32_t ScheduledInstallId) {
        // Only an id is sent, so there is no record to test for nil or bounds. The right is still
        // tested first, since Delete needs the object installsToChange returns.
        installsToChange(call, SessionId).Delete(ScheduledInstallId);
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
        // A nil term list is searched as an empty one, unlike the records of the writes, which
        // Sent refuses when nil.
        const hvStringArray none;
        Results = installs(call, SessionId).Search(SearchBy, SearchTerms ? *SearchTerms : none);
    };
    server.GetCustomerVehicle3 = [installs](TServerCall& call, const std::string& SessionId,
                                            const std::string& CustomerId,
                                            std::unique_ptr<hvScheduledVehicle3>& ScheduledVehicle) {
        ScheduledVehicle = installs(call, SessionId).CustomerVehicle(CustomerId);
    };
    server.AddLinkedTransaction = [installsToChange](TServerCall& call, const std::string& SessionId,
                                                     hvLinkedTransaction* Transaction,
                                                     hvLinkedTransaction* LinkedTransaction) {
        TScheduledInstalls installs = installsToChange(call, SessionId);
        // Both records are tested while the arguments are evaluated, so Link does not start when
        // either is missing or out of bounds.
        installs.Link(SentWithinBounds(Transaction, "transaction"),
                      SentWithinBounds(LinkedTransaction, "linked transaction"));
    };

    // ---- bays, default installers and options
    server.GetInstallBays = [company](TServerCall& call, const std::string& SessionId,
                                      std::unique_ptr<hvInstallBayArray>& InstallBays) {
        InstallBays = LoadInstallBays(SchedulingDb(call), company(SessionId));
    };
    server.SetInstallBays = [writer](TServerCall& call, const std::string& SessionId, hvInstallBayArray* InstallBays) {
        // Calling writer inside the argument list below would leave open whether the right or the
        // bay list is tested first, as C++ does not fix the order of arguments. The other writes
        // that take a record keep the same separate step.
        const int32_t companyId = writer(call, SessionId, TSchedulingWrite::SetUp);
        StoreInstallBays(SchedulingDb(call), companyId, SentWithinBounds(InstallBays, "install bay list"));
    };
    server.GetBayInstallers = [company](TServerCall& call, const std::string& SessionId,
                                        std::unique_ptr<hvBayInstallersArray>& BayInstallers) {
        BayInstallers = LoadBayInstallers(SchedulingDb(call), company(SessionId));
    };
    server.SetBayInstallers = [writer](TServerCall& call, const std::string& SessionId,
                                       hvBayInstallersArray* BayInstallers) {
        const int32_t companyId = writer(call, SessionId, TSchedulingWrite::SetUp);
        // The bounds test runs before StoreBayInstallers is entered, so a refused list leaves the
        // stored installers as they were.
        StoreBayInstallers(SchedulingDb(call), companyId, SentWithinBounds(BayInstallers, "bay installer list"));
    };
    // The bays only when asked for; otherwise InstallBays goes out nil.
    server.GetSchedulingOptions3 = [company](TServerCall& call, const std::string& SessionId, bool GetBays,
                                             std::unique_ptr<hvSchedulingOptions3>& Options,
                                             std::unique_ptr<hvInstallBayArray>& InstallBays) {
        Options = LoadSchedulingOptions(SchedulingDb(call), company(SessionId));
        if (GetBays)
            InstallBays = LoadInstallBays(SchedulingDb(call), company(SessionId));
    };
    server.SetSchedulingOptions3 = [writer](TServerCall& call, const std::string& SessionId,
                                            hvSchedulingOptions3* Options) {
        const int32_t companyId = writer(call, SessionId, TSchedulingWrite::SetUp);
        // A nil options record is refused rather than taken as a wish to clear the options.
        StoreSchedulingOptions(SchedulingDb(call), companyId, SentWithinBounds(Options, "scheduling options record"));
    };

    // ---- lookups of the sales desk
    server.GetUpcQBProduct = [company](TServerCall& call, const std::string& SessionId, const std::string& UPC,
                                       std::string& ProductId) {
        // An unknown UPC is no fault: ProductId goes out empty.
        ProductId = FindUpcProduct(SchedulingDb(call), company(SessionId), UPC);
    };
    server.SetQBProductUpcs = [writer](TServerCall& call, const std::string& SessionId,
                                       hvQBProductUpcArray* ProductUpcs) {
        // The UPC map belongs to the sales desk, so replacing it takes the edit right and not the
        // administrator right that bays and options need.
        const int32_t companyId = writer(call, SessionId, TSchedulingWrite::DeskRecords);
        StoreProductUpcs(SchedulingDb(call), companyId, SentWithinBounds(ProductUpcs, "product UPC list"));
    };
    // Numbers identifiers it has not seen before, so it writes.
    server.MapIdsToNumbers = [writer](TServerCall& call, const std::string& SessionId, hvStringArray* Ids,
                                      std::unique_ptr<hvIntegerArray>& Numbers) {
        const int32_t companyId = writer(call, SessionId, TSchedulingWrite::DeskRecords);
        // Nil Ids count as an empty list, which gives an empty Numbers array and inserts no
        // identifier.
        const hvStringArray none;
        const hvStringArray& ids = Ids ? *Ids : none;
        // Called directly because Ids does not pass through SentWithinBounds, which would refuse
        // nil.
        CheckWithinBounds(ids);
        Numbers = MapIdsToNumbers(SchedulingDb(call), companyId, ids);
    };
    server.AddNPDSubmission = [writer](TServerCall& call, const std::string& SessionId) {
        // Arguments are evaluated before the function is entered, so a refused caller leaves no
        // submission behind.
        NoteNPDSubmission(SchedulingDb(call), writer(call, SessionId, TSchedulingWrite::DeskRecords));
    };
    // Comes last, once every handler above has been assigned.
    server.Register(dispatcher);
}

} // namespace torvane::server
