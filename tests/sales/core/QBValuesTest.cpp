// The qbXML vocabulary the kit, the accounting layer and the stand-in
// package share: amounts, Booleans, dates, numbers, the envelope and the
// status codes.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <optional>

#include "sales/core/QBEnvelope.h"
#include "sales/core/QBStatusCodes.h"
#include "sales/core/QBValues.h"
#include "sales/core/ibqErrors.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {
namespace {

// The sign goes ahead of the whole text, so -50 cents must read "-0.50" although its dollar part
// is zero. The last case sits one cent below kQBAmountLimitCents and still writes every digit,
// which a detour through a floating-point format could round away.
TEST(QBAmounts, WrittenAsCentsWithTwoDecimals) {
    const std::pair<TCents, const char*> cases[] = {
        {0, "0.00"},
        {5, "0.05"},
        {-50, "-0.50"},
        {1234, "12.34"},
        // Above 32 bits of cents.
        {9'999'999'999, "99999999.99"},
        {-2'147'483'648, "-21474836.48"},
        {kQBAmountLimitCents - 1, "9999999999999.99"},
    };
    for (const auto& [cents, text] : cases)
        EXPECT_EQ(QBAmountText(cents), text) << cents;
}

TEST(QBAmounts, ReadOnTheDigits) {
    // Each text is read twice. `rounded` takes halves away from zero and `dropped` cuts towards
    // zero, so "-0.005" gives -1 and 0, and "-5.559" gives -556 and -555.
    struct TCase {
        const char* text;
        TCents rounded;
        TCents dropped;
    };
    // "0.29" is the case that breaks a reader going through a double: 0.29 * 100 is held just
    // below 29, and cutting it would lose a cent.
    const TCase cases[] = {
        {"12.34", 1234, 1234},
        {"12.345", 1235, 1234},
        {"-0.5", -50, -50},
        {"-0.005", -1, 0},
        {"199.98", 19998, 19998},
        {"0.29", 29, 29},
        {"9.999", 1000, 999},
        {"-5.559", -556, -555},
        {"12", 1200, 1200},
        {" 3.5 ", 350, 350},
        {".5", 50, 50},
        {"+7.", 700, 700},
        {"99999999.99", 9'999'999'999, 9'999'999'999},
        {"21474836.48", 2'147'483'648, 2'147'483'648},
        {"9999999999999.99", kQBAmountLimitCents - 1, kQBAmountLimitCents - 1},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(QBAmountCents(c.text), c.rounded) << c.text;
        EXPECT_EQ(QBAmountCents(c.text, TSubCent::Drop), c.dropped) << c.text;
        // Written text has exactly two decimals, so reading it back leaves nothing to round and
        // must return the same cents.
        EXPECT_EQ(QBAmountCents(QBAmountText(c.rounded)), c.rounded) << c.text;
    }
    // Exponents, hex, "inf" and "nan" are forms strtod accepts, so they show that the reader takes
    // plain digits alone. The last two texts are 10^15 cents either way, just past the largest
    // amount accepted, 9999999999999.99.
    for (const char* bad : {"", " ", "-", "abc", "1e3", "1.2.3", "1,00", ".", "0x10", "inf", "nan", "12 34",
                            "10000000000000", "-10000000000000.00"})
        EXPECT_THROW(QBAmountCents(bad), EConvertError) << bad;
    EXPECT_EQ(QBAmountCentsOrZero(""), 0);
    EXPECT_EQ(QBAmountCentsOrZero("1.01"), 101);
    // The currency value counts ten-thousandths, so 1234 cents become 123400.
    EXPECT_EQ(QBCurrency("12.34").Value, 123400);
}

TEST(QBValues, BooleansDatesAndNumbers) {
    // Letter case is ignored but blanks are not trimmed: " true" is no Boolean, while " 3.5 "
    // above is a good amount.
    const std::pair<const char*, std::optional<bool>> booleans[] = {
        {"true", true},     {"TRUE", true},          {"false", false},    {"False", false},
        {"", std::nullopt}, {" true", std::nullopt}, {"1", std::nullopt}, {"yes", std::nullopt},
    };
    for (const auto& [text, value] : booleans) {
        EXPECT_EQ(ParseQBBool(text), value) << text;
        // QBBoolOrFalse folds unreadable text into false; a caller that must tell "" from "false"
        // needs ParseQBBool.
        EXPECT_EQ(QBBoolOrFalse(text), value.value_or(false)) << text;
    }
    EXPECT_STREQ(QBBoolText(true), "true");
    EXPECT_STREQ(QBBoolText(false), "false");

    for (const char* good : {"2024-02-29", "0001-01-01"})
        EXPECT_TRUE(IsQBDateText(good)) << good;
    // "20240-2-29" has the right length with a dash out of place, and "----------" has both dashes
    // in place but no digits, so length, dashes and digits each need their own check.
    for (const char* bad :
         {"", "2024-2-29", "2024/02/29", "2024-02-29T10:00:00", "20240-2-29", "2024-0a-29", "----------"})
        EXPECT_FALSE(IsQBDateText(bad)) << bad;
    EXPECT_EQ(QBDateText(ISOToDateTime("2024-02-29T10:30:00")), "2024-02-29");

    EXPECT_DOUBLE_EQ(QBNumber("7.25"), 7.25);
    // A half goes up to 3 here, not to the even 2.
    EXPECT_EQ(QBRoundedNumber("2.5"), 3);
    EXPECT_EQ(QBRoundedInteger(""), 0);
    EXPECT_EQ(QBRoundedInteger("-12.4"), -12);
    EXPECT_EQ(QBInteger("-3"), -3);
    for (const char* bad : {"", "1,00", "1e300"})
        EXPECT_THROW(QBNumber(bad), EConvertError) << bad;
    // The text is a readable number but exceeds 2147483647, so it throws instead of wrapping.
    EXPECT_THROW(QBRoundedInteger("3000000000"), EConvertError);
    EXPECT_THROW(QBInteger("1.5"), EConvertError);
}

TEST(QBEnvelope, RequestTextResponseNameAndMessages) {
    EXPECT_EQ(QBXMLRequestText("4.0", "<CompanyQueryRq/>"),
              "<?xml version=\"1.0\" ?><?qbxml version=\"4.0\"?><QBXML><QBXMLMsgsRq onError=\"stopOnError\">"
              "<CompanyQueryRq/></QBXMLMsgsRq></QBXML>");
    // A closing "Rq" becomes "Rs" in either letter case. A name that is nothing but "Rq" has no
    // stem to keep, so it is treated like "Other" and gets "Rs" appended.
    const std::pair<const char*, const char*> names[] = {
        {"CustomerQueryRq", "CustomerQueryRs"}, {"ItemQueryRQ", "ItemQueryRs"}, {"Rq", "RqRs"}, {"Other", "OtherRs"}};
    for (const auto& [request, response] : names)
        EXPECT_EQ(QBResponseName(request), response) << request;

    // Element names match in any letter case, but the root must still be the qbXML one: the same
    // messages element under <Other> yields an empty node.
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string("<qbxml><QBXMLMSGSRS><A/></QBXMLMSGSRS></qbxml>"));
    EXPECT_TRUE(QBXMLMessages(document).child("A"));
    ASSERT_TRUE(document.load_string("<Other><QBXMLMsgsRs/></Other>"));
    EXPECT_FALSE(QBXMLMessages(document));
}

TEST(QBStatusCodes, ErrorsCompareByCodeNotByText) {
    // The text opens with another number on purpose: Code() must come from the constructor's
    // argument, and what() puts that code, 751, in front of the text.
    const EIBizQB error(qb_codes::kVersionNotSupported, "602: is named in the text only");
    EXPECT_EQ(error.Code(), qb_codes::kVersionNotSupported);
    EXPECT_NE(error.Code(), qb_codes::kWrongCompanyFile);
    EXPECT_STREQ(error.what(), "751: 602: is named in the text only");
    // A code the list does not name travels unchanged.
    EXPECT_EQ(EIBizQB(3180, "other").Code(), 3180);
}

} // namespace
} // namespace torvane
