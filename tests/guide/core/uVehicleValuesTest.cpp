// Texts of vehicle content: unit conversion of attribute values, topic
// subject prefixes, vehicle titles and the rights notice.
#include <gtest/gtest.h>

#include "guide/core/uVehicleValues.h"
#include "remote/common/hvCommon_Intf.h"

namespace torvane::test {
namespace {

// Checks the functions that turn vehicle data into the texts shown, each by exact comparison with
// the expected string. The functions keep nothing between calls in these tests, except that a
// conversion is first looked up by attribute type and then passed on to convert the text.
TEST(VehicleValues, UnitConversionCases) {
    struct TCase {
        std::int32_t Type;
        const char* Text;
        bool Metric;
        const char* Expected;
    };
    // Type 41 multiplies each number by 25.4, so 12 gives 304.8 and 3.25 gives 82.55; type 42
    // multiplies by 3.048, so 16 gives 48.768. Text without a usable number comes back bare when
    // converting, but still gets its label when not.
    const TCase cases[] = {
        {41, "12\" X 8\"", false, "12 X 8 (inches)"},
        {41, "12\" X 8\"", true, "304.8 X 203.2 (mm)"},
        {41, "42\" X 12\" X 6\"", true, "1066.8 X 304.8 X 152.4 (mm)"},
        {41, "6\"X9\"", false, "6 X 9 (inches)"},
        {41, "3.25\"", true, "82.55 (mm)"},
        {41, "approx 12", true, "approx 12"},
        {41, "approx 12", false, "approx 12 (inches)"},
        // The number -1 counts as no number.
        {41, "-1", true, "-1"},
        // A lower-case x separates numbers only when converting.
        {41, "12x8", true, "304.8x203.2 (mm)"},
        {41, "12x8", false, "12x8 (inches)"},
        // Feet and decimetres; the pounds row under the same type is never used.
        {42, "17", false, "17 (feet)"},
        {42, "16", true, "48.768 (dm)"},
        {42, "5.5", true, "16.764 (dm)"},
    };
    for (const TCase& c : cases) {
        const TUnitConversion* conversion = FindUnitConversion(c.Type);
        ASSERT_NE(conversion, nullptr) << c.Type;
        EXPECT_EQ(ConvertAttributeValueText(c.Text, *conversion, c.Metric), c.Expected)
            << c.Text << (c.Metric ? " metric" : " imperial");
    }
    // A type without a conversion gives null, so a caller must test the result before using it.
    EXPECT_EQ(FindUnitConversion(1), nullptr);
    EXPECT_EQ(FindUnitConversion(43), nullptr);
    EXPECT_STREQ(FindUnitConversion(42)->MetricLabel, "dm");
}

// The prefix is matched without regard to case and goes only if a blank and at least one more
// character follow. Otherwise the subject stays whole, so it never ends up empty.
TEST(VehicleValues, SubjectPrefixIsRemovedOnlyBeforeMoreText) {
    const std::string prefix = "[FORD F150 2004]";
    EXPECT_EQ(StripSubjectPrefix("[FORD F150 2004] Remote start", prefix), "Remote start");
    EXPECT_EQ(StripSubjectPrefix("[Ford F150 2004] Remote start", prefix), "Remote start");
    EXPECT_EQ(StripSubjectPrefix("[FORD F150 2004]", prefix), "[FORD F150 2004]");
    EXPECT_EQ(StripSubjectPrefix("[FORD F150 2004] ", prefix), "[FORD F150 2004] ");
    EXPECT_EQ(StripSubjectPrefix("[FORD F150 2004] A", prefix), "A");
    EXPECT_EQ(StripSubjectPrefix("[2004 Ford F150] Kit", prefix), "[2004 Ford F150] Kit");
}

TEST(VehicleValues, TitlesAndDescriptions) {
    hvVehicle2 vehicle;
    vehicle.Year = 2012;
    vehicle.GetMake()->Make = "Toyota";
    vehicle.GetModel()->Model = "Hilux";
    vehicle.GetBodyType()->BodyType = "Regular Cab Pickup";
    vehicle.Trim = "SR";
    EXPECT_EQ(FormatVehicleDescriptionText(vehicle), "2012 Toyota Hilux Regular Cab Pickup SR");
    // The drive side comes from the argument, not from the vehicle, and is added after the trim.
    EXPECT_EQ(FormatVehicleTitleText(vehicle, true), "2012 Toyota Hilux Regular Cab Pickup SR (RIGHT HAND DRIVE)");
    // An empty trim must not leave a blank at the end.
    vehicle.Trim.clear();
    EXPECT_EQ(FormatVehicleDescriptionText(vehicle), "2012 Toyota Hilux Regular Cab Pickup");
    EXPECT_EQ(FormatVehicleTitleText(vehicle, false), "2012 Toyota Hilux Regular Cab Pickup");
}

TEST(VehicleValues, RightsNoticeHasOneFullStopAfterTheMaker) {
    EXPECT_EQ(FormatRightsNotice("Brenmoor, Inc.", 2026),
              "Copyright \xC2\xA9 2026 Brenmoor, Inc. All rights reserved.");
    EXPECT_EQ(FormatRightsNotice("Brenmoor Labs", 2026), "Copyright \xC2\xA9 2026 Brenmoor Labs. All rights reserved.");
    EXPECT_EQ(FormatRightsNotice("Brenmoor, Inc..", 2026).find(".."), std::string::npos);
}

} // namespace
} // namespace torvane::test
