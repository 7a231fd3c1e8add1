/*
 * Checks user names and passwords against the database and answers the login, logoff and re-login
 * calls. A login goes through Authenticate, opens a session in the shared store and then collects
 * what the client is told about the user, the company, its services and the content dates. A
 * re-login repeats the password check but revives the old id instead of opening a new session. The
 * database may be absent, in which case nobody can log in.
 */
#include "server/UserService.h"

#include <botan/hex.h>
#include <botan/mem_ops.h>
#include <botan/pwdhash.h>

#include <chrono>
#include <vector>

namespace torvane::server {

namespace {

// Days from 1899-12-30 (TDateTime's day 0) to 1970-01-01.
constexpr double kUserUnixEpochDays = 25569.0;

// The result is in UTC: 43200 seconds after the Unix epoch give 25569.5, noon on 1970-01-01.
TDateTime Now() {
    using namespace std::chrono;
    const double seconds = duration<double>(system_clock::now().time_since_epoch()).count();
    return kUserUnixEpochDays + seconds / 86400.0;
}

// Derives as many bytes as the stored hash holds, so the length of the hash column decides the
// output size. Bad hex, an empty hash and a count below 1 all mean no match.
bool PasswordMatches(const std::string& password, const std::string& saltHex, const std::string& hashHex,
                     int iterations) {
    try {
        const std::vector<uint8_t> salt = Botan::hex_decode(saltHex);
        const std::vector<uint8_t> expected = Botan::hex_decode(hashHex);
        // An empty hash would lead to a comparison of zero bytes, which holds for every password.
        if (expected.empty() || iterations <= 0)
            return false;
        auto family = Botan::PasswordHashFamily::create_or_throw("PBKDF2(SHA-256)");
        auto pbkdf = family->from_params(static_cast<size_t>(iterations));
        std::vector<uint8_t> actual(expected.size());
        pbkdf->derive_key(actual.data(), actual.size(), password.data(), password.size(), salt.data(), salt.size());
        return Botan::constant_time_compare(actual.data(), expected.data(), actual.size());
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

TUserService::TUserService(TServerDatabase* database, std::shared_ptr<TServerSessions> sessions)
    : database_(database), sessions_(std::move(sessions)) {
    // RegisterUserService passes null and takes the store made here from the service afterwards.
    if (!sessions_)
        sessions_ = std::make_shared<TServerSessions>();
}

std::optional<TServerSession> TUserService::Authenticate(const std::string& username,
                                                         const std::string& password) const {
    if (!database_ || username.empty())
        return std::nullopt;
    // NOCASE folds ASCII letters only. Inactive users are not found at all, so to the caller they
    // look the same as an unknown name or a wrong password.
    auto q = database_->Prepare("SELECT user_id, company_id, username, password_salt, password_hash, "
                                "password_iterations, "
                                "can_admin, can_edit, can_select, can_local "
                                "FROM users WHERE username = ?1 COLLATE NOCASE AND active <> 0");
    q.Bind(1, username);
    if (!q.Step())
        return std::nullopt;
    if (!PasswordMatches(password, q.Text(3), q.Text(4), q.Int(5)))
        return std::nullopt;
    // Id is not filled in here; Login25 passes the session to Open and uses the one that returns.
    // The name is the stored spelling, not the one typed.
    TServerSession session;
    session.UserId = q.Int(0);
    session.CompanyId = q.Int(1);
    session.Username = q.Text(2);
    session.CanAdmin = q.Int(6) != 0;
    session.CanEdit = q.Int(7) != 0;
    session.CanSelect = q.Int(8) != 0;
    session.CanLocal = q.Int(9) != 0;
    return session;
}

// Each part is filled on its own: a missing user or company row leaves its fields at their
// defaults and the rest is still sent. Without a database the result holds just the session id,
// the company and the time.
std::unique_ptr<hvLoginResult19> TUserService::LoginResultFor(const TServerSession& session) const {
    auto r = std::make_unique<hvLoginResult19>();
    r->SessionId = session.Id;
    r->CompanyId = session.CompanyId;
    r->LoginDateTime = Now();
    if (!database_)
        return r;

    auto u = database_->Prepare("SELECT can_admin, can_edit, can_select, can_synch, can_local, can_call, "
                                "can_task, can_web_admin, "
                                "mera_level, forum_author_id FROM users WHERE user_id = ?1");
    u.Bind(1, session.UserId);
    if (u.Step()) {
        // The index counts the SELECT's columns from 0, so a column put in the middle of a query
        // shifts every read after it.
        r->CanAdmin = u.Int(0) != 0;
        r->CanEdit = u.Int(1) != 0;
        r->CanSelect = u.Int(2) != 0;
        r->CanSynch = u.Int(3) != 0;
        r->CanLocal = u.Int(4) != 0;
        r->CanCall = u.Int(5) != 0;
        r->CanTask = u.Int(6) != 0;
        r->CanWebAdmin = u.Int(7) != 0;
        r->MERALevel = u.Int(8);
        r->ForumAuthorId = u.Int(9);
    }

    // 2415018.5 is the Julian day of 1899-12-30, so the difference is a TDateTime: 1970-01-01 is
    // 2440587.5 and gives 25569. A company without a submission gets 0.
    auto c = database_->Prepare("SELECT billing_rate, app_billing_rate, "
                                "serial_prefix, homepage_path, top_tier_app, member, "
                                "CASE WHEN last_npd_submission IS NULL THEN 0 ELSE "
                                "julianday(last_npd_submission) - 2415018.5 END, "
                                "authorized_use, assoc_distributor_id, "
                                "scheduling_enabled, scheduling_setup "
                                "FROM companies WHERE company_id = ?1");
    c.Bind(1, session.CompanyId);
    if (c.Step()) {
        r->BillingRate = Currency::FromRaw(c.Int64(0));
        r->AppBillingRate = Currency::FromRaw(c.Int64(1));
        r->SerialPrefix = c.Text(2);
        r->HomepagePath = c.Text(3);
        r->TopTierApp = c.Int(4) != 0;
        r->Member = c.Int(5) != 0;
        r->LastNPDSubmission = c.Double(6);
        r->AuthorizedUse = c.Int(7) != 0;
        r->AssocDistributorId = c.Text(8);
        r->GetSchedulingInfo()->SchedulingEnabled = c.Int(9) != 0;
        r->GetSchedulingInfo()->SchedulingSetup = c.Int(10) != 0;
    }

    // Deleted services are sent too, with their flag set, since the query does not leave them out.
    auto s = database_->Prepare("SELECT app_service_id, name, price, deleted "
                                "FROM company_services WHERE company_id = ?1 "
                                "ORDER BY name");
    s.Bind(1, session.CompanyId);
    while (s.Step()) {
        auto service = std::make_unique<hvAppService2>();
        service->AppServiceId = s.Text(0);
        service->AppServiceName = s.Text(1);
        service->Price = Currency::FromRaw(s.Int64(2));
        service->Deleted = s.Int(3) != 0;
        r->GetServices()->Add(std::move(service));
    }

    // The content structures' dates, when the content tables are there.
    hvStructureDates3* dates = r->GetStructureDates();
    try {
        auto d = database_->Prepare("SELECT structure, julianday(updated) - "
                                    "2415018.5 FROM structure_dates");
        while (d.Step()) {
            const std::string name = d.Text(0);
            // julianday gives NULL for a missing date and for text it cannot read; both become 0.
            const double when = d.IsNull(1) ? 0 : d.Double(1);
            if (SameTextAscii(name, "Attributes"))
                dates->Attributes = when;
            else if (SameTextAscii(name, "Documents"))
                dates->Documents = when;
            else if (SameTextAscii(name, "Products"))
                dates->Products = when;
            else if (SameTextAscii(name, "CommonInstalls"))
                dates->CommonInstalls = when;
            else if (SameTextAscii(name, "HorizontalStructure"))
                dates->HorizontalStructure = when;
        }
    } catch (const EServerDatabaseError&) {
        // No content tables: the dates stay 0.
    }
    return r;
}

// shared_from_this needs an object already owned by a shared_ptr and throws otherwise, so a
// service must be made as RegisterUserService does it.
ThvUserServices_Server TUserService::Handlers() {
    // The handlers keep the service alive as long as the dispatcher holds them.
    const std::shared_ptr<TUserService> self = shared_from_this();
    ThvUserServices_Server server;

    server.Login25 = [self](TServerCall&, hvLoginInfo5* LoginRequest, std::unique_ptr<hvLoginResult19>& LoginResult) {
        std::optional<TServerSession> user;
        if (LoginRequest)
            user = self->Authenticate(LoginRequest->Username, LoginRequest->Password);
        if (!user)
            return false;
        LoginResult = self->LoginResultFor(self->sessions_->Open(*user));
        return true;
    };

    server.Logoff = [self](TServerCall&, const std::string& SessionID) {
        self->sessions_->Check(SessionID);
        return self->sessions_->Close(SessionID);
    };

    // The client's answer to a lost session: the same id, revived for the user
    // whose credentials come with it; the request that failed is then sent
    // again under that id.
    server.ReLogin = [self](TServerCall&, const std::string& SessionId, const std::string& Username,
                            const std::string& Password) {
        // Revive is reached only after the password check, so knowing an id is not enough to bring
        // a session back.
        const auto user = self->Authenticate(Username, Password);
        return user && self->sessions_->Revive(SessionId, *user);
    };
    return server;
}

void TUserService::Register(TServerDispatcher& dispatcher) { Handlers().Register(dispatcher); }

// The local service lives on in the handlers, which hold it by shared_ptr. The returned store is
// the one logins open sessions in, so another service given it can check the same ids.
std::shared_ptr<TServerSessions> RegisterUserService(TServerDispatcher& dispatcher) {
    auto service = std::make_shared<TUserService>(dispatcher.Database(), nullptr);
    service->Register(dispatcher);
    return service->SharedSessions();
}

} // namespace torvane::server
