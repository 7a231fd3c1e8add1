#pragma once
// TManufacturersPage: the "Manufacturers" page: the product manufacturers.
#include "app/shell/fBase.h"

class QListWidget;

namespace torvane {

class ThvManufacturerList;

class TManufacturersPage : public TBasePage {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TManufacturersPage(QWidget* owner = nullptr);
    ~TManufacturersPage() override;

    // Fills the page from the application's manufacturer list.
    void ShowManufacturers(ThvManufacturerList* manufacturers);

private:
    QListWidget* list_;
};

} // namespace torvane
