/*
 * Shows four option panels and lets one sub-page at a time take their place in a stacked widget. A
 * panel click hands a factory to ShowSubPage, which stores and frees the page already open, builds
 * the new one under pageHost_ and turns the stack to it. While subPage_ is set, SaveOptions and
 * CancelOptions forward to that page and answer false; once the page agrees, FreeSubPage deletes
 * it, returns to the panels and works out again which of them are enabled.
 */
#include "fQuickBooksOptions.h"

#include <QGridLayout>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <exception>

#include "sales/core/uQBConnectionText.h"
#include "scheduling/core/DeskCommandRights.h"
#include "scheduling/dmScheduling.h"
#include "scheduling/fQuickBooksAdvancedOptions.h"
#include "scheduling/fQuickBooksGeneralOptions.h"
#include "scheduling/fQuickBooksTimeOutOptions.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxSettings.h"

namespace torvane {

TQuickBooksOptions::TQuickBooksOptions(QWidget* owner) : TOptionsBaseFrame(owner) {
    setObjectName(QStringLiteral("QuickBooksOptions"));
    stack_ = new QStackedWidget(this);
    auto* panels = new QWidget(stack_);
    panels->setObjectName(QStringLiteral("PanelArea"));
    auto* grid = new QGridLayout(panels);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(17);
    struct TPanel {
        const char* Name;
        const char* Title;
        const char* Text;
        int Image;
        // A member pointer keeps each panel's handler in the same row as its texts, so a new panel
        // needs just one more row.
        void (TQuickBooksOptions::*Click)();
    };
    const TPanel infos[] = {
        {"GeneralPanel", "Company File Options",
         "Click to customize the Company File to use for QuickBooks integration, setup a connection to a remote copy "
         "of QuickBooks, or test the connection with QuickBooks.",
         44, &TQuickBooksOptions::GeneralPanelClick},
        {"AdvancedPanel", "Advanced Options",
         "Click to customize advanced options concerning QuickBooks integration, including when to open QuickBooks "
         "and whether to keep QuickBooks open.",
         92, &TQuickBooksOptions::AdvancedPanelClick},
        {"TimeOutsPanel", "Time Out Options",
         "Click to adjust the amount of time before lists of data fetched from QuickBooks are considered out-dated "
         "and are refetched.",
         93, &TQuickBooksOptions::TimeOutsPanelClick},
        {"WizardPanel", "QuickBooks Setup Wizard",
         "Click to launch a wizard which will guide you through the steps required to setup QuickBooks integration.",
         119, &TQuickBooksOptions::WizardPanelClick},
    };
    int at = 0;
    for (const TPanel& info : infos) {
        auto* panel = new TOptionsFlowPanel(QString::fromUtf8(info.Name), QString::fromUtf8(info.Title),
                                            QString::fromUtf8(info.Text), info.Image, panels);
        panel->setMinimumSize(226, 71);
        // Fills two columns row by row: the third panel has at = 2 and lands in row 1, column 0.
        grid->addWidget(panel, at / 2, at % 2);
        ++at;
        // The handler is copied because infos is local to the constructor, while the click comes
        // long after it has returned.
        const auto click = info.Click;
        connect(panel, &TOptionsFlowPanel::clicked, this, Guarded([this, click] { (this->*click)(); }));
    }
    // Row 2 lies below the two rows of panels and takes up the spare height, so the panels stay at
    // the top.
    grid->setRowStretch(2, 1);
    pageHost_ = new QWidget(stack_);
    pageHost_->setObjectName(QStringLiteral("SubPageHost"));
    auto* hostLayout = new QVBoxLayout(pageHost_);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    stack_->addWidget(panels);
    stack_->addWidget(pageHost_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stack_);
    // Needs the panels in place, as they are looked up among the children by name.
    UpdatePanels();
}

// Searches the whole child tree, since the panels sit inside the stack and not directly under this
// page. Gives null for an unknown name, which the callers test.
TOptionsFlowPanel* TQuickBooksOptions::Panel(const std::string& name) const {
    return findChild<TOptionsFlowPanel*>(QString::fromUtf8(name));
}

void TQuickBooksOptions::UpdatePanels() {
    // Without the scheduling data module nothing counts as stored, so both dependent panels are
    // disabled.
    const bool stored = SchedulingData && !SchedulingData->GetSettings()->ReadString(kQBFileNameSetting, "").empty();
    for (const char* name : {"AdvancedPanel", "TimeOutsPanel"})
        if (TOptionsFlowPanel* panel = Panel(name))
            panel->setEnabled(stored);
    // The wizard prepares the desk to write documents: the same right as
    // the ribbon's command.
    if (TOptionsFlowPanel* wizard = Panel("WizardPanel"))
        wizard->setEnabled(SignedInMayRun(TDeskCommand::AccountingSetUpWizard));
}

void TQuickBooksOptions::ShowSubPage(const TSubPageFactory& create) {
    if (subPage_ != nullptr) {
        SaveOptionsAndCommit(*subPage_);
        // This also turns the stack back to the panels, so they are what the user sees if the new
        // page fails to open below.
        FreeSubPage();
    }
    TOptionsBaseFrame* page = nullptr;
    try {
        page = create(pageHost_);
    } catch (...) {
        HandleException(std::current_exception());
        return;
    }
    // Set only after the factory has succeeded: after a failure it is still null, and OK or Cancel
    // treat the page as showing its panels.
    subPage_ = page;
    pageHost_->layout()->addWidget(page);
    stack_->setCurrentWidget(pageHost_);
    page->show();
    page->setFocus();
}

void TQuickBooksOptions::FreeSubPage() {
    if (subPage_ == nullptr)
        return;
    TOptionsBaseFrame* page = subPage_;
    // Cleared before the delete, so code that runs while the page goes away finds no open
    // sub-page.
    subPage_ = nullptr;
    page->hide();
    delete page;
    stack_->setCurrentIndex(0);
    UpdatePanels();
}

void TQuickBooksOptions::GeneralPanelClick() {
    ShowSubPage([](QWidget* owner) { return new TQuickBooksGeneralOptions(owner); });
}

void TQuickBooksOptions::AdvancedPanelClick() {
    ShowSubPage([](QWidget* owner) -> TOptionsBaseFrame* {
        // The unique_ptr owns the page until release: if the probe throws, the half-opened page is
        // deleted and leaves pageHost_ before ShowSubPage reports the error.
        auto page = std::make_unique<TQuickBooksAdvancedOptions>(owner);
        // A stored company file that is gone ends the opening here.
        page->ProbeConnection();
        return page.release();
    });
}

void TQuickBooksOptions::TimeOutsPanelClick() {
    ShowSubPage([](QWidget* owner) { return new TQuickBooksTimeOutOptions(owner); });
}

void TQuickBooksOptions::WizardPanelClick() {
    // The right is asked again at the click, as the enabled state only reflects the last
    // UpdatePanels.
    if (SchedulingData && SignedInMayRun(TDeskCommand::AccountingSetUpWizard))
        SchedulingData->RunQuickBooksWizard();
    UpdatePanels();
}

bool TQuickBooksOptions::SaveOptions() {
    if (subPage_ == nullptr)
        return true;
    // A sub-page that answers false stays open with its entries.
    if (subPage_->SaveOptions())
        FreeSubPage();
    // The dialog keeps this page: its OK with the panels shown closes it.
    return false;
}

bool TQuickBooksOptions::CancelOptions() {
    if (subPage_ == nullptr)
        return true;
    if (subPage_->CancelOptions())
        FreeSubPage();
    return false;
}

} // namespace torvane
