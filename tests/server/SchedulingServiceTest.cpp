// The stand-in server's scheduling service, called through the generated
// proxy over HTTP on loopback: appointments added, changed, moved and
// deleted, month ranges, the transaction lookup, searches, a customer's
// vehicle, bays, default installers and options, UPC pairs, identifier
// numbers, the weekly report's mark and transaction links; every record
// scoped to the caller's company; the session check and the "not supported"
// answer of every operation.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>

#include "platform/remoting/transport/ROHTTPChannel.h"
#include "remote/scheduling/hvScheduling_Intf.h"
#include "server/DailyAdditions.h"
#include "server/ScheduledInstalls.h"
#include "server/SchedulingBounds.h"
#include "server/SchedulingService.h"
#include "server/ServerSessions.h"
#include "tests/platform/remoting/RemotingTestUtils.h"
#include "tests/server/ServerTestSupport.h"

namespace torvane::test {
namespace {

// Days since 1899-12-30 of a local date and time.
TDateTime At(int year, unsigned month, unsigned day, int hour = 0, int minute = 0, double seconds = 0) {
    using namespace std::chrono;
    // The calendar types only count days here and no time zone is applied, so the caller's date
    // and time go in as they stand. Day 0 is 1899-12-30: At(1899, 12, 31) gives 1 and At(1900, 1,
    // 1) gives 2.
    const sys_days date{std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(day)};
    const sys_days epoch{std::chrono::year(1899) / December / 30};
    // Whole days make the integer part and the time of day the fraction: 9:00 is 32400 seconds,
    // and 32400 / 86400.0 is 0.375. The divisor is a double, so the fraction is not lost when the
    // seconds are whole, and seconds may carry milliseconds such as 59.999.
    return static_cast<double>((date - epoch).count()) + (hour * 3600 + minute * 60 + seconds) / 86400.0;
}

// The first and the last moment of a month, as the month cache asks for it.
std::pair<TDateTime, TDateTime> Month(int year, unsigned month) {
    const TDateTime first = At(year, month, 1);
    // December needs its own branch because month + 1 would be 13, which is no month; the next
    // month is then January of the following year.
    const TDateTime next = month == 12 ? At(year + 1, 1, 1) : At(year, month + 1, 1);
    // The last day's midnight is one day before the next month starts. At() on the epoch date
    // itself counts zero days, so that call yields just the fraction for 23:59:59.999. For May
    // 2031 this gives June 1 minus one day, May 31, plus that fraction. A start in the final
    // millisecond after it would fall outside the range.
    return {first, next - 1 + At(1899, 12, 30, 23, 59, 59.999)};
}

// The ids come out in the order of the answer, so comparing with an expected vector checks the
// sorting as well as the contents. A null list gives an empty vector just like an empty list; a
// test that must tell the two apart asserts the pointer first.
std::vector<int32_t> Ids(const hvScheduledInstall5Array* installs) {
    std::vector<int32_t> ids;
    for (int i = 0; installs && i < installs->Count(); ++i)
        ids.push_back(installs->GetItems(i)->InstallId);
    return ids;
}

// Id and name come from the caller and the phone number is the same for everyone. The caller owns
// the record until it moves it into an installer list with Add.
std::unique_ptr<hvEmployee> Employee(const std::string& id, const std::string& name) {
    auto e = std::make_unique<hvEmployee>();
    e->EmployeeId = id;
    e->Name = name;
    e->PhoneNumber = "(555) 010-2000";
    return e;
}

// The caller owns the new record. Some tests move it into an appointment's list of links, others
// keep it and pass its raw pointer to AddLinkedTransaction for the length of the call.
std::unique_ptr<hvLinkedTransaction> Link(hvTransactionType type, const std::string& id) {
    auto t = std::make_unique<hvLinkedTransaction>();
    t->TransactionType = type;
    t->TransactionId = id;
    return t;
}

// A complete appointment starting at `start`, two hours long.
std::unique_ptr<hvScheduledInstall5> Appointment(TDateTime start, const std::string& workOrder) {
    // The fields are filled with values of their own, so that a field dropped or swapped on the
    // way through the message or the database shows up when CompareRecords sets the stored record
    // against the sent one. InstallId and CompanyId are not filled: the server assigns both, and a
    // test copies them in before it compares.
    auto r = std::make_unique<hvScheduledInstall5>();
    r->Bays = "2,3";
    r->Subject = "Remote start, two-way";
    r->Description = "Shop";
    r->LabelColor = 8689404;
    r->StartTime = start;
    // A day is 1.0, so two hours are 2.0 / 24, about 0.0833. With two integers the division would
    // give 0 and the appointment would end when it starts.
    r->EndTime = start + 2.0 / 24;
    r->Reminder = true;
    r->ReminderTime = 30;
    r->State = 2;
    // The text leaves ASCII on purpose, with a dash written as its three UTF-8 bytes and accented
    // letters, to show that notes keep their encoding. The space after the last escape also ends
    // it; a following hex digit would be read as part of the escape.
    r->Notes = "Keys in the drop box \xE2\x80\x94 Ünlü";
    r->WorkOrderId = workOrder;
    r->CustomerId = "80000077-1269990077";
    r->RONumber = "RO-77001";
    // The vehicle is part of the appointment and is reached through a pointer the appointment
    // keeps, so these assignments fill the record directly and nothing is added or freed here.
    hvScheduledVehicle3* v = r->GetScheduledVehicle();
    v->Make = "Subaru";
    v->Model = "Outback";
    v->Year = 2012;
    v->BodyType = "Wagon";
    v->TrimLevel = "2.5i Premium";
    v->Color = "Sky Blue";
    v->VINNumber = "4S4BRBCC0C3204416";
    v->Odometer = "28,455";
    v->License = "9HJK552";
    v->Notes = "Roof rack";
    v->RightHandDrive = true;
    v->StockNumber = "S-20001";
    r->GetInstallers()->Add(Employee("80000011-1261002201", "Marcus Pell"));
    r->GetInstallers()->Add(Employee("80000013-1261002203", "Luis Ortega"));
    // The first link repeats the work order of the WorkOrderId field, which is how the seeded
    // booked appointments are laid out too. When `workOrder` is empty the link is still added,
    // with an empty id, so an appointment from here starts with two links and two installers.
    r->GetLinkedTransactions()->Add(Link(ttWorkOrder, workOrder));
    r->GetLinkedTransactions()->Add(Link(ttEstimate, "2A99-1262009999"));
    return r;
}

// Common ground of the tests: a server with a database of its own, one signed-in session for each
// of two companies, and a generated proxy that talks to the server over HTTP. Tests act through
// the proxy and look behind it with CountRows, SwitchScheduling and CountedYesterday, which work
// on the same database the service uses. gtest builds a new fixture for each test, so rows and
// used-up allowances do not carry over.
class SchedulingService : public ::testing::Test {
protected:
    // Sessions are opened straight in the session store, without a login call, and their ids are
    // what the tests pass as the first argument of an operation. The store is shared with the
    // registered services, so a session opened or closed later in a test counts at the next call.
    // The services are registered and the channel has its URL before the proxy is used.
    void SetUp() override {
        server::TServerSession shop;
        shop.CompanyId = 1;
        shop.UserId = 1;
        shop.CanAdmin = shop.CanEdit = true; // as the demo user signs in
        shopSession_ = sessions_->Open(shop).Id;
        server::TServerSession other;
        other.CompanyId = 2;
        other.UserId = 2;
        other.CanAdmin = other.CanEdit = true;
        // The second login has the same rights as the first but belongs to company 2. Having the
        // rights is not enough to write: tests that write through this session first turn that
        // company's scheduling on with SwitchScheduling(2, true).
        otherSession_ = sessions_->Open(other).Id;
        server::RegisterSchedulingServices(server_.Dispatcher(), sessions_);
        channel_->SetTargetURL(server_.Http().ServiceURL());
        // The proxy is given the same message and channel objects the fixture holds, so a test can
        // inspect the message after a call, as the injected-fault test does with its attributes.
        svc_ = CohvSchedulingServices::Create(message_, channel_);
    }

    // A count of rows of the server's database (fixed SQL, one company
    // parameter).
    void SwitchScheduling(int32_t companyId, bool on) {
        // The company's switch is changed in the database behind the service's back and takes
        // effect at the next call. The SQL numbers its parameters because it names ?2 before ?1;
        // binding follows the numbers and not the order in the text.
        auto q = server_.Dispatcher().Database()->Prepare(
            "UPDATE companies SET scheduling_enabled = ?2 WHERE company_id = ?1");
        q.Bind(1, companyId).Bind(2, on ? 1 : 0);
        q.Execute();
    }

    // The company's additions of the day become yesterday's, as at midnight.
    void CountedYesterday(int32_t companyId) {
        // Just the day the counts belong to is moved back; the counts themselves stay as they are.
        // A test that expects a whole allowance afterwards therefore checks that the service
        // compares the stored day with today before it adds to the counts.
        auto q = server_.Dispatcher().Database()->Prepare(
            "UPDATE companies SET additions_day = date('now', '-1 day') WHERE company_id = ?1");
        q.Bind(1, companyId).Execute();
    }

    // Appointments of company 1 from `first`, an hour apart, subjects
    // "<subject> <n>" and these notes; added as over many days, past the
    // day's caps.
    void AddAppointments(TDateTime first, std::size_t count, const std::string& subject, const std::string& notes) {
        // The rows go through the server's own storage class and not over HTTP, so no session or
        // rights are involved and thousands of large notes need no request each. The company is
        // fixed to 1, that of shopSession_.
        server::TScheduledInstalls installs(*server_.Dispatcher().Database(), 1);
        for (std::size_t i = 0; i < count; ++i) {
            // The condition holds at 0, 250, 500 and so on, so a counted day receives at most 250
            // of these appointments. As it also holds at 0, earlier additions of the test do not
            // eat into the first batch. The last batch stays counted as today's.
            if (i % 250 == 0)
                CountedYesterday(1);
            // An hour is 1/24 of a day, so number 24 starts one day after `first` and start order
            // equals number order. The cast keeps the division from being done in integers, which
            // would put whole groups of 24 on one start.
            auto appointment = Appointment(first + static_cast<double>(i) / 24, "");
            appointment->Subject = subject + " " + std::to_string(i);
            appointment->Notes = notes;
            installs.Add(*appointment);
        }
    }

    // What a search of the shop's appointment texts answers: "<n> found", or
    // the fault's message.
    std::string SearchTexts(const std::vector<std::string>& words) {
        // A refused search comes back as text and not as an exception, so a test can compare
        // either outcome with one string check. The terms live on the stack for the length of the
        // call.
        hvStringArray terms;
        for (const std::string& word : words)
            terms.Add(word);
        std::unique_ptr<hvScheduledInstall5Array> results;
        try {
            svc_->SearchForScheduledInstalls5(shopSession_, sbAppointmentText, &terms, results);
        } catch (const EROException& e) {
            return e.Message();
        }
        // A null list would give "-1 found" and so cannot be mistaken for an empty answer, which
        // gives "0 found".
        return std::to_string(results ? results->Count() : -1) + " found";
    }

