#include "fPreview.h"

#include <QLabel>
#include <QVBoxLayout>

namespace torvane {

TPreviewPage::TPreviewPage(QWidget* owner) : TBasePage(owner) {
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel("Document Preview", this);
    caption->setObjectName("CaptionLabel");
    QFont font = caption->font();
    font.setPointSize(font.pointSize() + 4);
    font.setBold(true);
    caption->setFont(font);
    layout->addWidget(caption);
    layout->addStretch(1);
}

TPreviewPage::~TPreviewPage() = default;

void TPreviewPage::Navigate(const std::string& fileOrUrl) { address_ = fileOrUrl; }

} // namespace torvane
