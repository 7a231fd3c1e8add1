#pragma once
// The installer activity report without its windows: the spans its settings
// offer and their texts, the grid's records (one per appointment and
// technician) and the chart's values (hours per technician and bay). The
// technician words all come from one term ("Technicians"), given by the
// caller.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/SysUtils.h"
#include "scheduling/core/SchedulerLabels.h"
#include "scheduling/core/SchedulerStorage.h"

namespace torvane {

class hvScheduledInstall5;
class hvScheduledInstall5Array;

// --- settings ---

enum class TInstallerReportSpan { LastMonth, ThisMonth, Custom };

struct TInstallerReportDates {
    TDateTime From = 0;
    TDateTime To = 0;
};

// Last month: the first and last day of the month before today's; this
// month: those of today's month (no time of day). Custom has no dates of
// its own (both 0): the dates shown stay.
TInstallerReportDates InstallerReportDates(TInstallerReportSpan span, TDateTime today);

struct TInstallerReportTexts {
    std::string Caption;
    std::string Title;
    std::string LastMonthChoice;
    std::string LastMonthExplanation;
    std::string ThisMonthChoice;
    std::string ThisMonthExplanation;
    std::string CustomExplanation;
};

// The months come formatted as the desktop writes them: with the year
// ("February 2027") and alone ("February").
TInstallerReportTexts InstallerReportTexts(const std::string& technicians, const std::string& lastMonthAndYear,
                                           const std::string& lastMonthName, const std::string& thisMonthAndYear,
                                           const std::string& thisMonthName);

// The end the service is asked for: a date without a time of day stands for
// the whole day, so the span ends at its last millisecond (the service
// answers the appointments that start between the two ends).
TDateTime InstallerReportQueryEnd(TDateTime toDate);

// The noun the report and its settings name the people it counts by.
inline constexpr const char* kInstallerReportNoun = "Technicians";

// "<technician> Hours <from> - <to>", the dates already formatted.
std::string InstallerReportTitle(const std::string& technicians, const std::string& fromDate,
                                 const std::string& toDate);

// --- the grid ---

// The hours between two times, whichever comes first.
double InstallHours(TDateTime start, TDateTime finish);

// The shop's work day (times of day), which an all-day appointment is
// counted as on each of its days.
struct TReportWorkDay {
    TDateTime Start = 8.0 / 24;
    TDateTime Finish = 17.0 / 24;
};
// An appointment's hours: its span, or for an all-day one the work day's
// hours times its days (at least one).
double InstallHours(const hvScheduledInstall5& install, const TReportWorkDay& workDay);

struct TInstallerReportRow {
    std::string Installer;
    std::string Subject;
    std::string Bays;
    // The caption of the label whose colour the appointment carries; empty
    // when no label has it.
    std::string Type;
    TDateTime Date = 0;   // no time of day
    TDateTime Start = 0;  // time of day only
    TDateTime Finish = 0; // time of day only
    // The hours as the record holds them: rounded to hundredths.
    double Hours = 0;
};

// One record per appointment and per technician of it, in the service's
// order; an appointment without technicians gives none. Bays are named
// through the resources (ids without a resource are left out).
std::vector<TInstallerReportRow> InstallerReportRows(const hvScheduledInstall5Array& installs,
                                                     const std::vector<TSchedulerResource>& resources,
                                                     const TEventLabels& labels, const TReportWorkDay& workDay);

// --- the chart ---

struct TInstallerChartSeries {
    std::int32_t BayId = 0;
    std::string Name;
    // One value per category, in hours; 0 where the bay saw none.
    std::vector<double> Hours;
};

struct TInstallerChart {
    // The technicians shown, sorted without regard to case; Keys holds the
    // accounting id or name each category stands for.
    std::vector<std::string> Categories;
    std::vector<std::string> Keys;
    // One series per resource, in the resources' order.
    std::vector<TInstallerChartSeries> Series;
};

// The accounting employees' list ids; called once, when the first
// technician is met (the caller re-reads a stale list there).
using TEmployeeIdsReader = std::function<std::vector<std::string>()>;

// A technician whose id is an accounting employee's is keyed by that id,
// any other by its name (ids and names compared without regard to case).
// Each appointment adds its full hours, for each of its technicians, to the
// series of every bay it is on.
TInstallerChart InstallerChartValues(const hvScheduledInstall5Array& installs,
                                     const std::vector<TSchedulerResource>& resources,
                                     const TEmployeeIdsReader& readEmployeeIds, const TReportWorkDay& workDay);

} // namespace torvane
