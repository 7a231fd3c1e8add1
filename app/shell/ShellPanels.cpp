/*
 * Builds the main window's child widgets and stores those needed later in the form's fields. A
 * horizontal splitter holds the navigation bar, then the pages with the log panel below them, then
 * the translate panel; the two status bars are built separately. BuildPanels calls
 * BuildNavigationBar, which makes one tool box page for each contributed group and then calls
 * BuildTaskLinks to fill the tasks page, so the form's actions must be findable by then. Splitter
 * children are later addressed by index, which makes the order of the addWidget calls part of the
 * layout.
 */
#include "ShellBuilder.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/kit/RibbonGroup.h"
#include "app/shell/Modules.h"
#include "app/shell/fLog.h"
#include "app/shell/fMain.h"
#include "utils/ExceptionChain.h"
#include "utils/widgets/LiteralText.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

// The navigation bar is never narrower than its open group needs: the
// group's page asks for its panel's minimum width (a font or a caption
// that needs more room makes it ask again), and the splitter keeps the bar
// at least that wide.
class TNavigationBarFit : public QObject {
public:
    // The bar is also the QObject parent, so the filter is deleted with the bar and needs no other
    // owner.
    explicit TNavigationBarFit(QToolBox& bar) : QObject(&bar), bar_(bar) {}

    // Takes the larger of the fixed minimum and the open page's need. With a minimum of 150, a
    // page asking for 180, a frame of 1 and a visible scroll bar of 14, the result is 180 + 2 + 14
    // = 196; a page asking for 100 leaves it at 150.
    void Fit() {
        int needed = kNavBarMinimumWidth;
        // A bar without pages has no current widget and keeps the fixed minimum.
        if (QWidget* page = bar_.currentWidget()) {
            int chrome = 2 * bar_.frameWidth();
            // The bar shows each page in a scroll area of its own.
            if (auto* area =
                    qobject_cast<QScrollArea*>(page->parentWidget() ? page->parentWidget()->parentWidget() : nullptr))
                if (area->verticalScrollBar()->isVisible())
                    chrome += area->verticalScrollBar()->width();
            needed = std::max(needed, page->minimumSizeHint().width() + chrome);
        }
        // Fit runs at each layout request of the open page, so an unchanged width is not set
        // again.
        if (bar_.minimumWidth() != needed)
            bar_.setMinimumWidth(needed);
    }

protected:
    // The filter sits on all group pages, but a closed page's request is ignored: its width
    // matters once it opens, and currentChanged measures it then. The base class's answer is
    // returned, so the page still handles its own layout request.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest && watched == bar_.currentWidget())
            Fit();
        return QObject::eventFilter(watched, event);
    }

private:
    QToolBox& bar_;
};

} // namespace

