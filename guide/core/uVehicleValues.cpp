/*
 * Builds display texts for vehicles and keeps no state between calls. For attribute values, a
 * caller first gets the conversion row of the attribute type from FindUnitConversion, which can
 * answer null, and passes that row to ConvertAttributeValueText. That function cuts the text into
 * tokens, reads each with ReadNumber and writes the products with FormatUnitNumber.
 */
#include "uVehicleValues.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "platform/SysUtils.h"
#include "remote/common/hvCommon_Intf.h"

namespace torvane {

namespace {

// Searched from the top; the first row of a type wins.
const TUnitConversion kUnitTable[] = {
    {41, 25.4, "mm", "inches"},
    {42, 3.048, "dm", "feet"},
    // Weights were to share the feet row's type: never reached.
    {42, 0.45359237, "kg", "pounds"},
};

// A token read as a number; -1 stands for "not a number", as it always has.
bool ReadNumber(const std::string& token, double& value) {
    const char* first = token.data();
    const char* last = token.data() + token.size();
    // std::from_chars takes no leading plus sign, so the one in "+12" is skipped here.
    if (first != last && *first == '+')
        ++first;
    if (first == last)
        return false;
    double number = 0;
    const auto [end, error] = std::from_chars(first, last, number, std::chars_format::general);
    // The whole token has to be a number: "12mm" stops before last and is refused, as are the
    // "inf" and "nan" that from_chars accepts. On refusal value stays untouched.
    if (error != std::errc() || end != last || !std::isfinite(number) || number == -1.0)
        return false;
    value = number;
    return true;
}

} // namespace

const TUnitConversion* FindUnitConversion(std::int32_t attributeTypeId) {
    for (const TUnitConversion& row : kUnitTable)
        if (row.AttributeTypeId == attributeTypeId)
            return &row;
    return nullptr;
}

std::string FormatUnitNumber(double value) {
    char buffer[64];
    // Fifteen digits hide binary rounding noise: 0.1 + 0.2 is written as 0.3.
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

std::string ConvertAttributeValueText(const std::string& text, const TUnitConversion& conversion, bool metric) {
    std::string value;
    for (char c : text)
        if (c != '"')
            value += c;
    // Spaced separators are tightened first so that spacing them out does not double the blanks:
    // "12X8" and "12 X 8" both end as "12 X 8".
    value = ReplaceAll(ReplaceAll(value, " X ", "X"), "X", " X ");
    if (!metric)
        return value + " (" + conversion.ImperialLabel + ")";

    std::string converted;
    std::string token;
    bool failed = false;
    auto flush = [&] {
        if (token.empty())
            return;
        double number = 0;
        if (ReadNumber(token, number)) {
            converted += FormatUnitNumber(number * conversion.Factor);
        } else {
            converted += token;
            failed = true;
        }
        token.clear();
    };
    for (char c : value) {
        if (c == ' ' || c == 'X' || c == 'x') {
            flush();
            converted += c;
        } else {
            token += c;
        }
    }
    // The last token has no separator behind it and would be lost without this call.
    flush();
    if (failed)
        return value;
    return converted + " (" + conversion.MetricLabel + ")";
}

std::string StripSubjectPrefix(const std::string& subject, const std::string& prefix) {
    // At least one character must remain: with prefix "abc", "ABC-Door" gives "Door", while "ABC-"
    // is returned whole.
    if (subject.size() > prefix.size() + 1 &&
        UpperCaseAscii(subject.substr(0, prefix.size())) == UpperCaseAscii(prefix))
        return subject.substr(prefix.size() + 1);
    return subject;
}

std::string FormatVehicleDescriptionText(hvVehicle& vehicle) {
    std::string text = Format("%d %s %s %s", vehicle.Year, vehicle.GetMake()->Make.c_str(),
                              vehicle.GetModel()->Model.c_str(), vehicle.GetBodyType()->BodyType.c_str());
    if (!vehicle.Trim.empty())
        text += " " + vehicle.Trim;
    return text;
}

std::string FormatVehicleTitleText(hvVehicle& vehicle, bool rightHandDrive) {
    // Trimming drops the blank that an empty trim leaves at the end; done before the suffix, it
    // avoids a double blank there.
    std::string text =
        Trim(Format("%d %s %s %s %s", vehicle.Year, vehicle.GetMake()->Make.c_str(), vehicle.GetModel()->Model.c_str(),
                    vehicle.GetBodyType()->BodyType.c_str(), vehicle.Trim.c_str()));
    if (rightHandDrive)
        text += " (RIGHT HAND DRIVE)";
    return text;
}

std::string FormatRightsNotice(const std::string& maker, int year) {
    std::string name = Trim(maker);
    while (!name.empty() && name.back() == '.')
        name.pop_back();
    return Format("Copyright \xC2\xA9 %d %s. All rights reserved.", year, name.c_str());
}

} // namespace torvane
