#pragma once
// TProductsPage: the "Product Browse" page of the product catalogue.
#include "app/shell/fBase.h"

namespace torvane {

class TProductsPage : public TBasePage {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TProductsPage(QWidget* owner = nullptr);
    ~TProductsPage() override;
};

} // namespace torvane
