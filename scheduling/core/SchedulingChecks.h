#pragma once
// The scheduling desk's checks after the main window's first activation
// (after the application's own: the accounting package running, then the
// weekly report ready) with their desktop alert items (4 and 8).
namespace torvane {

// Alert 4, or the accounting package started, by the setting "QBPrompt".
void CheckQuickBooksRunning();
// Alert 8 when the previous week's report was not submitted and its account
// is set.
void CheckWeeklyReportReady();

// Contributes both checks and both alert items; RegisterSchedulingModule
// calls it.
void ContributeSchedulingChecks();

} // namespace torvane
