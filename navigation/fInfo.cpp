/*
 * Builds a page with a bold caption four points larger than its default font; the stretch below
 * takes the spare height and keeps the caption at the top.
 */
#include "fInfo.h"

#include <QLabel>
#include <QVBoxLayout>

namespace torvane {

TInfoPage::TInfoPage(QWidget* owner) : TBasePage(owner) {
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel("Vehicle Information", this);
    caption->setObjectName("CaptionLabel");
    QFont font = caption->font();
    font.setPointSize(font.pointSize() + 4);
    font.setBold(true);
    caption->setFont(font);
    layout->addWidget(caption);
    layout->addStretch(1);
}

TInfoPage::~TInfoPage() = default;

void TInfoPage::ShowSelection() {}

} // namespace torvane
