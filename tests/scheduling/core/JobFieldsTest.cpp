// The job and vehicle details an appointment keeps in its custom fields:
// the year as stored or missing, the chassis as a steering side, and the
// vehicle's description without doubled spaces.
#include <gtest/gtest.h>

#include "scheduling/core/AppointmentFields.h"
#include "scheduling/core/JobFields.h"
#include "scheduling/core/SchedulerStorage.h"

namespace torvane::test {
namespace {

class JobFieldsTest : public ::testing::Test {
protected:
    // The custom fields are defined before the event is added. event_ belongs to storage_ and is
    // valid only as long as the fixture.
    void SetUp() override {
        DefineAppointmentFields(storage_);
        event_ = storage_.AddEvent({});
    }
    TSchedulerStorage storage_;
    TSchedulerEvent* event_ = nullptr;
};

TEST_F(JobFieldsTest, WrittenFieldsReadBackAndAMissingYearIsMinusOne) {
    TJobFields fields;
    fields.Make = "ZETA";
    fields.Model = "Z1";
    fields.BodyType = "SEDAN";
    fields.TrimLevel = "LX";
    // Only a steering side is stored, as a boolean that is true for right-hand drive. The typed
    // spelling is lost, and reading gives the standard text.
    fields.Chassis = "right hand drive";
    fields.Color = "Blue";
    fields.VINNumber = "1Z";
    fields.Odometer = "12000";
    fields.License = "ABC 123";
    fields.StockNumber = "S-1";
    fields.RONumber = "RO-1";
    fields.Notes = "Two lines\nof notes";
    WriteJobFields(*event_, fields);
    // Year was left unset, and the fallback passed here is 0, so -1 proves that a value was really
    // written. It reads back as -1, not as an empty optional.
    EXPECT_EQ(event_->CustomInteger(kYearField, 0), -1);
    EXPECT_TRUE(event_->CustomBoolean(kChassisField));

    const TJobFields read = ReadJobFields(*event_);
    EXPECT_EQ(read.Year, std::optional<std::int32_t>(-1));
    EXPECT_EQ(read.Chassis, kRightHandDriveText);
    EXPECT_EQ(read.Make, "ZETA");
    EXPECT_EQ(read.RONumber, "RO-1");
    EXPECT_EQ(read.Notes, "Two lines\nof notes");
}

// A field holding no value differs from a stored one for the year, which reads as nullopt, but not
// for the chassis, which reads as left-hand drive just as false does.
TEST_F(JobFieldsTest, StoredYearsAndChassis) {
    const struct {
        TCustomValue Year;
        std::optional<std::int32_t> Read;
    } years[] = {{std::int32_t{2019}, 2019}, {std::monostate{}, std::nullopt}};
    for (const auto& c : years) {
        event_->SetCustomFieldValue(kYearField, c.Year);
        EXPECT_EQ(ReadJobFields(*event_).Year, c.Read);
    }
    const struct {
        TCustomValue Chassis;
        const char* Text;
    } chassis[] = {{true, kRightHandDriveText}, {false, kLeftHandDriveText}, {std::monostate{}, kLeftHandDriveText}};
    for (const auto& c : chassis) {
        event_->SetCustomFieldValue(kChassisField, c.Chassis);
        EXPECT_EQ(ReadJobFields(*event_).Chassis, c.Text);
    }
    // The text is compared without regard to case.
    EXPECT_FALSE(IsRightHandDrive("LEFT HAND DRIVE"));
    EXPECT_TRUE(IsRightHandDrive("Right Hand Drive"));
}

TEST(VehicleDescriptionTest, PartsJoinedBySingleSpaces) {
    EXPECT_EQ(VehicleDescription("2020", "ACME", "ROADSTER", "COUPE", ""), "2020 ACME ROADSTER COUPE");
    // Empty parts leave no gap, and the trailing space of "BASE " is dropped, so three of the five
    // parts give "ACME COUPE BASE".
    EXPECT_EQ(VehicleDescription("", "ACME", "", "COUPE", "BASE "), "ACME COUPE BASE");
    EXPECT_EQ(VehicleDescription("", "", "", "", ""), "");
}

} // namespace
} // namespace torvane::test
