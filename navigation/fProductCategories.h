#pragma once
// TProductCategoriesFrame: the product category tree of the "Products" navigation group.
#include "navigation/fCategoriesBase.h"

namespace torvane {

class TProductCategoriesFrame : public TCategoriesBaseFrame {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TProductCategoriesFrame(QWidget* owner = nullptr);
    ~TProductCategoriesFrame() override;
};

} // namespace torvane
