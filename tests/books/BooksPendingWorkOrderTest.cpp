// A work order added for a stored appointment whose link was never written
// (the program ended between the two) is found again through the journal of
// pending adds and the message set the package kept: the next opening of the
// appointment links it, and no second work order is added.
#include <gtest/gtest.h>

#include <fstream>

#include "books/BooksCompanyFile.h"
#include "sales/core/QBMessageSets.h"
#include "sales/core/ibqCustomer.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/ibqObjSearch.h"
#include "sales/core/ibqSalesOrder.h"
#include "sales/core/ibqTransport.h"
#include "scheduling/core/AppointmentSaving.h"
#include "tests/books/BooksSampleListIds.h"
#include "tests/books/BooksTestSupport.h"

namespace torvane::test {
namespace {

// The program ending in the middle of a save.
struct TKilled {};

// The scheduling side of the desk, scripted: one stored appointment, its
// link kept here; the work order goes to the in-process package.
class TScriptedDesk : public IDeskWrites {
public:
    TScriptedDesk(std::string connection, std::string customerId)
        : connection_(std::move(connection)), customerId_(std::move(customerId)) {}

    TSchedulingRights Rights() override { return {true, true, false}; }
    std::vector<std::string> CustomersNamed(const std::string&) override { return {customerId_}; }
    void StoreAppointment(const std::optional<std::string>&) override {}
    std::string ScheduleMemo() override { return "Installation scheduled"; }
    TTransactionDocument SaveDocument(TTransactionKind kind, const THeaderDocumentValues& values,
                                      const std::optional<std::vector<TTransactionLine>>&) override {
        if (killBeforeDocument)
            throw TKilled{};
        TibqSalesOrder order;
        order.QBConnectionString = connection_;
        if (current.empty()) {
            order.CustomerId = values.CustomerId;
            order.Memo = values.Memo;
            SetOneLine(order, kLabor, 4500, kNotTaxable);
            order.Add();
        } else {
            order.GetByTxnId(current);
            order.Memo = values.Memo;
            order.Update();
        }
        current = order.TxnId();
        if (killAfterDocument)
            throw TKilled{};
        TTransactionDocument saved;
        saved.Kind = kind;
        saved.TxnId = order.TxnId();
        return saved;
    }
    void LinkAppointment(const std::string& workOrderId) override {
        if (linkFails)
            throw Exception("The server could not be reached");
        linked = workOrderId;
        ++links;
    }
    std::int32_t AppointmentId() override { return 41; }
    bool SavesNewDocument() override { return current.empty(); }
    std::optional<std::string> KeptAnswer(const std::string& messageSetId) override {
        if (packageAway)
            throw EIBizQB(qb_codes::kPackageUnreachable, "The accounting package cannot be reached.");
        return KeptQBMessageSetAnswer(connection_, messageSetId);
    }

    bool killBeforeDocument = false;
    bool killAfterDocument = false;
    bool packageAway = false;
    bool linkFails = false;
    // The document the desk shows, as its saver keeps it.
    std::string current;
    std::string linked;
    int links = 0;

private:
    std::string connection_;
    std::string customerId_;
};

class BooksPendingWorkOrder : public BooksTest {
protected:
    void SetUp() override {
        BooksTest::SetUp();
        TibqCustomer customer;
        customer.QBConnectionString = LocalConnection();
        customer.CustomerName = "Okafor, Ruth";
        customer.TaxCodeId = kNotTaxable;
        customer.Add();
        customerId_ = customer.CustomerId;
    }

    static TDeskSaveRequest NewWorkOrder() {
        TDeskSaveRequest request;
        request.Appointment = true;
        request.Document = true;
        request.Kind = TTransactionKind::WorkOrder;
        request.Customer.Name = "Okafor, Ruth";
        request.MemoFromSchedule = true;
        return request;
    }

    // Saves the new work order of appointment 41 in a desk that ends before
    // or after the package took it.
    void SaveAndEnd(bool afterDocument) {
        TPendingDocumentAdds journal(journalFile());
        TScriptedDesk desk(LocalConnection(), customerId_);
        (afterDocument ? desk.killAfterDocument : desk.killBeforeDocument) = true;
        TAppointmentSaving saving(desk, &journal);
        EXPECT_THROW(saving.Save(NewWorkOrder()), TKilled);
        EXPECT_EQ(desk.links, 0);
        EXPECT_TRUE(journal.Find(41).has_value()) << "the add is journaled before it is sent";
    }

