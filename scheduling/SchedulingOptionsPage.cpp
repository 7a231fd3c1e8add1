/*
 * Builds the frame that options pages have in common, together with a few label helpers.
 * LayOutOptionsPage comes first for a page, since the body layout it returns is the one the page
 * fills and AddRightsHint inserts into. The widgets are created with a Qt parent, which deletes
 * them with itself.
 */
#include "SchedulingOptionsPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "app/options/fOptionsBase.h"
#include "utils/widgets/QtText.h"

namespace torvane {

QVBoxLayout* LayOutOptionsPage(TOptionsBaseFrame* page, const QString& title, const QString& text, int imageIndex) {
    auto* header = new TOptionsFlowPanel(QStringLiteral("HeaderPanel"), title, text, imageIndex, page);
    header->SetClickable(false);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(header);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 4, 8, 0);
    // The stretch of 1 gives the body the height the header leaves over.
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

QLabel* AddRightsHint(QVBoxLayout* body, QWidget* page, const std::string& refusal) {
    if (refusal.empty())
        return nullptr;
    auto* picture = new QLabel(page);
    picture->setObjectName(QStringLiteral("RightsHintImage"));
    picture->setPixmap(page->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    picture->setAlignment(Qt::AlignTop);
    QLabel* text = WrappedLabel(Q(refusal), page);
    text->setObjectName(QStringLiteral("RightsHintLabel"));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 2, 0, 4);
    row->addWidget(picture);
    row->addWidget(text, 1);
    // Index 0 puts the row above whatever the body holds at that moment, so the hint can be added
    // after the other content and still stand on top.
    body->insertLayout(0, row);
    return text;
}

} // namespace torvane
