#pragma once
// TVehicleFavoritesFrame: the "Favorite Vehicles" navigation group: a
// "Favorites" root with one node per favourite vehicle of the application
// data module's list, and five commands below it: Display Vehicle, Rename
// Entry, Restore Description, Delete Entry and Clear Favorites. The tree is
// built once when the main window starts and then changed in place; the
// list reaches the registry when the data module saves it at the end of
// the run. It keeps no favourite folders.
#include "app/shell/fCategoriesBase.h"

class QAction;
class QTreeWidgetItem;

namespace torvane {

class ThvVehicleFavorite;

class TVehicleFavoritesFrame : public TCategoriesBaseFrame {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 19;

    Q_INVOKABLE explicit TVehicleFavoritesFrame(QWidget* owner = nullptr);
    ~TVehicleFavoritesFrame() override;

    void ApplyLookAndFeel() override;
    // The "Favorites" root and one node per favourite, in the list's order.
    void RebuildTree() override;
    // A node for a favourite just added, selected.
    QTreeWidgetItem* AddVehicleNode(ThvVehicleFavorite& favorite);

    // In-place editing only of favourite nodes.
    bool CanEditNode() const;
    // The edited name: taken unless another favourite has it (letter case
    // aside), which would leave one registry value for both.
    void NodeEdited(QTreeWidgetItem* node, const QString& text);
    void TreeDblClick();

    // The favourite of the selected node; null for the root or none.
    ThvVehicleFavorite* SelectedFavorite() const;
    void UpdateActions();

    void DisplayActionExecute();
    void RenameActionExecute();
    void RestoreActionExecute();
    void DeleteActionExecute();
    void ClearActionExecute();

    QAction* DisplayAction() const { return DisplayAction_; }
    QAction* RenameAction() const { return RenameAction_; }
    QAction* RestoreAction() const { return RestoreAction_; }
    QAction* DeleteAction() const { return DeleteAction_; }
    QAction* ClearAction() const { return ClearAction_; }
    QWidget* ActionPanel() const { return ActionPanel_; }

private:
    QAction* NewAction(const char* name, const char* caption, const char* hint, int image,
                       void (TVehicleFavoritesFrame::*execute)());
    void AddLinkRow(QAction* action, const char* caption, int rowImage);
    // Names the favourite and its node; refuses, with a message, a name
    // another favourite has (letter case aside).
    bool RenameFavorite(QTreeWidgetItem* node, const std::string& name);

    QWidget* ActionPanel_ = nullptr;
    QAction* DisplayAction_ = nullptr;
    QAction* RenameAction_ = nullptr;
    QAction* RestoreAction_ = nullptr;
    QAction* DeleteAction_ = nullptr;
    QAction* ClearAction_ = nullptr;
    bool FSettingText = false;
};

} // namespace torvane
