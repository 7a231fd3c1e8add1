/*
 * Saves the main window's tool bar layout to an INI file, puts it back at the next start, and
 * switches whether bars can be moved at all. LoadToolbars has to run first, since SaveToolbars
 * does nothing until loaded_ is set. ReadLayout and WriteLayout share FileName and the keys BarKey
 * builds, so a changed key has to change in both.
 */
#include "ToolBars.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QSettings>
#include <QToolBar>

#include "app/kit/MainWindowBars.h"
#include "app/kit/TaskDialog.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

// restoreState refuses a state saved under another version and leaves the window as it is.
constexpr int kStateVersion = 1;

QString BarKey(const QToolBar* bar) { return QStringLiteral("ToolBar.") + bar->objectName(); }

} // namespace

TToolbarLayout::TToolbarLayout(TkbxSettings& settings, IMainWindowBars& host, std::string appDataFolder)
    : settings_(settings), host_(host), appDataFolder_(std::move(appDataFolder)) {}

void TToolbarLayout::LoadToolbars(bool defaultsRestored) {
    // Set before the early returns, so a skipped or reset load still lets SaveToolbars write. That
    // save stores the current revision, which keeps the reset message from coming again at the
    // next start.
    loaded_ = true;
    const std::string revision = settings_.ReadString("ToolbarRevision", "");
    if (!revision.empty() && !SameTextAscii(revision, kToolbarRevision)) {
        ShowInformation(kToolbarResetMessage, host_.BarWindow());
        return;
    }
    if (defaultsRestored || !settings_.ReadBool("AdvancedBars", false))
        return;
    if (QFile::exists(Q(FileName())))
        ReadLayout();
    host_.SetShowTabGroups(settings_.ReadBool("ShowTabGroups", true));
}

void TToolbarLayout::SaveToolbars() {
    if (!loaded_)
        return;
    settings_.WriteString("ToolbarRevision", kToolbarRevision);
    // QSettings keeps keys already in the file, so without the removal those of bars that no
    // longer exist would stay.
    QFile::remove(Q(FileName()));
    WriteLayout();
    settings_.WriteBool("ShowTabGroups", host_.ShowTabGroups());
}

bool TToolbarLayout::ReadLayout() {
    QSettings file(Q(FileName()), QSettings::IniFormat);
    if (file.status() != QSettings::NoError)
        return false;
    if (QMainWindow* window = host_.BarWindow()) {
        const QByteArray state = file.value(QStringLiteral("Layout/WindowState")).toByteArray();
        if (!state.isEmpty())
            window->restoreState(state, kStateVersion);
    }
    // Runs after restoreState, which also sets visibility, so a bar's own Visible value wins; a
    // bar without one is left alone.
    for (QToolBar* bar : host_.ToolBars()) {
        if (bar->objectName().isEmpty())
            continue;
        const QVariant visible = file.value(BarKey(bar) + QStringLiteral("/Visible"));
        if (visible.isValid())
            bar->setVisible(visible.toBool());
    }
    return true;
}

bool TToolbarLayout::WriteLayout() {
    QDir().mkpath(Q(appDataFolder_));
    QSettings file(Q(FileName()), QSettings::IniFormat);
    if (QMainWindow* window = host_.BarWindow())
        file.setValue(QStringLiteral("Layout/WindowState"), window->saveState(kStateVersion));
    for (QToolBar* bar : host_.ToolBars()) {
        if (bar->objectName().isEmpty())
            continue;
        file.setValue(BarKey(bar) + QStringLiteral("/Caption"), bar->windowTitle());
        // isVisible would also be false for a shown bar whose window is hidden, and the bar would
        // then come back hidden.
        file.setValue(BarKey(bar) + QStringLiteral("/Visible"), !bar->isHidden());
    }
    file.sync();
    return file.status() == QSettings::NoError;
}

void TToolbarLayout::ApplyBarCustomizing() {
    BeginWait();
    const bool advanced = settings_.ReadBool("AdvancedBars", false);
    host_.SetBarCustomizing(advanced);
    for (QToolBar* bar : host_.ToolBars()) {
        bar->setMovable(advanced);
        bar->setFloatable(advanced);
        bar->setAllowedAreas(advanced ? Qt::AllToolBarAreas : Qt::NoToolBarArea);
        bar->toggleViewAction()->setEnabled(advanced);
        bar->setProperty("Customizable", advanced);
    }
    EndWait();
}

} // namespace torvane
