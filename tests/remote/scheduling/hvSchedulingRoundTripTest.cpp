// Write then read of every class the scheduling service unit registers gives
// equal values, in the binary and in the strict-order XML message, and the
// binary serializer's whole writes give the bytes of writing value by value.
#include "platform/remoting/ROClassRegistry.h"
#include "remote/scheduling/hvScheduling_Intf.h"
#include "tests/platform/remoting/RemotingTestUtils.h"
#include "tests/platform/remoting/RoundTripTestUtils.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace torvane;

namespace {

// The classes that leave the registry with the unit.
std::vector<std::string> UnitClassNames() {
    const std::vector<std::string> all = test::RegisteredClassNames();
    hvScheduling_Intf::Unregister();
    const std::vector<std::string> without = test::RegisteredClassNames();
    hvScheduling_Intf::Register();
    std::vector<std::string> ours;
    for (const std::string& n : all)
        if (std::find(without.begin(), without.end(), n) == without.end())
            ours.push_back(n);
    return ours;
}

class hvSchedulingRoundTrip : public testing::TestWithParam<std::string> {};

} // namespace

TEST(hvSchedulingRoundTripSet, CoversEveryRecordAndArrayOfTheUnit) { EXPECT_EQ(UnitClassNames().size(), 19u + 10u); }

TEST_P(hvSchedulingRoundTrip, BinaryAndXmlGiveEqualValues) {
    const TROClassInfo* cls = FindROClass(GetParam());
    ASSERT_NE(cls, nullptr);
    test::ExpectRoundTripsOfClass(*cls);
}

TEST_P(hvSchedulingRoundTrip, WrittenWholeGivesTheBytesOfValueByValue) {
    const TROClassInfo* cls = FindROClass(GetParam());
    ASSERT_NE(cls, nullptr);
    test::ExpectWholeWritesMatchValueByValue(*cls);
}

INSTANTIATE_TEST_SUITE_P(EveryClassOfTheUnit, hvSchedulingRoundTrip, testing::ValuesIn(UnitClassNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });
