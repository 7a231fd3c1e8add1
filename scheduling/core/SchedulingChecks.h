#pragma once
// The scheduling desk's checks after the main window's first activation
// (after the application's own: the accounting package running, the
// document links saves left pending, then the weekly report ready) with
// their desktop alert items (4 and 8).
namespace torvane {

// Alert 4, or the accounting package started, by the setting "QBPrompt".
void CheckQuickBooksRunning();
// The links saves left pending, written now when the service answers
// (ISchedulingModule::LinkPendingDocumentsAtStart).
void CheckPendingDocumentLinks();
// Alert 8 when the previous week's report was not submitted and its account
// is set.
void CheckWeeklyReportReady();

// Contributes the checks and both alert items; RegisterSchedulingModule
// calls it.
void ContributeSchedulingChecks();

} // namespace torvane
