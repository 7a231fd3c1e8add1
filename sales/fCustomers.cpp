#include "fCustomers.h"

#include <QLabel>
#include <QVBoxLayout>

namespace torvane {

TCustomersPage::TCustomersPage(QWidget* owner) : TBasePage(owner) {
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel("Browse Customers", this);
    caption->setObjectName("CaptionLabel");
    QFont font = caption->font();
    font.setPointSize(font.pointSize() + 4);
    font.setBold(true);
    caption->setFont(font);
    layout->addWidget(caption);
    layout->addStretch(1);
}

TCustomersPage::~TCustomersPage() = default;

} // namespace torvane
