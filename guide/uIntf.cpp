/*
 * Selects a folder's node in its tree by searching a navigator's folder list.
 */
#include "guide/uIntf.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>

#include "guide/core/uInstallProjects.h"

namespace torvane {

bool SelectFolderNode(const TProjectFolderNodes& nodes, const std::string& folder) {
    // A matching entry without a node or tree is passed over and the search goes on.
    for (const TProjectFolderNode& entry : nodes)
        if (SamePath(entry.Path, folder) && entry.Node && entry.Node->treeWidget()) {
            entry.Node->treeWidget()->setCurrentItem(entry.Node);
            return true;
        }
    return false;
}

} // namespace torvane
