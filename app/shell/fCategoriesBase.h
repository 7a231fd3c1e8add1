#pragma once
// TCategoriesBaseFrame: the base of the category navigators of the
// navigation bar. From the top: the "Favorite Folders" header, the
// favourites (or, with none, "Drag Your Favorite Folders Here"), the "All
// Folders" header, a help line and the category tree. The user drags
// category nodes into the favourites area and back out of it; each concrete
// frame names its favourites key (GetFavoritesKey) and its nodes by node
// codes (GetNodeCode, FindFavoriteNode), and the favourites are saved to the
// registry as they change and when the frame is finished (Finalize, run by
// the destructor of the concrete frame or here).
//
// Node data: a category-tree node keeps its object (a structure object, an
// action) under kCategoryNodeDataRole and what kind of object it is under
// kNodeKindRole (NavigatorNodes.h). FindNodeByData looks the object up in an
// index of the tree that is rebuilt after the nodes change.
#include <QHash>
#include <QIcon>
#include <QList>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/shell/NavigatorNodes.h"
#include "app/shell/fNavigatorBase.h"
#include "utils/widgets/QtText.h"

class QLabel;
class QTreeWidgetItem;
class QVBoxLayout;

namespace torvane {

class TFlowPanel;
class THeaderPanel;
class TNavigatorTree;
class ThvCategoryFavorite;
class ThvCategoryFavoriteList;

// The folder images (indexes of the main window's 16-pixel images) of
// category nodes and their favourites.
inline constexpr int kFolderImage = 37;
inline constexpr int kFolderSelectedImage = 38;
// A horizontal (tabular) category's node and favourite.
inline constexpr int kTabularCategoryImage = 137;

// The registry key of every frame's favourites, followed by its own key.
inline constexpr const char* kFavoriteCategoriesKey = "Software\\Brenmoor, Inc.\\Torvane\\FavoriteCategories\\";

class TCategoriesBaseFrame : public TNavigatorBaseFrame, public ICategoriesFrame {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TCategoriesBaseFrame(QWidget* owner = nullptr);
    ~TCategoriesBaseFrame() override;

    // The steps of construction that need the concrete frame's overrides:
    // the favourites list on the frame's key, then LoadFavorites. A concrete
    // frame calls it at the end of its constructor; it runs once.
    void Initialize();
    // Saves the favourites while the concrete frame is whole (its
    // destructor calls it); runs once.
    void Finalize();

    // --- navigator hooks
    void Activate() override;
    void ApplyLookAndFeel() override;

    // --- overridable operations
    virtual std::string GetFavoritesKey();
    // The images of a favourite's node; default: the folder images.
    virtual int GetFavoriteImageIndex(ThvCategoryFavorite* favorite);
    virtual int GetFavoriteSelectedIndex(ThvCategoryFavorite* favorite);
    virtual std::string GetNodeCode(QTreeWidgetItem* node);
    virtual QTreeWidgetItem* FindFavoriteNode(ThvCategoryFavorite* favorite);
    // Opens a favourites-tree node (null: the selected one).
    virtual void OpenFavorite(QTreeWidgetItem* node);
    // Shows what a category node stands for.
    virtual void OpenNode(QTreeWidgetItem* node);
    void RebuildTree() override;
    virtual void LoadFavorites();
    // Writes the favourites to their key (none: nothing).
    void SaveFavorites();

    // Drag-over and drop of the favourites area (its tree, panel, the
    // empty-favourites panel and its label); Source is the drag's source.
    virtual bool NoFavoritesPanelDragOver(QObject* source);
    virtual void NoFavoritesPanelDragDrop(QObject* source);
    // The category tree accepts favourites dragged back to remove them.
    bool CategoryTreeDragOver(QObject* source);
    void CategoryTreeDragDrop(QObject* source);

    // --- operations
    void SetFavoritesVisible(bool value);
    bool FavoritesVisible() const { return FFavoritesVisible; }
    bool FirstActivation() const { return FFirstActivation; }
    void UpdateFavoritesPanel();
    bool IsNewFavorite(QTreeWidgetItem* node);
    QTreeWidgetItem* AddFavoriteNode(ThvCategoryFavorite* favorite);
    // Adds the category tree's selected node as a favourite (the drop);
    // refuses, with a message, a name that differs from another favourite's
    // only in case. Answers the new favourites node, null when none.
    QTreeWidgetItem* AddSelectedAsFavorite(TNavigatorTree* tree);
    // Removes the selected favourite and its node.
    void RemoveSelectedFavorite();
    QTreeWidgetItem* FindNodeByData(const QVariant& data);
    void SelectNodeByData(const QVariant& data, bool open) override;
    void OpenCategoryNode(QTreeWidgetItem* node);
    static void SplitCode(const std::string& code, std::string& kind, std::string& id);
    void FitFavoritesTree();

    // The icon of a node with its image and selected image (indexes of the
    // main window's 16-pixel images; -1: none).
    static QIcon NodeIcon(int imageIndex, int selectedIndex);

    // The category tree's nodes changed: the data index is rebuilt on the
    // next look-up.
    void InvalidateNodeIndex() { FNodeIndexValid = false; }

