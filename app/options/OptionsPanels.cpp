/*
 * Keeps the list of panels that options dialogs show and fills it with the application's own six.
 * RegisterApplicationOptionsPanels registers the frame classes and contributes a panel for each; a
 * dialog then asks ContributedOptionsPanels for those under its name. All of them work on the one
 * list behind Panels(), so a panel contributed after a dialog has asked is not in the vector it
 * already holds.
 */
#include "OptionsPanels.h"

#include "app/options/fConnectionOptions.h"
#include "app/options/fFolderOptions.h"
#include "app/options/fIntegrationOptions.h"
#include "app/options/fInterfaceOptions.h"
#include "app/options/fProductOptions.h"
#include "app/options/fUnitOptions.h"
#include "utils/ContributionList.h"

namespace torvane {

namespace {

// The list is made on the first call, so code that contributes during static initialisation finds
// it ready whatever the order of the source files.
TContributionList<TOptionsPanelContribution>& Panels() {
    static TContributionList<TOptionsPanelContribution> panels;
    return panels;
}

} // namespace

void ContributeOptionsPanel(TOptionsPanelContribution panel) {
    // The panel's Name is its key in the list, so each contribution needs a name of its own.
    Panels().Put(std::move(panel), [](const TOptionsPanelContribution& p) { return p.Name; });
}

std::vector<TOptionsPanelContribution> ContributedOptionsPanels(const std::string& dialog) {
    return Panels().Sorted(
        [](const TOptionsPanelContribution& a, const TOptionsPanelContribution& b) {
            // Goes down one column before the next: row 2 of column 0 comes before row 0 of column
            // 1. The application's panels thus come as Integration, Folder, Connection, Interface,
            // Units, Products.
            return a.Column != b.Column ? a.Column < b.Column : a.Row < b.Row;
        },
        [&dialog](const TOptionsPanelContribution& panel) { return panel.Dialog == dialog; });
}

// Panels name their frame class as text, which the compiler cannot check. Each name below has its
// class among the six registered here; a renamed frame has to change in both places.
void RegisterApplicationOptionsPanels() {
    RegisterOptionsPageClass(OptionsPageClassOf<TIntegrationOptionsFrame>());
    RegisterOptionsPageClass(OptionsPageClassOf<TFolderOptionsFrame>());
    RegisterOptionsPageClass(OptionsPageClassOf<TConnectionOptionsFrame>());
    RegisterOptionsPageClass(OptionsPageClassOf<TInterfaceOptionsFrame>());
    RegisterOptionsPageClass(OptionsPageClassOf<TUnitOptionsFrame>());
    RegisterOptionsPageClass(OptionsPageClassOf<TProductOptionsFrame>());
    // Two columns of three, as designed.
    ContributeOptionsPanel({"IntegrationPanel", "Desktop Integration",
                            "Click to customize how the application integrates with the desktop, including desktop "
                            "and applications menu shortcuts.",
                            49, 2, "TIntegrationOptionsFrame", 0, 0});
    ContributeOptionsPanel({"FolderPanel", "Application Folders",
                            "Click to customize the locations of various directories utilized by the application.", 50,
                            3, "TFolderOptionsFrame", 1, 0});
    ContributeOptionsPanel({"ConnectionPanel", "Connection Options",
                            "Click to customize how the application retrieves data including server location and "
                            "authentication details.",
                            51, 4, "TConnectionOptionsFrame", 2, 0});
    // The second column starts here: the two numbers after the class name are row and column, so
    // 0, 1 is the top of column 1.
    ContributeOptionsPanel({"InterfacePanel", "Interface Options",
                            "Click to customize advanced features of the user interface, such as toolbar and data "
                            "grid behavior.",
                            13, 5, "TInterfaceOptionsFrame", 0, 1});
    ContributeOptionsPanel({"UnitsPanel", "Measurement Units",
                            "Click to customize the units used for displaying various vehicle information "
                            "measurements.",
                            94, 5, "TUnitOptionsFrame", 1, 1});
    // The one panel with a further text, which says that its options are not available.
    ContributeOptionsPanel({"ProductsPanel", "Product Options",
                            "Click to customize how products are displayed within the program.", 45, 5,
                            "TProductOptionsFrame", 2, 1, "Product options are not available in this version."});
}

} // namespace torvane