    int WorkOrders() {
        TibqObjSearch search;
        search.QBConnectionString = LocalConnection();
        search.QueryType = 14;
        search.EntityName = "Okafor, Ruth";
        search.Search();
        return search.ResultCount();
    }

    std::string journalFile() const { return home_->Path() + "journal/work-order-adds.journal"; }

    std::string customerId_;
};

TEST_F(BooksPendingWorkOrder, AWorkOrderAddedBeforeTheProgramEndedIsLinkedWhenTheAppointmentOpens) {
    SaveAndEnd(true);
    ASSERT_EQ(WorkOrders(), 1);

    // The next start: a new desk on the same journal opens the appointment,
    // which links no work order.
    TPendingDocumentAdds journal(journalFile());
    TScriptedDesk desk(LocalConnection(), customerId_);
    TAppointmentSaving saving(desk, &journal);
    const TPendingLinkOutcome outcome = saving.LinkPendingWorkOrder("");
    EXPECT_EQ(outcome.Result, TPendingLinkResult::Linked);
    EXPECT_FALSE(outcome.WorkOrderId.empty());
    EXPECT_EQ(desk.linked, outcome.WorkOrderId);
    EXPECT_FALSE(journal.Find(41).has_value());
    EXPECT_EQ(WorkOrders(), 1) << "no second work order";

    // Opened again: nothing pending any more.
    EXPECT_EQ(saving.LinkPendingWorkOrder(outcome.WorkOrderId).Result, TPendingLinkResult::None);
    EXPECT_EQ(desk.links, 1);
}

TEST_F(BooksPendingWorkOrder, AnAddThePackageNeverSawIsDroppedAndTheNextSaveAddsOnce) {
    SaveAndEnd(false);
    TPendingDocumentAdds journal(journalFile());
    TScriptedDesk desk(LocalConnection(), customerId_);
    TAppointmentSaving saving(desk, &journal);
    EXPECT_EQ(saving.LinkPendingWorkOrder("").Result, TPendingLinkResult::NeverAdded);
    EXPECT_FALSE(journal.Find(41).has_value());
    EXPECT_EQ(desk.links, 0);
    EXPECT_EQ(WorkOrders(), 0);

    ASSERT_TRUE(saving.Save(NewWorkOrder()).Saved());
    EXPECT_EQ(WorkOrders(), 1);
    EXPECT_EQ(desk.links, 1);
    EXPECT_FALSE(journal.Find(41).has_value()) << "taken out with the link";
}

TEST_F(BooksPendingWorkOrder, APackageThatCannotBeAskedIsReportedAndAskedAgainLater) {
    SaveAndEnd(true);
    TPendingDocumentAdds journal(journalFile());
    TScriptedDesk desk(LocalConnection(), customerId_);
    TAppointmentSaving saving(desk, &journal);
    desk.packageAway = true;
    const TPendingLinkOutcome away = saving.LinkPendingWorkOrder("");
    EXPECT_EQ(away.Result, TPendingLinkResult::Unknown);
    EXPECT_NE(away.Message.find("may have been saved"), std::string::npos) << away.Message;
    EXPECT_TRUE(journal.Find(41).has_value()) << "kept for the next opening";
    EXPECT_EQ(desk.links, 0);

    desk.packageAway = false;
    EXPECT_EQ(saving.LinkPendingWorkOrder("").Result, TPendingLinkResult::Linked);
    EXPECT_EQ(WorkOrders(), 1);
}

TEST_F(BooksPendingWorkOrder, AnUnfinishedSaveSavedAgainReusesItsMessageSet) {
    // The save ended after the add; the user saves again before the
    // appointment was opened anew: the package answers the first add.
    SaveAndEnd(true);
    TPendingDocumentAdds journal(journalFile());
    TScriptedDesk desk(LocalConnection(), customerId_);
    TAppointmentSaving saving(desk, &journal);
    const TDeskSaveOutcome outcome = saving.Save(NewWorkOrder());
    ASSERT_TRUE(outcome.Saved());
    EXPECT_EQ(WorkOrders(), 1);
    EXPECT_EQ(desk.linked, outcome.Document->TxnId);
    EXPECT_FALSE(journal.Find(41).has_value());
}

TEST_F(BooksPendingWorkOrder, ASaveWhoseLinkFailedIsSavedAgainAsAChange) {
    // The add was answered, the link was not written: the save reports the
    // work order saved with its link pending, and the next save changes the
    // work order (its message set is a new one, so the package runs the
    // change) and takes the entry out with the link.
    TPendingDocumentAdds journal(journalFile());
    TScriptedDesk desk(LocalConnection(), customerId_);
    TAppointmentSaving saving(desk, &journal);
    desk.linkFails = true;
    const TDeskSaveOutcome pendingLink = saving.Save(NewWorkOrder());
    ASSERT_TRUE(pendingLink.Saved());
    ASSERT_TRUE(pendingLink.Document);
    EXPECT_EQ(pendingLink.Document->TxnId, desk.current) << "the saved work order is the outcome's";
    EXPECT_NE(pendingLink.Notice.find("could not be written yet"), std::string::npos) << pendingLink.Notice;
    ASSERT_TRUE(journal.Find(41).has_value());
    EXPECT_EQ(journal.Find(41)->TxnId, desk.current) << "the entry knows the work order";

    desk.linkFails = false;
    TDeskSaveRequest again = NewWorkOrder();
    again.MemoFromSchedule = false;
    again.Values.Memo = "Bring the remote";
    const TDeskSaveOutcome outcome = saving.Save(again);
    ASSERT_TRUE(outcome.Saved());
    EXPECT_EQ(desk.linked, desk.current);
    EXPECT_FALSE(journal.Find(41).has_value());
    EXPECT_EQ(WorkOrders(), 1);
    TibqSalesOrder stored;
    stored.QBConnectionString = LocalConnection();
    stored.GetByTxnId(desk.current);
    EXPECT_EQ(stored.Memo, "Bring the remote") << "the change ran";
}

TEST(PendingDocumentAdds, KeepsOneEntryPerAppointmentAndSkipsLinesItCannotRead) {
    TestHome home;
    const std::string file = home.Path() + "adds.journal";
    TPendingDocumentAdds journal(file);
    const TPendingDocumentAdd first = journal.Begin(7);
    EXPECT_EQ(first.InstallId, 7);
    EXPECT_FALSE(first.MessageSetId.empty());
    EXPECT_LE(first.MessageSetId.size(), kQBMessageSetIdMaxLength);
    EXPECT_EQ(journal.Begin(7).MessageSetId, first.MessageSetId) << "a save that did not finish keeps its id";
    EXPECT_NE(journal.Begin(8).MessageSetId, first.MessageSetId);
    {
        std::ofstream out(file, std::ios::app);
        out << "not an entry\n9\t\nx9\tabc\n";
    }
    EXPECT_EQ(TPendingDocumentAdds(file).Find(7)->MessageSetId, first.MessageSetId);
    EXPECT_FALSE(journal.Find(9).has_value());
    journal.Remove(7);
    EXPECT_FALSE(journal.Find(7).has_value());
    EXPECT_TRUE(journal.Find(8).has_value());
}

// The package dropped the add's kept answer (later sets pushed it out): the
// work order the kit's journal knows the set added is linked, never taken as
// an add that never ran (which would let the next save add a second).
TEST_F(BooksPendingWorkOrder, AWorkOrderWhoseKeptAnswerWasDroppedIsStillLinked) {
    SaveAndEnd(true);
    books::OpenCompanyFile(companyFile_)->ExecuteFixed("DELETE FROM message_sets");
    TPendingDocumentAdds journal(journalFile());
    TScriptedDesk desk(LocalConnection(), customerId_);
    TAppointmentSaving saving(desk, &journal);
    const TPendingLinkOutcome outcome = saving.LinkPendingWorkOrder("");
    EXPECT_EQ(outcome.Result, TPendingLinkResult::Linked);
    EXPECT_EQ(desk.linked, outcome.WorkOrderId);
    EXPECT_FALSE(outcome.WorkOrderId.empty());
    EXPECT_EQ(WorkOrders(), 1);
}

} // namespace
} // namespace torvane::test
