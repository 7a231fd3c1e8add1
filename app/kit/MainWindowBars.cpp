/*
 * Answers the look and toolbar services by searching a plain QMainWindow's child widgets on each
 * call. The window is held by QPointer, so once it is destroyed these lookups give null, false or
 * an empty list.
 */
#include "MainWindowBars.h"

#include <QMainWindow>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>

namespace torvane {

TMainWindowBars::TMainWindowBars(QMainWindow& window) : window_(&window) {}

QMainWindow* TMainWindowBars::BarWindow() const { return window_; }

std::vector<QToolBar*> TMainWindowBars::ToolBars() const {
    std::vector<QToolBar*> bars;
    if (window_)
        for (QToolBar* bar : window_->findChildren<QToolBar*>())
            bars.push_back(bar);
    return bars;
}

QTabWidget* TMainWindowBars::Ribbon() const {
    return window_ ? window_->findChild<QTabWidget*>(QStringLiteral("Ribbon")) : nullptr;
}

// isHidden tests only an explicit hide, so a ribbon counts as visible even before its window is
// shown.
bool TMainWindowBars::RibbonVisible() const {
    QTabWidget* ribbon = Ribbon();
    return ribbon && !ribbon->isHidden();
}

bool TMainWindowBars::WindowVisible() const { return window_ && window_->isVisible(); }

void TMainWindowBars::SetShowTabGroups(bool show) {
    showTabGroups_ = show;
    // Only the tab widget's own page stack is hidden, hence the direct-children search; a stack
    // nested inside a page stays untouched.
    if (QTabWidget* ribbon = Ribbon()) {
        // Minimised, the ribbon keeps only its tab captions.
        if (auto* pages = ribbon->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly))
            pages->setVisible(show);
        ribbon->setMaximumHeight(show ? QWIDGETSIZE_MAX : ribbon->tabBar()->sizeHint().height());
    }
}

void TMainWindowBars::SetBarCustomizing(bool allowed) {
    customizing_ = allowed;
    if (window_)
        window_->setContextMenuPolicy(allowed ? Qt::DefaultContextMenu : Qt::PreventContextMenu);
}

} // namespace torvane
