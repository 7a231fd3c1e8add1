/*
 * Lists the favorite vehicles of ApplicationData as a flat tree, one node each, with the vehicle
 * id stored in the node. RebuildTree clears the tree and adds every entry through AddVehicleNode,
 * which can also append a single one.
 */
#include "fVehicleFavorites.h"

#include <QTreeWidget>

#include "app/core/dmApplication.h"
#include "app/shell/fMain.h"
#include "navigation/NavigatorWidgets.h"
#include "navigation/client/hvVehicleFavorites.h"

namespace torvane {

TVehicleFavoritesFrame::TVehicleFavoritesFrame(QWidget* owner) : TCategoriesBaseFrame(owner) {
    // It keeps no favourite folders of its own.
    Initialize();
    SetFavoritesVisible(false);
}

TVehicleFavoritesFrame::~TVehicleFavoritesFrame() = default;

void TVehicleFavoritesFrame::RebuildTree() {
    CategoryTree()->clear();
    if (!ApplicationData)
        return;
    // A null list leaves the tree empty, and null entries are skipped.
    ThvVehicleFavoriteList* favorites = ApplicationData->GetFavorites();
    for (std::int32_t i = 0; favorites && i < favorites->Count(); ++i)
        if (ThvVehicleFavorite* favorite = favorites->GetItem(i))
            AddVehicleNode(*favorite);
}

QTreeWidgetItem* TVehicleFavoritesFrame::AddVehicleNode(const ThvVehicleFavorite& favorite) {
    // Constructing the node with the tree as parent already appends it at the top level.
    auto* node = new QTreeWidgetItem(CategoryTree());
    node->setText(0, QString::fromUtf8(favorite.Name().c_str()));
    node->setData(0, Qt::UserRole, favorite.VehicleId());
    if (MainForm)
        node->setIcon(0, MainForm->ImageIcon(35));
    return node;
}

} // namespace torvane
