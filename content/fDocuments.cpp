#include "fDocuments.h"

#include <QLabel>
#include <QVBoxLayout>

namespace torvane {

TDocumentsPage::TDocumentsPage(QWidget* owner) : TBasePage(owner) {
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel("Document Browse", this);
    caption->setObjectName("CaptionLabel");
    QFont font = caption->font();
    font.setPointSize(font.pointSize() + 4);
    font.setBold(true);
    caption->setFont(font);
    layout->addWidget(caption);
    layout->addStretch(1);
}

TDocumentsPage::~TDocumentsPage() = default;

} // namespace torvane
