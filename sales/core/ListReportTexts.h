#pragma once
// The texts of the list report settings dialogs, made from the pair of
// nouns that names what a report lists, and the spans of its date choices.
#include <string>

#include "platform/remoting/ROTypes.h"

namespace torvane {

struct TListReportTexts {
    std::string Caption;
    std::string Title;
    std::string Description;
    std::string TodayChoice;
    std::string TodayExplanation;
    std::string ThisMonthChoice;
    std::string ThisMonthExplanation;
    std::string CustomExplanation;
};

// The dates come formatted as the desktop shows them: today's short date,
// the month with its year ("January 2027") and the month alone.
TListReportTexts ListReportTexts(const std::string& itemNoun, const std::string& itemsNoun,
                                 const std::string& shortDate, const std::string& monthAndYear,
                                 const std::string& monthName);

enum class TReportDateChoice { Today, ThisMonth, Custom };

struct TReportDateSpan {
    TDateTime From = 0;
    TDateTime To = 0;
};

// Today: the day itself at both ends; this month: its first and last day
// (no time of day). Custom has no span of its own: the dates stay.
TReportDateSpan ReportDateSpan(TReportDateChoice choice, TDateTime today);

} // namespace torvane