    // Reads the first column of the first row as an int, or -1 when the query returns no row. The
    // statement must use ?1, since a value is bound to it unconditionally. The value is mostly a
    // company id, but the statement decides what it means: one test binds an appointment id, and
    // another reads a stored byte count and not a number of rows.
    int CountRows(const std::string& sql, int32_t companyId) {
        auto q = server_.Dispatcher().Database()->Prepare(sql);
        q.Bind(1, companyId);
        return q.Step() ? q.Int(0) : -1;
    }

    // Members are built from top to bottom and destroyed from bottom to top. With the server
    // first, the proxy, the channel and the message go away while the server still exists. SetUp
    // relies on the initializers below having run: it uses sessions_, message_ and channel_
    // without creating them.
    TTestServer server_;
    std::shared_ptr<server::TServerSessions> sessions_ = std::make_shared<server::TServerSessions>();
    std::string shopSession_, otherSession_;
    // The message is made with the test server's own password, and binary format is used
    // throughout this fixture. Both ends must agree on the password for the calls to be
    // understood.
    std::shared_ptr<TROMessage> message_ = MakeClientMessage(TROMessageFormat::Binary, TTestServer::Password());
    std::shared_ptr<TROHTTPChannel> channel_ = std::make_shared<TROHTTPChannel>();
    std::shared_ptr<IhvSchedulingServices> svc_;
};

// ---- appointments -------------------------------------------------------------

TEST_F(SchedulingService, AnAppointmentIsAddedChangedMovedToAnotherMonthAndDeleted) {
    // One appointment is followed through its whole life, and both the single lookup and the month
    // lists are asked after each step, so that the two views cannot drift apart.
    auto sent = Appointment(At(2031, 3, 10, 9), "1F00-1269000001");
    int32_t id = 0;
    svc_->AddScheduledInstall4(shopSession_, sent.get(), id);
    // Ids run on across companies: the seed holds 19 appointments for the first company and 10 for
    // the second, 29 together, so a new one must lie above 29.
    EXPECT_GT(id, 29) << "after the seeded appointments";

    std::unique_ptr<hvScheduledInstall5> got;
    svc_->GetScheduledInstall5(shopSession_, id, got);
    ASSERT_TRUE(got);
    // The server chose these two values, so they are put into the sent record before the
    // comparison. CompareRecords returns an empty string for equal records and otherwise a text
    // that tells the difference.
    sent->InstallId = id;
    sent->CompanyId = 1;
    EXPECT_EQ(CompareRecords(got.get(), sent.get()), "") << "every field, vehicle, installer and link kept";

    // The same two ranges are asked before and after the move. An appointment must be in exactly
    // one of the months at a time, which shows that the range follows the stored start and not the
    // start it was added with.
    const auto march = Month(2031, 3), april = Month(2031, 4);
    std::unique_ptr<hvScheduledInstall5Array> month;
    svc_->GetScheduledInstalls5(shopSession_, march.first, march.second, month);
    EXPECT_EQ(Ids(month.get()), std::vector<int32_t>{id});

    // Changed and moved to April: the replacement is whole, lists included.
    got->StartTime = At(2031, 4, 2, 13, 30);
    // `got` is the record as the server returned it, with its id, and is sent back changed. Two
    // installers less one leave 1, and two links plus one make 3; the counts checked below show
    // that the old list entries were replaced and not added to.
    got->EndTime = At(2031, 4, 2, 17);
    got->Subject = "Remote start and alarm";
    got->GetInstallers()->Delete(0);
    got->GetLinkedTransactions()->Add(Link(ttInvoice, "3A99-1264009999"));
    got->GetScheduledVehicle()->Color = "Black";
    svc_->SetScheduledInstall4(shopSession_, got.get());
    std::unique_ptr<hvScheduledInstall5> changed;
    svc_->GetScheduledInstall5(shopSession_, id, changed);
    ASSERT_TRUE(changed);
    EXPECT_EQ(CompareRecords(changed.get(), got.get()), "");
    EXPECT_EQ(changed->GetInstallers()->Count(), 1);
    EXPECT_EQ(changed->GetLinkedTransactions()->Count(), 3);
    svc_->GetScheduledInstalls5(shopSession_, march.first, march.second, month);
    EXPECT_EQ(month->Count(), 0) << "no longer in March";
    svc_->GetScheduledInstalls5(shopSession_, april.first, april.second, month);
    EXPECT_EQ(Ids(month.get()), std::vector<int32_t>{id});

    svc_->DeleteScheduledInstall(shopSession_, id);
    // A missing appointment is no fault for a lookup: the call succeeds and sets the out pointer
    // to null, replacing the record it held. Deleting or storing a missing one does raise a fault,
    // as checked further down.
    svc_->GetScheduledInstall5(shopSession_, id, changed);
    EXPECT_EQ(changed, nullptr);
    svc_->GetScheduledInstalls5(shopSession_, april.first, april.second, month);
    EXPECT_EQ(month->Count(), 0);
    // The value bound to ?1 is the appointment id here. Installers are in a table of their own, so
    // rows left behind would not show through the service, and the test has to look in the
    // database.
    EXPECT_EQ(CountRows("SELECT count(*) FROM scheduled_install_installers i WHERE i.install_id = ?1", id), 0)
        << "its installers went with it";
    // Once gone, it can be neither deleted nor changed.
    EXPECT_THROW(svc_->DeleteScheduledInstall(shopSession_, id), EROException);
    // A store under an id that no longer exists must fail and not bring the appointment back to
    // life.
    EXPECT_THROW(svc_->SetScheduledInstall4(shopSession_, got.get()), EROException);

    // A second appointment gets a new id.
    int32_t next = 0;
    // `sent` still carries the id of the deleted appointment from the comparison above. The add
    // must ignore it and hand out a higher one, so an old id kept by a client cannot come to mean
    // another appointment.
    svc_->AddScheduledInstall4(shopSession_, sent.get(), next);
    EXPECT_GT(next, id);
}

// The month cache asks for the first day at 0:00 to the last day at
// 23:59:59.999: an appointment starting in the last second is in it, one at
// the next midnight is not.
TEST_F(SchedulingService, AMonthRangeHoldsTheStartsFromItsFirstToItsLastMillisecond) {
    // The cases sit on both sides of each edge of May: half a second before its end is in,
    // midnight of June 1 is out, midnight of May 1 is in, and a tenth of a second before that is
    // out. They are listed out of time order so that an answer sorted by id would fail.
    struct Case {
        TDateTime start;
        bool inMay;
    };
    const Case cases[] = {
        {At(2031, 5, 31, 23, 59, 59.5), true},  {At(2031, 6, 1), false},     {At(2031, 5, 1), true},
        {At(2031, 4, 30, 23, 59, 59.9), false}, {At(2031, 5, 15, 12), true},
    };
    std::vector<std::pair<TDateTime, int32_t>> expected;
    for (const Case& c : cases) {
        int32_t id = 0;
        // The temporary appointment lives until the end of this statement, which covers the call;
        // the server keeps its own copy.
        svc_->AddScheduledInstall4(shopSession_, Appointment(c.start, "").get(), id);
        if (c.inMay)
            expected.emplace_back(c.start, id);
    }
    // Pairs sort by start first. The three May cases were added as the first, third and fifth, and
    // by start the expected order is the third, the fifth and then the first.
    std::sort(expected.begin(), expected.end());
    std::vector<int32_t> expectedIds;
    for (const auto& e : expected)
        expectedIds.push_back(e.second);

    const auto may = Month(2031, 5);
    std::unique_ptr<hvScheduledInstall5Array> month;
    svc_->GetScheduledInstalls5(shopSession_, may.first, may.second, month);
    EXPECT_EQ(Ids(month.get()), expectedIds) << "by start time";
}

// The seed: some weeks of appointments per company around the day the
// database was built, each with a vehicle and installers, booked ones with
// their work order linked.
TEST_F(SchedulingService, TheSeedHoldsWeeksOfAppointmentsForEachCompany) {
    // The system clock counts from 1970-01-01, which is day 25569 of the count that starts at
    // 1899-12-30; adding that turns the clock into the service's kind of date. The seed lies
    // around the day the database was built, so the test asks relative to now and not for fixed
    // dates.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const double today = std::chrono::duration<double, std::ratio<86400>>(now).count() + 25569.0;
    // Sixty days either way is wider than the seeded weeks, so the whole seed is expected in one
    // answer: 19 for the first company and 10 for the second. Other tests rely on these numbers
    // when they name seeded ids.
    for (const auto& [session, count] : {std::pair{shopSession_, 19}, std::pair{otherSession_, 10}}) {
        std::unique_ptr<hvScheduledInstall5Array> all;
        svc_->GetScheduledInstalls5(session, today - 60, today + 60, all);
        ASSERT_TRUE(all);
        EXPECT_EQ(all->Count(), count);
        for (int i = 0; i < all->Count(); ++i) {
            const hvScheduledInstall5* r = all->GetItems(i);
            SCOPED_TRACE(r->InstallId);
            EXPECT_FALSE(r->Bays.empty());
            // The accessors for the nested vehicle and lists cannot be called on a const record,
            // hence the casts; nothing is changed through them.
            EXPECT_FALSE(const_cast<hvScheduledInstall5*>(r)->GetScheduledVehicle()->Make.empty());
            EXPECT_GT(const_cast<hvScheduledInstall5*>(r)->GetInstallers()->Count(), 0);
            EXPECT_LT(r->StartTime, r->EndTime);
            if (!r->WorkOrderId.empty()) {
                // The assertion on the count must come before the first link is read. The work
                // order has to be the first link and not just one among them, so the order of the
                // links matters to whoever changes the seed.
                hvLinkedTransactionArray* links = const_cast<hvScheduledInstall5*>(r)->GetLinkedTransactions();
                ASSERT_GT(links->Count(), 0);
                EXPECT_EQ(links->GetItems(0)->TransactionId, r->WorkOrderId);
            }
        }
    }
}

// An id of 0 in the table stands for "no appointment". The cases take the transaction from the
// work order field as well as from the links, and one id short of its last digit shows that the
// match is on the whole id.
TEST_F(SchedulingService, TheAppointmentOfATransactionIsFoundWithoutCaseOrIsNil) {
    const std::pair<const char*, int32_t> cases[] = {
        {"1A64-1263000100", 1}, // work order
        {"1a65-1263000101", 2}, // work order, other case
        {"2A65-1262000101", 2}, // linked estimate
        {"3a66-1264000102", 3}, // linked invoice
        {"1A64-126300010", 0},  // a prefix only
        {"", 0},
    };
    for (const auto& [transaction, id] : cases) {
        SCOPED_TRACE(transaction);
        // The out pointer starts with a record in it, so a test that expects null proves that the
        // call cleared it. With a null start, a call that forgot to set its result would pass
        // unnoticed.
        std::unique_ptr<hvScheduledInstall5> found = std::make_unique<hvScheduledInstall5>();
        svc_->GetScheduledInstallForTransaction3(shopSession_, transaction, found);
        if (id == 0)
            EXPECT_EQ(found, nullptr);
        else
            EXPECT_EQ(found ? found->InstallId : -1, id);
    }
}

// Each case names its session, because the same terms must find different appointments for each
// company: the VIN in the table is found as 4 and 14 by one and as 20 by the other.
TEST_F(SchedulingService, SearchesMatchWorkOrdersTextsAndVinsOfTheCallersCompany) {
    struct Case {
        std::string session;
        hvSearchInstallsBy by;
        std::vector<std::string> terms;
        std::vector<int32_t> ids;
    };
    // The expected ids also fix how several terms combine. Two work orders given in reverse still
    // answer 1, 2, so the order is not that of the terms, and a term given twice does not double
    // its hit. Work orders and VINs match whole and without case, while text terms match inside
    // the subject, the notes or the location.
    const std::vector<Case> cases{
        {shopSession_, sbWorkOrderId, {"1a65-1263000101", "1A64-1263000100"}, {1, 2}},
        {shopSession_, sbWorkOrderId, {"1A64-1263000100", "1A64-1263000100"}, {1}},
        {shopSession_, sbWorkOrderId, {"2A65-1262000101"}, {}}, // an estimate is no work order
        {shopSession_, sbAppointmentText, {"SUBWOOFER"}, {4, 14}},
        {shopSession_, sbAppointmentText, {"lounge"}, {1, 6, 11, 16}},    // notes
        {shopSession_, sbAppointmentText, {"Front lot"}, {4, 8, 12, 16}}, // location
        {shopSession_, sbAppointmentText, {"20%"}, {5, 15}},              // a percent sign as it stands
        {shopSession_, sbAppointmentText, {"w%tint"}, {}},                // and no wildcard
        {shopSession_, sbAppointmentText, {""}, {}},
        {shopSession_, sbVINNumber, {"1j4ga59188l540612"}, {4, 14}},
        {shopSession_, sbVINNumber, {"1J4GA59188L5406"}, {}},
        {otherSession_, sbVINNumber, {"1J4GA59188L540612"}, {20}},
        {otherSession_, sbWorkOrderId, {"1A64-1263000100"}, {}},
        {shopSession_, sbWorkOrderId, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.terms));
        hvStringArray terms;
        for (const std::string& t : c.terms)
            terms.Add(t);
        std::unique_ptr<hvScheduledInstall5Array> results;
        svc_->SearchForScheduledInstalls5(c.session, c.by, &terms, results);
        ASSERT_TRUE(results) << "no match is an empty list";
        EXPECT_EQ(Ids(results.get()), c.ids);
    }
    hvStringArray terms;
    terms.Add("1A64-1263000100");
    std::unique_ptr<hvScheduledInstall5Array> results;
    try {
        // The cast sends a number that the service does not know as a search kind. It must come
        // back as a fault that names the number and not be treated as one of the known kinds or as
        // an empty result.
        svc_->SearchForScheduledInstalls5(shopSession_, static_cast<hvSearchInstallsBy>(5), &terms, results);
        ADD_FAILURE() << "no fault";
    } catch (const EROException& e) {
        EXPECT_NE(e.Message().find("Unknown search kind 5."), std::string::npos) << e.Message();
    }
}

// However many terms a search sends and however long they are, its work stays
// bounded: a text search (a pass over every text a term) takes as many terms
// as the forum's search, a search by ids (an index probe a term) as many as a
// shop's lists hold; past either, or past a term's length, it is refused
// before anything is searched. Empty terms count for nothing.
TEST_F(SchedulingService, SearchesAreBoundedInTermsAndTermLengthWhateverTheKind) {
    // `accepted` tells which side of a limit the case is on. Most limits are tested one past their
    // value, and the accepted cases use exactly the limit, so that moving a limit by one is
    // noticed. Count and length are tried apart, so that a refusal can be put down to one of them.
    struct Case {
        hvSearchInstallsBy by;
        std::size_t count;
        std::size_t length;
        bool accepted;
    };
    const Case cases[] = {
        {sbAppointmentText, server::kMaxSearchTerms, server::kMaxSearchTermLength, true},
        {sbAppointmentText, server::kMaxSearchTerms + 1, 4, false},
        {sbAppointmentText, 1000, 4, false},
        {sbAppointmentText, 1, server::kMaxSearchTermLength + 1, false},
        {sbWorkOrderId, server::kMaxLookedUpTerms, 20, true},
        {sbWorkOrderId, server::kMaxLookedUpTerms + 1, 20, false},
        {sbWorkOrderId, 1, server::kMaxSearchTermLength + 1, false},
        {sbVINNumber, server::kMaxLookedUpTerms + 1, 17, false},
        {sbVINNumber, 1, server::kMaxSearchTermLength + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.by) << ": " << c.count << " terms of " << c.length);
        hvStringArray terms;
        for (std::size_t i = 0; i < c.count; ++i) {
            std::string term = "T" + std::to_string(i);
            // The number at the front keeps the terms distinct, so the count cannot shrink if
            // equal terms are merged. The larger of the two lengths is used so that padding does
            // not cut digits off: with length 4, "T32" becomes "T32x" and "T999" stays whole.
            term.resize(std::max(c.length, term.size()), 'x');
            terms.Add(term);
        }
        std::unique_ptr<hvScheduledInstall5Array> results;
        try {
            svc_->SearchForScheduledInstalls5(shopSession_, c.by, &terms, results);
            // This line is reached just when the search did not throw, so it fails for a case that
            // should have been refused; the handler below checks the opposite.
            EXPECT_TRUE(c.accepted) << "accepted";
            ASSERT_TRUE(results);
            EXPECT_EQ(results->Count(), 0);
        } catch (const EROException& e) {
            // The wording matters too: a refusal over a limit says "at most", which keeps some
            // other fault from passing as the expected one.
            EXPECT_FALSE(c.accepted) << e.Message();
            EXPECT_NE(e.Message().find("at most"), std::string::npos) << e.Message();
        }
    }

