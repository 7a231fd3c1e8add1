/*
 * Builds the parts of a dialog's header band and places them. CreateDialogHeader makes the panel
 * and the line as children of the owner but leaves those two unplaced; LayOutBelowHeader then
 * takes the pair, installs the owner's layout and returns the empty body layout to fill.
 */
#include "DialogHeader.h"

#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMargins>
#include <QVBoxLayout>
#include <QWidget>

#include "app/kit/AppHelp.h"

namespace torvane {

QWidget* CreateBasePanel(QWidget* owner, const QString& objectName) {
    auto* panel = new QWidget(owner);
    panel->setObjectName(objectName);
    // A plain child widget paints no background of its own by default, so the base role set below
    // would not show without this.
    panel->setAutoFillBackground(true);
    panel->setBackgroundRole(QPalette::Base);
    return panel;
}

TDialogHeader CreateDialogHeader(QWidget* owner, const QString& objectName, int imageIndex, int imageSize,
                                 const QString& title) {
    TDialogHeader result;
    QWidget* header = CreateBasePanel(owner, objectName);
    auto* headerImage = new QLabel(header);
    headerImage->setObjectName(QStringLiteral("HeaderImage"));
    headerImage->setPixmap(MainWindowImage(imageIndex, imageSize));
    auto* headerText = new QLabel(title, header);
    headerText->setObjectName(QStringLiteral("HeaderLabel"));
    QFont bold = headerText->font();
    bold.setBold(true);
    headerText->setFont(bold);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(8, 4, 8, 4);
    headerLayout->addWidget(headerImage);
    headerLayout->addWidget(headerText, 1);
    result.Panel = header;
    // A child of owner, not of the panel, so that the panel's margins do not shorten it.
    result.Line = new QFrame(owner);
    result.Line->setFrameShape(QFrame::HLine);
    result.Line->setFrameShadow(QFrame::Sunken);
    return result;
}

QVBoxLayout* LayOutBelowHeader(QWidget* owner, const TDialogHeader& header, const QMargins& bodyMargins, int spacing) {
    auto* layout = new QVBoxLayout(owner);
    // No side margins here, so the band and line reach the owner's edges. The 8 below adds to the
    // body's own bottom margin: a margin of 4 there leaves 12.
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(spacing);
    layout->addWidget(header.Panel);
    layout->addWidget(header.Line);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(bodyMargins);
    layout->addLayout(body, 1);
    return body;
}

QLabel* CreateInfoLabel(const QString& text, QWidget* owner) {
    auto* label = new QLabel(text, owner);
    label->setObjectName(QStringLiteral("InfoLabel"));
    label->setWordWrap(true);
    return label;
}

} // namespace torvane
