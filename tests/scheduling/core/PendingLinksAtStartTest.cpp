// The journal's pending links written at the program's start: settled while
// the scheduling service answers, each appointment's as its editor would,
// the rest kept and told once.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/SysUtils.h"
#include "scheduling/core/PendingLinksAtStart.h"
#include "tests/support/TestHome.h"

namespace torvane::test {
namespace {

// The scheduling service and the package as the start sees them; every
// write recorded as one line.
class TFakeLinkService : public IPendingLinkService {
public:
    void CheckSchedulingService() override {
        if (serviceDown)
            throw Exception("The server could not be reached");
    }
    std::string LinkedWorkOrder(std::int32_t installId) override {
        if (gone.count(installId))
            throw Exception("Appointment " + std::to_string(installId) + " was not found");
        const auto found = linked.find(installId);
        return found == linked.end() ? std::string() : found->second;
    }
    std::unique_ptr<IDeskWrites> WritesFor(std::int32_t installId) override {
        return std::make_unique<TWrites>(*this, installId);
    }

    bool serviceDown = false;
    bool packageDown = false;
    std::set<std::int32_t> gone;
    std::map<std::int32_t, std::string> linked;
    std::vector<std::string> writes;

private:
    class TWrites : public IDeskWrites {
    public:
        TWrites(TFakeLinkService& service, std::int32_t installId) : service_(service), installId_(installId) {}
        TSchedulingRights Rights() override { return {true, true, false}; }
        std::vector<std::string> CustomersNamed(const std::string&) override { return {}; }
        void StoreAppointment(const std::optional<std::string>&) override { throw Exception("not at the start"); }
        std::string ScheduleMemo() override { return {}; }
        TTransactionDocument SaveDocument(TTransactionKind, const THeaderDocumentValues&,
                                          const std::optional<std::vector<TTransactionLine>>&) override {
            throw Exception("not at the start");
        }
        void LinkAppointment(const std::string& workOrderId) override {
            service_.writes.push_back("link " + workOrderId + " into " + std::to_string(installId_));
        }
        std::int32_t AppointmentId() override { return installId_; }
        std::optional<std::string> KeptAnswer(const std::string&) override {
            if (service_.packageDown)
                throw Exception("QuickBooks is not running");
            return std::nullopt; // the package never ran the set
        }
        void RecordDocumentLink(const TTransactionLink& saved, const TTransactionLink& source) override {
            service_.writes.push_back("record " + saved.TxnId + " from " + source.TxnId);
        }

    private:
        TFakeLinkService& service_;
        std::int32_t installId_;
    };
};

// Appointment 41's work order was added and answered, its link not written;
// 42's add has no answer yet; 43's appointment is gone from the schedule;
// an invoice made from a work order with no appointment waits for its
// record.
void FillJournal(TPendingDocumentAdds& journal) {
    TPendingDocumentAdd answered = journal.Begin(41);
    answered.TxnId = "WO-41";
    journal.Update(answered);
    journal.Begin(42);
    TPendingDocumentAdd orphan = journal.Begin(43);
    orphan.TxnId = "WO-43";
    journal.Update(orphan);
    TPendingDocumentAdd invoice = journal.Begin(0, TTransactionKind::Invoice, {"WO-7001", TTransactionKind::WorkOrder});
    invoice.TxnId = "INV-12003";
    journal.Update(invoice);
}

TEST(PendingLinksAtStart, WhileTheServiceIsAwayNothingIsWrittenAndTheUserIsToldOnce) {
    TestHome home;
    TPendingDocumentAdds journal(home.Path() + "adds.journal");
    FillJournal(journal);
    TFakeLinkService service;
    service.serviceDown = true;
    const TPendingLinksOutcome outcome = LinkPendingDocuments(service, journal);
    EXPECT_TRUE(service.writes.empty());
    EXPECT_EQ(outcome.Settled, 0);
    EXPECT_EQ(outcome.Left, 4);
    EXPECT_NE(outcome.Message.find("4 documents saved earlier are not linked"), std::string::npos) << outcome.Message;
    EXPECT_NE(outcome.Message.find("could not be reached"), std::string::npos) << outcome.Message;
    EXPECT_EQ(journal.All().size(), 4u);
}

TEST(PendingLinksAtStart, WhatCanBeLinkedIsLinkedAndTheRestStaysForTheNextStart) {
    TestHome home;
    TPendingDocumentAdds journal(home.Path() + "adds.journal");
    FillJournal(journal);
    TFakeLinkService service;
    service.packageDown = true;
    service.gone = {43};
    const TPendingLinksOutcome first = LinkPendingDocuments(service, journal);
    EXPECT_EQ(service.writes, (std::vector<std::string>{"link WO-41 into 41", "record INV-12003 from WO-7001"}));
    EXPECT_EQ(first.Settled, 2);
    EXPECT_EQ(first.Left, 2);
    EXPECT_NE(first.Message.find("2 documents"), std::string::npos) << first.Message;
    ASSERT_EQ(journal.All().size(), 2u);
    EXPECT_EQ(journal.All()[0].InstallId, 42);
    EXPECT_EQ(journal.All()[1].InstallId, 43);

    // The next start: the package answers (42's set never ran), 43's
    // appointment is back with a work order linked by hand meanwhile.
    service.writes.clear();
    service.packageDown = false;
    service.gone.clear();
    service.linked[43] = "WO-43";
    const TPendingLinksOutcome second = LinkPendingDocuments(service, journal);
    EXPECT_TRUE(service.writes.empty()) << "nothing is written twice";
    EXPECT_EQ(second.Settled, 2);
    EXPECT_EQ(second.Left, 0);
    EXPECT_TRUE(second.Message.empty());
    EXPECT_TRUE(journal.All().empty());

    // Nothing pending: nothing asked, nothing told.
    service.serviceDown = true;
    const TPendingLinksOutcome idle = LinkPendingDocuments(service, journal);
    EXPECT_EQ(idle.Left, 0);
    EXPECT_TRUE(idle.Message.empty());
}

} // namespace
} // namespace torvane::test
