#pragma once
// The parts of the vehicle views that other features provide: the vehicle
// information page's document, product and community sheets and the
// attribute sheet's product details panel. The feature that owns a part's
// frame registers a factory under the part's id at start; the vehicle views
// create the part by that id and know it only through the interfaces below.
// A part nobody registered is missing: its sheet stays empty and the panel is
// left out.
#include <QFrame>
#include <functional>
#include <string>

#include "app/shell/NavigatorNodes.h"

namespace torvane {

class ThvProduct;

// The ids of the parts.
inline constexpr const char* kVehicleDocumentsSheet = "DocumentsSheet";
inline constexpr const char* kVehicleProductsSheet = "ProductsSheet";
inline constexpr const char* kVehicleCommunitySheet = "CommunitySheet";
inline constexpr const char* kProductDetailsPanel = "ProductDetailsPanel";

// A factory makes a new part owned by Owner.
using TVehiclePartFactory = std::function<QWidget*(QWidget* owner)>;

// Registers (or replaces) the factory of a part.
void RegisterVehiclePart(const std::string& partId, TVehiclePartFactory factory);
// A new part of that id; null when no factory is registered for it.
QWidget* CreateVehiclePart(const std::string& partId, QWidget* owner);

// A new part of that id as T; null when none is registered or the part
// registered is no T.
template <class T> T* CreateVehiclePartAs(const std::string& partId, QWidget* owner) {
    QWidget* part = CreateVehiclePart(partId, owner);
    if (auto* typed = dynamic_cast<T*>(part))
        return typed;
    delete part;
    return nullptr;
}

// What the information page asks of a sheet another feature provides (the
// sheet is a TBasePage that also implements this).
class IVehicleSheet {
public:
    virtual ~IVehicleSheet() = default;
    // Shows, for the loaded vehicle, what a node of the Vehicles navigator
    // stands for: an object of Kind, or the sheet's own section node (such
    // as "Community") with the kind None and no object. False when the sheet
    // shows no such node.
    virtual bool ShowVehicleNode(TNodeKind kind, void* object) = 0;
};

// The product details panel below the attribute sheet's grid: everything
// known about the product of the selected row.
class TProductDetailsPanel : public QFrame {
    Q_OBJECT
public:
    using QFrame::QFrame;

    // Shows the product (not owned; null: none); the panel is shown exactly
    // when it has one.
    virtual void SetProduct(ThvProduct* product) = 0;
    virtual ThvProduct* Product() const = 0;
    // Follows the main window's fonts.
    virtual void UpdateFonts() = 0;
};

} // namespace torvane