    hvStringArray terms;
    // A hundred thousand empty terms are far past either limit, yet the search must answer as if
    // it had been given the single real term.
    for (int i = 0; i < 100000; ++i)
        terms.Add("");
    terms.Add("SUBWOOFER");
    std::unique_ptr<hvScheduledInstall5Array> results;
    svc_->SearchForScheduledInstalls5(shopSession_, sbAppointmentText, &terms, results);
    EXPECT_EQ(Ids(results.get()), (std::vector<int32_t>{4, 14}));
}

// What one search may cost is bounded whatever the appointments hold: an
// answer of more appointments, or more of their text, than one answer carries
// is refused with a message that asks for a narrower search (never cut short
// without a word), and a text search that would read the texts more often
// than its budget allows is refused the same way; within the bounds the same
// appointments search as before.
TEST_F(SchedulingService, ASearchsAnswerAndWorkAreBoundedWhateverTheNotesHold) {
    // The three stages build on one another in the same database: large notes with the term, then
    // large notes without it, then many short ones. The expected messages differ by stage, so that
    // a search refused for the wrong reason fails the test.
    auto addMany = [&](std::size_t count, const std::string& notes) {
        AddAppointments(At(2031, 3, 1, 8), count, "Bulk", notes);
    };
    auto search = [&](const std::vector<std::string>& words) { return SearchTexts(words); };
    // The 16 bytes taken off leave room for "needle " in front, which takes 7, so the note stays
    // within its own limit. The filler is a single repeated letter and holds none of the words
    // searched for here.
    const std::string filler(server::kMaxSchedulingNoteBytes - 16, 'n');

    // 70 notes of 64 KB that hold the term: few appointments, too much text.
    addMany(70, "needle " + filler);
    EXPECT_NE(search({"needle"}).find("search for a longer or more particular text"), std::string::npos)
        << search({"needle"});
    // The first batch is numbered 0 to 69. The highest number is used because no other subject
    // begins with it, while "Bulk 6" would also match 60 to 69.
    EXPECT_EQ(search({"Bulk 69"}), "1 found") << "a narrow search still answers";

    // 32 terms found nowhere, over notes that a single term reads well within
    // the budget.
    const std::size_t words = server::kMaxSearchTerms;
    // Each term costs one pass over the texts, so this is the smallest whole number of bytes that
    // brings all the terms together past the budget. With a budget of 1000 and 32 terms it would
    // be 31 + 1 = 32, and 32 times 32 is 1024.
    const std::size_t read = server::kMaxSearchWorkBytes / words + 1;
    // The total needed is rounded up to whole notes, and the 70 already stored count towards it.
    // The total must not be less than 70: these are unsigned numbers, and the subtraction would
    // wrap round to a huge count.
    addMany(read / filler.size() + 1 - 70, filler);
    std::vector<std::string> absent;
    for (std::size_t i = 0; i < words; ++i)
        absent.push_back("absent" + std::to_string(i));
    EXPECT_NE(search(absent).find("search for fewer words"), std::string::npos) << search(absent);
    // The same texts are read by one term here, a small part of the budget, so it is the number of
    // terms that made the difference and not the stored notes alone.
    EXPECT_EQ(search({absent.front()}), "0 found");

    // A term every appointment holds: more appointments than one answer takes.
    addMany(server::kMaxSearchResults, "short");
    // The lower-case term matches the "Bulk" subject of every appointment added in the three
    // stages, so the answer would be over the result limit by the third stage alone. The seeded
    // appointments still answer to their own word afterwards.
    EXPECT_NE(search({"bulk"}).find("more than 500 appointments"), std::string::npos) << search({"bulk"});
    EXPECT_EQ(search({"SUBWOOFER"}), "2 found");
}

// A text search past its work is refused before it reads the texts: their
// sizes, as the rows keep them, tell it first. Read in order, the earliest
// appointments here would end the search for finding too many long before
// the large notes after them were reached; the sizes refuse it for its work.
TEST_F(SchedulingService, ASearchPastItsWorkIsRefusedBeforeItReadsTheTexts) {
    // "needle" matches the early appointments and the other 31 terms match nothing, which makes
    // the full number of terms and so the highest cost per byte of text.
    const std::size_t words = server::kMaxSearchTerms;
    std::vector<std::string> terms = {"needle"};
    for (std::size_t i = 1; i < words; ++i)
        terms.push_back("absent" + std::to_string(i));
    // One more than the result limit, an hour apart from January 1, runs for about 21 days at 501
    // appointments, so these all start well before the September ones. Their notes are tiny, so
    // the work budget is not what stops this first search.
    AddAppointments(At(2031, 1, 1, 8), server::kMaxSearchResults + 1, "Early", "needle");
    EXPECT_NE(SearchTexts(terms).find("more than 500 appointments"), std::string::npos) << SearchTexts(terms);

    const std::string filler(server::kMaxSchedulingNoteBytes - 16, 'n');
    // Dividing by the terms and then by the note size gives the notes that still fit, rounded
    // down; one more takes the total past the budget. The large notes are needed for the size
    // alone, as they contain none of the terms.
    const std::size_t past = server::kMaxSearchWorkBytes / words / filler.size() + 1;
    AddAppointments(At(2031, 9, 1, 8), past, "Late", filler);
    // The same terms now get the other message. Had the search gone through the rows by start
    // time, it would have met the result limit first and given the earlier message again.
    EXPECT_NE(SearchTexts(terms).find("search for fewer words"), std::string::npos) << SearchTexts(terms);
    // The highest number is searched because it is no prefix of another one, whereas "Late 1"
    // would also find "Late 10". The note sizes are unchanged, so this shows that one term alone
    // stays within the budget.
    EXPECT_EQ(SearchTexts({"Late " + std::to_string(past - 1)}), "1 found") << "one word reads them within its work";
}

