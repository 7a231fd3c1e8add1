// Appointment changes and deletions made on the schedule, through the desk's
// gate without windows: a login without rights is asked nothing and writes
// nothing, every question comes before the first write, the memo follows the
// appointment, and a memo the package cannot take holds up no change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/SysUtils.h"
#include "sales/core/ibqErrors.h"
#include "scheduling/core/AppointmentChanges.h"

namespace torvane::test {
namespace {

// Records every question and write as one line, in order.
class TRecordingAppointmentWrites : public IAppointmentWrites {
public:
    TSchedulingRights Rights() override { return rights; }
    bool ConfirmChange(const TAppointmentChange&) override {
        log.push_back("ask change");
        return confirm;
    }
    bool ConfirmDelete(const TAppointmentChange&) override {
        log.push_back("ask delete");
        return confirm;
    }
    bool MemoFollows(bool cleared) override {
        log.push_back(cleared ? "ask memo blank" : "ask memo");
        if (failMemoQuestion)
            throw EibqCompany(620, "The accounting package at 127.0.0.1:8472 cannot be reached");
        return memo;
    }
    std::int32_t AddAppointment() override {
        log.push_back("add");
        if (failAppointment)
            throw Exception("The server could not be reached");
        return 41;
    }
    void UpdateAppointment(std::int32_t id) override {
        log.push_back("update " + std::to_string(id));
        if (failAppointment)
            throw Exception("The server could not be reached");
    }
    void DeleteAppointment(std::int32_t id) override {
        log.push_back("delete " + std::to_string(id));
        if (failAppointment)
            throw Exception("The server could not be reached");
    }
    void WriteWorkOrderMemo(const std::string& workOrderId, bool cleared) override {
        log.push_back((cleared ? "blank memo " : "memo ") + workOrderId);
        if (failMemo)
            throw Exception("The memo could not be sent");
    }