    ThvCategoryFavoriteList& Favorites() const { return *FFavorites; }
    TNavigatorTree* CategoryTree() const { return CategoryTree_; }
    TNavigatorTree* FavoritesTree() const { return FavoritesTree_; }
    THeaderPanel* FavoritesHeaderPanel() const { return FavoritesHeaderPanel_; }
    THeaderPanel* HeaderPanel() const { return HeaderPanel_; }
    QWidget* FavoritesPanel() const { return FavoritesPanel_; }
    QWidget* NoFavoritesPanel() const { return NoFavoritesPanel_; }
    QLabel* NoFavLabel() const { return NoFavLabel_; }
    TFlowPanel* HelpPanel() const { return HelpPanel_; }

protected:
    // Refills the category tree under the wait cursor and one update of the
    // tree: every node cleared, AddNodes run, the whole tree expanded and
    // its first node selected and scrolled into view.
    void RefillCategoryTree(const std::function<void()>& addNodes);
    // The group became active: a tree still empty while the application
    // data is there has LoadContent run and is rebuilt; then the selected
    // node opens.
    void ActivateCategoryTree(const std::function<void()>& loadContent);
    // A new node with its text and images (not yet in a tree).
    static QTreeWidgetItem* NewCategoryNode(const QString& text, int imageIndex, int selectedIndex);
    // Adds the nodes below Parent, or at the top of the category tree when
    // Parent is null.
    void AddCategoryNodes(QTreeWidgetItem* parent, const QList<QTreeWidgetItem*>& nodes);
    // The first category-tree node that matches; null when none.
    QTreeWidgetItem* FindCategoryNode(const std::function<bool(QTreeWidgetItem*)>& matches) const;
    // Reads a favourite's "<kind>;<id>" code: true with its id when the kind
    // is Kind (in any case) and the id a whole number.
    static bool FavoriteCodeId(const ThvCategoryFavorite* favorite, const char* kind, std::int32_t& id);
    // The node a favourite's "<code kind>;<id>" code stands for: the first
    // node of that node kind whose object's id (IdOf) is the code's id; null
    // when the code is of another kind or no node matches.
    template <class TObject, class TIdOf>
    QTreeWidgetItem* FindFavoriteNodeOf(const ThvCategoryFavorite* favorite, const char* codeKind, TNodeKind kind,
                                        TIdOf idOf) const {
        std::int32_t wanted = 0;
        if (!FavoriteCodeId(favorite, codeKind, wanted))
            return nullptr;
        return FindNodeOf<TObject>(kind, wanted, idOf);
    }
    // The first category-tree node of that kind whose object's id is Id.
    template <class TObject, class TIdOf>
    QTreeWidgetItem* FindNodeOf(TNodeKind kind, std::int32_t id, TIdOf idOf) const {
        return FindCategoryNode([kind, id, idOf](QTreeWidgetItem* node) {
            const TObject* object = NodeObjectAs<TObject>(node, kind);
            return object && std::invoke(idOf, *object) == id;
        });
    }
    // A node of that kind per category of the list that Shown accepts, with
    // the category's own shown categories below it, in list order, under
    // Parent (null: at the top of the category tree). The nodes are built off
    // the tree and attached in one step; answers the nodes added at this
    // level.
    template <class TCategoryList, class TShown>
    QList<QTreeWidgetItem*> AddCategoryBranch(QTreeWidgetItem* parent, TCategoryList& categories, TNodeKind kind,
                                              const TShown& shown) {
        QList<QTreeWidgetItem*> children;
        for (int i = 0; i < categories.GetCount(); ++i) {
            auto* category = categories.GetItem(i);
            if (!shown(*category))
                continue;
            QTreeWidgetItem* node = NewCategoryNode(Q(category->Category()), kFolderImage, kFolderSelectedImage);
            SetNodeObject(node, kind, category);
            children.append(node);
            AddCategoryBranch(node, category->Categories(), kind, shown);
        }
        AddCategoryNodes(parent, children);
        return children;
    }
    // The selected node of the category tree; null when none.
    QTreeWidgetItem* SelectedCategoryNode() const;
    // Puts the panels into the frame's column in their order; a concrete
    // frame with panels of its own replaces it.
    virtual void ArrangePanels();
    QVBoxLayout* FrameLayout() const { return FLayout; }
    // Whether a drag's source is that tree (the tree or its viewport).
    static bool DragComesFrom(QObject* source, QWidget* tree);
    // The favourite a favourites node stands for.
    static ThvCategoryFavorite* FavoriteOf(QTreeWidgetItem* node);
    bool eventFilter(QObject* watched, QEvent* event) override;

    THeaderPanel* FavoritesHeaderPanel_;
    QWidget* FavoritesPanel_;
    QWidget* PaddingPanel_;
    TNavigatorTree* FavoritesTree_;
    QWidget* NoFavoritesPanel_;
    QLabel* NoFavLabel_;
    QLabel* FavoritesImage_;
    THeaderPanel* HeaderPanel_;
    TFlowPanel* HelpPanel_;
    TNavigatorTree* CategoryTree_;

private:
    void CategoryTreeMouseUp(QMouseEvent* event);
    void CategoryTreeKeyUp(int virtualKey);
    void FavoritesTreeMouseUp(QMouseEvent* event);
    void FavoritesTreeKeyUp(int virtualKey);
    void BuildNodeIndex();

    QVBoxLayout* FLayout;
    bool FFirstActivation = true;
    bool FFavoritesVisible = true;
    std::unique_ptr<ThvCategoryFavoriteList> FFavorites;
    bool FInitialized = false;
    bool FFinalized = false;
    QHash<const void*, QTreeWidgetItem*> FNodeIndex;
    bool FNodeIndexValid = false;
};

} // namespace torvane