TEST_F(SchedulingService, ACustomersVehicleIsThatOfTheLatestAppointmentNamingAMake) {
    // The same pointer is used for all the lookups, so the null results also prove that an earlier
    // vehicle is cleared and not left standing.
    std::unique_ptr<hvScheduledVehicle3> vehicle;
    svc_->GetCustomerVehicle3(shopSession_, "80000001-1260000001", vehicle);
    ASSERT_TRUE(vehicle);
    EXPECT_EQ(vehicle->Model, "Land Cruiser") << "the third and latest of the customer's appointments";
    EXPECT_TRUE(vehicle->RightHandDrive);
    svc_->GetCustomerVehicle3(shopSession_, "80000008-1260000008", vehicle);
    ASSERT_TRUE(vehicle);
    EXPECT_EQ(vehicle->Model, "Outback") << "not the earlier Ram 1500";

    svc_->GetCustomerVehicle3(shopSession_, "80000099-1260000099", vehicle);
    EXPECT_EQ(vehicle, nullptr);
    svc_->GetCustomerVehicle3(otherSession_, "80000001-1260000001", vehicle);
    EXPECT_EQ(vehicle, nullptr) << "another company's customer";

    // A later appointment without a make does not hide the earlier vehicle.
    auto withMake = Appointment(At(2031, 7, 1, 9), "");
    // The appointment without a make is the later of the two, so it would win if the date alone
    // decided. Its make is two spaces and not an empty string, which must count as naming none.
    auto withoutMake = Appointment(At(2031, 8, 1, 9), "");
    withMake->CustomerId = withoutMake->CustomerId = "80000055-1269990055";
    withoutMake->GetScheduledVehicle()->Make = "  ";
    int32_t id = 0;
    // The later appointment is stored first and alone, and the customer then has no vehicle at
    // all. Once the earlier one with a make is added, its vehicle is the answer.
    svc_->AddScheduledInstall4(shopSession_, withoutMake.get(), id);
    svc_->GetCustomerVehicle3(shopSession_, "80000055-1269990055", vehicle);
    EXPECT_EQ(vehicle, nullptr);
    svc_->AddScheduledInstall4(shopSession_, withMake.get(), id);
    svc_->GetCustomerVehicle3(shopSession_, "80000055-1269990055", vehicle);
    ASSERT_TRUE(vehicle);
    EXPECT_EQ(vehicle->Make, "Subaru");
}

// ---- bays, default installers, options ---------------------------------------------

TEST_F(SchedulingService, BaysDefaultInstallersAndOptionsAreStoredAndComeBack) {
    std::unique_ptr<hvInstallBayArray> bays;
    svc_->GetInstallBays(shopSession_, bays);
    ASSERT_TRUE(bays);
    ASSERT_EQ(bays->Count(), 5);
    EXPECT_EQ(bays->GetItems(0)->Caption, "Bay 1 - Audio");

    std::unique_ptr<hvSchedulingOptions3> options;
    // The list starts with an object in it so that the test can see it cleared when the bays are
    // not asked for. With the flag set further down, the options call must bring the same bays as
    // GetInstallBays.
    std::unique_ptr<hvInstallBayArray> optionBays = std::make_unique<hvInstallBayArray>();
    svc_->GetSchedulingOptions3(shopSession_, false, options, optionBays);
    ASSERT_TRUE(options);
    EXPECT_EQ(optionBays, nullptr) << "no bays unless asked for";
    EXPECT_EQ(options->StartOfWeek, swMonday);
    EXPECT_EQ(options->GetInstallLabels()->Caption7, "Tint");
    EXPECT_EQ(options->GetShowTimeAs()->Caption3, "Booked");
    EXPECT_TRUE(options->GetWorkDays()->Saturday);
    EXPECT_FALSE(options->GetWorkDays()->Sunday);
    svc_->GetSchedulingOptions3(shopSession_, true, options, optionBays);
    EXPECT_EQ(CompareRecords(optionBays.get(), bays.get()), "");

    hvInstallBayArray newBays;
    // The ids are out of order and do not start at 0 or 1, so an answer sorted by id or renumbered
    // would differ from the list sent.
    for (int id : {7, 3, 9}) {
        auto bay = std::make_unique<hvInstallBay>();
        bay->BayId = id;
        bay->Caption = "Bay " + std::to_string(id);
        bay->ImageIndex = id % 7;
        newBays.Add(std::move(bay));
    }
    svc_->SetInstallBays(shopSession_, &newBays);
    svc_->GetInstallBays(shopSession_, bays);
    EXPECT_EQ(CompareRecords(bays.get(), &newBays), "") << "in the order sent";

    hvBayInstallersArray defaults;
    // AddNew returns a pointer to a record that stays in the list's ownership; it is filled in
    // place.
    hvBayInstallers* bay7 = defaults.AddNew();
    bay7->Bay = 7;
    bay7->GetInstallers()->Add(Employee("80000014-1261002204", "Kim Sato"));
    bay7->GetInstallers()->Add(Employee("80000011-1261002201", "Marcus Pell"));
    // A bay with an empty list of installers is a record of its own and must come back as such,
    // not vanish for lack of rows. The seed of the other company has one too, bay 14.
    defaults.AddNew()->Bay = 3; // no default installers
    svc_->SetBayInstallers(shopSession_, &defaults);
    std::unique_ptr<hvBayInstallersArray> gotDefaults;
    svc_->GetBayInstallers(shopSession_, gotDefaults);
    EXPECT_EQ(CompareRecords(gotDefaults.get(), &defaults), "");

    hvSchedulingOptions3 newOptions;
    // FillFields gives the fields values derived from the class description, so the comparison
    // below covers options that are not named here. StartOfWeek is set after it, since the other
    // order would let the fill overwrite the chosen day.
    FillFields(newOptions, newOptions.GetClassInfo(), 47);
    newOptions.StartOfWeek = swSaturday;
    svc_->SetSchedulingOptions3(shopSession_, &newOptions);
    svc_->GetSchedulingOptions3(shopSession_, false, options, optionBays);
    EXPECT_EQ(CompareRecords(options.get(), &newOptions), "");

    // The other company's set-up is its own.
    svc_->GetInstallBays(otherSession_, bays);
    // The first company has just replaced its 5 bays with 3; the other still has its seeded 4,
    // which shows that replacing a list deletes the rows of the caller's company alone.
    EXPECT_EQ(bays->Count(), 4);
    svc_->GetBayInstallers(otherSession_, gotDefaults);
    ASSERT_EQ(gotDefaults->Count(), 4);
    EXPECT_EQ(gotDefaults->GetItems(3)->Bay, 14);
    EXPECT_EQ(gotDefaults->GetItems(3)->GetInstallers()->Count(), 0);
}

TEST_F(SchedulingService, ABadBayListIsRefusedAndStoresNothing) {
    // Two new records both have bay id 0, so 0 is the number the fault reports.
    hvInstallBayArray twice;
    twice.Add(std::make_unique<hvInstallBay>());
    twice.Add(std::make_unique<hvInstallBay>());
    try {
        svc_->SetInstallBays(shopSession_, &twice);
        ADD_FAILURE() << "no fault";
    } catch (const EROException& e) {
        EXPECT_NE(e.Message().find("Bay 0 is listed twice."), std::string::npos) << e.Message();
    }
    // A null list is refused and not taken as an empty one, which would have wiped the bays. The
    // count at the end covers both refused calls.
    EXPECT_THROW(svc_->SetInstallBays(shopSession_, nullptr), EROException);
    EXPECT_THROW(svc_->SetScheduledInstall4(shopSession_, nullptr), EROException);
    std::unique_ptr<hvInstallBayArray> bays;
    svc_->GetInstallBays(shopSession_, bays);
    EXPECT_EQ(bays->Count(), 5) << "the seeded bays are still there";
}

// ---- rights ----------------------------------------------------------------------

