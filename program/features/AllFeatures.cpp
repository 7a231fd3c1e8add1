#include "AllFeatures.h"

#include "community/CommunityViews.h"
#include "content/ContentModule.h"
#include "navigation/NavigationViews.h"
#include "reports/ReportsModule.h"
#include "sales/SalesModule.h"
#include "scheduling/dmScheduling.h"
#include "solvers/SolverViews.h"

namespace torvane {

void RegisterAllFeatures() {
    RegisterNavigationViews();
    RegisterSolverViews();
    RegisterCommunityViews();
    RegisterSchedulingModule();
    RegisterContentModule();
    RegisterSalesModule();
    RegisterReportsModule();
}

} // namespace torvane
