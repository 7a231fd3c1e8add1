// The program entry: registers the modules of the later folders with the
// application core, then runs the start-up and the message loop.
#include "app/ExceptionHandlers.h"
#include "app/Startup.h"
#include "content/dmDataAbstract.h"
#include "navigation/NavigationViews.h"
#include "sales/SalesModule.h"
#include "scheduling/dmScheduling.h"
#include "solvers/SolverViews.h"

int main(int argc, char** argv) {
    torvane::TApplication application(argc, argv);
    torvane::RegisterNavigationViews();
    torvane::RegisterSolverViews();
    torvane::RegisterSchedulingModule();
    torvane::RegisterContentModule();
    torvane::RegisterSalesModule();
    return torvane::RunApplication(application);
}
