#include "fSolvers.h"

#include <QLabel>
#include <QVBoxLayout>

namespace torvane {

TSolversPage::TSolversPage(QWidget* owner) : TBasePage(owner) {
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel("Problem Solvers", this);
    caption->setObjectName("CaptionLabel");
    QFont font = caption->font();
    font.setPointSize(font.pointSize() + 4);
    font.setBold(true);
    caption->setFont(font);
    layout->addWidget(caption);
    layout->addStretch(1);
}

TSolversPage::~TSolversPage() = default;

} // namespace torvane
