// The desk's one save without windows: what it refuses before any write,
// the customer it resolves from the header's name, and the order it writes
// in.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/SysUtils.h"
#include "scheduling/core/AppointmentSaving.h"

namespace torvane::test {
namespace {

// Records every write as one line; customers are found by exact lower-case
// name, as the package's list would answer.
class TRecordingWrites : public IDeskWrites {
public:
    TSchedulingRights Rights() override { return rights; }
    std::string FindCustomerId(const std::string& fullName) override {
        lookups.push_back(fullName);
        const auto found = customers.find(LowerCaseAscii(fullName));
        return found == customers.end() ? std::string() : found->second;
    }
    void StoreAppointment(const std::optional<std::string>& customerId) override {
        writes.push_back("appointment " + customerId.value_or("(kept)"));
        if (failAppointment)
            throw Exception("The server could not be reached");
    }
    std::string ScheduleMemo() override { return "Installation scheduled"; }
    TTransactionDocument SaveDocument(TTransactionKind kind, const THeaderDocumentValues& values,
                                      const std::optional<std::vector<TTransactionLine>>&) override {
        writes.push_back(std::string("document ") + TransactionTypeText(kind) + " " + values.CustomerId + " \"" +
                         values.Memo + "\"");
        if (failDocument)
            throw Exception("The accounting package refused the document");
        TTransactionDocument saved;
        saved.Kind = kind;
        saved.TxnId = "TXN-1";
        return saved;
    }
    void LinkAppointment(const std::string& workOrderId) override { writes.push_back("link " + workOrderId); }

    TSchedulingRights rights{true, true, false};
    std::map<std::string, std::string> customers{{"reyes, bianca", "C-REYES"}, {"walk-in zed", "C-ZED"}};
    std::vector<std::string> lookups;
    std::vector<std::string> writes;
    bool failAppointment = false;
    bool failDocument = false;
};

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
        for (const bool appointment : {true, false}) {
            TRecordingWrites writes;
            writes.rights = each.rights;
            TDeskSaveRequest request = NewWorkOrderWithAppointment("Reyes, Bianca");
            request.Appointment = appointment;
            const TDeskSaveOutcome outcome = TAppointmentSaving(writes).Save(request);
            EXPECT_EQ(outcome.Result, TDeskSaveResult::Refused);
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
        THeaderCustomer shown;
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
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        TRecordingWrites writes;
        TDeskSaveRequest request = NewWorkOrderWithAppointment(each.shown.Name);
        request.Customer = each.shown;
        const TDeskSaveOutcome outcome = TAppointmentSaving(writes).Save(request);
        EXPECT_EQ(outcome.Result, each.result);
        EXPECT_EQ(outcome.CustomerId, each.customerId);
        EXPECT_EQ(writes.lookups.empty(), !each.looksUp);
        if (each.result == TDeskSaveResult::Saved) {
            EXPECT_EQ(writes.writes.at(1).find(std::string("document Work Order ") + each.customerId), 0u);
        } else {
            EXPECT_TRUE(writes.writes.empty()) << "refused before any write";
            EXPECT_FALSE(outcome.Message.empty());
        }
    }
}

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
    EXPECT_EQ(appointmentDown.writes, std::vector<std::string>{"appointment C-REYES"});

    TRecordingWrites documentRefused;
    documentRefused.failDocument = true;
    EXPECT_THROW(TAppointmentSaving(documentRefused).Save(NewWorkOrderWithAppointment("Reyes, Bianca")), Exception);
    EXPECT_EQ(documentRefused.writes.size(), 2u);
}

} // namespace
} // namespace torvane::test
