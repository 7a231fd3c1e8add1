#include "fProducts.h"

#include <QLabel>
#include <QVBoxLayout>

namespace torvane {

TProductsPage::TProductsPage(QWidget* owner) : TBasePage(owner) {
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel("Product Browse", this);
    caption->setObjectName("CaptionLabel");
    QFont font = caption->font();
    font.setPointSize(font.pointSize() + 4);
    font.setBold(true);
    caption->setFont(font);
    layout->addWidget(caption);
    layout->addStretch(1);
}

TProductsPage::~TProductsPage() = default;

} // namespace torvane
