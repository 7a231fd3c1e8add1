#pragma once
// The panels of an options dialog's first level: each opens an options page
// over the others. The application's own pages and those of the features are
// contributed at start, each naming the dialog it belongs to; the dialog lays
// its panels out in a grid by Row and Column. Contributing a name again
// replaces it.
#include <string>
#include <vector>

#include "app/options/fOptionsBase.h"

namespace torvane {

// The dialogs panels are contributed to.
inline constexpr const char* kApplicationOptionsDialog = "ApplicationOptions";
inline constexpr const char* kSchedulingOptionsDialog = "SchedulingOptions";

struct TOptionsPanelContribution {
    std::string Name{};  // object name ("IntegrationPanel")
    std::string Title{}; // "Desktop Integration"
    std::string Text{};  // the line under the title
    int ImageIndex = -1;
    int HelpContext = 0;
    // The page class it opens, by name (a panel whose class nobody
    // registered shows disabled with UnavailableHint).
    std::string PageClass{};
    int Row = 0;
    int Column = 0;
    std::string UnavailableHint{};
    std::string Dialog = kApplicationOptionsDialog;
};

void ContributeOptionsPanel(TOptionsPanelContribution panel);
// The panels of that dialog, by column, then row.
std::vector<TOptionsPanelContribution> ContributedOptionsPanels(const std::string& dialog);

// The application's own six panels and their page classes (the dialog
// contributes them when it is made; calling again changes nothing).
void RegisterApplicationOptionsPanels();

} // namespace torvane
