// What the user reads about a file the documents host does not have: its
// name and "not found on the server", not a server fault to try again.
#include <gtest/gtest.h>

#include "app/kit/ErrorReport.h"
#include "platform/net/NetError.h"

namespace torvane {
namespace {

TEST(ErrorReport, AFileTheServerDoesNotHaveIsNamedAsNotFound) {
    const TErrorReport missing =
        DescribeError(ENetFileNotFound("BW-AM130.PDF", "http://127.0.0.1:8080/Documents/Product/BW-AM130.PDF"));
    EXPECT_EQ(missing.Summary, "\"BW-AM130.PDF\" was not found on the server.");
    EXPECT_EQ(missing.Advice.find("Try again"), std::string::npos) << missing.Advice;
    EXPECT_NE(missing.Details.find("/Documents/Product/BW-AM130.PDF"), std::string::npos) << missing.Details;

    // Any other error status is still the server's.
    const TErrorReport failed = DescribeError(ENetError(TNetErrorKind::HttpStatus, "answered 500", 500));
    EXPECT_EQ(failed.Summary, "The server reported an error.");
}

} // namespace
} // namespace torvane
