#pragma once
// TProductsInfoFrame: the "Products" sheet of the vehicle information page,
// the catalogue's product browse frame for one vehicle.
#include "content/fProducts.h"

namespace torvane {

class TProductsInfoFrame : public TProductsBase {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TProductsInfoFrame(QWidget* owner = nullptr);
};

} // namespace torvane
