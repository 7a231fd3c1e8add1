/*
 * Registers the page and navigator frame classes first, then adds the shell entries that refer to
 * them.
 */
#include "SolverViews.h"

#include "app/shell/NavigatorFrames.h"
#include "app/shell/fBase.h"
#include "solvers/fSolverCategories.h"
#include "solvers/fSolvers.h"

namespace torvane {

void RegisterSolverViews() {
    RegisterPageClass(PageClassOf<TSolversPage>());
    RegisterNavigatorFrameClass(&TSolverCategoriesFrame::staticMetaObject);
    ContributeSolversToShell();
}

} // namespace torvane