TEST_F(SchedulingService, WritesNeedTheCompanysSchedulingAndTheLoginsRightAndChangeNothingOtherwise) {
    // The session goes into the store the service reads, so it can be used at once. Each call
    // opens a new one, which lets the loop below try different rights without touching the two
    // sessions of the fixture.
    auto sessionOf = [this](int32_t company, bool admin, bool edit) {
        server::TServerSession s;
        s.CompanyId = company;
        s.UserId = company;
        s.CanAdmin = admin;
        s.CanEdit = edit;
        return sessions_->Open(s).Id;
    };
    hvInstallBayArray oneBay;
    auto bay = std::make_unique<hvInstallBay>();
    bay->BayId = 99;
    oneBay.Add(std::move(bay));
    hvBayInstallersArray noDefaults;
    noDefaults.AddNew()->Bay = 99;
    hvSchedulingOptions3 options;
    FillFields(options, options.GetClassInfo(), 5);
    std::unique_ptr<hvScheduledInstall5> existing;
    // The record is read once before anything is switched or written, and `changed` is a copy of
    // it with another subject. The subject is what the snapshot looks at to see whether a store
    // got through.
    svc_->GetScheduledInstall5(shopSession_, 1, existing);
    ASSERT_TRUE(existing);
    hvScheduledInstall5 changed;
    changed.Assign(existing.get());
    changed.Subject = "Changed";
    auto appointment = Appointment(At(2031, 10, 1, 9), "1A64-1263000999");
    auto link = Link(ttInvoice, "9A00-1263000999");
    auto linked = Link(ttWorkOrder, existing->WorkOrderId);
    hvQBProductUpcArray upcs;
    hvQBProductUpc* upc = upcs.AddNew();
    upc->ProductId = "80000199-1263109999";
    upc->UPC = "012345678905";
    hvStringArray ids;
    ids.Add("NEW-CATEGORY-ID");

    // `SetUp` splits the writes by the right they need. Call takes the session as its parameter,
    // so the same prepared request can be sent for a caller who must be refused and later for one
    // who may write.
    struct TWrite {
        const char* Name;
        bool SetUp; // needs the administrator right, else the edit right
        std::function<void(const std::string&)> Call;
    };
    // The order matters to the last loop of the test, which runs the whole table against one
    // database: appointment 1 must be stored before DeleteScheduledInstall removes it. A new write
    // on that appointment belongs above the delete. The records are captured by reference and must
    // outlive the table.
    const TWrite writes[] = {
        {"SetInstallBays", true, [&](const std::string& s) { svc_->SetInstallBays(s, &oneBay); }},
        {"SetBayInstallers", true, [&](const std::string& s) { svc_->SetBayInstallers(s, &noDefaults); }},
        {"SetSchedulingOptions3", true, [&](const std::string& s) { svc_->SetSchedulingOptions3(s, &options); }},
        {"AddScheduledInstall4", false,
         [&](const std::string& s) {
             int32_t id = 0;
             svc_->AddScheduledInstall4(s, appointment.get(), id);
         }},
        {"SetScheduledInstall4", false, [&](const std::string& s) { svc_->SetScheduledInstall4(s, &changed); }},
        {"AddLinkedTransaction", false,
         [&](const std::string& s) { svc_->AddLinkedTransaction(s, linked.get(), link.get()); }},
        {"DeleteScheduledInstall", false, [&](const std::string& s) { svc_->DeleteScheduledInstall(s, 1); }},
        // The sales desk's records: the scanner's UPC map, the weekly
        // report's numbers and its submitted mark.
        {"SetQBProductUpcs", false, [&](const std::string& s) { svc_->SetQBProductUpcs(s, &upcs); }},
        {"MapIdsToNumbers", false,
         [&](const std::string& s) {
             std::unique_ptr<hvIntegerArray> numbers;
             svc_->MapIdsToNumbers(s, &ids, numbers);
         }},
        {"AddNPDSubmission", false, [&](const std::string& s) { svc_->AddNPDSubmission(s); }},
    };
    // What the writes would change: row counts, the options, appointment 1.
    const char* const kTables[] = {"install_bays", "bay_installers", "scheduled_installs", "transaction_links",
                                   "product_upcs", "id_numbers",     "npd_submissions"};
    // The state is put into one string, so a single comparison covers several kinds of change. Row
    // counts miss a change in place, so the string also holds how the stored options differ from
    // those the write would set, and the subject of appointment 1. That appointment is read with
    // the first company's session, as the caller's company may not own it.
    auto snapshot = [&](int32_t company, const std::string& session) {
        std::string state;
        for (const char* table : kTables)
            state += std::to_string(
                         CountRows(std::string("SELECT count(*) FROM ") + table + " WHERE company_id = ?1", company)) +
                     " ";
        std::unique_ptr<hvSchedulingOptions3> stored;
        std::unique_ptr<hvInstallBayArray> bays;
        svc_->GetSchedulingOptions3(session, true, stored, bays);
        std::unique_ptr<hvScheduledInstall5> first;
        svc_->GetScheduledInstall5(shopSession_, 1, first);
        // Storing a UPC map replaces the old one, which could leave the number of rows the same,
        // so the presence of this very pair is counted as well.
        state += std::to_string(CountRows("SELECT count(*) FROM product_upcs WHERE company_id = ?1 AND upc = "
                                          "'012345678905' AND product_id = '80000199-1263109999'",
                                          company));
        return state + CompareRecords(stored.get(), &options) + (first ? first->Subject : "gone");
    };

    struct TCaller {
        const char* Who;
        int32_t Company;
        bool Admin, Edit, SchedulingOn;
    };
    // The switch and the two rights are taken apart one by one. The first three callers must be
    // refused all 10 writes. The caller with the edit right is refused the 3 set-up writes, and
    // the administrator the 7 others, so neither right includes the other.
    for (const TCaller& caller :
         {TCaller{"no rights, scheduling off", 2, false, false, false},
          TCaller{"every right, scheduling off", 1, true, true, false},
          TCaller{"no rights, scheduling on", 1, false, false, true}, TCaller{"edit only", 1, false, true, true},
          TCaller{"administrator only", 1, true, false, true}}) {
        SwitchScheduling(caller.Company, caller.SchedulingOn);
        const std::string session = sessionOf(caller.Company, caller.Admin, caller.Edit);
        for (const TWrite& write : writes) {
            // Writes the caller is entitled to are skipped, because they would change the data the
            // later callers are compared against.
            const bool allowed = caller.SchedulingOn && (write.SetUp ? caller.Admin : caller.Edit);
            if (allowed)
                continue;
            const std::string before = snapshot(caller.Company, session);
            // The exact fault type is asked for, not just some remote error, so a write that fails
            // for another reason, such as a missing record, does not count as refused for its
            // rights.
            EXPECT_THROW(write.Call(session), hvInsufficientPrivileges) << caller.Who << ": " << write.Name;
            EXPECT_EQ(snapshot(caller.Company, session), before) << caller.Who << ": " << write.Name;
        }
        // Reading stays open to every signed-in user.
        std::unique_ptr<hvInstallBayArray> bays;
        EXPECT_NO_THROW(svc_->GetInstallBays(session, bays)) << caller.Who;
        // The switch goes back to the state the rest of the test needs: on for company 1, off for
        // company 2. Without this the final writes of company 1 would depend on the last caller in
        // the list.
        SwitchScheduling(caller.Company, caller.Company == 1);
    }
    // With the right and the switch on, the same writes go through.
    for (const TWrite& write : writes)
        EXPECT_NO_THROW(write.Call(shopSession_)) << write.Name;
}

// A write stores no more than a shop's real use needs: every text and list a
// request carries is bounded, refused whole past its bound, with the full
// rights; a shop's large UPC map still fits.
TEST_F(SchedulingService, WritesPastTheirBoundsAreRefusedAndStoreNothing) {
    // Both texts are one byte over their limit, the smallest size that must be refused. Short
    // fields are tested with `line`, the longer notes and descriptions with `note`.
    const std::string line(server::kMaxSchedulingLineBytes + 1, 'x');
    const std::string note(server::kMaxSchedulingNoteBytes + 1, 'n');
    // The helpers below prepare a request when the tables are built and return a call that sends
    // it later. The valid record is changed in a single place, so that the change is what the
    // refusal is about.
    auto appointmentWith = [](const std::function<void(hvScheduledInstall5&)>& change) {
        auto appointment = Appointment(At(2031, 11, 3, 9), "1A64-1263000888");
        change(*appointment);
        return appointment;
    };
    auto addAppointment = [&](const std::function<void(hvScheduledInstall5&)>& change) {
        // A std::function must be copyable, and a lambda that owns a unique_ptr is not, so the
        // appointment is moved into a shared_ptr that the call keeps alive.
        return std::function<void()>([this, appointment = std::shared_ptr(appointmentWith(change))] {
            int32_t id = 0;
            svc_->AddScheduledInstall4(shopSession_, appointment.get(), id);
        });
    };
    // Appointment 1 is fetched from the server while the table is being built, before a case has
    // run, and copied with Assign so that each case changes a record of its own. The id comes
    // along, so the store goes to the seeded appointment.
    auto setAppointment = [&](const std::function<void(hvScheduledInstall5&)>& change) {
        std::unique_ptr<hvScheduledInstall5> existing;
        svc_->GetScheduledInstall5(shopSession_, 1, existing);
        auto changed = std::make_shared<hvScheduledInstall5>();
        changed->Assign(existing.get());
        change(*changed);
        return std::function<void()>([this, changed] { svc_->SetScheduledInstall4(shopSession_, changed.get()); });
    };
    // Bay ids are counted up from 0 and so do not repeat; a repeated id would be refused for being
    // listed twice and would hide whether the limit works.
    auto bays = [&](std::size_t count, const std::string& caption) {
        auto list = std::make_shared<hvInstallBayArray>();
        for (std::size_t i = 0; i < count; ++i) {
            auto bay = std::make_unique<hvInstallBay>();
            bay->BayId = static_cast<int32_t>(i);
            bay->Caption = caption;
            list->Add(std::move(bay));
        }
        return std::function<void()>([this, list] { svc_->SetInstallBays(shopSession_, list.get()); });
    };
    // The number of bays, the number of installers in each and the length of the name can be
    // exceeded separately. The parameter `bays` hides the helper of the same name inside this
    // lambda.
    auto bayInstallers = [&](std::size_t bays, std::size_t installers, const std::string& name) {
        auto list = std::make_shared<hvBayInstallersArray>();
        for (std::size_t b = 0; b < bays; ++b) {
            hvBayInstallers* record = list->AddNew();
            record->Bay = static_cast<int32_t>(b);
            for (std::size_t i = 0; i < installers; ++i)
                record->GetInstallers()->Add(Employee("E" + std::to_string(i), name));
        }
        return std::function<void()>([this, list] { svc_->SetBayInstallers(shopSession_, list.get()); });
    };
    // An empty `upc` asks for a different 12-digit number per pair, 400000000000, 400000000001 and
    // so on, which a full map needs to be stored without repeats. A given text is used for each
    // pair as it is.
    auto upcs = [&](std::size_t count, const std::string& upc) {
        auto list = std::make_shared<hvQBProductUpcArray>();
        for (std::size_t i = 0; i < count; ++i) {
            hvQBProductUpc* pair = list->AddNew();
            pair->ProductId = "80000199-" + std::to_string(1263100000 + i);
            pair->UPC = upc.empty() ? std::to_string(400000000000 + i) : upc;
        }
        return std::function<void()>([this, list] { svc_->SetQBProductUpcs(shopSession_, list.get()); });
    };
    // An empty `id` asks for generated ones, "ID-0", "ID-1" and so on, all different, so the list
    // really holds as many identifiers as its length says.
    auto mapIds = [&](std::size_t count, const std::string& id) {
        auto list = std::make_shared<hvStringArray>();
        for (std::size_t i = 0; i < count; ++i)
            list->Add(id.empty() ? "ID-" + std::to_string(i) : id);
        return std::function<void()>([this, list] {
            std::unique_ptr<hvIntegerArray> numbers;
            svc_->MapIdsToNumbers(shopSession_, list.get(), numbers);
        });
    };
    auto options = std::make_shared<hvSchedulingOptions3>();
    options->GetInstallLabels()->Caption3 = line;

    struct TCase {
        const char* Name;
        std::function<void()> Call;
    };
    // Each case goes past one limit and leaves the rest of its request valid. The calls run later
    // in the loop, when the texts and options they refer to must still be in scope.
    const TCase refused[] = {
        {"appointment subject", addAppointment([&](hvScheduledInstall5& a) { a.Subject = line; })},
        {"appointment notes", addAppointment([&](hvScheduledInstall5& a) { a.Notes = note; })},
        {"appointment description", setAppointment([&](hvScheduledInstall5& a) { a.Description = note; })},
        {"vehicle VIN", addAppointment([&](hvScheduledInstall5& a) { a.GetScheduledVehicle()->VINNumber = line; })},
        {"vehicle notes", setAppointment([&](hvScheduledInstall5& a) { a.GetScheduledVehicle()->Notes = note; })},
        {"installer's name",
         addAppointment([&](hvScheduledInstall5& a) { a.GetInstallers()->Add(Employee("E1", line)); })},
        {"many installers", setAppointment([&](hvScheduledInstall5& a) {
             // The loop runs up to and including the limit, so it adds one installer more than
             // allowed even without those the appointment already has. The links case is built the
             // same way.
             for (std::size_t i = 0; i <= server::kMaxListedInstallers; ++i)
                 a.GetInstallers()->Add(Employee("E" + std::to_string(i), "Pat"));
         })},
        {"many links", addAppointment([&](hvScheduledInstall5& a) {
             for (std::size_t i = 0; i <= server::kMaxLinkedTransactions; ++i)
                 a.GetLinkedTransactions()->Add(Link(ttEstimate, "2A99-" + std::to_string(i)));
         })},
        {"linked transaction id",
         [&] {
             // The first transaction carries the long id and the second is an ordinary one, so the
             // limit is checked on the incoming link itself.
             auto invoice = Link(ttInvoice, line);
             auto workOrder = Link(ttWorkOrder, "1A70-1263000170");
             svc_->AddLinkedTransaction(shopSession_, invoice.get(), workOrder.get());
         }},
        {"many bays", bays(server::kMaxInstallBays + 1, "Bay")},
        {"bay caption", bays(3, line)},
        {"many bays' installers", bayInstallers(server::kMaxInstallBays + 1, 1, "Pat")},
        {"a bay's many installers", bayInstallers(1, server::kMaxListedInstallers + 1, "Pat")},
        {"bay installer's name", bayInstallers(2, 1, line)},
        {"label caption", [&] { svc_->SetSchedulingOptions3(shopSession_, options.get()); }},
        {"many UPC pairs", upcs(server::kMaxProductUpcs + 1, "")},
        {"long UPC", upcs(1, std::string(server::kMaxProductUpcBytes + 1, '7'))},
        {"many identifiers", mapIds(server::kMaxMappedIds + 1, "")},
        {"long identifier", mapIds(1, std::string(server::kMaxProductUpcBytes + 1, 'i'))},
    };
    // Lists inside a record have tables of their own, and these are counted too: a refused write
    // that had already stored its installers or links would show here even if the main row was
    // missing.
    const char* const kTables[] = {"install_bays",
                                   "bay_installers",
                                   "bay_installer_employees",
                                   "scheduled_installs",
                                   "scheduled_install_installers",
                                   "scheduled_install_transactions",
                                   "transaction_links",
                                   "product_upcs",
                                   "id_numbers"};
    // The counts take in the rows of all companies: ?1 = ?1 is true for the bound value and is
    // there because CountRows binds one. The subject, the description and one label caption are
    // added for writes that alter a row without changing the number of rows.
    auto snapshot = [&] {
        std::string state;
        for (const char* table : kTables)
            state += std::to_string(CountRows(std::string("SELECT count(*) FROM ") + table +
                                                  " WHERE ?1 = ?1", // every company's rows
                                              1)) +
                     " ";
        std::unique_ptr<hvScheduledInstall5> first;
        svc_->GetScheduledInstall5(shopSession_, 1, first);
        std::unique_ptr<hvSchedulingOptions3> stored;
        std::unique_ptr<hvInstallBayArray> none;
        svc_->GetSchedulingOptions3(shopSession_, false, stored, none);
        return state + (first ? first->Subject + first->Description : "gone") + stored->GetInstallLabels()->Caption3;
    };
    for (const TCase& test : refused) {
        // The state is taken again before each case, so a row that one case leaves behind is
        // reported for that case and not for those after it.
        const std::string before = snapshot();
        // The handler for missing rights comes first because that fault is also an EROException
        // and would otherwise be caught as an ordinary refusal. It counts as a failure here, since
        // the session has the full rights and the limit must be what refuses the call.
        try {
            test.Call();
            ADD_FAILURE() << test.Name << ": accepted";
        } catch (const hvInsufficientPrivileges&) {
            ADD_FAILURE() << test.Name << ": refused for the rights";
        } catch (const EROException& e) {
            EXPECT_NE(e.Message().find("at most"), std::string::npos) << test.Name << ": " << e.Message();
        }
        EXPECT_EQ(snapshot(), before) << test.Name;
    }

    // At their bounds the same writes go through.
    const std::string atLine(server::kMaxSchedulingLineBytes, 'x');
    // These sizes are exactly at the limits, one less than in the refused cases, so the two tables
    // together fix where each limit lies.
    const TCase accepted[] = {
        {"appointment at its bounds", addAppointment([&](hvScheduledInstall5& a) {
             a.Subject = atLine;
             a.Notes = std::string(server::kMaxSchedulingNoteBytes, 'n');
         })},
        {"bays", bays(server::kMaxInstallBays, atLine)},
        {"bays' installers", bayInstallers(3, server::kMaxListedInstallers, "Pat")},
        {"a large inventory's UPC map", upcs(server::kMaxProductUpcs, "")},
        {"identifiers", mapIds(server::kMaxMappedIds, "")},
    };
    for (const TCase& test : accepted)
        EXPECT_NO_THROW(test.Call()) << test.Name;
    // The count equals the map just sent and not that plus the seeded pairs, as storing a map
    // replaces the company's earlier one.
    EXPECT_EQ(CountRows("SELECT count(*) FROM product_upcs WHERE company_id = ?1", 1),
              static_cast<int>(server::kMaxProductUpcs));
}

