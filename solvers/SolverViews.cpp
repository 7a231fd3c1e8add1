#include "SolverViews.h"

#include "app/NavigatorFrames.h"
#include "app/fBase.h"
#include "solvers/fSolvers.h"

namespace torvane {

void RegisterSolverViews() {
    RegisterPageClass(PageClassOf<TSolversPage>());
}

} // namespace torvane
