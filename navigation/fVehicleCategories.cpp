/*
 * Passes the owner to the category tree base and keeps no data of its own.
 */
#include "fVehicleCategories.h"

namespace torvane {

TVehicleCategoriesFrame::TVehicleCategoriesFrame(QWidget* owner) : TCategoriesBaseFrame(owner) {}

TVehicleCategoriesFrame::~TVehicleCategoriesFrame() = default;

void TVehicleCategoriesFrame::RebuildVehicleBranches() {}

} // namespace torvane
