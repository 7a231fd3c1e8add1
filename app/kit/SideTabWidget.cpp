/*
 * Lays out and paints a column of tabs on the left whose captions stay horizontal. The widget
 * installs its own bar and puts it on the west side; the bar then sizes each tab from its caption
 * and icon, and draws the tab itself. Sizing and painting share the same padding and gap, so a
 * change to one has to be matched in the other.
 */
#include "app/kit/SideTabWidget.h"

#include <QStyleOptionTab>
#include <QStylePainter>

namespace torvane {

namespace {

constexpr int kTabPadding = 10;
constexpr int kIconGap = 6;

} // namespace

TSideTabBar::TSideTabBar(QWidget* parent) : QTabBar(parent) {
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideRight);
    setExpanding(false);
}

QSize TSideTabBar::tabSizeHint(int index) const {
    const QFontMetrics metrics(font());
    const QSize icon = tabIcon(index).isNull() ? QSize() : iconSize();
    // A 50 pixel caption with a 16 pixel icon asks for 20 + 50 + 22 = 92 pixels. Painting leaves
    // the caption 57 of them, so it isn't elided at its natural size.
    const int width =
        kTabPadding * 2 + metrics.horizontalAdvance(tabText(index)) + (icon.isValid() ? icon.width() + kIconGap : 0);
    const int height = std::max(metrics.height(), icon.isValid() ? icon.height() : 0) + 8;
    return {width, height};
}

void TSideTabBar::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    for (int i = 0; i < count(); ++i) {
        if (!isTabVisible(i))
            continue;
        QStyleOptionTab tab;
        initStyleOption(&tab, i);
        // Draws the shape alone; the style's own label would be turned sideways on a west tab.
        painter.drawControl(QStyle::CE_TabBarTabShape, tab);
        // The caption across the tab, after its icon.
        QRect content = tab.rect.adjusted(kTabPadding, 0, -4, 0);
        if (!tab.icon.isNull()) {
            // QRect::center() rounds down, hence the + 1: in a tab 24 high the centre is 11, so a
            // 16 pixel icon starts at 4, with 4 pixels free on both sides.
            const QRect iconRect(content.left(), content.center().y() - tab.iconSize.height() / 2 + 1,
                                 tab.iconSize.width(), tab.iconSize.height());
            tab.icon.paint(&painter, iconRect, Qt::AlignCenter,
                           tab.state & QStyle::State_Enabled ? QIcon::Normal : QIcon::Disabled);
            content.setLeft(iconRect.right() + kIconGap);
        }
        painter.setPen(palette().color(QPalette::WindowText));
        // The option's text is elided to the tab's height (a side tab's
        // length); the caption reads across, so it is elided to the width.
        painter.drawText(content, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         fontMetrics().elidedText(tabText(i), Qt::ElideRight, content.width()));
    }
}

TSideTabWidget::TSideTabWidget(QWidget* parent) : QTabWidget(parent) {
    // The bar has to be in place before the first tab is added, so it is set in the constructor.
    setTabBar(new TSideTabBar(this));
    setTabPosition(QTabWidget::West);
}

} // namespace torvane
