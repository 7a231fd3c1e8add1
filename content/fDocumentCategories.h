#pragma once
// TDocumentCategoriesFrame: the document category tree of the "Documents"
// navigation group: every category that holds documents, itself or below
// it. Opening a category loads its documents once and shows them on the
// documents page.
#include "app/shell/fCategoriesBase.h"

namespace torvane {

class ThvDocumentCategory;
class ThvDocumentCategoryList;

class TDocumentCategoriesFrame : public TCategoriesBaseFrame {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 13;
    Q_INVOKABLE explicit TDocumentCategoriesFrame(QWidget* owner = nullptr);
    ~TDocumentCategoriesFrame() override;

    void Activate() override;
    std::string GetFavoritesKey() override { return "DocumentCategories"; }
    std::string GetNodeCode(QTreeWidgetItem* node) override;
    QTreeWidgetItem* FindFavoriteNode(ThvCategoryFavorite* favorite) override;
    void OpenNode(QTreeWidgetItem* node) override;
    void RebuildTree() override;

    void AddCategories(QTreeWidgetItem* parent, ThvDocumentCategoryList& categories);
    static bool HasDocuments(const ThvDocumentCategory& category);
};

} // namespace torvane
