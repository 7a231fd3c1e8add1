/*
 * Makes a line edit act as a link. The link is built afresh from the current text each time, so
 * the button's enabled state, its click and a Ctrl+click agree on what counts as blank.
 */
#include "HyperlinkEdit.h"

#include <QAction>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QStyle>

namespace torvane {

THyperlinkEdit::THyperlinkEdit(const QString& scheme, QWidget* parent) : QLineEdit(parent), scheme_(scheme) {
    QPalette linkColours = palette();
    linkColours.setColor(QPalette::Text, linkColours.color(QPalette::Link));
    setPalette(linkColours);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    openAction_ = addAction(QIcon::fromTheme(QStringLiteral("mail-send"), style()->standardIcon(QStyle::SP_ArrowRight)),
                            QLineEdit::TrailingPosition);
    openAction_->setObjectName(QStringLiteral("OpenLinkAction"));
    openAction_->setToolTip(QStringLiteral("Open the link (Ctrl+click)"));
    openAction_->setEnabled(false);
    connect(openAction_, &QAction::triggered, this, [this] { OpenLink(); });
    // textChanged also fires for setText, so text put in by the program enables the action too.
    connect(this, &QLineEdit::textChanged, this, [this] { openAction_->setEnabled(!Link().isEmpty()); });
}

QUrl THyperlinkEdit::Link() const {
    const QString target = text().trimmed();
    if (target.isEmpty())
        return {};
    QUrl link;
    link.setScheme(scheme_);
    // DecodedMode takes a percent sign literally: a typed "a%41" does not become "aA".
    link.setPath(target, QUrl::DecodedMode);
    return link;
}

bool THyperlinkEdit::OpenLink() {
    const QUrl link = Link();
    return !link.isEmpty() && QDesktopServices::openUrl(link);
}

void THyperlinkEdit::mousePressEvent(QMouseEvent* event) {
    // A Ctrl+click on blank text falls through to the line edit as an ordinary press.
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier) && !Link().isEmpty()) {
        OpenLink();
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

} // namespace torvane
