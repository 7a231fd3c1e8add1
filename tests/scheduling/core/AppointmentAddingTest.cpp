// Adding an appointment once against a scripted service: an add whose
// answer is lost is looked up before anything is sent again, a twin stored
// before is never taken for it, and a look-up that fails too leaves the add
// remembered for the next save of the same appointment.
#include "scheduling/core/AppointmentAdding.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/remoting/transport/ROChannel.h"

namespace torvane::test {
namespace {

// The fraction .375 of a day is 9:00.
constexpr TDateTime kStart = 47000.375;

// Each call builds a separate object with the same content and no id yet. The tests rely on this
// for twins and for saving the same appointment again.
std::unique_ptr<hvScheduledInstall5> Appointment(const std::string& subject) {
    auto install = std::make_unique<hvScheduledInstall5>();
    install->Bays = "2";
    install->Subject = subject;
    install->CustomerId = "80000012-1700000000";
    install->StartTime = kStart;
    // One hour, as a fraction of a day, so the appointment ends at 10:00.
    install->EndTime = kStart + 1.0 / 24;
    install->GetScheduledVehicle()->VINNumber = "1FTEW1EP5JFA00001";
    auto installer = std::make_unique<hvEmployee>();
    installer->EmployeeId = "E7";
    install->GetInstallers()->Add(std::move(installer));
    return install;
}

// The service's appointments and what it does with the next calls.
class ScriptedService : public IAppointmentAddCalls {
public:
    // BeforeStoring and AfterStoring both reach the caller as a transport error and differ only in
    // what Stored holds afterwards. WithFault is an ordinary exception: the server did answer, and
    // it refused.
    enum class TAddFails { No, BeforeStoring, AfterStoring, WithFault };

    // Returns copies of the stored appointments with exactly this start, so the caller owns the
    // result and cannot change Stored through it.
    std::unique_ptr<hvScheduledInstall5Array> StoredStartingAt(TDateTime start) override {
        // Counted before the failure below, so a read that fails is included in Reads.
        ++Reads;
        // With FailReadsFrom at 2, the first read is answered and every later one throws until the
        // field is set back to 0.
        if (FailReadsFrom > 0 && Reads >= FailReadsFrom)
            throw EROTransportError("no reply", TNetErrorKind::TimedOut);
        auto out = std::make_unique<hvScheduledInstall5Array>();
        for (const auto& install : Stored)
            if (install->StartTime == start) {
                auto copy = std::make_unique<hvScheduledInstall5>();
                copy->Assign(install.get());
                out->Add(std::move(copy));
            }
        return out;
    }
    std::int32_t Add(hvScheduledInstall5& install) override {
        ++Adds;
        const TAddFails fails = NextAddFails;
        // The scripted failure is used up by one call, reset before any throw, so an add that is
        // sent again goes through.
        NextAddFails = TAddFails::No;
        if (fails == TAddFails::BeforeStoring)
            throw EROTransportError("connection refused", TNetErrorKind::HostUnreachable);
        if (fails == TAddFails::WithFault)
            throw Exception("The service refused the appointment.");
        auto stored = std::make_unique<hvScheduledInstall5>();
        stored->Assign(&install);
        // Only the stored copy gets the id here. The caller's object gets its id from the code
        // under test.
        stored->InstallId = ++lastId_;
        Stored.push_back(std::move(stored));
        // Thrown when the appointment is already in Stored with its id: the add took effect and
        // just the answer is lost.
        if (fails == TAddFails::AfterStoring)
            throw EROTransportError("no reply", TNetErrorKind::TimedOut);
        return lastId_;
    }
    // An appointment stored by someone else.
    std::int32_t StoreElsewhere(std::unique_ptr<hvScheduledInstall5> install) {
        // Draws from the same id counter as Add but leaves Adds alone, so the tests count only
        // what the code under test sent.
        install->InstallId = ++lastId_;
        Stored.push_back(std::move(install));
        return lastId_;
    }

