#pragma once
// TProductFeaturesFrame: the "Features" tab: the product's yes-or-no
// features in a grid bound to the ProductFeatureValues table, sorted by
// feature.
#include <QFrame>

#include "content/ProductDetailsContext.h"

namespace torvane {

class TProductGrid;
class TGridView;

class TProductFeaturesFrame : public QFrame {
    Q_OBJECT
public:
    explicit TProductFeaturesFrame(TProductDetailsContext* context, QWidget* owner = nullptr);

    void ShowFeatures();
    TGridView* ProductFeatureValuesView() const;

private:
    TProductDetailsContext* context_;
    TProductGrid* grid_;
};

} // namespace torvane
