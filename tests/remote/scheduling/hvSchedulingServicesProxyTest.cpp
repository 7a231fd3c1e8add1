// The generated scheduling-service proxy: every operation, in interface order,
// sends its library, service and operation names with the call attribute,
// writes the session id and its parameters under their exact names, kinds and
// order, reads its out-parameters, and leaves the shared message clean
// afterwards, also when the call fails. The calls go through a message whose
// serializer records what is written and read, and a channel that answers
// without a server.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>

#include "platform/remoting/transport/ROProxy.h"
#include "remote/scheduling/hvScheduling_Intf.h"
#include "tests/platform/remoting/transport/ProxyTestUtils.h"

namespace torvane {
namespace {

using Row = test::TProxyOperation<IhvSchedulingServices>;

// Fills in the interface, so a row gives just the operation and its two lists of Name:Type words;
// an empty second list means the operation has no out-parameters. The number in an operation's
// name does not always give the generation it carries: AddScheduledInstall3 and
// SetScheduledInstall3 send hvScheduledInstall4, and AddScheduledInstall4 and SetScheduledInstall4
// send hvScheduledInstall5, while GetScheduledInstall3 does return hvScheduledInstall3. Take the
// class from the row, not from the name.
#define OP(name, writes, reads) TORVANE_PROXY_OP(IhvSchedulingServices, name, writes, reads)

// The service's operations in interface order: what each one writes and
// reads, by name and type.
const Row kOperations[] = {
    OP(AddLinkedTransaction, "SessionId:String Transaction:hvLinkedTransaction LinkedTransaction:hvLinkedTransaction",
       ""),
    OP(AddNPDSubmission, "SessionId:String", ""),
    OP(AddScheduledInstall, "SessionId:String ScheduledInstall:hvScheduledInstall", "ScheduledInstallId:Integer"),
    OP(AddScheduledInstall2, "SessionId:String ScheduledInstall:hvScheduledInstall2", "ScheduledInstallId:Integer"),
    OP(AddScheduledInstall3, "SessionId:String ScheduledInstall:hvScheduledInstall4", "ScheduledInstallId:Integer"),
    OP(AddScheduledInstall4, "SessionId:String ScheduledInstall:hvScheduledInstall5", "ScheduledInstallId:Integer"),
    OP(DeleteScheduledInstall, "SessionId:String ScheduledInstallId:Integer", ""),
    OP(GetBayInstallers, "SessionId:String", "BayInstallers:hvBayInstallersArray"),
    OP(GetCustomerVehicle, "SessionId:String CustomerId:String", "ScheduledVehicle:hvScheduledVehicle"),
    OP(GetCustomerVehicle2, "SessionId:String CustomerId:String", "ScheduledVehicle:hvScheduledVehicle2"),
    OP(GetCustomerVehicle3, "SessionId:String CustomerId:String", "ScheduledVehicle:hvScheduledVehicle3"),
    OP(GetInstallBays, "SessionId:String", "InstallBays:hvInstallBayArray"),
    OP(GetLinkedTransactions, "SessionId:String TransactionId:String", "LinkedTransactions:hvLinkedTransactionArray"),
    OP(GetQBProductUpc, "SessionId:String ProductId:String", "UPC:String"),
    OP(GetScheduledInstall, "SessionId:String ScheduledInstallId:Integer", "ScheduledInstall:hvScheduledInstall"),
    OP(GetScheduledInstall2, "SessionId:String ScheduledInstallId:Integer", "ScheduledInstall:hvScheduledInstall2"),
    OP(GetScheduledInstall3, "SessionId:String ScheduledInstallId:Integer", "ScheduledInstall:hvScheduledInstall3"),
    OP(GetScheduledInstall4, "SessionId:String ScheduledInstallId:Integer", "ScheduledInstall:hvScheduledInstall4"),
    OP(GetScheduledInstall5, "SessionId:String ScheduledInstallId:Integer", "ScheduledInstall:hvScheduledInstall5"),
    OP(GetScheduledInstallForTransaction, "SessionId:String TransactionId:String",
       "ScheduledInstall:hvScheduledInstall3"),
    OP(GetScheduledInstallForTransaction2, "SessionId:String TransactionId:String",
       "ScheduledInstall:hvScheduledInstall4"),
    OP(GetScheduledInstallForTransaction3, "SessionId:String TransactionId:String",
       "ScheduledInstall:hvScheduledInstall5"),
    OP(GetScheduledInstalls, "SessionId:String StartDate:DateTime EndDate:DateTime",
       "ScheduledInstalls:hvScheduledInstallArray"),
    OP(GetScheduledInstalls2, "SessionId:String StartDate:DateTime EndDate:DateTime",
       "ScheduledInstalls:hvScheduledInstall2Array"),
    OP(GetScheduledInstalls3, "SessionId:String StartDate:DateTime EndDate:DateTime",
       "ScheduledInstalls:hvScheduledInstall3Array"),
    OP(GetScheduledInstalls4, "SessionId:String StartDate:DateTime EndDate:DateTime",
       "ScheduledInstalls:hvScheduledInstall4Array"),
    OP(GetScheduledInstalls5, "SessionId:String StartDate:DateTime EndDate:DateTime",
       "ScheduledInstalls:hvScheduledInstall5Array"),
    OP(GetSchedulingOptions, "SessionId:String GetBays:Boolean",
       "Options:hvSchedulingOptions InstallBays:hvInstallBayArray"),
    OP(GetSchedulingOptions2, "SessionId:String GetBays:Boolean",
       "Options:hvSchedulingOptions2 InstallBays:hvInstallBayArray"),
    OP(GetSchedulingOptions3, "SessionId:String GetBays:Boolean",
       "Options:hvSchedulingOptions3 InstallBays:hvInstallBayArray"),
    OP(GetUpcQBProduct, "SessionId:String UPC:String", "ProductId:String"),
    OP(MapIdsToNumbers, "SessionId:String Ids:hvStringArray", "Numbers:hvIntegerArray"),
    OP(SearchForScheduledInstalls, "SessionId:String SearchBy:hvSearchInstallsBy SearchTerms:hvStringArray",
       "Results:hvScheduledInstallArray"),
    OP(SearchForScheduledInstalls2, "SessionId:String SearchBy:hvSearchInstallsBy SearchTerms:hvStringArray",
       "Results:hvScheduledInstall2Array"),
    OP(SearchForScheduledInstalls3, "SessionId:String SearchBy:hvSearchInstallsBy SearchTerms:hvStringArray",
       "Results:hvScheduledInstall3Array"),
    OP(SearchForScheduledInstalls4, "SessionId:String SearchBy:hvSearchInstallsBy SearchTerms:hvStringArray",
       "Results:hvScheduledInstall4Array"),
    OP(SearchForScheduledInstalls5, "SessionId:String SearchBy:hvSearchInstallsBy SearchTerms:hvStringArray",
       "Results:hvScheduledInstall5Array"),
    OP(SetBayInstallers, "SessionId:String BayInstallers:hvBayInstallersArray", ""),
    OP(SetInstallBays, "SessionId:String InstallBays:hvInstallBayArray", ""),
    OP(SetQBProductUpcs, "SessionId:String ProductUpcs:hvQBProductUpcArray", ""),
    OP(SetScheduledInstall, "SessionId:String ScheduledInstall:hvScheduledInstall", ""),
    OP(SetScheduledInstall2, "SessionId:String ScheduledInstall:hvScheduledInstall2", ""),
    OP(SetScheduledInstall3, "SessionId:String ScheduledInstall:hvScheduledInstall4", ""),
    OP(SetScheduledInstall4, "SessionId:String ScheduledInstall:hvScheduledInstall5", ""),
    OP(SetSchedulingOptions, "SessionId:String Options:hvSchedulingOptions", ""),
    OP(SetSchedulingOptions2, "SessionId:String Options:hvSchedulingOptions2", ""),
    OP(SetSchedulingOptions3, "SessionId:String Options:hvSchedulingOptions3", ""),
};

#undef OP

using SchedulingServiceProxy = test::TProxyFixture<IhvSchedulingServices, CohvSchedulingServices>;

TEST_F(SchedulingServiceProxy, EveryOperationSendsItsParametersAndReadsItsOutsByTheTable) {
    const TROServiceInfo& info = ThvSchedulingServices_Proxy::ServiceInfo();
    // The info holds C strings, so the STREQ form is needed to compare the text and not the
    // pointers.
    EXPECT_STREQ(info.LibraryName, "hvScheduling");
    EXPECT_STREQ(info.ServiceName, "hvSchedulingServices");
    // The same identifier is the key under which FindProxyClass finds this proxy in the registry,
    // so both must change together.
    EXPECT_STREQ(info.GUID, "{4A490B57-8908-4488-B3DF-969E932AB15A}");
    // Pins the number of rows, so that an operation dropped from the table is noticed here.
    EXPECT_EQ(std::size(kOperations), 47u);
    // Hands the fixture the service's own description, the table, and the library and service
    // names expected with the calls.
    ExpectOperationsByTable(info, kOperations, "hvScheduling", "hvSchedulingServices");
    // The table has columns for written and read parameters but none for a function result, so
    // this loop checks that there is none to describe. What an operation returns comes back
    // through out-parameters.
    for (const TROOperationInfo& op : info.Operations)
        for (const TROParamInfo& p : op.Params)
            EXPECT_NE(p.Flag, TROParamFlag::Result) << op.Name << ": no operation has a function result";
}

TEST_F(SchedulingServiceProxy, TheInterfaceNameOverrideIsSentInstead) {
    // A separate proxy is built on the fixture's message and channel: the override stays off the
    // fixture's Service, and the request still arrives in Channel->Requests.
    auto proxy = std::make_shared<ThvSchedulingServices_Proxy>(Message, Channel);
    // Without an override the interface name is the service name.
    EXPECT_EQ(proxy->GetInterfaceName(), "hvSchedulingServices");
    // Must be set before the call, because the name goes out with the request.
    proxy->SetInterfaceName("hvSchedulingServicesV2");
    proxy->AddNPDSubmission("id");
    // Stops the test when no request was sent, since the lines below index the first one.
    ASSERT_EQ(Channel->Requests.size(), 1u);
    EXPECT_EQ(Channel->Requests[0].InterfaceName, "hvSchedulingServicesV2");
    // The override replaces the interface name alone; the library name is sent as before.
    EXPECT_EQ(Channel->Requests[0].LibraryName, "hvScheduling");
}

TEST_F(SchedulingServiceProxy, RepliesFillTheOutParameters) {
    // Starts at 0, so the 7 expected after the call can only have come from the reply.
    int32_t id = 0;
    hvScheduledInstall5 install;
    Service->AddScheduledInstall4("id", &install, id);
    EXPECT_EQ(id, 7);

    // Both pointers start out nil, so finding objects in them afterwards shows that the proxy
    // created them from the reply and handed them to the caller.
    std::unique_ptr<hvSchedulingOptions3> options;
    std::unique_ptr<hvInstallBayArray> bays;
    Service->GetSchedulingOptions3("id", true, options, bays);
    EXPECT_NE(options, nullptr);
    EXPECT_NE(bays, nullptr);

    // Starts with a text of its own, so the check shows that the out-parameter was overwritten and
    // not merely left as it was.
    std::string product = "before";
    Service->GetUpcQBProduct("id", "012345678905", product);
    EXPECT_EQ(product, "read");
}

// A server fault reaches the caller as its registered class; the object
// outs are nil, a text out is empty, and the message keeps no attribute and
// no stream.
TEST_F(SchedulingServiceProxy, AFaultLeavesTheObjectOutsNilAndTheMessageClean) {
    // Set once and not reset, so the four calls of this test are all answered with the fault. The
    // name must be that of a registered exception class for the caller to receive hvInvalidSession
    // itself.
    Channel->FaultName = "hvInvalidSession";

    // The out-parameter holds an object before the call. Had it started as nil, the check for nil
    // afterwards would pass even if the proxy never touched it.
    auto install = std::make_unique<hvScheduledInstall5>();
    EXPECT_THROW(Service->GetScheduledInstall5("id", 12, install), hvInvalidSession);
    EXPECT_EQ(install, nullptr);
    // Checked after the first fault and again later, because the calls share one message: anything
    // left behind by a failed call would travel with the next.
    ExpectClean();

    // With two object outs, both must be cleared, not just the first one.
    auto options = std::make_unique<hvSchedulingOptions3>();
    auto bays = std::make_unique<hvInstallBayArray>();
    EXPECT_THROW(Service->GetSchedulingOptions3("id", true, options, bays), hvInvalidSession);
    EXPECT_EQ(options, nullptr);
    EXPECT_EQ(bays, nullptr);
    ExpectClean();

    // Covers an operation that also sends a list. ids is a local object passed by address, so it
    // stays the caller's, while numbers is an out-parameter and ends as nil.
    auto numbers = std::make_unique<hvIntegerArray>();
    hvStringArray ids;
    ids.Add("80000001-1260000001");
    EXPECT_THROW(Service->MapIdsToNumbers("id", &ids, numbers), hvInvalidSession);
    EXPECT_EQ(numbers, nullptr);

    // A text has no nil, so its cleared state is the empty string; starting from "before" shows
    // that the old value does not survive the failure.
    std::string product = "before";
    EXPECT_THROW(Service->GetUpcQBProduct("id", "012345678905", product), hvInvalidSession);
    EXPECT_EQ(product, "");
    // A fault carries no out-parameters, so the proxy must raise the exception before it tries to
    // read one.
    EXPECT_TRUE(Message->Recorder.Reads.empty()) << "nothing is read from a fault";
    ExpectClean();
}

} // namespace
} // namespace torvane