    std::vector<std::unique_ptr<hvScheduledInstall5>> Stored;
    TAddFails NextAddFails = TAddFails::No;
    int FailReadsFrom = 0; // the first read that fails; 0: none
    int Reads = 0;
    int Adds = 0;

private:
    // Raised before each use, so the first id given out is 101.
    std::int32_t lastId_ = 100;
};

TEST(AppointmentAdding, AnUnansweredAddIsLookedUpBeforeItIsSentAgain) {
    using TAddFails = ScriptedService::TAddFails;
    // adds is the number of Add calls that must reach the service, and stored is what it holds at
    // the end, twin included.
    struct Case {
        const char* name;
        TAddFails fails;
        bool twinStoredBefore;
        int adds;
        std::size_t stored;
    };
    // In the fourth case the twin is 101 and ours 102. The look-up finds both, but 101 was already
    // there in the read before the add, so 102 is taken. In the last case the look-up finds only
    // 101, which is known from before, so the add is sent again and becomes 102.
    const Case cases[] = {
        {"answered", TAddFails::No, false, 1, 1},
        {"stored, answer lost: taken, not sent again", TAddFails::AfterStoring, false, 1, 1},
        {"never arrived: sent again", TAddFails::BeforeStoring, false, 2, 1},
        {"answer lost beside a twin stored before", TAddFails::AfterStoring, true, 1, 2},
        {"never arrived beside a twin: the twin is not taken", TAddFails::BeforeStoring, true, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedService service;
        // Without a twin this is 0, which no stored appointment has, so the comparison with the
        // returned id holds in those cases too.
        const std::int32_t twin = c.twinStoredBefore ? service.StoreElsewhere(Appointment("Remote start")) : 0;
        service.NextAddFails = c.fails;
        TAppointmentAdding adding;
        auto install = Appointment("Remote start");
        const std::int32_t id = adding.Add(service, *install);
        EXPECT_EQ(service.Adds, c.adds);
        ASSERT_EQ(service.Stored.size(), c.stored);
        // The twin is stored first, so the last entry is the one this add produced.
        EXPECT_EQ(id, service.Stored.back()->InstallId);
        EXPECT_NE(id, twin);
        EXPECT_EQ(install->InstallId, id);
        // Whether it was answered, found or sent again, a settled add is no longer remembered.
        EXPECT_EQ(adding.Unanswered(), 0u);
    }
}

TEST(AppointmentAdding, ALookUpThatFailsTooIsMadeByTheNextSave) {
    ScriptedService service;
    TAppointmentAdding adding;
    auto install = Appointment("Remote start");
    service.NextAddFails = ScriptedService::TAddFails::AfterStoring;
    service.FailReadsFrom = 2; // the read before the add is answered, the look-up is not
    // The add is stored as 101, its answer is lost and the look-up, the second read, fails as
    // well. The error therefore reaches the caller, with the id still unset and the add
    // remembered.
    EXPECT_THROW(adding.Add(service, *install), EROTransportError);
    EXPECT_EQ(install->InstallId, 0);
    EXPECT_EQ(adding.Unanswered(), 1u);

    // Meanwhile another desk stores an appointment of the same content: the
    // ids read before the first add tell the two apart.
    const std::int32_t ours = service.Stored.front()->InstallId;
    service.FailReadsFrom = 0;
    // This one becomes 102 beside ours at 101, and the next save must come back with 101.
    service.StoreElsewhere(Appointment("Remote start"));
    // A new object with equal content: the remembered add is recognised by what was sent, not by
    // the object it was sent from.
    auto again = Appointment("Remote start");
    EXPECT_EQ(adding.Add(service, *again), ours);
    EXPECT_EQ(service.Adds, 1) << "nothing sent again";
    EXPECT_EQ(adding.Unanswered(), 0u);

    // A changed appointment is another add.
    auto other = Appointment("Alarm");
    // The subject differs, so this neither matches the stored appointments nor the settled add and
    // is sent as usual.
    EXPECT_NE(adding.Add(service, *other), ours);
    EXPECT_EQ(service.Adds, 2);
}

// A refusal is an answer, so the outcome is known: nothing is looked up, remembered or sent again,
// and the exception goes straight to the caller.
TEST(AppointmentAdding, AFaultTheServerSentIsNoLostAnswer) {
    ScriptedService service;
    TAppointmentAdding adding;
    auto install = Appointment("Remote start");
    service.NextAddFails = ScriptedService::TAddFails::WithFault;
    EXPECT_THROW(adding.Add(service, *install), Exception);
    EXPECT_EQ(service.Reads, 1) << "only the read before the add";
    EXPECT_EQ(adding.Unanswered(), 0u);
    EXPECT_TRUE(service.Stored.empty());
}

TEST(AppointmentAdding, EverySentFieldTellsAppointmentsApart) {
    // Each entry changes one field of an otherwise equal appointment. A field left out of the
    // comparison would let a different appointment be taken for the one that was sent.
    const std::vector<std::pair<const char*, std::function<void(hvScheduledInstall5&)>>> changes = {
        {"bays", [](hvScheduledInstall5& i) { i.Bays = "3"; }},
        {"subject", [](hvScheduledInstall5& i) { i.Subject += "!"; }},
        {"description", [](hvScheduledInstall5& i) { i.Description = "x"; }},
        {"end", [](hvScheduledInstall5& i) { i.EndTime += 1.0 / 24; }},
        {"customer", [](hvScheduledInstall5& i) { i.CustomerId = "80000013-1700000000"; }},
        {"work order", [](hvScheduledInstall5& i) { i.WorkOrderId = "W1"; }},
        {"vehicle", [](hvScheduledInstall5& i) { i.GetScheduledVehicle()->VINNumber = "other"; }},
        {"installers", [](hvScheduledInstall5& i) { i.GetInstallers()->Clear(); }},
    };
    auto sent = Appointment("Remote start");
    auto same = Appointment("Remote start");
    same->InstallId = 5;
    same->CompanyId = 1;
    EXPECT_TRUE(SameSentAppointment(*sent, *same)) << "the id and company are the service's";
    for (const auto& [name, change] : changes) {
        // Built anew for each entry, so the changes do not pile up and each field has to make the
        // difference alone.
        auto stored = Appointment("Remote start");
        change(*stored);
        EXPECT_FALSE(SameSentAppointment(*sent, *stored)) << name;
    }
}

} // namespace
} // namespace torvane::test
