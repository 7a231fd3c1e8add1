/*
 * Builds the one tree, without a header, that fills the frame edge to edge, and empties it on
 * RebuildTree; derived navigators override that to put their own categories in.
 */
#include "fCategoriesBase.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace torvane {

TCategoriesBaseFrame::TCategoriesBaseFrame(QWidget* owner) : TNavigatorBaseFrame(owner) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tree_ = new QTreeWidget(this);
    tree_->setObjectName("CategoryTree");
    tree_->setHeaderHidden(true);
    tree_->setFrameShape(QFrame::NoFrame);
    layout->addWidget(tree_);
}

TCategoriesBaseFrame::~TCategoriesBaseFrame() = default;

void TCategoriesBaseFrame::RebuildTree() { tree_->clear(); }

} // namespace torvane
