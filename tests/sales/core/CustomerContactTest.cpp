// The header's customer contact: from the cache when it holds the customer,
// else read once from the package and cached; the same customer again asks
// nobody.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "sales/core/CustomerContact.h"
#include "sales/core/ibqLocalPackage.h"
#include "sales/core/uQBCustomer.h"
#include "sales/core/uQBCustomerCache.h"
#include "tests/sales/core/RecordingPackage.h"

namespace torvane {
namespace {

using test::kRecordedConnection;

// Checks where a customer's contact comes from by counting the requests that reach a recording
// package. This helper builds the customer XML that serves both as the package's answer and as the
// content of a cached customer. The fixture registers the package before each test, and ContactOf
// is then called with or without a cache. Its text goes in unescaped, so names must not hold XML
// markup characters.
std::string CustomerRet(const std::string& id, const std::string& name, const std::string& contact) {
    return "<CustomerRet><ListID>" + id + "</ListID><Name>" + name + "</Name><FullName>" + name +
           "</FullName><Contact>" + contact + "</Contact><Phone>2175550198</Phone></CustomerRet>";
}

class CustomerContactTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterQBLocalPackage(package_); }
    // The registration outlives the fixture, so it is taken back here to keep the next test from
    // meeting this package.
    void TearDown() override { RegisterQBLocalPackage(nullptr); }
    std::shared_ptr<test::TRecordingPackage> package_ = std::make_shared<test::TRecordingPackage>();
    TQBCustomerCacheList cache_;
    TCustomerContactReader reader_;
};

TEST_F(CustomerContactTest, ReadOnceThenCachedAndTheSameCustomerAsksNobody) {
    package_->answer = test::Answer("CustomerQueryRs", CustomerRet("C1", "Hollis", "Grant"));
    TCustomerContact contact = reader_.ContactOf("C1", kRecordedConnection, &cache_);
    EXPECT_EQ(contact.ContactName, "Grant");
    EXPECT_EQ(contact.Phone, "2175550198");
    // The XML has no Fax element; a missing one reads as empty.
    EXPECT_EQ(contact.Fax, "");
    ASSERT_EQ(package_->requests.size(), 1u);
    ASSERT_NE(cache_.FindCustomer("C1"), nullptr) << "the customer read is cached";

    // The same customer, in any case, and no customer: the last one read.
    EXPECT_EQ(reader_.ContactOf("c1", kRecordedConnection, &cache_).ContactName, "Grant");
    // An empty id keeps the last contact instead of blanking it, and sends no request.
    EXPECT_EQ(reader_.ContactOf("", kRecordedConnection, &cache_).ContactName, "Grant");
    EXPECT_EQ(package_->requests.size(), 1u);
}

TEST_F(CustomerContactTest, ACachedCustomerIsTakenFromTheCacheAndNoCacheStillReads) {
    TQBCustomer* cached = cache_.GetCacheForName("Avery")->Customers.AddCustomer();
    cached->LoadFromXML(CustomerRet("C2", "Avery", "Ann"));
    EXPECT_EQ(reader_.ContactOf("C2", kRecordedConnection, &cache_).ContactName, "Ann");
    // No answer was prepared, so Ann can have come from the cache alone.
    EXPECT_TRUE(package_->requests.empty());

    // A new id is needed here, since C2 is now the reader's last customer and would be answered
    // without a request.
    package_->answer = test::Answer("CustomerQueryRs", CustomerRet("C3", "Baird", "Bo"));
    EXPECT_EQ(reader_.ContactOf("C3", kRecordedConnection, nullptr).ContactName, "Bo");
    EXPECT_EQ(package_->requests.size(), 1u);
}

} // namespace
} // namespace torvane
