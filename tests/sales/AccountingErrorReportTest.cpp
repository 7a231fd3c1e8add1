// What the error dialog shows for an accounting failure met for real: the
// package stopped, so the kit's transport fails to connect.
#include <gtest/gtest.h>

#include <string>

#include "app/kit/ErrorReport.h"
#include "platform/net/NetError.h"
#include "sales/AccountingErrorReport.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/ibqTransport.h"
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace torvane {
namespace {

// A loopback port nobody listens on: bound by the system, then let go.
int ClosedLoopbackPort() {
    const int socketId = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    bind(socketId, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    getsockname(socketId, reinterpret_cast<sockaddr*>(&address), &length);
    close(socketId);
    return ntohs(address.sin_port);
}

TEST(AccountingErrorReport, AStoppedPackageReadsAsNotReachableWithTheTechnicalTextUnderDetails) {
    const int port = ClosedLoopbackPort();
    std::optional<TErrorReport> report;
    try {
        ExchangeQBXML("URL='127.0.0.1:" + std::to_string(port) + "' User='Admin' Password='books-demo'", "<QBXML/>");
        FAIL() << "a closed port answered";
    } catch (const EIBizQB& error) {
        report = DescribeAccountingError(error);
    }
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->Summary, "The accounting package could not be reached.");
    EXPECT_EQ(report->Summary.find("http"), std::string::npos);
    EXPECT_NE(report->Details.find("620"), std::string::npos) << report->Details;

    // Any other error is left to the program's other describers.
    EXPECT_FALSE(DescribeAccountingError(ENetError(TNetErrorKind::TimedOut, "slow")).has_value());
}

} // namespace
} // namespace torvane
