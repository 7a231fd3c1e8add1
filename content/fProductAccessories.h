#pragma once
// The "Accessories" tab: TProductAccessoriesFrame holds two
// TProductAccessoriesBaseFrame sheets, "Accessories" (the product's
// accessories) and "Accessory To" (the products it is an accessory to),
// each a grid of part number, manufacturer and whether it is required, with
// the description as a grey preview line under each row.
#include <QFrame>

#include "content/ProductDetailsContext.h"

class QTabWidget;

namespace torvane {

class TProductGrid;
class TGridView;

class TProductAccessoriesBaseFrame : public QFrame {
    Q_OBJECT
public:
    explicit TProductAccessoriesBaseFrame(QWidget* owner = nullptr);

    // Binds ProductView to the table, sorted by manufacturer, then part number.
    void SetDataSource(TDAMemDataTable* source);
    TGridView* ProductView() const;

private:
    TProductGrid* grid_;
};

class TProductAccessoriesFrame : public QFrame {
    Q_OBJECT
public:
    explicit TProductAccessoriesFrame(TProductDetailsContext* context, QWidget* owner = nullptr);

    void ShowAccessories();
    QTabWidget* PageControl() const { return pageControl_; }
    TProductAccessoriesBaseFrame* ProductAccessories() const { return productAccessories_; }
    TProductAccessoriesBaseFrame* AccessoryProducts() const { return accessoryProducts_; }

private:
    TProductDetailsContext* context_;
    QTabWidget* pageControl_;
    TProductAccessoriesBaseFrame* productAccessories_;
    TProductAccessoriesBaseFrame* accessoryProducts_;
};

} // namespace torvane
