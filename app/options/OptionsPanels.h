#pragma once
// The panels of the application options dialog's first level: each opens an
// options page over the others. The application's own pages and those of
// the features are contributed at start; the dialog lays the panels out in
// a grid by Row and Column. Contributing a name again replaces it.
#include <string>
#include <vector>

#include "app/options/fOptionsBase.h"

namespace torvane {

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
};

void ContributeOptionsPanel(TOptionsPanelContribution panel);
// By column, then row.
std::vector<TOptionsPanelContribution> ContributedOptionsPanels();

// The application's own six panels and their page classes (the dialog
// contributes them when it is made; calling again changes nothing).
void RegisterApplicationOptionsPanels();

} // namespace torvane
