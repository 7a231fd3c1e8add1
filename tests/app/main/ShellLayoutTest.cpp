// The shell as the user meets it: every command with its caption, shortcut
// and image, the ribbon's tabs, groups and buttons, the menus, the
// navigation groups with their frames, the Common Tasks links, the page
// captions and the options dialogs' panels. The window is built from what the
// features contribute at start, so the whole arrangement is compared with a
// recorded listing (data/ShellLayout.txt): a contribution with a wrong order,
// caption, image or place shows up as a changed line.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCalendarWidget>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "MainWindowFixture.h"
#include "app/kit/RibbonGroup.h"
#include "app/options/fOptions.h"
#include "app/shell/Modules.h"
#include "app/shell/fMain.h"
#include "server/SeedFolders.h"

namespace torvane::test {
namespace {

std::string Text(const QString& text) { return text.toStdString(); }

// One line per widget of the tree, indented by depth: class, object name,
// the text a user reads and the picture it shows.
void DumpWidgets(QWidget* widget, int depth, std::ostringstream& out) {
    for (QObject* child : widget->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w == nullptr || qobject_cast<QMenu*>(w) != nullptr)
            continue;
        out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << w->metaObject()->className() << " "
            << Text(w->objectName());
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            out << " text=\"" << Text(button->text()) << "\"";
        if (auto* tool = qobject_cast<QToolButton*>(w)) {
            if (tool->defaultAction() != nullptr)
                out << " action=" << Text(tool->defaultAction()->objectName());
            if (tool->menu() != nullptr)
                out << " menu=" << Text(tool->menu()->objectName());
            out << " style=" << static_cast<int>(tool->toolButtonStyle());
        }
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty())
            out << " text=\"" << Text(label->text()) << "\"";
        if (w->property("ImageIndex").isValid())
            out << " image=" << w->property("ImageIndex").toInt();
        if (w->isHidden())
            out << " hidden";
        out << "\n";
        // A month calendar's parts are Qt's own and name today's month.
        if (qobject_cast<QCalendarWidget*>(w) == nullptr)
            DumpWidgets(w, depth + 1, out);
    }
}

void DumpMenu(const std::string& title, QMenu* menu, std::ostringstream& out) {
    out << "menu " << title << " " << Text(menu->objectName()) << "\n";
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            out << "  -\n";
        else
            out << "  " << Text(action->objectName()) << " \"" << Text(action->text()) << "\"\n";
    }
}

std::string DumpShell(TMainForm& form) {
    std::ostringstream out;
    for (QAction* action : form.actions())
        out << "action " << Text(action->objectName()) << " \"" << Text(action->text()) << "\" key=\""
            << Text(action->shortcut().toString()) << "\" image=" << action->property("ImageIndex").toInt()
            << " category=\"" << Text(action->property("Category").toString())
            << "\" sales=" << action->property("SalesList").toBool() << " checkable=" << action->isCheckable()
            << " visible=" << action->isVisible() << " hint=\"" << Text(action->toolTip()) << "\"\n";
    for (const TPageContribution& page : ContributedPages())
        out << "page " << PageClassName(page.PageClass) << " \"" << page.Caption << "\" image=" << page.ImageIndex
            << "\n";
    for (const TNavigationGroupContribution& group : ContributedNavigationGroups())
        out << "group " << group.Name << " \"" << group.Caption << "\" image=" << group.ImageIndex
            << " frame=" << (group.FrameClass.empty() ? "-" : group.FrameClass) << " "
            << (group.FrameName.empty() ? "-" : group.FrameName) << "\n";
    QTabWidget* ribbon = form.RibbonTabs();
    for (int i = 0; i < ribbon->count(); ++i) {
        out << "tab " << Text(ribbon->widget(i)->objectName()) << " \"" << Text(ribbon->tabText(i)) << "\"\n";
        DumpWidgets(ribbon->widget(i), 1, out);
    }
    QToolBox* bar = form.NavigationBar();
    for (int i = 0; i < bar->count(); ++i) {
        out << "navigation " << Text(bar->widget(i)->objectName()) << " \"" << Text(bar->itemText(i)) << "\"\n";
        DumpWidgets(bar->widget(i), 1, out);
    }
    // The window's own menus by name: when each is made does not matter.
    QList<QMenu*> menus = form.findChildren<QMenu*>(Qt::FindDirectChildrenOnly);
    std::stable_sort(menus.begin(), menus.end(),
                     [](const QMenu* a, const QMenu* b) { return a->objectName() < b->objectName(); });
    for (QMenu* menu : menus)
        DumpMenu(Text(menu->title()), menu, out);
    if (auto* menuBar = form.findChild<QMenuBar*>("MainMenuBar"))
        for (QAction* top : menuBar->actions())
            if (top->menu() != nullptr)
                DumpMenu(Text(top->text()), top->menu(), out);
    QList<QToolBar*> bars = form.findChildren<QToolBar*>(Qt::FindDirectChildrenOnly);
    std::stable_sort(bars.begin(), bars.end(),
                     [](const QToolBar* a, const QToolBar* b) { return a->objectName() < b->objectName(); });
    for (QToolBar* bar : bars) {
        out << "toolbar " << Text(bar->objectName()) << " \"" << Text(bar->windowTitle()) << "\"\n";
        for (QAction* action : bar->actions())
            out << "  " << (action->isSeparator() ? std::string("-") : Text(action->objectName())) << "\n";
    }
    out << "application menu\n";
    DumpWidgets(form.ApplicationMenu(), 1, out);
    TOptionsForm options(&form);
    out << "options\n";
    DumpWidgets(&options, 1, out);
    // The other dialog's panels as contributed (its window reads the
    // scheduling service when it is made).
    for (const TOptionsPanelContribution& panel : ContributedOptionsPanels(kSchedulingOptionsDialog))
        out << "options panel " << panel.Dialog << " " << panel.Name << " \"" << panel.Title
            << "\" image=" << panel.ImageIndex << " page=" << panel.PageClass << " at=" << panel.Row << ","
            << panel.Column << "\n";
    return out.str();
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

using ShellLayoutTest = MainWindowFixture;

TEST_F(ShellLayoutTest, TheBuiltShellEqualsTheRecordedLayout) {
    ASSERT_TRUE(StartMainWindow());
    // Read from the clone that ctest names, like the stand-ins' seeds, so no
    // build carries the clone's path.
    const std::string expectedPath = server::FindSeedFolder("shell-layout", "tests/app/main/data") + "ShellLayout.txt";
    const std::string actual = DumpShell(*form_);
    if (const char* record = std::getenv("TORVANE_RECORD_SHELL_LAYOUT")) {
        std::ofstream(record, std::ios::binary) << actual;
        GTEST_SKIP() << "recorded into " << record;
    }
    const std::string expected = ReadFile(expectedPath);
    ASSERT_FALSE(expected.empty()) << "missing " << expectedPath
                                   << " (TORVANE_SOURCE_DIR names the clone; ctest sets it)";
    // Line by line, so a failure names the first place that differs.
    std::istringstream a(actual), e(expected);
    std::string lineA, lineE;
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreE = static_cast<bool>(std::getline(e, lineE));
        if (!moreA && !moreE)
            break;
        ASSERT_EQ(moreA ? lineA : "<end>", moreE ? lineE : "<end>") << "at line " << line;
    }
}

} // namespace
} // namespace torvane::test
