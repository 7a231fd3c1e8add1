#pragma once
// TSolverCategoriesFrame: the fixed tree of calculator groups and
// calculators of the "Problem Solvers" navigation group. Every node keeps
// its number (1 to 29, one number space for groups and calculators) as its
// data; opening a node hands it to the calculators page.
#include "app/shell/fCategoriesBase.h"

namespace torvane {

class TSolverCategoriesFrame : public TCategoriesBaseFrame {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TSolverCategoriesFrame(QWidget* owner = nullptr);
    ~TSolverCategoriesFrame() override;

    void Activate() override;
    std::string GetFavoritesKey() override { return "ProblemSolvers"; }
    // The images of the node the favourite finds; the category images when
    // it finds none.
    int GetFavoriteImageIndex(ThvCategoryFavorite* favorite) override;
    int GetFavoriteSelectedIndex(ThvCategoryFavorite* favorite) override;
    std::string GetNodeCode(QTreeWidgetItem* node) override;
    QTreeWidgetItem* FindFavoriteNode(ThvCategoryFavorite* favorite) override;
    void OpenNode(QTreeWidgetItem* node) override;
    // Adds the fixed nodes to an empty tree; nothing when it has nodes.
    void RebuildTree() override;

    // The number a node stands for; 0 for none.
    static int NodeNumber(const QTreeWidgetItem* node);
};

} // namespace torvane