// What an editor's login adds in a day is capped per company, however many
// calls it makes: past the cap of new appointments an add is refused with the
// service's fault and stores nothing; deleting one gives nothing back, while
// changing one and the other company's adds go on; the next day the
// allowance is whole again.
TEST_F(SchedulingService, AppointmentsAddedAreCappedPerCompanyAndDay) {
    const char* const rows = "SELECT count(*) FROM scheduled_installs WHERE company_id = ?1";
    // Returns the new id so that the last appointment added can be deleted below. The session is a
    // parameter because both companies' allowances are tried.
    auto add = [this](const std::string& session) {
        auto appointment = Appointment(At(2032, 2, 9, 9), "1A90-1263000900");
        int32_t id = 0;
        svc_->AddScheduledInstall4(session, appointment.get(), id);
        return id;
    };
    // Turns the outcome into text: the fault's message, or "accepted" when the call went through.
    // As "accepted" does not contain "at most", a missing refusal fails the same check.
    auto refused = [&](const std::function<void()>& call) {
        try {
            call();
            return std::string("accepted");
        } catch (const EROException& e) {
            return e.Message();
        }
    };
    // The seeded appointments are already in the table, so the cap is checked on the difference.
    // That the full number still goes in shows that the seeded rows do not use up the day's
    // allowance.
    const int before = CountRows(rows, 1);
    int32_t last = 0;
    // The assertion ends the test at the first refused add and prints its index, so a cap that
    // sets in too early is seen at once. `last` holds the id of the final add.
    for (std::size_t i = 0; i < server::kMaxAppointmentsAddedPerDay; ++i)
        ASSERT_NO_THROW(last = add(shopSession_)) << i;
    const int full = CountRows(rows, 1);
    EXPECT_EQ(full, before + static_cast<int>(server::kMaxAppointmentsAddedPerDay));

    EXPECT_NE(refused([&] { add(shopSession_); }).find("at most"), std::string::npos);
    EXPECT_EQ(CountRows(rows, 1), full);
    // The day's count is kept apart from the number of rows. If the rows were counted, deleting
    // and adding in turn would allow any number of writes; after this delete there is one row less
    // and the next add is still refused.
    svc_->DeleteScheduledInstall(shopSession_, last);
    EXPECT_NE(refused([&] { add(shopSession_); }).find("at most"), std::string::npos) << "after a delete";
    EXPECT_EQ(CountRows(rows, 1), full - 1);

    std::unique_ptr<hvScheduledInstall5> first;
    svc_->GetScheduledInstall5(shopSession_, 1, first);
    first->Subject = "Changed once the day's adds are used up";
    EXPECT_NO_THROW(svc_->SetScheduledInstall4(shopSession_, first.get()));
    // Company 2 needs its scheduling turned on to write at all; without this the add would be
    // refused for a reason that has nothing to do with the cap.
    SwitchScheduling(2, true);
    EXPECT_NO_THROW(add(otherSession_)) << "the other company's allowance is its own";

    CountedYesterday(1);
    EXPECT_NO_THROW(add(shopSession_)) << "the next day";
}

// Changing appointments writes their texts again: the bytes an add or a
// change stores are counted against the company's daily allowance, so a login
// that rewrites the same appointments cannot write without end; a change past
// it is refused and stores nothing, a small one still fits, and the next day
// the allowance is whole again.
TEST_F(SchedulingService, AppointmentChangesCountAgainstTheDaysBytes) {
    // Just 2000 bytes are left for the day, less than a note at its limit takes and more than a
    // small change needs. Setting the count directly saves writing the whole allowance first.
    const std::size_t nearlyFull = server::kMaxAppointmentBytesPerDay - 2000;
    // The day is set to today along with the count. With an older day the service would start the
    // count again, and the nearly used allowance would have no effect.
    auto q = server_.Dispatcher().Database()->Prepare(
        "UPDATE companies SET additions_day = date('now'), appointment_bytes = ?2 WHERE company_id = ?1");
    q.Bind(1, 1).Bind(2, static_cast<int64_t>(nearlyFull)).Execute();

    std::unique_ptr<hvScheduledInstall5> first;
    svc_->GetScheduledInstall5(shopSession_, 1, first);
    ASSERT_TRUE(first);
    // The original notes are kept so that the refused change can be compared with what the
    // database holds afterwards; `first` itself is overwritten for the attempt.
    const std::string stored = first->Notes;
    first->Notes = std::string(server::kMaxSchedulingNoteBytes, 'x');
    try {
        svc_->SetScheduledInstall4(shopSession_, first.get());
        ADD_FAILURE() << "a change past the day's bytes was stored";
    } catch (const EROException& e) {
        EXPECT_NE(e.Message().find("at most"), std::string::npos) << e.Message();
    }
    std::unique_ptr<hvScheduledInstall5> again;
    // The appointment is read again from the server, since `first` still has the oversized notes.
    // `again` then serves as the base of the small change.
    svc_->GetScheduledInstall5(shopSession_, 1, again);
    EXPECT_EQ(again->Notes, stored) << "the refused change stored nothing";
    EXPECT_EQ(CountRows("SELECT appointment_bytes FROM companies WHERE company_id = ?1", 1),
              static_cast<int>(nearlyFull))
        << "and used none of the allowance";

    again->Notes = "Short";
    EXPECT_NO_THROW(svc_->SetScheduledInstall4(shopSession_, again.get())) << "a small change still fits";
    // The same size of note is sent as a new appointment, to show that adds and changes draw on
    // one allowance and that neither gets round the other.
    auto add = [&] {
        auto appointment = Appointment(At(2032, 2, 9, 9), "");
        appointment->Notes = std::string(server::kMaxSchedulingNoteBytes, 'y');
        int32_t id = 0;
        svc_->AddScheduledInstall4(shopSession_, appointment.get(), id);
    };
    EXPECT_THROW(add(), EROException) << "adds share the allowance";
    CountedYesterday(1);
    // This is the very record refused above, sent unchanged, so the new day is the one thing that
    // differs.
    EXPECT_NO_THROW(svc_->SetScheduledInstall4(shopSession_, first.get())) << "the next day";
}

