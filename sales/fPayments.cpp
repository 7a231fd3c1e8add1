#include "fPayments.h"

#include <QLabel>
#include <QVBoxLayout>

namespace torvane {

TPaymentsPage::TPaymentsPage(QWidget* owner) : TBasePage(owner) {
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel("Browse Payments", this);
    caption->setObjectName("CaptionLabel");
    QFont font = caption->font();
    font.setPointSize(font.pointSize() + 4);
    font.setBold(true);
    caption->setFont(font);
    layout->addWidget(caption);
    layout->addStretch(1);
}

TPaymentsPage::~TPaymentsPage() = default;

} // namespace torvane
