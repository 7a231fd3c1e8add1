// The desk's one save without windows: what it refuses before any write,
// the customer it resolves from the header's name, and the order it writes
// in.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/SysUtils.h"
#include "sales/core/JournalFile.h"
#include "scheduling/core/AppointmentSaving.h"
#include "tests/support/TestHome.h"

namespace torvane::test {
namespace {

// Records every write as one line; customers are found by exact lower-case
// name, as the package's list would answer.
class TRecordingWrites : public IDeskWrites {
public:
    TSchedulingRights Rights() override { return rights; }
    // Counts the question before it may throw, so a test can tell a service that was asked and did
    // not answer from one that was never asked.
    void CheckSchedulingService() override {
        ++serviceChecks;
        if (serviceDown)
            throw Exception("The server could not be reached");
    }
    // Throws before recording, unlike StoreAppointment and SaveDocument, which record the attempt
    // first. A "record" line in the list therefore means the link went through.
    void RecordDocumentLink(const TTransactionLink& saved, const TTransactionLink& source) override {
        if (serviceDown)
            throw Exception("The server could not be reached");
        writes.push_back("record " + saved.TxnId + " from " + source.TxnId);
    }
    std::int32_t AppointmentId() override { return appointmentId; }
    bool SavesNewDocument() override { return newDocument; }
    std::optional<std::string> KeptAnswer(const std::string&) override { return std::nullopt; }
    std::vector<std::string> CustomersNamed(const std::string& fullName) override {
        // Noted before the search, so a name that matches nobody still counts as a lookup.
        lookups.push_back(fullName);
        std::vector<std::string> ids;
        // Yields all ids filed under the name: "Twin, Alex" gives C-TWIN1 and C-TWIN2, an unknown
        // name gives an empty vector. Only case is folded here; surrounding blanks would make the
        // lookup miss.
        for (auto [at, end] = customers.equal_range(LowerCaseAscii(fullName)); at != end; ++at)
            ids.push_back(at->second);
        return ids;
    }
    void StoreAppointment(const std::optional<std::string>& customerId) override {
        // The line goes in before the failure, so a failing step still shows up in the list. An
        // empty optional is written as "(kept)", which tells a save that leaves the appointment's
        // customer alone from one that passes an id.
        writes.push_back("appointment " + customerId.value_or("(kept)"));
        if (failAppointment)
            throw Exception("The server could not be reached");
    }
    std::string ScheduleMemo() override { return "Installation scheduled"; }
    TTransactionDocument SaveDocument(TTransactionKind kind, const THeaderDocumentValues& values,
                                      const std::optional<std::vector<TTransactionLine>>&) override {
        // Builds a line such as: document Work Order C-REYES "Installation scheduled". Customer
        // and memo are part of it, so one string comparison checks the kind, the resolved id and
        // which memo won.
        writes.push_back(std::string("document ") + TransactionTypeText(kind) + " " + values.CustomerId + " \"" +
                         values.Memo + "\"");
        if (failDocument)
            throw Exception("The accounting package refused the document");
        // Raised with the link of the document that already exists, so the caller can hand that
        // document on as well as show the text.
        if (alreadyLinked)
            throw EAlreadyLinked("The specified work already has a linked invoice. It is invoice 12003.",
                                 {"INV-12003", "12003", TTransactionKind::Invoice});
        TTransactionDocument saved;
        saved.Kind = kind;
        saved.TxnId = "TXN-1";
        saved.RefNumber = "12002";
        // Cleared before the source link can fail, because by then the document is stored: a
        // failed link must not make it look new again.
        newDocument = false;
        // The frame's saver records the source link with the write.
        if (sourceLinkFails)
            throw ELinkNotRecorded("The server could not be reached", saved);
        return saved;
    }
    void LinkAppointment(const std::string& workOrderId) override {
        // As with RecordDocumentLink, a link that fails leaves no line behind.
        if (serviceDown)
            throw Exception("The server could not be reached");
        writes.push_back("link " + workOrderId);
    }

