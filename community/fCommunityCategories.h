#pragma once
// TCommunityCategoriesFrame: the forum categories and their forums of the
// "Community" navigation group, asked of the forum service when the group
// is activated with an empty tree. Opening a node shows the category's
// forums or the forum's topics on the forums page.
#include "app/shell/fCategoriesBase.h"

namespace torvane {

class ThvForumCategoryList;
class ThvForumList;

class TCommunityCategoriesFrame : public TCategoriesBaseFrame {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 16;
    Q_INVOKABLE explicit TCommunityCategoriesFrame(QWidget* owner = nullptr);
    ~TCommunityCategoriesFrame() override;

    void Activate() override;
    std::string GetFavoritesKey() override { return "CommunityCategories"; }
    std::string GetNodeCode(QTreeWidgetItem* node) override;
    QTreeWidgetItem* FindFavoriteNode(ThvCategoryFavorite* favorite) override;
    void OpenNode(QTreeWidgetItem* node) override;
    void RebuildTree() override;

    void AddForumCategories(ThvForumCategoryList& categories);
    void AddForums(QTreeWidgetItem* parent, ThvForumList& forums);
};

} // namespace torvane
