// The generated forum-service proxy: its eight operations in interface
// order, each sending the library, service and operation names with the call
// attribute, its parameters by name, kind and order (session id first), and
// reading its one out-parameter; a fault leaves that out-parameter nil.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>

#include "remote/forums/hvForums_Intf.h"
#include "tests/platform/remoting/transport/ProxyTestUtils.h"

namespace torvane {
namespace {

using Row = test::TProxyOperation<IhvForumServices>;

// Fixes the interface, so that a row gives just the operation, what it writes and what it reads.
#define OP(name, writes, reads) TORVANE_PROXY_OP(IhvForumServices, name, writes, reads)

// A row lists "Name:Kind" pairs in the order they are sent; records and arrays give their class as
// the kind. Both the row order and the order within a row are part of the check, so sorting them
// would break it.
const Row kOperations[] = {
    OP(AddTopic, "SessionId:String ForumId:Integer Change:hvForumThreadChange", "Thread:hvForumThread"),
    OP(EditThread, "SessionId:String ThreadId:Integer Change:hvForumThreadChange", "Thread:hvForumThread"),
    OP(GetCategories, "SessionId:String SubForums:Boolean", "Categories:hvForumCategoryArray"),
    OP(GetForums, "SessionId:String CategoryId:Integer", "Forums:hvForumArray"),
    OP(GetThreads, "SessionId:String TopicId:Integer", "Threads:hvForumThreadArray"),
    OP(GetTopics, "SessionId:String ForumId:Integer", "Topics:hvForumTopicArray"),
    OP(ReplyTopic, "SessionId:String TopicId:Integer Change:hvForumThreadChange", "Thread:hvForumThread"),
    OP(SearchForum, "SessionId:String Terms:hvStringArray", "Topics:hvForumTopicArray"),
};

using ForumServiceProxy = test::TProxyFixture<IhvForumServices, CohvForumServices>;

TEST_F(ForumServiceProxy, EveryOperationSendsItsParametersAndReadsItsOutParameterByTheTable) {
    const TROServiceInfo& info = ThvForumServices_Proxy::ServiceInfo();
    EXPECT_STREQ(info.LibraryName, "hvForums");
    EXPECT_STREQ(info.ServiceName, "hvForumServices");
    EXPECT_STREQ(info.GUID, "{546D08EE-4A7E-4D3A-8D99-1AA7B9684D90}");
    // The table is counted apart from the service info, so a row dropped from it is noticed.
    EXPECT_EQ(std::size(kOperations), 8u);
    ExpectOperationsByTable(info, kOperations, "hvForums", "hvForumServices");
}

TEST_F(ForumServiceProxy, AFaultLeavesTheOutParameterNilAndTheMessageClean) {
    // Set once and left in place, so the second call below fails with the same fault. The name
    // chooses the exception type that the caller sees.
    Channel->FaultName = "hvInvalidSession";
    hvForumThreadChange change;
    // Starts with a record in it; a nil afterwards proves that the proxy cleared it rather than
    // left it alone.
    auto thread = std::make_unique<hvForumThread>();
    EXPECT_THROW(Service->ReplyTopic("id", 5001, &change, thread), hvInvalidSession);
    EXPECT_EQ(thread, nullptr);
    ExpectClean();

    // The same rule for an array as out-parameter, again starting with a value.
    auto categories = std::make_unique<hvForumCategoryArray>();
    EXPECT_THROW(Service->GetCategories("id", true, categories), hvInvalidSession);
    EXPECT_EQ(categories, nullptr);
    // Nothing was read as a result: the fault ends the call before the out-parameter's turn.
    EXPECT_TRUE(Message->Recorder.Reads.empty());
    ExpectClean();
}

} // namespace
} // namespace torvane
