// The customer's billing address through the desk's save: stored only after
// the document, only when the user agreed before the save, and never by a
// login without rights.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/SysUtils.h"
#include "scheduling/core/AppointmentSaving.h"

namespace torvane::test {
namespace {

// Runs the desk's save against a recording implementation of IDeskWrites and checks where the
// customer's address falls among the writes. One helper builds the request, TAppointmentSaving
// calls back into the recorder, and the recorder appends a line per write, so comparing the whole
// vector checks both which calls came and their order. The requests ask for a document without an
// appointment, so the expected lists hold neither an appointment nor a link. Flags on the recorder
// steer its answers and have to be set before Save runs.
class TAddressRecordingWrites : public IDeskWrites {
public:
    TSchedulingRights Rights() override { return rights; }
    // Answers one id whatever name is asked, so the typed name in the request resolves without
    // ambiguity.
    std::vector<std::string> CustomersNamed(const std::string&) override { return {"C-REYES"}; }
    void StoreAppointment(const std::optional<std::string>&) override { writes.push_back("appointment"); }
    std::string ScheduleMemo() override { return {}; }
    TTransactionDocument SaveDocument(TTransactionKind kind, const THeaderDocumentValues&,
                                      const std::optional<std::vector<TTransactionLine>>&) override {
        // Recorded ahead of the failure check, so a save that throws still shows the document was
        // attempted.
        writes.push_back("document");
        if (failDocument)
            throw Exception("The accounting package stopped");
        TTransactionDocument saved;
        saved.Kind = kind;
        saved.TxnId = "TXN-1";
        return saved;
    }
    void LinkAppointment(const std::string&) override { writes.push_back("link"); }
    void UpdateCustomerAddress(const std::string& customerId, const std::string& address) override {
        writes.push_back("address " + customerId + " " + address);
    }

    TSchedulingRights rights{true, true, false};
    bool failDocument = false;
    std::vector<std::string> writes;
};

TDeskSaveRequest InvoiceWithAddress() {
    TDeskSaveRequest request;
    request.Document = true;
    request.Kind = TTransactionKind::Invoice;
    request.Customer.Name = "Reyes, Bianca";
    request.CustomerBillingAddress = "<Addr1>12 Elm</Addr1>";
    return request;
}

TEST(AppointmentSavingAddress, TheAgreedAddressIsStoredWithTheCustomerAfterTheDocument) {
    TAddressRecordingWrites writes;
    ASSERT_TRUE(TAppointmentSaving(writes).Save(InvoiceWithAddress()).Saved());
    EXPECT_EQ(writes.writes, (std::vector<std::string>{"document", "address C-REYES <Addr1>12 Elm</Addr1>"}));

    // Declined (or unchanged): the customer's address stays.
    TAddressRecordingWrites declined;
    TDeskSaveRequest request = InvoiceWithAddress();
    // An empty optional means there is no address to store; the document is written all the same.
    request.CustomerBillingAddress.reset();
    TAppointmentSaving(declined).Save(request);
    EXPECT_EQ(declined.writes, std::vector<std::string>{"document"});
}

TEST(AppointmentSavingAddress, NothingIsStoredWithoutRightsOrWhenTheDocumentFails) {
    // The two sets each lack one of the first two flags, and either gap alone must refuse the
    // save.
    for (const TSchedulingRights rights :
         {TSchedulingRights{true, false, false}, TSchedulingRights{false, true, true}}) {
        TAddressRecordingWrites writes;
        writes.rights = rights;
        EXPECT_EQ(TAppointmentSaving(writes).Save(InvoiceWithAddress()).Result, TDeskSaveResult::Refused);
        EXPECT_TRUE(writes.writes.empty());
    }
    // The package stopped during the document: the customer is not changed
    // for a document it does not hold.
    TAddressRecordingWrites stopped;
    stopped.failDocument = true;
    EXPECT_THROW(TAppointmentSaving(stopped).Save(InvoiceWithAddress()), Exception);
    EXPECT_EQ(stopped.writes, std::vector<std::string>{"document"});
}

} // namespace
} // namespace torvane::test
