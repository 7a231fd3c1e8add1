#pragma once
// TVehicleFavoritesFrame: the "Favorite Vehicles" navigation group: one node per
// favourite vehicle of the application data module's list.
#include "navigation/fCategoriesBase.h"

class QTreeWidgetItem;

namespace torvane {

class ThvVehicleFavorite;

class TVehicleFavoritesFrame : public TCategoriesBaseFrame {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVehicleFavoritesFrame(QWidget* owner = nullptr);
    ~TVehicleFavoritesFrame() override;

    // One node per favourite, in the list's order.
    void RebuildTree() override;
    // Adds a node for a new favourite.
    QTreeWidgetItem* AddVehicleNode(const ThvVehicleFavorite& favorite);
};

} // namespace torvane
