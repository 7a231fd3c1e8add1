/*
 * Gives a page without other content its heading; the page becomes the parent of label and layout,
 * so it must not have a layout yet.
 */
#include "app/shell/CaptionPage.h"

#include <QLabel>
#include <QVBoxLayout>

namespace torvane {

void LayOutCaptionOnly(QWidget* page, const QString& caption) {
    auto* layout = new QVBoxLayout(page);
    auto* label = new QLabel(caption, page);
    label->setObjectName("CaptionLabel");
    QFont font = label->font();
    font.setPointSize(font.pointSize() + 4);
    font.setBold(true);
    label->setFont(font);
    layout->addWidget(label);
    layout->addStretch(1);
}

} // namespace torvane
