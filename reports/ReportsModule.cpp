// What the reports add to the shell: their commands and the commands'
// places on the Sales & Scheduling tab.
#include "ReportsModule.h"

#include <QAction>

#include "app/shell/Modules.h"
#include "app/shell/fMain.h"
#include "reports/NpdReportCommand.h"
#include "reports/fInstallerReportSettings.h"
#include "scheduling/CompanyFileWait.h"
#include "utils/kbxStringFuncs.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

// The installer activity report; the month navigator's link runs the same
// command by its name.
void ContributeInstallerReport() {
    ContributeCommand(
        {"InstallerActivityAction", "Installer History", "", 110, "Sales & Scheduling", true, false, 560, "",
         WhenCompanyFileOpen("InstallerActivityAction", [](TMainForm& form) { ShowInstallerReportSettings(&form); }),
         [](TMainForm&, QAction& action) {
             action.setEnabled(true);
             const QString caption = Q(Singularize("Technicians") + " History");
             if (action.text() != caption)
                 action.setText(caption);
         }});
    ContributeRibbonItem({"Reporting", {"InstallerActivityAction"}, TRibbonButtonSize::Small, 30});
}

} // namespace

void RegisterReportsModule() {
    ContributeInstallerReport();
    // The weekly market-research report's command.
    RegisterNpdReportCommand();
}

} // namespace torvane