// The other rows an editor's login can add (transaction links with the
// appointments' links they join, report identifiers numbered, report
// submissions) are capped per company and day the same way: the rows added up
// to the cap go in, the call past it is refused and stores nothing, the other
// company is not held up, and a new day starts the count again.
TEST_F(SchedulingService, OtherRowsAWriteAddsAreCappedPerCompanyAndDay) {
    SwitchScheduling(2, true);
    int serial = 0;
    // One counter serves all kinds, so no id is used twice in the test. That matters because a
    // link stored twice is kept once and a known identifier keeps its number: a repeated id would
    // add no row and the cap would not be reached.
    auto unique = [&serial](const char* prefix) { return prefix + std::to_string(++serial); };
    auto link = [&](const std::string& session, const std::string& workOrder) {
        auto invoice = Link(ttInvoice, unique("3A90-"));
        auto from = Link(ttWorkOrder, workOrder);
        svc_->AddLinkedTransaction(session, invoice.get(), from.get());
    };
    std::string firstMapped;
    auto mapIds = [&](const std::string& session, std::size_t count) {
        hvStringArray ids;
        for (std::size_t i = 0; i < count; ++i)
            ids.Add(unique("ITEM-"));
        // The first identifier ever mapped is remembered, to be asked for again once the cap is
        // reached.
        if (firstMapped.empty())
            firstMapped = ids.GetItems(0);
        std::unique_ptr<hvIntegerArray> numbers;
        svc_->MapIdsToNumbers(session, &ids, numbers);
    };
    // 99 appointments of one work order: a link to it adds 100 rows.
    const std::string sharedWorkOrder = "1A91-1263000910";
    // A call writes one row for the link itself and one for each appointment of the work order: 1
    // + 99 = 100. This must agree with the number of appointments FillToCap creates.
    const std::size_t linkRowsPerCall = 100;

    // FillToCap uses up the first company's allowance. OneMore makes the smallest further call for
    // a given session, and Rows counts what that kind stores, with the company as ?1.
    struct Kind {
        const char* Name;
        std::function<void()> FillToCap;
        std::function<void(const std::string& session)> OneMore;
        const char* Rows;
    };
    const Kind kinds[] = {
        {"transaction links",
         [&] {
             // The condition i + 1 < 100 gives 99 rounds. The appointments must exist before the
             // links are added, as the links join those that already carry the work order.
             for (std::size_t i = 0; i + 1 < linkRowsPerCall; ++i) {
                 auto appointment = Appointment(At(2032, 3, 1, 9), sharedWorkOrder);
                 int32_t id = 0;
                 svc_->AddScheduledInstall4(shopSession_, appointment.get(), id);
             }
             // The division rounds down, and a rest of fewer than 100 rows would not hold another
             // call, so the next one is past the cap either way.
             for (std::size_t i = 0; i < server::kMaxLinkRowsAddedPerDay / linkRowsPerCall; ++i)
                 link(shopSession_, sharedWorkOrder);
         },
         [&](const std::string& session) { link(session, session == shopSession_ ? sharedWorkOrder : "1A00-0"); },
         "SELECT (SELECT count(*) FROM transaction_links WHERE company_id = ?1) + (SELECT count(*) FROM "
         "scheduled_install_transactions t JOIN scheduled_installs s USING (install_id) WHERE s.company_id = ?1)"},
        {"report identifiers",
         [&] {
             // The steps are whole requests at their largest size. The cap has to be a multiple of
             // that size, or the last request here would itself go past it and be refused.
             for (std::size_t added = 0; added < server::kMaxIdsMappedPerDay; added += server::kMaxMappedIds)
                 mapIds(shopSession_, server::kMaxMappedIds);
         },
         [&](const std::string& session) { mapIds(session, 1); },
         "SELECT count(*) FROM id_numbers WHERE company_id = ?1"},
        {"report submissions",
         [&] {
             for (std::size_t i = 0; i < server::kMaxReportsNotedPerDay; ++i)
                 svc_->AddNPDSubmission(shopSession_);
         },
         [&](const std::string& session) { svc_->AddNPDSubmission(session); },
         "SELECT count(*) FROM npd_submissions WHERE company_id = ?1"},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.Name);
        ASSERT_NO_THROW(kind.FillToCap());
        const int full = CountRows(kind.Rows, 1);
        try {
            kind.OneMore(shopSession_);
            ADD_FAILURE() << "accepted past the cap";
        } catch (const EROException& e) {
            EXPECT_NE(e.Message().find("at most"), std::string::npos) << e.Message();
        }
        // For the links this also shows that a call is refused as a whole: had it stored part of
        // its 100 rows up to the cap, the number would have grown.
        EXPECT_EQ(CountRows(kind.Rows, 1), full);
        EXPECT_NO_THROW(kind.OneMore(otherSession_)) << "the other company";
    }
    // A mapped identifier is still answered: numbering it again adds nothing.
    hvStringArray known;
    // Numbering is asked for while the day's cap is used up. A known identifier needs no new row,
    // so reports over the same items go on working.
    known.Add(firstMapped);
    std::unique_ptr<hvIntegerArray> numbers;
    EXPECT_NO_THROW(svc_->MapIdsToNumbers(shopSession_, &known, numbers));

    // One change covers all the kinds, because their counts belong to the same stored day of the
    // company.
    CountedYesterday(1);
    for (const Kind& kind : kinds)
        EXPECT_NO_THROW(kind.OneMore(shopSession_)) << kind.Name << " the next day";
}

// ---- lookups of the sales desk ----------------------------------------------------

TEST_F(SchedulingService, UpcsFindTheCompanysItemAndAreReplacedAsAWhole) {
    // An empty product stands for "not found". The cases include one UPC that leads to a different
    // item in each company and one that differs from a known UPC in its last digit.
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {shopSession_, "012345678905", "80000101-1263104401"},
        {otherSession_, "012345678905", "80000201-1264100001"},
        {shopSession_, "885909950805", "80000105-1263104405"},
        {shopSession_, "885909950806", ""},
        {otherSession_, "725272730706", ""},
    };
    for (const auto& [session, upc, product] : cases) {
        // The text starts with something other than an answer, so an unknown UPC must really be
        // answered with an empty string and not leave the variable as it was.
        std::string got = "before";
        svc_->GetUpcQBProduct(session, upc, got);
        EXPECT_EQ(got, product) << upc;
    }

    hvQBProductUpcArray pairs;
    hvQBProductUpc* pair = pairs.AddNew();
    pair->ProductId = "80000199-1263109999";
    pair->UPC = "400638133393";
    // The new map holds a single pair, so a UPC known a moment ago must now find nothing for this
    // company.
    svc_->SetQBProductUpcs(shopSession_, &pairs);
    std::string got;
    svc_->GetUpcQBProduct(shopSession_, "400638133393", got);
    EXPECT_EQ(got, "80000199-1263109999");
    svc_->GetUpcQBProduct(shopSession_, "012345678905", got);
    EXPECT_EQ(got, "") << "the earlier pairs are gone";
    svc_->GetUpcQBProduct(otherSession_, "012345678905", got);
    EXPECT_EQ(got, "80000201-1264100001") << "the other company's pairs stay";
}

TEST_F(SchedulingService, IdentifiersMapToStableNumbersInRequestOrder) {
    // Returns the numbers in the order of the answer, which must be the order of the request: the
    // caller matches number to identifier by position, with nothing else to go by.
    auto map = [&](const std::string& session, std::initializer_list<const char*> ids) {
        hvStringArray sent;
        for (const char* id : ids)
            sent.Add(id);
        std::unique_ptr<hvIntegerArray> numbers;
        svc_->MapIdsToNumbers(session, &sent, numbers);
        std::vector<int32_t> out;
        for (int i = 0; numbers && i < numbers->Count(); ++i)
            out.push_back(numbers->GetItems(i));
        return out;
    };
    const std::vector<int32_t> first = map(shopSession_, {"CUST-A", "CUST-B", "CUST-C"});
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(std::set<int32_t>(first.begin(), first.end()).size(), 3u) << "one number per identifier";
    EXPECT_EQ(map(shopSession_, {"CUST-A", "CUST-B", "CUST-C"}), first) << "the same on the next call";
    // The order is changed and one identifier is in another case. The answer must be the third
    // number, a new one, and the first: unlike work orders and VINs, these identifiers are told
    // apart by case.
    const std::vector<int32_t> again = map(shopSession_, {"CUST-C", "cust-a", "CUST-A"});
    ASSERT_EQ(again.size(), 3u);
    EXPECT_EQ(again[0], first[2]);
    EXPECT_EQ(again[2], first[0]);
    EXPECT_EQ(std::count(first.begin(), first.end(), again[1]), 0) << "identifiers compare exactly";
    EXPECT_EQ(map(shopSession_, {}), std::vector<int32_t>{});
}

TEST_F(SchedulingService, TheReportMarkAndTransactionLinksAreKeptForTheCallersCompany) {
    const char* lastMark = "SELECT count(*) FROM companies WHERE company_id = ?1 AND last_npd_submission IS NOT NULL";
    // The second company starts without a mark and the first has a seeded one, which gives the
    // test both a mark to appear and a mark that must stay.
    EXPECT_EQ(CountRows(lastMark, 2), 0);
    SwitchScheduling(2, true);
    svc_->AddNPDSubmission(otherSession_);
    EXPECT_EQ(CountRows(lastMark, 2), 1);
    EXPECT_EQ(CountRows("SELECT count(*) FROM npd_submissions WHERE company_id = ?1", 2), 1);
    EXPECT_EQ(CountRows("SELECT count(*) FROM companies WHERE company_id = ?1 AND "
                        "last_npd_submission = '2025-04-28 17:05:00'",
                        1),
              1)
        << "the other company's mark stays";

    auto invoice = Link(ttInvoice, "3A70-1264000170");
    auto workOrder = Link(ttWorkOrder, "1A70-1263000170");
    svc_->AddLinkedTransaction(shopSession_, invoice.get(), workOrder.get());
    // The call is repeated on purpose: linking the same two transactions again is accepted without
    // a fault and adds no row. In the stored row the first transaction is the "from" side and the
    // second the "to" side.
    svc_->AddLinkedTransaction(shopSession_, invoice.get(), workOrder.get());
    EXPECT_EQ(CountRows("SELECT count(*) FROM transaction_links WHERE company_id = ?1 AND from_type = 2 AND "
                        "from_id = '3A70-1264000170' AND to_type = 1 AND to_id = '1A70-1263000170'",
                        1),
              1)
        << "kept once";
    EXPECT_THROW(svc_->AddLinkedTransaction(shopSession_, nullptr, workOrder.get()), EROException);
}

