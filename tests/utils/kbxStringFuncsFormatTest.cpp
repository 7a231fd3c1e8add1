/*
 * Checks the conversions between text and dates kept as day numbers with the time as a fraction,
 * and the texts made for resistances, sizes and durations. Most tests walk a table of inputs and
 * expected results, and each failure names its row. The parsing tests also fix the exact error
 * message, and the tables hold the limits where a unit, a plural or a rounding changes.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "utils/kbxStringFuncs.h"

using namespace torvane;

namespace {
// 14 May 2009 is day 39947 counted from 30 December 1899.
constexpr double kMay14 = 39947.0;

// Gives the time as a fraction of a day: 13:45 is 825 minutes or 49,500,000 ms, and divided by
// 86,400,000 that is about 0.5729.
double Time(int h, int m, int s, int ms = 0) { return (((h * 60.0 + m) * 60.0 + s) * 1000.0 + ms) / 86400000.0; }

constexpr std::int64_t kSecond = 1000, kMinute = 60 * kSecond, kHour = 60 * kMinute, kDay = 24 * kHour;
} // namespace

// Before day 0 the fraction is subtracted from the whole day: 29 December 1899 is day -1, and
// 06:00 is a quarter of a day, which gives -1.25 and not -0.75.
TEST(kbxDateFormat, ParsesTheIsoForm) {
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"2009-05-14T13:45:00", kMay14 + Time(13, 45, 0)},
        {"2009-05-14", kMay14},
        {"2009-05-14T", kMay14},
        {"2009-05-14T09:05", kMay14 + Time(9, 5, 0)},
        {"2009-05-14T01:02:03.500", kMay14 + Time(1, 2, 3, 500)},
        {"2009-05-14T1:30 PM", kMay14 + Time(13, 30, 0)},
        {"2008-02-29T23:59:59", 39507.0 + Time(23, 59, 59)},
        {"1899-12-30T00:00:00", 0.0},
        {"1899-12-29T06:00:00", -1.25}, // before day 0 the time counts the other way
        {"0001-01-01", -693593.0},
        // The accounting package's zone designators are read over; the time stays as written.
        {"2009-05-14T13:45:00-07:00", kMay14 + Time(13, 45, 0)},
        {"2009-05-14T13:45:00+0530", kMay14 + Time(13, 45, 0)},
        {"2009-05-14T13:45:00Z", kMay14 + Time(13, 45, 0)},
        {"9999-12-31", 2958465.0},
    };
    // The tolerance of 1e-9 day is about 0.09 ms, so a result that is wrong by one millisecond
    // still fails.
    for (const auto& c : cases)
        EXPECT_NEAR(ISOToDateTime(c.text), c.expected, 1e-9) << c.text;
}

TEST(kbxDateFormat, RejectsTextOutsideTheIsoForm) {
    // Among the refused texts are a lower-case "t" or "z", 29 February in a year that is no leap
    // year, hour 24, hour 13 with PM, a zone after a date without a time, and zones with missing
    // digits.
    for (const char* text : {"2009-05-14t13:45:00", "", "14/05/2009", "2009-13-01", "2009-02-29", "2009-05-32",
                             "2009-05", "2009-05-14T24:00:00", "2009-05-14T10:60", "2009-05-14 10:00 x",
                             "2009-05-14TT10:00", "0000-01-01", "2009-05-14T13:00 PM", "2009-05-14-07:00",
                             "2009-05-14T13:45:00-7", "2009-05-14T13:45:00+05:3", "2009-05-14T13:45:00z"}) {
        try {
            ISOToDateTime(text);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), std::string("'") + text + "' is not a valid date and time");
        }
    }
}

// Empty text gives day 0 here, whereas the ISO form refuses it. A single blank is still an error,
// and so is a zone designator.
TEST(kbxDateFormat, ParsesTheUsForm) {
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"5/14/2009", kMay14},
        {"05/14/2009", kMay14},
        {"5/14/2009 1:30:00 PM", kMay14 + Time(13, 30, 0)},
        {"5/14/2009 12:00:00 AM", kMay14},
        {"5/14/2009 13:45", kMay14 + Time(13, 45, 0)},
        {"5/14/09", kMay14}, // two-digit years fall within fifty years of today
        {"12/30/1899", 0.0},
        {"1/1/1900", 2.0},
        {"", 0.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(USDateToDateTime(c.text), c.expected, 1e-9) << c.text;

    for (const char* text : {"14/5/2009", "2009-05-14", "5-14-2009", "5/14", " ", "5/14/2009 13:45Z"}) {
        try {
            USDateToDateTime(text);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), std::string("'") + text + "' is not a valid date and time");
        }
    }
}

TEST(kbxDateFormat, WritesTheIsoForm) {
    const struct {
        double value;
        const char* dateTime;
        const char* date;
    } cases[] = {
        {kMay14 + Time(9, 5, 7), "2009-05-14T09:05:07", "2009-05-14"},
        {kMay14 + Time(23, 59, 59, 999), "2009-05-14T23:59:59", "2009-05-14"},
        {kMay14 + 1 - 1e-10, "2009-05-15T00:00:00", "2009-05-15"}, // rounds to the next midnight
        {0.0, "1899-12-30T00:00:00", "1899-12-30"},
        {-1.25, "1899-12-29T06:00:00", "1899-12-29"},
        {-693593.0, "0001-01-01T00:00:00", "0001-01-01"},
        {2958465.5, "9999-12-31T12:00:00", "9999-12-31"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateTimeToISO(c.value), c.dateTime);
        EXPECT_EQ(DateToISO(c.value), c.date);
    }
    // Written and read back, a whole second survives unchanged.
    EXPECT_NEAR(ISOToDateTime(DateTimeToISO(kMay14 + Time(9, 5, 7))), kMay14 + Time(9, 5, 7), 1e-9);

    // Not a number, infinite, far too large, and a day before 1 January of year 1, which is day
    // -693593.
    for (const double bad : {std::nan(""), std::numeric_limits<double>::infinity(), 1e300, -700000.0})
        EXPECT_THROW(DateTimeToISO(bad), EConvertError) << bad;
}

// The unit is chosen from the value before rounding: 999999 is below a million, so it stays in
// Kohms, and 999.999 is then written as "1000.0". Negative values stay in Ohms.
TEST(kbxDateFormat, FormatOhms) {
    const struct {
        double ohms;
        const char* text;
        double value;
        const char* units;
    } cases[] = {
        {4700, "4.7 Kohms", 4.7, "Kohms"},
        {470, "470.0 Ohms", 470, "Ohms"},
        {2200000, "2.2 Mohms", 2.2, "Mohms"},
        {999999, "1000.0 Kohms", 999.999, "Kohms"},
        {1000, "1.0 Kohms", 1, "Kohms"},
        {1234.5, "1.2 Kohms", 1.2345, "Kohms"},
        {99999.96, "100.0 Kohms", 99.99996, "Kohms"},
        {0.25, "0.3 Ohms", 0.25, "Ohms"}, // halves round away from zero
        {0.04, "0.0 Ohms", 0.04, "Ohms"},
        {0, "0.0 Ohms", 0, "Ohms"},
        {-5, "-5.0 Ohms", -5, "Ohms"},
        {12345678, "12.3 Mohms", 12.345678, "Mohms"},
        {1e12, "1E6 Mohms", 1e6, "Mohms"}, // more than five digits: exponent form
        {1234567e6, "1.2346E6 Mohms", 1234567, "Mohms"},
    };
    for (const auto& c : cases) {
        // Starts at a value that no row expects, so a call that left it unset would be noticed.
        // The number returned here is scaled but not rounded, as 1.2345 beside the text "1.2"
        // shows.
        double value = -1;
        std::string units;
        EXPECT_EQ(FormatOhms(c.ohms, value, units), c.text) << c.ohms;
        EXPECT_DOUBLE_EQ(value, c.value) << c.ohms;
        EXPECT_EQ(units, c.units) << c.ohms;
    }
}

TEST(kbxDateFormat, FormatByteSize) {
    const struct {
        std::int64_t bytes;
        const char* text;
    } cases[] = {
        {0, "0 bytes"},
        {1, "1 byte"},
        {2, "2 bytes"},
        {1023, "1023 bytes"},
        {-5, "-5 byte"},
        {1024, "1.0 kilobyte"},
        {1025, "1.0 kilobytes"}, // the scaled value is above 1
        {1280, "1.3 kilobytes"},
        {1536, "1.5 kilobytes"},
        {1048576, "1.0 megabyte"},
        {5LL * 1024 * 1024 * 1024, "5.0 gigabytes"},
        {1099511627776LL, "1.0 tarabyte"},
        {3 * 1099511627776LL, "3.0 tarabytes"},
        {std::numeric_limits<std::int64_t>::max(), "8.3886E6 tarabytes"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatByteSize(c.bytes), c.text) << c.bytes;
    // Negative counts are not scaled, so even the smallest one is written out in bytes.
    EXPECT_EQ(FormatByteSize(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808 byte");
}

// A month counts as 30 days and a year as 12 such months, so 360 days. From one second upwards the
// remaining milliseconds are dropped, as 1999 gives "1 second". Output starts at the largest unit
// that is not zero and then names each smaller one down to seconds, zeros included.
TEST(kbxDateFormat, FormatDuration) {
    const struct {
        std::int64_t ms;
        const char* text;
    } cases[] = {
        {0, "0 milliseconds"},
        {1, "1 millisecond"},
        {999, "999 milliseconds"},
        {-5, "-5 millisecond"},
        {1000, "1 second"},
        {1999, "1 second"},
        {2000, "2 seconds"},
        {59999, "59 seconds"},
        {60000, "1 minute, 0 seconds"},
        {61000, "1 minute, 1 second"},
        {3600000, "1 hour, 0 minutes, 0 seconds"},
        {kDay + kHour + kMinute + kSecond, "1 day, 1 hour, 1 minute, 1 second"},
        {2 * kDay, "2 days, 0 hours, 0 minutes, 0 seconds"},
        {30 * kDay + 5 * kSecond, "1 month, 0 days, 0 hours, 0 minutes, 5 seconds"},
        {360 * kDay, "1 year, 0 months, 0 days, 0 hours, 0 minutes, 0 seconds"},
        {2 * 360 * kDay + 2 * 30 * kDay + 2 * kDay + 2 * kHour + 2 * kMinute + 2 * kSecond,
         "2 years, 2 months, 2 days, 2 hours, 2 minutes, 2 seconds"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDuration(c.ms), c.text) << c.ms;
    // The largest count still gives six pairs.
    EXPECT_EQ(FormatDuration(std::numeric_limits<std::int64_t>::max()),
              "296533308 years, 9 months, 17 days, 7 hours, 12 minutes, 55 seconds");
}
