/*
 * Turns scheduled appointments into the technicians' hours report: its date span and texts, one
 * grid row per appointment and technician, and a chart of hours by technician and bay. The dates
 * come first, with InstallerReportQueryEnd stretching the last day for the query, and the
 * appointments are then passed to InstallerReportRows and InstallerChartValues. Both take their
 * hours from InstallHours, so grid and chart agree except for the grid's rounding. Nothing is kept
 * between calls.
 */
#include "InstallerReport.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "remote/scheduling/hvScheduling_Intf.h"
#include "scheduling/core/SchedulingRules.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

namespace {

using namespace std::chrono;

constexpr sys_days kDayZero = sys_days{year{1899} / December / 30};

year_month_day DayOf(TDateTime value) { return year_month_day{kDayZero + days{static_cast<int>(std::floor(value))}}; }

TDateTime DateTimeOf(const year_month_day& day) { return static_cast<TDateTime>((sys_days{day} - kDayZero).count()); }

// Both ends are midnights: February 2024 gives 45323 and 45351, the start of the 29th. The hours
// of that last day are only covered after InstallerReportQueryEnd.
TInstallerReportDates MonthOf(const year_month& month) {
    return {DateTimeOf(month / day{1}), DateTimeOf(year_month_day{month / last})};
}

// The date part and the time part as the grid shows them.
TDateTime DatePart(TDateTime value) { return std::trunc(value); }
// The fabs matters before day zero, where a TDateTime is negative but its fraction still counts
// forward: -1.25 has the time 0.25, which is 06:00.
TDateTime TimePart(TDateTime value) { return std::fabs(value - std::trunc(value)); }

// The technicians of an appointment that are there (a nil element is none).
template <class F> void ForEachInstaller(hvScheduledInstall5& install, F&& visit) {
    hvEmployeeArray* installers = install.GetInstallers();
    if (!installers)
        return;
    for (int i = 0; i < installers->Count(); ++i)
        if (hvEmployee* installer = installers->GetItems(i))
            visit(*installer);
}

} // namespace

TInstallerReportDates InstallerReportDates(TInstallerReportSpan span, TDateTime today) {
    const year_month_day day = DayOf(today);
    const year_month month = day.year() / day.month();
    switch (span) {
    case TInstallerReportSpan::LastMonth:
        // Subtracting from a year and month, not from a full date, rolls January back to December
        // of the year before and never meets a day such as 31 February.
        return MonthOf(month - months{1});
    case TInstallerReportSpan::ThisMonth:
        return MonthOf(month);
    case TInstallerReportSpan::Custom:
        break;
    }
    return {};
}

TInstallerReportTexts InstallerReportTexts(const std::string& technicians, const std::string& lastMonthAndYear,
                                           const std::string& lastMonthName, const std::string& thisMonthAndYear,
                                           const std::string& thisMonthName) {
    const std::string technician = Singularize(technicians);
    const std::string all = LowerCaseAscii(technicians);
    TInstallerReportTexts texts;
    texts.Caption = technician + " Reporting";
    texts.Title = Format("Configure %s reporting", LowerCaseAscii(technician).c_str());
    texts.LastMonthChoice = Format("Last month (%s)", lastMonthAndYear.c_str());
    texts.LastMonthExplanation =
        Format("Print a report of %s and their associated appointments during the month of %s.", all.c_str(),
               lastMonthName.c_str());
    texts.ThisMonthChoice = Format("This month (%s)", thisMonthAndYear.c_str());
    texts.ThisMonthExplanation =
        Format("Print a report of %s and their associated appointments during the month of %s.", all.c_str(),
               thisMonthName.c_str());
    texts.CustomExplanation = Format(
        "Print a report of %s and their associated appointments during a date span specified by you.", all.c_str());
    return texts;
}

TDateTime InstallerReportQueryEnd(TDateTime toDate) {
    // A date without a time becomes its last millisecond, 86400000 being the milliseconds of a
    // day, so appointments during that day are included. A value that already has a time is kept.
    return toDate == std::floor(toDate) ? toDate + 1 - 1.0 / 86400000 : toDate;
}

std::string InstallerReportTitle(const std::string& technicians, const std::string& fromDate,
                                 const std::string& toDate) {
    return Singularize(technicians) + Format(" Hours %s - %s", fromDate.c_str(), toDate.c_str());
}

// The difference is in days, hence the 24: 0.375 to 0.75 (09:00 to 18:00) is 9 hours. Swapped
// times give the same result.
double InstallHours(TDateTime start, TDateTime finish) { return std::fabs(finish - start) * 24; }

double InstallHours(const hvScheduledInstall5& install, const TReportWorkDay& workDay) {
    if (!install.AllDayEvent)
        return InstallHours(install.StartTime, install.EndTime);
    // An all-day appointment counts working days, not 24 hours each. With a work day from 08:00 to
    // 17:00, one from 45292 to 45294 is 2 days or 18 hours, and one that starts and ends at the
    // same moment still counts as 1 day or 9 hours.
    const double days = std::max(1.0, std::round(std::fabs(install.EndTime - install.StartTime)));
    return days * InstallHours(workDay.Start, workDay.Finish);
}