// The desk's calendar sends appointments without their links: the invoice an
// editor linked to the work order must survive the next store and lead back
// to the appointment.
TEST_F(SchedulingService, AnInvoiceLinkedToAWorkOrderFindsItsAppointmentAndSurvivesAStoreWithoutLinks) {
    auto sent = Appointment(At(2031, 5, 6, 9), "1F00-1269000055");
    // The two links that Appointment() adds are removed, so the links found later can come from
    // AddLinkedTransaction alone.
    sent->GetLinkedTransactions()->Clear();
    int32_t id = 0;
    svc_->AddScheduledInstall4(shopSession_, sent.get(), id);

    auto invoice = Link(ttInvoice, "3F00-1269000056");
    // The work order differs from the appointment's in the case of one letter, and the link must
    // still reach the appointment. The repeated call after it must not add the invoice twice.
    auto workOrder = Link(ttWorkOrder, "1f00-1269000055"); // another case
    svc_->AddLinkedTransaction(shopSession_, invoice.get(), workOrder.get());
    svc_->AddLinkedTransaction(shopSession_, invoice.get(), workOrder.get());
    // A transaction made from the invoice joins through the invoice's link.
    auto credit = Link(ttEstimate, "2F00-1269000057");
    // This names the invoice and not the work order. It reaches the appointment because the
    // invoice was joined to it just before, so the order of these calls matters.
    svc_->AddLinkedTransaction(shopSession_, credit.get(), invoice.get());

    sent->InstallId = id;
    sent->Subject = "Moved by the desk";
    // The record goes out with an empty list of links. The service takes that as "links not sent"
    // and keeps those it has, while the other fields, here the subject, are replaced.
    svc_->SetScheduledInstall4(shopSession_, sent.get());

    std::unique_ptr<hvScheduledInstall5> found;
    svc_->GetScheduledInstallForTransaction3(shopSession_, "3F00-1269000056", found);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->InstallId, id);
    EXPECT_EQ(found->Subject, "Moved by the desk");
    const hvLinkedTransactionArray& links = *found->GetLinkedTransactions();
    // The invoice and the estimate remain, in the order they were linked. The assertion guards the
    // two reads by index that follow.
    ASSERT_EQ(links.Count(), 2) << "linked once each";
    EXPECT_EQ(links.GetItems(0)->TransactionType, ttInvoice);
    EXPECT_EQ(links.GetItems(1)->TransactionId, "2F00-1269000057");

    // A record that carries links still replaces them.
    sent->GetLinkedTransactions()->Add(Link(ttWorkOrder, "1F00-1269000055"));
    // With one link in the record the stored list of two is replaced by it, so 1 is left. A client
    // can therefore replace the links with others, but an empty list does not clear them.
    svc_->SetScheduledInstall4(shopSession_, sent.get());
    svc_->GetScheduledInstall5(shopSession_, id, found);
    EXPECT_EQ(found->GetLinkedTransactions()->Count(), 1);
    svc_->GetScheduledInstallForTransaction3(otherSession_, "3F00-1269000056", found);
    EXPECT_EQ(found, nullptr) << "another company's appointment";
}

// ---- companies, sessions, faults -------------------------------------------------

TEST_F(SchedulingService, AnotherCompanysSessionSeesAndChangesNoneOfIt) {
    // The first company's record is kept as the yardstick for the comparison after the foreign
    // calls.
    std::unique_ptr<hvScheduledInstall5> own;
    svc_->GetScheduledInstall5(shopSession_, 1, own);
    ASSERT_TRUE(own);

    // The pointer starts out filled so that a null answer is a real result. For a foreign
    // appointment the service answers just as it does for one that does not exist, and the caller
    // learns nothing about it.
    std::unique_ptr<hvScheduledInstall5> seen = std::make_unique<hvScheduledInstall5>();
    svc_->GetScheduledInstall5(otherSession_, 1, seen);
    EXPECT_EQ(seen, nullptr);
    svc_->GetScheduledInstallForTransaction3(otherSession_, "1A64-1263000100", seen);
    EXPECT_EQ(seen, nullptr);

    // The copy keeps the id of the first company's appointment, so the store below names a record
    // that does exist, under the other company's session.
    hvScheduledInstall5 changed;
    changed.Assign(own.get());
    changed.Subject = "Taken over";
    EXPECT_THROW(svc_->SetScheduledInstall4(otherSession_, &changed), EROException);
    EXPECT_THROW(svc_->DeleteScheduledInstall(otherSession_, 1), EROException);
    std::unique_ptr<hvScheduledInstall5> after;
    svc_->GetScheduledInstall5(shopSession_, 1, after);
    ASSERT_TRUE(after);
    EXPECT_EQ(CompareRecords(after.get(), own.get()), "") << "untouched";

    // What the other company adds is its own, whatever company the record names.
    SwitchScheduling(2, true);
    auto theirs = Appointment(At(2031, 9, 1, 9), "1A64-1263000100");
    // The record claims to belong to company 1. The session decides, so the stored appointment has
    // company 2, and the first company finds it neither by id nor in the month.
    theirs->CompanyId = 1;
    int32_t id = 0;
    svc_->AddScheduledInstall4(otherSession_, theirs.get(), id);
    std::unique_ptr<hvScheduledInstall5> stored;
    svc_->GetScheduledInstall5(otherSession_, id, stored);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->CompanyId, 2);
    svc_->GetScheduledInstall5(shopSession_, id, stored);
    EXPECT_EQ(stored, nullptr);
    const auto september = Month(2031, 9);
    std::unique_ptr<hvScheduledInstall5Array> month;
    svc_->GetScheduledInstalls5(shopSession_, september.first, september.second, month);
    EXPECT_EQ(month->Count(), 0);
}

// One raw request of an operation that carries only its session id: the
// server reads the session id first and answers before it reads anything
// else.
void CallWithSessionOnly(TTestServer& server, const TROOperationInfo& op, const std::string& session) {
    // The message is built by hand because the generated proxy would write the remaining
    // parameters too. The order is fixed: initialize for an operation, write the parameters,
    // finalize, then dispatch. The operation must have at least one parameter, and the first is
    // taken to be the session id. A fault in the answer leaves this function as an exception.
    auto channel = std::make_shared<TROHTTPChannel>();
    channel->SetTargetURL(server.Http().ServiceURL());
    auto message = MakeClientMessage(TROMessageFormat::Binary, TTestServer::Password());
    message->InitializeRequestMessage(channel.get(), "hvScheduling", "hvSchedulingServices", op.Name);
    message->WriteString(op.Params.front().Name, session);
    message->Finalize();
    channel->Dispatch(*message);
}

TEST_F(SchedulingService, EveryOperationChecksTheSessionAndTheUncalledOnesAreNotSupported) {
    // These names are the operations left out of the "not supported" check. An operation newly
    // served has to be added here, and the counts below, 19 served of 47 with 28 left, have to be
    // changed with it.
    const std::set<std::string> served = {"AddLinkedTransaction",
                                          "AddNPDSubmission",
                                          "AddScheduledInstall4",
                                          "DeleteScheduledInstall",
                                          "GetBayInstallers",
                                          "GetCustomerVehicle3",
                                          "GetInstallBays",
                                          "GetScheduledInstall5",
                                          "GetScheduledInstallForTransaction3",
                                          "GetScheduledInstalls5",
                                          "GetSchedulingOptions3",
                                          "GetUpcQBProduct",
                                          "MapIdsToNumbers",
                                          "SearchForScheduledInstalls5",
                                          "SetBayInstallers",
                                          "SetInstallBays",
                                          "SetQBProductUpcs",
                                          "SetScheduledInstall4",
                                          "SetSchedulingOptions3"};
    ASSERT_EQ(served.size(), 19u);
    const TROServiceInfo& service = ThvSchedulingServices_Proxy::ServiceInfo();
    ASSERT_EQ(service.Operations.size(), 47u);
    int unsupported = 0;
    for (const TROOperationInfo& op : service.Operations) {
        SCOPED_TRACE(op.Name);
        ASSERT_TRUE(server_.Dispatcher().HasOperation("hvSchedulingServices", op.Name));
        // An empty id and a well-formed unknown one are both tried, on served and unsupported
        // operations alike, so the session check has to come before the answer that an operation
        // is not supported.
        for (const char* bad : {"", "{00000000-0000-0000-0000-000000000000}"})
            EXPECT_THROW(CallWithSessionOnly(server_, op, bad), hvInvalidSession);
        // A served operation is not called with a valid session here: it would go on to read
        // parameters this request does not contain.
        if (served.contains(op.Name))
            continue;
        ++unsupported;
        try {
            CallWithSessionOnly(server_, op, shopSession_);
            ADD_FAILURE() << "no fault";
        } catch (const EROException& e) {
            EXPECT_NE(e.Message().find(Format("The operation \"%s\" of \"hvSchedulingServices\" is not supported "
                                              "by this server.",
                                              op.Name)),
                      std::string::npos)
                << e.Message();
        }
    }
    EXPECT_EQ(unsupported, 28);

    // Closing takes effect at the next call, as the store is shared with the service. It comes
    // last because it makes the fixture's second session useless.
    sessions_->Close(otherSession_);
    std::unique_ptr<hvInstallBayArray> bays;
    EXPECT_THROW(svc_->GetInstallBays(otherSession_, bays), hvInvalidSession) << "a closed session";
}

// A fault the server answers with reaches the caller; the call's object outs
// stay nil and the shared message keeps no attribute.
TEST_F(SchedulingService, AnInjectedFaultLeavesTheOutsNilAndTheMessageClean) {
    // The fault is given with its type name and message and is used up by one call: the same
    // operation succeeds further down without anything being reset.
    server_.Dispatcher().InjectFault("EROServerError", "The scheduling database is busy.");
    // Both outs start filled, so finding them null afterwards shows that the call clears them even
    // when it ends in a fault, and a caller cannot take old values for an answer.
    auto options = std::make_unique<hvSchedulingOptions3>();
    auto bays = std::make_unique<hvInstallBayArray>();
    try {
        svc_->GetSchedulingOptions3(shopSession_, true, options, bays);
        ADD_FAILURE() << "no fault";
    } catch (const EROException& e) {
        EXPECT_NE(e.Message().find("The scheduling database is busy."), std::string::npos) << e.Message();
    }
    EXPECT_EQ(options, nullptr);
    EXPECT_EQ(bays, nullptr);
    // The fixture's calls share one message object, so an attribute left over from a failed call
    // would travel with the next request on the same channel.
    EXPECT_TRUE(message_->AttributesFor(channel_.get()).empty());

    svc_->GetSchedulingOptions3(shopSession_, true, options, bays);
    EXPECT_NE(options, nullptr) << "the next call is answered again";
}

} // namespace
} // namespace torvane::test