void TShellBuilder::BuildPanels(TMainForm& form) {
    form.FHolderPanel = new QFrame(&form);
    form.FHolderPanel->setObjectName("HolderPanel");
    form.FHolderPanel->setFrameShape(QFrame::NoFrame);
    auto* holderLayout = new QHBoxLayout(form.FHolderPanel);
    holderLayout->setContentsMargins(3, 3, 3, 3);

    form.FHolderSplitter = new QSplitter(Qt::Horizontal, form.FHolderPanel);
    form.FHolderSplitter->setObjectName("NavBarSplitter");
    // A collapsible child could be dragged down to nothing in spite of its minimum width, which
    // would defeat the width that TNavigationBarFit sets.
    form.FHolderSplitter->setChildrenCollapsible(false);
    form.FHolderSplitter->setHandleWidth(5);
    holderLayout->addWidget(form.FHolderSplitter);

    BuildNavigationBar(form);
    form.FHolderSplitter->addWidget(form.FNavigationBar);

    form.FRightPanel = new QWidget(form.FHolderSplitter);
    form.FRightPanel->setObjectName("RightPanel");
    auto* rightLayout = new QVBoxLayout(form.FRightPanel);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    form.FLogSplitter = new QSplitter(Qt::Vertical, form.FRightPanel);
    form.FLogSplitter->setObjectName("LogSplitter");
    form.FLogSplitter->setChildrenCollapsible(false);
    rightLayout->addWidget(form.FLogSplitter);

    form.FPagePanel = new QWidget(form.FLogSplitter);
    form.FPagePanel->setObjectName("PagePanel");
    auto* pageLayout = new QVBoxLayout(form.FPagePanel);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    form.FPageControl = new QTabWidget(form.FPagePanel);
    form.FPageControl->setObjectName("PageControl");
    form.FPageControl->setDocumentMode(true);
    pageLayout->addWidget(form.FPageControl);
    form.FLogSplitter->addWidget(form.FPagePanel);

    form.FLogPanel = new QWidget(form.FLogSplitter);
    form.FLogPanel->setObjectName("LogPanel");
    auto* logLayout = new QVBoxLayout(form.FLogPanel);
    logLayout->setContentsMargins(0, 0, 0, 0);
    logLayout->setSpacing(0);
    form.FLogHeader = new TPanelHeader("LogHeader", "Method Call Log", form.FLogPanel);
    logLayout->addWidget(form.FLogHeader);
    form.FLogFrame = new TLogFrame(form.FLogPanel);
    form.FLogFrame->setObjectName("LogFrame");
    // Stretch 1 gives the log frame all the height that the header leaves.
    logLayout->addWidget(form.FLogFrame, 1);
    form.FLogSplitter->addWidget(form.FLogPanel);
    // Index 0 is the page panel and index 1 the log panel: extra height goes to the pages while
    // the log keeps its own.
    form.FLogSplitter->setStretchFactor(0, 1);
    form.FLogSplitter->setStretchFactor(1, 0);
    form.FLogPanel->hide();
    // The form is the connection's context object, so the connection ends with it and the captured
    // reference is not used afterwards.
    QObject::connect(form.FLogHeader, &TPanelHeader::CloseClicked, &form,
                     Guarded([&form] { form.SetLogPanelVisible(false); }));

    form.FHolderSplitter->addWidget(form.FRightPanel);

    form.FTranslatePanel = new QWidget(form.FHolderSplitter);
    form.FTranslatePanel->setObjectName("TranslatePanel");
    auto* translateLayout = new QVBoxLayout(form.FTranslatePanel);
    translateLayout->setContentsMargins(0, 0, 0, 0);
    form.FTranslateHolderPanel = new QWidget(form.FTranslatePanel);
    form.FTranslateHolderPanel->setObjectName("TranslateHolderPanel");
    auto* holder = new QVBoxLayout(form.FTranslateHolderPanel);
    holder->setContentsMargins(0, 0, 0, 0);
    holder->setSpacing(0);
    form.FTranslateHeader = new TPanelHeader("TranslateHeader", "Translate", form.FTranslateHolderPanel);
    holder->addWidget(form.FTranslateHeader);
    translateLayout->addWidget(form.FTranslateHolderPanel);
    form.FHolderSplitter->addWidget(form.FTranslatePanel);
    form.FTranslatePanel->hide();
    QObject::connect(form.FTranslateHeader, &TPanelHeader::CloseClicked, &form,
                     Guarded([&form] { form.SetTranslatePanelVisible(false); }));

    // The indexes follow the addWidget calls: 0 is the navigation bar, 1 the right panel, 2 the
    // translate panel. When the window widens, the right panel takes the gain.
    form.FHolderSplitter->setStretchFactor(0, 0);
    form.FHolderSplitter->setStretchFactor(1, 1);
    form.FHolderSplitter->setStretchFactor(2, 0);
    // The first two widths add up to 1016: a design width of 200 would leave 816 for the right
    // panel. The third belongs to the translate panel, which is still hidden here. QSplitter
    // scales the values to the room it really has.
    form.FHolderSplitter->setSizes({kNavBarDesignWidth, 1016 - kNavBarDesignWidth, form.TranslatePanelWidth()});
}

