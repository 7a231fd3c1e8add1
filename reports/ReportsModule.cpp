#include "ReportsModule.h"

#include "reports/NpdReportCommand.h"

namespace torvane {

void RegisterReportsModule() {
    // The weekly market-research report's command.
    RegisterNpdReportCommand();
}

} // namespace torvane