std::vector<TInstallerReportRow> InstallerReportRows(const hvScheduledInstall5Array& installs,
                                                     const std::vector<TSchedulerResource>& resources,
                                                     const TEventLabels& labels, const TReportWorkDay& workDay) {
    std::vector<TInstallerReportRow> rows;
    rows.reserve(static_cast<std::size_t>(installs.Count()));
    for (int i = 0; i < installs.Count(); ++i) {
        hvScheduledInstall5* install = installs.GetItems(i);
        if (!install)
            continue;
        TInstallerReportRow row;
        // The columns shared by an appointment's technicians are worked out once, at the first
        // technician met. An appointment without technicians therefore costs no lookups and gives
        // no row.
        bool described = false;
        ForEachInstaller(*install, [&](const hvEmployee& installer) {
            if (!described) {
                row.Subject = install->Subject;
                row.Bays = BayIdsToNames(install->Bays, resources);
                // A colour that matches no label gives a negative index and leaves the type blank.
                const int label = labels.IndexOfColor(install->LabelColor);
                row.Type = label >= 0 ? labels.Item(label).Caption : std::string();
                row.Date = DatePart(install->StartTime);
                row.Start = TimePart(install->StartTime);
                row.Finish = TimePart(install->EndTime);
                // Rounded to hundredths for the grid only, so 80 minutes shows as 1.33 while the
                // chart adds up the unrounded hours.
                row.Hours = std::round(InstallHours(*install, workDay) * 100) / 100;
                described = true;
            }
            row.Installer = installer.Name;
            rows.push_back(row);
        });
    }
    return rows;
}

TInstallerChart InstallerChartValues(const hvScheduledInstall5Array& installs,
                                     const std::vector<TSchedulerResource>& resources,
                                     const TEmployeeIdsReader& readEmployeeIds, const TReportWorkDay& workDay) {
    TInstallerChart chart;

    // Categories: one per key, shown with the first name met under it.
    bool employeesRead = false;
    std::unordered_set<std::string> employees;
    std::unordered_map<std::string, std::size_t> keyIndex;
    std::vector<std::pair<std::string, std::string>> found; // key, display
    for (int i = 0; i < installs.Count(); ++i) {
        hvScheduledInstall5* install = installs.GetItems(i);
        if (!install)
            continue;
        ForEachInstaller(*install, [&](const hvEmployee& installer) {
            // The ids are read at most once, and not at all when no appointment has a technician.
            // Without a reader the set stays empty and everyone is keyed by name.
            if (!employeesRead) {
                employeesRead = true;
                if (readEmployeeIds)
                    for (const std::string& id : readEmployeeIds())
                        employees.insert(LowerCaseAscii(id));
            }
            const bool employee =
                !installer.EmployeeId.empty() && employees.count(LowerCaseAscii(installer.EmployeeId)) > 0;
            // A known employee is keyed by id, so a name spelled differently on two appointments
            // stays one category. Anyone else has only the name to go by.
            const std::string& key = employee ? installer.EmployeeId : installer.Name;
            // The emplace succeeds only for a new key, ignoring case: E7 as Ann and later e7 as
            // Anna give one category, shown as Ann.
            if (keyIndex.emplace(LowerCaseAscii(key), found.size()).second)
                found.emplace_back(key, installer.Name);
        });
    }
    // Stable, so names that differ only in case keep the order in which they were met. The
    // category indexes used below are positions after this sort.
    std::stable_sort(found.begin(), found.end(), [](const auto& left, const auto& right) {
        return LowerCaseAscii(left.second) < LowerCaseAscii(right.second);
    });
    // The first category (in shown order) with a key or a display value.
    std::unordered_map<std::string, std::size_t> byKey, byName;
    for (std::size_t c = 0; c < found.size(); ++c) {
        chart.Keys.push_back(found[c].first);
        chart.Categories.push_back(found[c].second);
        // An emplace keeps the entry already there, which makes the first category in shown order
        // win.
        byKey.emplace(LowerCaseAscii(found[c].first), c);
        byName.emplace(LowerCaseAscii(found[c].second), c);
    }

    // Series: one per resource.
    std::unordered_map<std::int32_t, std::size_t> seriesOfBay;
    for (const TSchedulerResource& resource : resources) {
        // Stores the series' position, not a pointer, because the vector may move its elements as
        // it grows.
        seriesOfBay.emplace(resource.Id, chart.Series.size());
        chart.Series.push_back({resource.Id, resource.Name, std::vector<double>(found.size(), 0.0)});
    }

    // Values: each appointment's hours go to every bay it is on, once per
    // technician.
    for (int i = 0; i < installs.Count(); ++i) {
        hvScheduledInstall5* install = installs.GetItems(i);
        if (!install)
            continue;
        // Hours are not divided: 3 hours with two technicians on two bays puts 3 into each of the
        // four cells.
        const double hours = InstallHours(*install, workDay);
        const std::vector<std::int32_t> bays = ParseBayIds(install->Bays);
        ForEachInstaller(*install, [&](const hvEmployee& installer) {
            // The value found.size() is one past the last category and means that none has matched
            // yet. It also lets the min below accept a match by name when the id gave none.
            std::size_t category = found.size();
            if (!installer.EmployeeId.empty())
                if (auto hit = byKey.find(LowerCaseAscii(installer.EmployeeId)); hit != byKey.end())
                    category = hit->second;
            if (auto hit = byName.find(LowerCaseAscii(installer.Name)); hit != byName.end())
                category = std::min(category, hit->second);
            if (category == found.size())
                return;
            // A bay id without a resource has no series, so its hours are left out of the chart.
            for (std::int32_t bay : bays)
                if (auto series = seriesOfBay.find(bay); series != seriesOfBay.end())
                    chart.Series[series->second].Hours[category] += hours;
        });
    }
    return chart;
}

} // namespace torvane
