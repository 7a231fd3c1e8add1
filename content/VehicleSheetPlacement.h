#pragma once
// Where the vehicle's document and product sheets sit: a sheet of the
// information page's page control ("PageControl"). A sheet counts as shown
// while the main window's active page holds it and that control shows the
// sheet's index.
class QWidget;

namespace torvane {

// The information page's sheet indexes of the two sheets.
inline constexpr int kVehicleDocumentsSheetIndex = 1;
inline constexpr int kVehicleProductsSheetIndex = 2;

bool IsVehicleSheetShown(const QWidget* sheetFrame, int sheetIndex);

// Selects and opens the category in the Vehicles navigator, which has the
// information page show it; false when there is no such navigator.
bool OpenInVehicleNavigator(const void* category);

} // namespace torvane
