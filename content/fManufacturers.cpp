#include "fManufacturers.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "navigation/structures/hvProductStructure.h"

namespace torvane {

TManufacturersPage::TManufacturersPage(QWidget* owner) : TBasePage(owner) {
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel("Manufacturers", this);
    caption->setObjectName("CaptionLabel");
    QFont font = caption->font();
    font.setPointSize(font.pointSize() + 4);
    font.setBold(true);
    caption->setFont(font);
    layout->addWidget(caption);
    list_ = new QListWidget(this);
    list_->setObjectName("ManufacturerList");
    layout->addWidget(list_, 1);
}

TManufacturersPage::~TManufacturersPage() = default;

void TManufacturersPage::ShowManufacturers(ThvManufacturerList* manufacturers) {
    list_->clear();
    for (int i = 0; manufacturers && i < manufacturers->Count(); ++i)
        if (ThvManufacturer* manufacturer = manufacturers->GetItem(i))
            list_->addItem(QString::fromUtf8(manufacturer->Manufacturer.c_str()));
}

} // namespace torvane
