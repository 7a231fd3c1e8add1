#include "fSchedule.h"

#include <QLabel>
#include <QVBoxLayout>

namespace torvane {

TSchedulePage::TSchedulePage(QWidget* owner) : TBasePage(owner) {
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel("Install Schedule", this);
    caption->setObjectName("CaptionLabel");
    QFont font = caption->font();
    font.setPointSize(font.pointSize() + 4);
    font.setBold(true);
    caption->setFont(font);
    layout->addWidget(caption);
    layout->addStretch(1);
}

TSchedulePage::~TSchedulePage() = default;

} // namespace torvane
