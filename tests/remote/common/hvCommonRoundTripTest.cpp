// Write then read of every registered class gives equal values, in the
// binary and in the strict-order XML message; the binary serializer's whole
// writes give the bytes of writing value by value.
#include "platform/remoting/ROClassRegistry.h"
#include "remote/common/hvCommon_Intf.h"
#include "tests/platform/remoting/RemotingTestUtils.h"
#include "tests/platform/remoting/RoundTripTestUtils.h"

#include <gtest/gtest.h>

using namespace torvane;

namespace {

class RoundTrip : public testing::TestWithParam<std::string> {};

} // namespace

TEST_P(RoundTrip, BinaryAndXmlGiveEqualValues) {
    const TROClassInfo* cls = FindROClass(GetParam());
    ASSERT_NE(cls, nullptr);
    test::ExpectRoundTripsOfClass(*cls);
}

TEST_P(RoundTrip, WrittenWholeGivesTheBytesOfValueByValue) {
    const TROClassInfo* cls = FindROClass(GetParam());
    ASSERT_NE(cls, nullptr);
    test::ExpectWholeWritesMatchValueByValue(*cls);
}

INSTANTIATE_TEST_SUITE_P(EveryRegisteredClass, RoundTrip, testing::ValuesIn(test::RegisteredClassNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });
