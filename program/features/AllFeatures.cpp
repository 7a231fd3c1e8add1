/*
 * Runs the features' registration functions one after another, each once and in a fixed order, so
 * a new feature takes effect only when called here.
 */
#include "AllFeatures.h"

#include "community/CommunityViews.h"
#include "content/ContentModule.h"
#include "guide/GuideViews.h"
#include "reports/ReportsModule.h"
#include "sales/SalesModule.h"
#include "scheduling/dmScheduling.h"
#include "solvers/SolverViews.h"

namespace torvane {

void RegisterAllFeatures() {
    RegisterGuideViews();
    RegisterSolverViews();
    RegisterCommunityViews();
    RegisterSchedulingModule();
    RegisterContentModule();
    RegisterSalesModule();
    RegisterReportsModule();
}

} // namespace torvane