    TSchedulingRights rights{true, true, false};
    bool confirm = true;
    bool memo = true;
    bool failAppointment = false;
    bool failMemoQuestion = false;
    bool failMemo = false;
    std::vector<std::string> log;
};

TAppointmentChange Linked(std::int32_t installId) {
    TAppointmentChange change;
    change.InstallId = installId;
    change.WorkOrderId = "WO-7";
    change.WorkOrderMemo = true;
    return change;
}

// A drag, a resize, a caption typed in place, a deletion: whatever the
// window let through, a login without rights is refused before anything is
// asked or written.
TEST(AppointmentChanges, WithoutTheRightsNothingIsAskedOrWritten) {
    const struct {
        const char* name;
        TSchedulingRights rights;
    } logins[] = {{"viewer", {true, false, false}}, {"scheduling off", {false, true, true}}, {"no session", {}}};
    for (const auto& login : logins) {
        for (const std::int32_t installId : {0, 12}) {
            SCOPED_TRACE(std::string(login.name) + " " + std::to_string(installId));
            TRecordingAppointmentWrites writes;
            writes.rights = login.rights;
            TAppointmentChanges changes(writes);
            const TAppointmentChangeOutcome stored = changes.Store(Linked(installId));
            EXPECT_EQ(stored.Result, TAppointmentChangeResult::Refused);
            EXPECT_EQ(stored.Message, login.rights.AppointmentsRefusal());
            EXPECT_EQ(stored.AddedInstallId, 0);
            if (installId != 0) {
                const TAppointmentChangeOutcome deleted = changes.Delete(Linked(installId));
                EXPECT_EQ(deleted.Result, TAppointmentChangeResult::Refused);
                EXPECT_EQ(deleted.Message, login.rights.AppointmentsRefusal());
            }
            EXPECT_TRUE(writes.log.empty());
        }
    }
}

// Every question is answered before the first write, so no answer leaves a
// change half written; the memo goes after the appointment.
TEST(AppointmentChanges, EveryQuestionComesBeforeTheFirstWrite) {
    TRecordingAppointmentWrites writes;
    TAppointmentChanges changes(writes);
    const TAppointmentChangeOutcome added = changes.Store(Linked(0));
    EXPECT_TRUE(added.Written());
    EXPECT_EQ(added.AddedInstallId, 41);
    EXPECT_EQ(writes.log, (std::vector<std::string>{"ask change", "ask memo", "add", "memo WO-7"}));

    writes.log.clear();
    EXPECT_TRUE(changes.Store(Linked(12)).Written());
    EXPECT_EQ(writes.log, (std::vector<std::string>{"ask change", "ask memo", "update 12", "memo WO-7"}));

    writes.log.clear();
    EXPECT_TRUE(changes.Delete(Linked(12)).Written());
    EXPECT_EQ(writes.log, (std::vector<std::string>{"ask delete", "ask memo blank", "delete 12", "blank memo WO-7"}));
}

TEST(AppointmentChanges, AnswersDecideWhatIsWritten) {
    // The change or the deletion declined: nothing at all.
    TRecordingAppointmentWrites declined;
    declined.confirm = false;
    EXPECT_EQ(TAppointmentChanges(declined).Store(Linked(12)).Result, TAppointmentChangeResult::Declined);
    EXPECT_EQ(TAppointmentChanges(declined).Delete(Linked(12)).Result, TAppointmentChangeResult::Declined);
    EXPECT_EQ(declined.log, (std::vector<std::string>{"ask change", "ask delete"}));

    // The memo declined: the appointment alone.
    TRecordingAppointmentWrites noMemo;
    noMemo.memo = false;
    TAppointmentChanges(noMemo).Store(Linked(12));
    EXPECT_EQ(noMemo.log, (std::vector<std::string>{"ask change", "ask memo", "update 12"}));

    // No work order, or a change whose save writes the memo itself: not
    // asked about.
    TAppointmentChange unlinked = Linked(12);
    unlinked.WorkOrderId.clear();
    TAppointmentChange withDocument = Linked(12);
    withDocument.WorkOrderMemo = false;
    for (const TAppointmentChange& change : {unlinked, withDocument}) {
        TRecordingAppointmentWrites writes;
        TAppointmentChanges(writes).Store(change);
        EXPECT_EQ(writes.log, (std::vector<std::string>{"ask change", "update 12"}));
    }

    // An appointment never stored has nothing to delete.
    TRecordingAppointmentWrites neverStored;
    EXPECT_TRUE(TAppointmentChanges(neverStored).Delete(Linked(0)).Written());
    EXPECT_TRUE(neverStored.log.empty());
}

// The package cannot be reached: whether it takes memos cannot be learnt
// before the write, or the memo's write fails after it. Either way the
// appointment's add, change or deletion is written once and stands, the memo
// is not tried again, and the outcome tells the user why the work order
// still shows what it showed.
TEST(AppointmentChanges, AMemoThePackageCannotTakeLeavesTheChangeWrittenAndIsTold) {
    const struct {
        const char* name;
        bool failQuestion; // else the memo's write fails
        const char* reason;
    } failures[] = {
        // The package's error in its plain sentence, any other as it reads.
        {"not asked yet", true, "The accounting package could not be reached."},
        {"gone while writing", false, "The memo could not be sent."},
    };
    const struct {
        const char* name;
        std::int32_t installId;
        bool deleting;
        const char* write;
        const char* notice;
    } changes[] = {
        {"add", 0, false, "add", "The appointment was saved, but its work order's memo was not updated: "},
        {"move", 12, false, "update 12", "The appointment was saved, but its work order's memo was not updated: "},
        {"delete", 12, true, "delete 12", "The appointment was deleted, but its work order's memo was not cleared: "},
    };
    for (const auto& failure : failures) {
        for (const auto& change : changes) {
            SCOPED_TRACE(std::string(failure.name) + ", " + change.name);
            TRecordingAppointmentWrites writes;
            writes.failMemoQuestion = failure.failQuestion;
            writes.failMemo = !failure.failQuestion;
            TAppointmentChanges gate(writes);
            const TAppointmentChangeOutcome outcome =
                change.deleting ? gate.Delete(Linked(change.installId)) : gate.Store(Linked(change.installId));
            EXPECT_TRUE(outcome.Written());
            EXPECT_EQ(outcome.AddedInstallId, change.installId == 0 ? 41 : 0);
            EXPECT_EQ(outcome.Notice, std::string(change.notice) + failure.reason);
            std::vector<std::string> expected{change.deleting ? "ask delete" : "ask change",
                                              change.deleting ? "ask memo blank" : "ask memo", change.write};
            if (!failure.failQuestion)
                expected.push_back(change.deleting ? "blank memo WO-7" : "memo WO-7");
            EXPECT_EQ(writes.log, expected);
        }
    }
    // A memo written, or one the user declined, is nothing to tell.
    for (const bool memo : {true, false}) {
        TRecordingAppointmentWrites writes;
        writes.memo = memo;
        EXPECT_TRUE(TAppointmentChanges(writes).Store(Linked(12)).Notice.empty());
        EXPECT_TRUE(TAppointmentChanges(writes).Delete(Linked(12)).Notice.empty());
    }
}

// The service stopped mid-way: the failed write stops the change, the memo
// is not written for an appointment the service does not hold.
TEST(AppointmentChanges, AFailedWriteStopsTheChangeBeforeTheMemo) {
    for (const bool deleting : {false, true}) {
        TRecordingAppointmentWrites writes;
        writes.failAppointment = true;
        TAppointmentChanges changes(writes);
        EXPECT_THROW(deleting ? changes.Delete(Linked(12)) : changes.Store(Linked(12)), Exception);
        EXPECT_EQ(writes.log.back(), deleting ? "delete 12" : "update 12");
    }
}

} // namespace
} // namespace torvane::test
