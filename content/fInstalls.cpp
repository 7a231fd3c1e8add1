/*
 * Lays out a page with a single caption, whose font is the label's own made bold and four points
 * larger; the trailing stretch keeps it on top.
 */
#include "fInstalls.h"

#include <QLabel>
#include <QVBoxLayout>

namespace torvane {

TInstallsPage::TInstallsPage(QWidget* owner) : TBasePage(owner) {
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel("Custom Installs", this);
    caption->setObjectName("CaptionLabel");
    QFont font = caption->font();
    font.setPointSize(font.pointSize() + 4);
    font.setBold(true);
    caption->setFont(font);
    layout->addWidget(caption);
    layout->addStretch(1);
}

TInstallsPage::~TInstallsPage() = default;

} // namespace torvane
