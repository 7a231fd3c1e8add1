/*
 * Builds a page with one bold caption, four points larger than the label's own font and held at
 * the top by the stretch below it.
 */
#include "fForums.h"

#include <QLabel>
#include <QVBoxLayout>

namespace torvane {

TForumsPage::TForumsPage(QWidget* owner) : TBasePage(owner) {
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel("Community Forums", this);
    caption->setObjectName("CaptionLabel");
    QFont font = caption->font();
    font.setPointSize(font.pointSize() + 4);
    font.setBold(true);
    caption->setFont(font);
    layout->addWidget(caption);
    layout->addStretch(1);
}

TForumsPage::~TForumsPage() = default;

} // namespace torvane
