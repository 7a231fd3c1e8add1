/*
 * Words a report settings dialog from two nouns and dates already formatted by the caller, and
 * turns a date choice into its first and last day. The two functions share no state, so they can
 * be called in either order.
 */
#include "ListReportTexts.h"

#include <chrono>
#include <cmath>

#include "platform/SysUtils.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

TListReportTexts ListReportTexts(const std::string& itemNoun, const std::string& itemsNoun,
                                 const std::string& shortDate, const std::string& monthAndYear,
                                 const std::string& monthName) {
    TListReportTexts texts;
    texts.Caption = TitleCase(itemNoun) + " Reporting";
    texts.Title = "Configure " + itemNoun + " reporting";
    texts.Description = Format("Use the controls below to customize your report. You can use the customer, amount, "
                               "and date to control the %s printed in your report.",
                               itemsNoun.c_str());
    texts.TodayChoice = Format("Today (%s)", shortDate.c_str());
    texts.TodayExplanation =
        Format("Print a report of %s returned for today's date, %s.", itemsNoun.c_str(), shortDate.c_str());
    texts.ThisMonthChoice = Format("This month (%s)", monthAndYear.c_str());
    texts.ThisMonthExplanation =
        Format("Print a report of %s returned for the month of %s.", itemsNoun.c_str(), monthName.c_str());
    texts.CustomExplanation = Format("Print a report of the %s for a date span specified by you.", itemsNoun.c_str());
    return texts;
}

TReportDateSpan ReportDateSpan(TReportDateChoice choice, TDateTime today) {
    // The whole part of a TDateTime is the day, so both ends of a span fall on midnight.
    const TDateTime day = std::floor(today);
    switch (choice) {
    case TReportDateChoice::Today:
        return {day, day};
    case TReportDateChoice::ThisMonth: {
        const TDecodedDateTime parts = DecodeDateTime(day);
        // On the 17th this takes off 16 days and lands on the 1st; on the 1st it takes off none.
        const TDateTime first = day - (parts.day - 1);
        const std::chrono::year_month_day_last last{
            std::chrono::year{parts.year} / std::chrono::month{static_cast<unsigned>(parts.month)} / std::chrono::last};
        // The first day counts itself, so a 30-day month ends 29 days after it.
        return {first, first + static_cast<int>(static_cast<unsigned>(last.day())) - 1};
    }
    case TReportDateChoice::Custom:
        break;
    }
    // Custom ends here with both dates 0, so a caller must keep its own dates instead of copying
    // these.
    return {};
}

} // namespace torvane
