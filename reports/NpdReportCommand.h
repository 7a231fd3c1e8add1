#pragma once
// The weekly-report command ("NpdReportAction"): its picture and hint tell
// whether last week's report was submitted, and it opens the report's
// dialog with both in the dialog's header.
#include <functional>
#include <string>

class QWidget;

namespace torvane {

// The command's images and hints.
inline constexpr int kNpdReportReadyImage = 129;
inline constexpr int kNpdReportSubmittedImage = 130;
inline constexpr const char* kNpdReportReadyHint = "A report is ready for submission";
inline constexpr const char* kNpdReportSubmittedHint = "The week's report has been submitted";

// What the command runs: shows the report's dialog modally over the parent
// with the command's image and hint in its header. Tests put a recorder in
// its place; null restores the dialog.
using TNpdReportOpener = std::function<void(QWidget* parent, int imageIndex, const std::string& hint)>;
void SetNpdReportOpener(TNpdReportOpener opener);

void RegisterNpdReportCommand();

} // namespace torvane
