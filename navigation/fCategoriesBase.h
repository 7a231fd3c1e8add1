#pragma once
// TCategoriesBaseFrame: the base of the category navigators of the
// navigation bar: a tree of categories that the frame refills with
// RebuildTree. The concrete frames are TVehicleCategoriesFrame,
// TDocumentCategoriesFrame, TProductCategoriesFrame,
// TInstallCategoriesFrame, TCommunityCategoriesFrame,
// TSolverCategoriesFrame and TVehicleFavoritesFrame.
#include "navigation/fNavigatorBase.h"

class QTreeWidget;

namespace torvane {

class TCategoriesBaseFrame : public TNavigatorBaseFrame, public ICategoriesFrame {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TCategoriesBaseFrame(QWidget* owner = nullptr);
    ~TCategoriesBaseFrame() override;

    // Refills the tree (the base empties it).
    void RebuildTree() override;

    QTreeWidget* CategoryTree() const { return tree_; }

private:
    QTreeWidget* tree_;
};

} // namespace torvane
