#pragma once
// TVehicleCategoriesFrame: the vehicle category tree of the "Vehicles" navigation group:
// the selected vehicle's information by category.
#include "navigation/fCategoriesBase.h"

namespace torvane {

class TVehicleCategoriesFrame : public TCategoriesBaseFrame, public IVehicleCategoriesFrame {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVehicleCategoriesFrame(QWidget* owner = nullptr);
    ~TVehicleCategoriesFrame() override;

    // Rebuilds the branches that depend on the current vehicle.
    void RebuildVehicleBranches() override;
};

} // namespace torvane
