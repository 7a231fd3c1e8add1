#include "SchedulingOptionsPage.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/options/fOptionsBase.h"

namespace torvane {

QVBoxLayout* LayOutOptionsPage(TOptionsBaseFrame* page, const QString& title, const QString& text, int imageIndex) {
    auto* header = new TOptionsFlowPanel(QStringLiteral("HeaderPanel"), title, text, imageIndex, page);
    header->SetClickable(false);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(header);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 4, 8, 0);
    layout->addLayout(body, 1);
    return body;
}

QLabel* BoldLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QLabel* WrappedLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace torvane
