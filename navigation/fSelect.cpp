/*
 * Builds a page with a bold caption four points above its default font size, held at the top by
 * the stretch that fills the remaining height.
 */
#include "fSelect.h"

#include <QLabel>
#include <QVBoxLayout>

namespace torvane {

TSelectPage::TSelectPage(QWidget* owner) : TBasePage(owner) {
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel("Vehicle Selection", this);
    caption->setObjectName("CaptionLabel");
    QFont font = caption->font();
    font.setPointSize(font.pointSize() + 4);
    font.setBold(true);
    caption->setFont(font);
    layout->addWidget(caption);
    layout->addStretch(1);
}

TSelectPage::~TSelectPage() = default;

} // namespace torvane