    TSchedulingRights rights{true, true, false};
    // Keys have to be lower case, since CustomersNamed folds the asked name before it searches.
    // The doubled "twin, alex" is there to give an ambiguous name.
    std::multimap<std::string, std::string> customers{
        {"reyes, bianca", "C-REYES"}, {"walk-in zed", "C-ZED"}, {"twin, alex", "C-TWIN1"}, {"twin, alex", "C-TWIN2"}};
    std::vector<std::string> lookups;
    std::vector<std::string> writes;
    bool failAppointment = false;
    bool failDocument = false;
    bool serviceDown = false;
    bool sourceLinkFails = false;
    bool alreadyLinked = false;
    bool newDocument = true;
    // The journal tests look their entries up under this same id, 41.
    std::int32_t appointmentId = 41;
    int serviceChecks = 0;
};

// An invoice made from work order WO-7001, which the appointment links too. The id appears twice
// because the appointment's linked order and the document's source are separate fields, and the
// tests below clear the source alone.
TDeskSaveRequest InvoiceFromWorkOrder() {
    TDeskSaveRequest request;
    request.Appointment = true;
    request.Document = true;
    request.Kind = TTransactionKind::Invoice;
    request.Customer.Name = "Reyes, Bianca";
    request.LinkedWorkOrderId = "WO-7001";
    request.Source = {"WO-7001", TTransactionKind::WorkOrder};
    return request;
}

// A work order that is not linked yet. With MemoFromSchedule set, the text from ScheduleMemo
// replaces "typed memo"; a test that wants the typed text has to switch the flag off.
TDeskSaveRequest NewWorkOrderWithAppointment(const std::string& customerName) {
    TDeskSaveRequest request;
    request.Appointment = true;
    request.Document = true;
    request.Kind = TTransactionKind::WorkOrder;
    request.Customer.Name = customerName;
    request.Values.Memo = "typed memo";
    request.MemoFromSchedule = true;
    return request;
}

// Two saves run through the same saving object. The first has no linked order and must end with a
// link to TXN-1; the second names that order and must write no link, which leaves two lines
// instead of three.
TEST(AppointmentSaving, WritesTheAppointmentThenTheDocumentWithTheScheduleMemoThenTheLink) {
    TRecordingWrites writes;
    TAppointmentSaving saving(writes);
    const TDeskSaveOutcome outcome = saving.Save(NewWorkOrderWithAppointment("Reyes, Bianca"));
    ASSERT_TRUE(outcome.Saved()) << outcome.Message;
    EXPECT_EQ(writes.writes,
              (std::vector<std::string>{"appointment C-REYES", "document Work Order C-REYES \"Installation scheduled\"",
                                        "link TXN-1"}));
    EXPECT_EQ(outcome.CustomerId, "C-REYES");
    ASSERT_TRUE(outcome.Document);
    EXPECT_EQ(outcome.Document->TxnId, "TXN-1");

    // Saved again: the appointment already links that work order.
    writes.writes.clear();
    TDeskSaveRequest again = NewWorkOrderWithAppointment("Reyes, Bianca");
    // Lower case on purpose: the saved document answers "TXN-1", so the link is left out only if
    // the two ids are compared without regard to case.
    again.LinkedWorkOrderId = "txn-1";
    again.MemoFromSchedule = false;
    saving.Save(again);
    EXPECT_EQ(writes.writes,
              (std::vector<std::string>{"appointment C-REYES", "document Work Order C-REYES \"typed memo\""}));
}

TEST(AppointmentSaving, AnInvoiceOrAnEstimateIsNeverLinkedIntoTheAppointment) {
    for (const TTransactionKind kind : {TTransactionKind::Invoice, TTransactionKind::Estimate}) {
        TRecordingWrites writes;
        TDeskSaveRequest request = NewWorkOrderWithAppointment("Walk-in Zed");
        request.Kind = kind;
        request.MemoFromSchedule = false;
        TAppointmentSaving(writes).Save(request);
        // Two entries are the appointment and the document; a third would be the link that only a
        // work order gets. The ASSERT also guards the index on the next line.
        ASSERT_EQ(writes.writes.size(), 2u) << TransactionTypeText(kind);
        EXPECT_EQ(writes.writes[0], "appointment C-ZED");
    }
}

// A login without the edit right, or a company whose scheduling is switched
// off, writes nothing at all: not the document before the appointment is
// refused, not the appointment alone.
TEST(AppointmentSaving, WithoutTheRightsNothingIsWritten) {
    const struct {
        const char* name;
        TSchedulingRights rights;
    } cases[] = {{"viewer", {true, false, false}}, {"scheduling off", {false, true, true}}, {"no session", {}}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Run with and without the appointment, since the refusal must hold for a document saved
        // alone as well.
        for (const bool appointment : {true, false}) {
            TRecordingWrites writes;
            writes.rights = each.rights;
            TDeskSaveRequest request = NewWorkOrderWithAppointment("Reyes, Bianca");
            request.Appointment = appointment;
            const TDeskSaveOutcome outcome = TAppointmentSaving(writes).Save(request);
            EXPECT_EQ(outcome.Result, TDeskSaveResult::Refused);
            // The text is taken from the rights themselves, so the user reads the reason that fits
            // the missing right.
            EXPECT_EQ(outcome.Message, each.rights.AppointmentsRefusal());
            EXPECT_TRUE(writes.writes.empty());
            EXPECT_FALSE(outcome.Document);
        }
    }
}

// The document goes to the customer whose name the header shows: the held
// one (picked, or the stored document's) while its name stands, else the
// customer of the typed name, else none and nothing is written.
TEST(AppointmentSaving, TheCustomerIsTheOneWhoseNameTheHeaderShows) {
    const struct {
        const char* name;
        // Holds the name shown, the held id and the name that id was held under, in that order.
        // C-DAWSON is absent from the recorder's customers, so those rows can succeed only through
        // the held id. " dawson, AARON " still counts as the held name, so blanks at the ends and
        // case are ignored. In the row without a name the held id does not help: a blank name is
        // refused without a lookup.
        TCustomerEditValue shown;
        TDeskSaveResult result;
        const char* customerId;
        bool looksUp;
    } cases[] = {
        {"held and shown", {"Dawson, Aaron", "C-DAWSON", "Dawson, Aaron"}, TDeskSaveResult::Saved, "C-DAWSON", false},
        {"held, other case",
         {" dawson, AARON ", "C-DAWSON", "Dawson, Aaron"},
         TDeskSaveResult::Saved,
         "C-DAWSON",
         false},
        {"typed over the held", {"walk-in ZED", "C-DAWSON", "Dawson, Aaron"}, TDeskSaveResult::Saved, "C-ZED", true},
        {"typed, no such customer",
         {"Cash Customer", "C-DAWSON", "Dawson, Aaron"},
         TDeskSaveResult::UnknownCustomer,
         "",
         true},
        {"typed, nothing held", {"Cash Customer", "", ""}, TDeskSaveResult::UnknownCustomer, "", true},
        {"no name", {"  ", "C-DAWSON", "Dawson, Aaron"}, TDeskSaveResult::UnknownCustomer, "", false},
        {"typed, two customers of that name", {"Twin, Alex", "", ""}, TDeskSaveResult::UnknownCustomer, "", true},
        {"held, its name shared", {"twin, alex", "C-TWIN2", "Twin, Alex"}, TDeskSaveResult::Saved, "C-TWIN2", false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        TRecordingWrites writes;
        TDeskSaveRequest request = NewWorkOrderWithAppointment(each.shown.Name);
        request.Customer = each.shown;
        const TDeskSaveOutcome outcome = TAppointmentSaving(writes).Save(request);
        EXPECT_EQ(outcome.Result, each.result);
        EXPECT_EQ(outcome.CustomerId, each.customerId);
        // Whether a lookup happened matters in its own right: "twin, alex" with C-TWIN2 held must
        // not be looked up, because the two matches would make a settled customer ambiguous.
        EXPECT_EQ(writes.lookups.empty(), !each.looksUp);
        if (each.result == TDeskSaveResult::Saved) {
            // Entry 0 is the appointment, so the document is entry 1. A find result of 0 means the
            // line begins with the text, which leaves the memo after the id unchecked.
            EXPECT_EQ(writes.writes.at(1).find(std::string("document Work Order ") + each.customerId), 0u);
        } else {
            EXPECT_TRUE(writes.writes.empty()) << "refused before any write";
            EXPECT_FALSE(outcome.Message.empty());
        }
    }
}

// Document stays unset, so the unknown name "Cash Customer" does no harm here, although the same
// name refuses a save that includes a document.
TEST(AppointmentSaving, AnAppointmentAloneKeepsItsCustomerAndLooksNothingUp) {
    TRecordingWrites writes;
    TDeskSaveRequest request;
    request.Appointment = true;
    request.Customer.Name = "Cash Customer";
    EXPECT_TRUE(TAppointmentSaving(writes).Save(request).Saved());
    EXPECT_EQ(writes.writes, std::vector<std::string>{"appointment (kept)"});
    EXPECT_TRUE(writes.lookups.empty());
}

// A step that fails stops the save there: a refused appointment leaves no
// document, a refused document no link.
TEST(AppointmentSaving, AFailedStepStopsTheSave) {
    TRecordingWrites appointmentDown;
    appointmentDown.failAppointment = true;
    EXPECT_THROW(TAppointmentSaving(appointmentDown).Save(NewWorkOrderWithAppointment("Reyes, Bianca")), Exception);
    // The single line is the failed attempt itself; a second one would mean the document was tried
    // after the appointment was refused.
    EXPECT_EQ(appointmentDown.writes, std::vector<std::string>{"appointment C-REYES"});

    TRecordingWrites documentRefused;
    documentRefused.failDocument = true;
    EXPECT_THROW(TAppointmentSaving(documentRefused).Save(NewWorkOrderWithAppointment("Reyes, Bianca")), Exception);
    // The appointment and the attempted document. The appointment stays stored when the document
    // fails, as no call takes it back; the missing third line is the link.
    EXPECT_EQ(documentRefused.writes.size(), 2u);
}

// A document tied to the scheduling service (saved with its appointment, or
// made from another whose link the service records) is written only while
// the service answers; one tied to nothing is written without asking.
TEST(AppointmentSaving, ADocumentTiedToTheScheduleIsWrittenOnlyWhileTheServiceAnswers) {
    const struct {
        const char* name;
        TDeskSaveRequest request;
        bool asks;
    } cases[] = {
        {"work order with its appointment", NewWorkOrderWithAppointment("Reyes, Bianca"), true},
        {"invoice from a work order", InvoiceFromWorkOrder(), true},
        {"invoice from a work order, no appointment",
         [] {
             TDeskSaveRequest request = InvoiceFromWorkOrder();
             request.Appointment = false;
             return request;
         }(),
         true},
        {"estimate alone",
         [] {
             TDeskSaveRequest request = InvoiceFromWorkOrder();
             request.Appointment = false;
             request.Kind = TTransactionKind::Estimate;
             // Clearing the source is what unties the estimate. LinkedWorkOrderId is still
             // WO-7001, yet no check is expected, so that id alone does not tie a document to the
             // service.
             request.Source = {};
             return request;
         }(),
         false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // A new home for each row, so the journal of one case cannot fill or empty that of the
        // next.
        TestHome home;
        TPendingDocumentAdds journal(home.Path() + "adds.journal");
        TRecordingWrites writes;
        writes.serviceDown = true;
        const TDeskSaveOutcome outcome = TAppointmentSaving(writes, &journal).Save(each.request);
        // One check per save is expected where the document is tied, even when it has both an
        // appointment and a source.
        EXPECT_EQ(writes.serviceChecks, each.asks ? 1 : 0);
        if (!each.asks) {
            EXPECT_TRUE(outcome.Saved());
            continue;
        }
        EXPECT_EQ(outcome.Result, TDeskSaveResult::Refused);
        EXPECT_NE(outcome.Message.find("Nothing was saved"), std::string::npos) << outcome.Message;
        EXPECT_NE(outcome.Message.find("could not be reached"), std::string::npos) << outcome.Message;
        EXPECT_TRUE(writes.writes.empty()) << "nothing written";
        // The refusal has to leave no pending entry either, or a later opening would try to link a
        // document that does not exist.
        EXPECT_TRUE(journal.All().empty());
    }
}

// The service stopped after the check: the invoice made from a work order is
// in the package when its link cannot be recorded. The save counts (the
// editor shows the number), the entry keeps the invoice, and the link is
// recorded when the appointment opens once the service answers.
TEST(AppointmentSaving, ALinkThatFailsAfterTheWriteIsJournaledAndWrittenWhenTheAppointmentOpens) {
    TestHome home;
    TPendingDocumentAdds journal(home.Path() + "adds.journal");
    TRecordingWrites writes;
    // Makes SaveDocument throw ELinkNotRecorded after the document was written. The exception
    // carries the saved document, which is how the outcome can still report number 12002. Because
    // serviceDown stays false, the check before the write passes.
    writes.sourceLinkFails = true;
    TAppointmentSaving saving(writes, &journal);
    const TDeskSaveOutcome outcome = saving.Save(InvoiceFromWorkOrder());
    ASSERT_TRUE(outcome.Saved()) << outcome.Message;
    ASSERT_TRUE(outcome.Document);
    EXPECT_EQ(outcome.Document->RefNumber, "12002");
    EXPECT_NE(outcome.Notice.find("invoice 12002 was saved"), std::string::npos) << outcome.Notice;
    const std::optional<TPendingDocumentAdd> entry = journal.Find(41);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->TxnId, "TXN-1");
    EXPECT_EQ(entry->Kind, TTransactionKind::Invoice);
    // The source is kept with the entry because the later retry needs both ends of the link: TXN-1
    // and WO-7001.
    EXPECT_EQ(entry->Source.TxnId, "WO-7001");

    // Opened while the service is still away: kept, and the user is told.
    writes.serviceDown = true;
    // Empties the lines of the first save, so the comparison at the end sees only what the retry
    // wrote.
    writes.writes.clear();
    const TPendingLinkOutcome away = saving.LinkPendingWorkOrder("WO-7001");
    EXPECT_EQ(away.Result, TPendingLinkResult::Unknown);
    EXPECT_FALSE(away.Message.empty());
    EXPECT_TRUE(journal.Find(41));

    writes.serviceDown = false;
    // The same call as before, now with the service back. It records the link from the journal
    // entry without saving the document again, then removes the entry so that a further opening
    // finds nothing to do.
    const TPendingLinkOutcome linked = saving.LinkPendingWorkOrder("WO-7001");
    EXPECT_EQ(linked.Result, TPendingLinkResult::Linked);
    EXPECT_EQ(writes.writes, std::vector<std::string>{"record TXN-1 from WO-7001"});
    EXPECT_FALSE(journal.Find(41)) << "settled";
}

// A new work order whose appointment link fails after the package took it:
// saved, journaled with its id, linked into the appointment at the opening.
TEST(AppointmentSaving, AWorkOrderWhoseAppointmentLinkFailedIsLinkedWhenTheAppointmentOpens) {
    TestHome home;
    TPendingDocumentAdds journal(home.Path() + "adds.journal");
    // The service answers the check, then stops before the link.
    class TLinkDown : public TRecordingWrites {
    public:
        // Only the link fails here. Setting serviceDown instead would fail the check as well, and
        // the save would be refused before the work order was written.
        void LinkAppointment(const std::string&) override { throw Exception("The server could not be reached"); }
    } down;
    const TDeskSaveOutcome outcome =
        TAppointmentSaving(down, &journal).Save(NewWorkOrderWithAppointment("Reyes, Bianca"));
    ASSERT_TRUE(outcome.Saved());
    EXPECT_FALSE(outcome.Notice.empty());
    ASSERT_TRUE(journal.Find(41));
    EXPECT_EQ(journal.Find(41)->TxnId, "TXN-1");

    // A new recorder and a new saving object share nothing with the failed save except the
    // journal, so the id TXN-1 can come only from the entry.
    TRecordingWrites writes;
    TAppointmentSaving saving(writes, &journal);
    // The empty argument says the appointment has no linked work order. The entry then supplies
    // one, and the outcome returns its id to the caller.
    const TPendingLinkOutcome linked = saving.LinkPendingWorkOrder("");
    EXPECT_EQ(linked.Result, TPendingLinkResult::Linked);
    EXPECT_EQ(linked.WorkOrderId, "TXN-1");
    EXPECT_EQ(writes.writes, std::vector<std::string>{"link TXN-1"});
    EXPECT_FALSE(journal.Find(41));
}

// The refusal comes from SaveDocument, after the service check has passed. It is turned into an
// outcome instead of reaching the caller as an exception, unlike the plain failures tested above.
TEST(AppointmentSaving, ARefusedLinkNamesTheDocumentTheSourceHas) {
    TestHome home;
    TPendingDocumentAdds journal(home.Path() + "adds.journal");
    TRecordingWrites writes;
    writes.alreadyLinked = true;
    const TDeskSaveOutcome outcome = TAppointmentSaving(writes, &journal).Save(InvoiceFromWorkOrder());
    EXPECT_EQ(outcome.Result, TDeskSaveResult::Refused);
    EXPECT_NE(outcome.Message.find("invoice 12003"), std::string::npos) << outcome.Message;
    // Guards the wording: the exception's own text contains "already", so a prefix ending in the
    // same word would double it.
    EXPECT_EQ(outcome.Message.find("already already"), std::string::npos);
    ASSERT_TRUE(outcome.AlreadyLinked);
    // The existing invoice is returned apart from Document, which stays empty because this save
    // produced none.
    EXPECT_EQ(outcome.AlreadyLinked->TxnId, "INV-12003");
    EXPECT_FALSE(outcome.Document);
    EXPECT_TRUE(journal.All().empty()) << "nothing was added, nothing is pending";
}

// Entries belong to one server and one company; entries of the file's first
// version (appointment and message set only) are read as the reader's.
TEST(PendingDocumentAddsJournal, KeysEntriesByServerCompanyAndAppointment) {
    TestHome home;
    const std::string file = home.Path() + "adds.journal";
    {
        // The inner block closes the stream, so the line is on disk before a journal reads it. It
        // has two fields parted by a tab, the appointment id and the message set id, and no keys
        // for server or company.
        std::ofstream old(file);
        old << "41\tOLDSETID\n";
    }
    // Two readers of one file that differ only in the company path, so whatever keeps their
    // entries apart must come from that path.
    TPendingDocumentAdds shop(file, {"https://sched.example:8099", "/home/shop/Shop.qbw"});
    TPendingDocumentAdds other(file, {"https://sched.example:8099", "/home/shop/Other.qbw"});
    ASSERT_TRUE(shop.Find(41));
    EXPECT_EQ(shop.Find(41)->MessageSetId, "OLDSETID");
    const TPendingDocumentAdd mine = shop.Begin(7);
    // Written through the other reader after the first one's entry. The lookups below prove that
    // this neither replaced that entry nor handed back its message set id.
    const TPendingDocumentAdd theirs = other.Begin(7);
    EXPECT_NE(mine.MessageSetId, theirs.MessageSetId) << "the same appointment id of another company";
    EXPECT_EQ(shop.Find(7)->MessageSetId, mine.MessageSetId);
    EXPECT_EQ(other.Find(7)->MessageSetId, theirs.MessageSetId);
    shop.Remove(7);
    EXPECT_FALSE(shop.Find(7));
    EXPECT_TRUE(other.Find(7)) << "another company's entry stays";

    // Find gives a value to change, and Update writes it back. This rewrite gives the entry
    // without keys those of the shop, so the other company no longer finds appointment 41.
    TPendingDocumentAdd settled = *shop.Find(41);
    settled.TxnId = "TXN-9";
    shop.Update(settled);
    EXPECT_EQ(shop.Find(41)->TxnId, "TXN-9");
    EXPECT_FALSE(other.Find(41)) << "once written again, the old entry carries the keys of its reader";
    std::ifstream in(file);
    // Stream buffer iterators read the raw characters, tabs and line ends included. The extra
    // parentheses around the first argument keep the line from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("sched.example"), std::string::npos) << "the file names no address";
    EXPECT_EQ(text.find("Shop.qbw"), std::string::npos);
}

// Copies a program ended while writing left beside a journal go at its first
// use in a run; a copy another program is writing (locked) stays.
TEST(PendingDocumentAddsJournal, StrayCopiesGoAtTheFirstUse) {
    TestHome home;
    const std::string file = home.Path() + "work-order-adds.journal";
    // Each stream is a temporary that closes at the end of its statement, so the copies are
    // complete and unlocked when the journal is first used.
    for (const char* copy : {".a1B2c3", ".Zz9yX8"})
        std::ofstream(file + copy) << "41\tHALF";
    // The suffix has the same form as the two stray ones, a dot and six letters or digits, so only
    // the lock can save this copy.
    const std::string busy = file + ".Busy01";
    std::ofstream(busy) << "writing";
    const int held = ::open(busy.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    // A flock lock belongs to the open file description, so it also holds against another open of
    // the file within this process. The descriptor must stay open until the checks are done, since
    // closing it releases the lock.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // Starts with the journal's name too, but its ending is shorter than that of the copies, so a
    // clean-up by prefix alone would wrongly take it.
    std::ofstream(file + ".keep") << "not a copy";

    TPendingDocumentAdds journal(file);
    // This lookup is the first use. The journal itself was never created, so a missing file reads
    // as empty, and the "41" in the stray copies must not be taken for an entry.
    EXPECT_FALSE(journal.Find(41));
    namespace fs = std::filesystem;
    EXPECT_FALSE(fs::exists(file + ".a1B2c3"));
    EXPECT_FALSE(fs::exists(file + ".Zz9yX8"));
    EXPECT_TRUE(fs::exists(busy)) << "another program's write in progress";
    EXPECT_TRUE(fs::exists(file + ".keep"));
    ::close(held);
}

} // namespace
} // namespace torvane::test