// Adds pages and FGroups entries in the same order. The signals are connected last because
// QToolBox emits currentChanged when its first page is added, and the form's handler would
// otherwise run on a half-built bar.
void TShellBuilder::BuildNavigationBar(TMainForm& form) {
    form.FNavigationBar = new QToolBox(form.FHolderSplitter);
    form.FNavigationBar->setObjectName("NavigationBar");
    form.FNavigationBar->setMinimumWidth(kNavBarMinimumWidth);
    form.FNavigationBar->setFrameShape(QFrame::StyledPanel);
    for (const TNavigationGroupContribution& info : ContributedNavigationGroups()) {
        TMainForm::TGroup group;
        group.Name = info.Name;
        group.Caption = Q(info.Caption);
        group.ImageIndex = info.ImageIndex;
        group.Page = new QWidget(form.FNavigationBar);
        group.Page->setObjectName(Q(info.Name));
        auto* layout = new QVBoxLayout(group.Page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        form.FNavigationBar->addItem(group.Page, group.Caption);
        form.FGroups.push_back(group);
    }
    // Must follow the loop, as it looks up the page of TasksGroup among the groups just added.
    BuildTaskLinks(form);
    auto* fit = new TNavigationBarFit(*form.FNavigationBar);
    for (const TMainForm::TGroup& group : form.FGroups)
        group.Page->installEventFilter(fit);
    // Connected before the form's handler, so the bar already has its new minimum width when that
    // handler runs.
    QObject::connect(form.FNavigationBar, &QToolBox::currentChanged, fit, [fit] { fit->Fit(); });
    QObject::connect(form.FNavigationBar, &QToolBox::currentChanged, &form,
                     Guarded([&form](int index) { form.NavigationBarActiveGroupChanged(index); }));
}

// Needs TasksGroup among the contributed groups. The cast of its layout relies on
// BuildNavigationBar having given each page a QVBoxLayout.
void TShellBuilder::BuildTaskLinks(TMainForm& form) {
    QWidget* tasks = form.NavigationGroup("TasksGroup");
    auto* layout = static_cast<QVBoxLayout*>(tasks->layout());
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(1);
    for (const TTaskLinkContribution& link : ContributedTaskLinks()) {
        QAction* action = form.FindAction(link.Action);
        // A link whose action the form does not know is left out, and the remaining links move up.
        if (action == nullptr)
            continue;
        // The parent is given at once because follow() may show the button before it is in the
        // layout; without a parent it would open as a window.
        auto* button = new QToolButton(tasks);
        // Replaces each occurrence of the word: "OpenAction" becomes "OpenLink", but
        // "ActionListAction" would become "LinkListLink".
        button->setObjectName(Q(link.Action).replace("Action", "Link"));
        button->setText(Q(link.Caption));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The text colours come from the palette (UpdateTaskLinkColours), so
        // every skin's link and disabled colours apply.
        button->setStyleSheet("QToolButton { text-align: left; border: none; padding: 2px; }"
                              " QToolButton:hover { text-decoration: underline; }");
        // Copied once; follow() does not refresh it, nor the caption.
        button->setProperty("ImageIndex", action->property("ImageIndex"));
        QObject::connect(button, &QToolButton::clicked, action, &QAction::trigger);
        // QAction::changed does not say what changed, so both states are copied each time.
        const auto follow = [button, action] {
            button->setVisible(action->isVisible());
            button->setEnabled(action->isEnabled());
        };
        QObject::connect(action, &QAction::changed, button, follow);
        // The signal reports later changes only, so the state at the start is taken here.
        follow();
        layout->addWidget(button);
        form.FTaskLinks.push_back(button);
    }
    // The stretch comes last and keeps the links together at the top of the page.
    layout->addStretch(1);
    form.UpdateTaskLinkColours();
}

// Makes two bars, but installs only the first as the window's status bar; the second is a hidden
// child of the form.
void TShellBuilder::BuildStatusBars(TMainForm& form) {
    form.FRibbonStatusBar = new QStatusBar(&form);
    form.FRibbonStatusBar->setObjectName("RibbonStatusBar");
    form.FStatusText = new QLabel(form.FRibbonStatusBar);
    form.FStatusText->setObjectName("StatusTextPanel");
    form.FRibbonStatusBar->addWidget(form.FStatusText, 1);
    auto* keys = new QLabel(form.FRibbonStatusBar);
    keys->setObjectName("KeyboardStatePanel");
    // The label starts without text, so this width holds its place at the right end.
    keys->setMinimumWidth(90);
    form.FRibbonStatusBar->addPermanentWidget(keys);
    form.setStatusBar(form.FRibbonStatusBar);

    form.FStatusBar = new QStatusBar(&form);
    form.FStatusBar->setObjectName("StatusBar");
    form.FStatusBar->setSizeGripEnabled(false);
    form.FStatusBar->addWidget(new QLabel(form.FStatusBar), 1);
    form.FStatusBar->addPermanentWidget(new QLabel(form.FStatusBar));
    form.FStatusBar->hide();
}

} // namespace torvane
