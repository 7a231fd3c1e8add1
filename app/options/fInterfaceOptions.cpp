/*
 * Holds the user's choices for two features and two resets as pending state until the page is
 * saved. The toolbar and grid choices live in two bool fields; the resets live in the enabled
 * state of their panels, where disabled means asked for. LoadOptions brings fields and panels in
 * line with the settings, clicks change the pending state, and IsModified compares it with the
 * settings. SaveOptions writes it back, so closing the page unsaved leaves the settings as they
 * were.
 */
#include "fInterfaceOptions.h"

#include <QVBoxLayout>

#include "app/core/AppServices.h"
#include "app/core/PromptOverrides.h"
#include "app/core/dmApplication.h"
#include "app/kit/TaskDialog.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxSettings.h"

namespace torvane {

TInterfaceOptionsFrame::TInterfaceOptionsFrame(QWidget* owner) : TOptionsBaseFrame(owner) {
    setObjectName(QStringLiteral("InterfaceOptionsFrame"));
    SetHelpContext(kInterfaceOptionsHelpContext);
    // Starts in the wording for a feature that is on. UpdatePanel swaps the words "Enabled" and
    // "disable" in these texts, so they must keep this spelling and not occur elsewhere in them.
    BarPanel_ = new TOptionsFlowPanel(
        QStringLiteral("BarPanel"), QStringLiteral("Advanced Toolbar Options (Enabled)"),
        QStringLiteral("Click to disable advanced toolbar functionality. This includes moving and customizing the "
                       "contents of the application's toolbars and menus."),
        54, this);
    GridPanel_ = new TOptionsFlowPanel(
        QStringLiteral("GridPanel"), QStringLiteral("Advanced Data Grid Options (Enabled)"),
        QStringLiteral("Click to disable advanced data grid functionality. This includes filtering, grouping, and "
                       "customizing the various data grids."),
        56, this);
    PromptPanel_ = new TOptionsFlowPanel(
        QStringLiteral("PromptPanel"), QStringLiteral("Reset Prompt Opt-Outs"),
        QStringLiteral("Some prompts allow you to opt to \"Assume this response from now on\" or \"Don't show this "
                       "prompt again\". Click to reset these opt-outs."),
        48, this);
    RecyclePanel_ = new TOptionsFlowPanel(
        QStringLiteral("RecyclePanel"), QStringLiteral("Load Default Settings"),
        QStringLiteral("Click to restore the default toolbar, data grid, prompts, and printing configurations. Use "
                       "this option if you have customized your tool bars, data grids, prompts, and/or print outs "
                       "and would like to abandon your changes."),
        58, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (TOptionsFlowPanel* panel : {BarPanel_, GridPanel_, PromptPanel_, RecyclePanel_})
        layout->addWidget(panel);
    layout->addStretch(1);
    connect(BarPanel_, &TOptionsFlowPanel::clicked, this, Guarded([this] { BarPanelClick(); }));
    connect(GridPanel_, &TOptionsFlowPanel::clicked, this, Guarded([this] { GridPanelClick(); }));
    connect(PromptPanel_, &TOptionsFlowPanel::clicked, this, Guarded([this] { PromptPanelClick(); }));
    connect(RecyclePanel_, &TOptionsFlowPanel::clicked, this, Guarded([this] { RecyclePanelClick(); }));
    LoadOptions();
}

// Counts on panels fresh from the constructor: they already read as enabled, so the two feature
// panels are touched just where the setting is false. An unset AdvancedBars gives "(Disabled)",
// "Click to enable" and picture 55.
void TInterfaceOptionsFrame::LoadOptions() {
    TkbxSettings* settings = AppSettings();
    FAdvancedBars = settings->ReadBool("AdvancedBars", false);
    FAdvancedGrids = settings->ReadBool("AdvancedGrids", false);
    // A restore that is still stored shows as pending again; with the panel left enabled,
    // SaveOptions would overwrite it with false.
    if (settings->ReadBool("RestoreDefaults", false))
        UpdatePanel(kRecyclePanel);
    if (!FAdvancedBars)
        UpdatePanel(kBarPanel);
    if (!FAdvancedGrids)
        UpdatePanel(kGridPanel);
}

void TInterfaceOptionsFrame::UpdatePanel(int which) {
    if (which == kRecyclePanel) {
        RecyclePanel_->setEnabled(false);
        RecyclePanel_->SetImageIndex(58);
        return;
    }
    TOptionsFlowPanel* panel = which == kBarPanel ? BarPanel_ : GridPanel_;
    const bool value = which == kBarPanel ? FAdvancedBars : FAdvancedGrids;
    QString title = panel->Title();
    QString text = panel->Text();
    // Replaces words in the current text, so a repeated call with the same value changes nothing.
    // The title carries the capitalised word, the text the lower-case one.
    if (value) {
        title.replace(QStringLiteral("Disabled"), QStringLiteral("Enabled"), Qt::CaseSensitive);
        text.replace(QStringLiteral("enable"), QStringLiteral("disable"), Qt::CaseSensitive);
        panel->SetImageIndex(which == kBarPanel ? 54 : 56);
    } else {
        title.replace(QStringLiteral("Enabled"), QStringLiteral("Disabled"), Qt::CaseSensitive);
        text.replace(QStringLiteral("disable"), QStringLiteral("enable"), Qt::CaseSensitive);
        panel->SetImageIndex(which == kBarPanel ? 55 : 57);
    }
    panel->SetTitle(title);
    panel->SetText(text);
}

void TInterfaceOptionsFrame::BarPanelClick() {
    FAdvancedBars = !FAdvancedBars;
    UpdatePanel(kBarPanel);
}

void TInterfaceOptionsFrame::GridPanelClick() {
    FAdvancedGrids = !FAdvancedGrids;
    UpdatePanel(kGridPanel);
}

void TInterfaceOptionsFrame::RecyclePanelClick() { UpdatePanel(kRecyclePanel); }

void TInterfaceOptionsFrame::PromptPanelClick() {
    // A pending reset.
    PromptPanel_->setEnabled(false);
}

bool TInterfaceOptionsFrame::SaveOptions() {
    TkbxSettings* settings = AppSettings();
    settings->WriteBool("AdvancedBars", FAdvancedBars);
    settings->WriteBool("AdvancedGrids", FAdvancedGrids);
    // isEnabledTo(this) ignores a disabled state above the page, which isEnabled would take for a
    // request.
    const bool restore = !RecyclePanel_->isEnabledTo(this);
    // Reads the stored value before it is overwritten below: the message comes when the request
    // goes from false to true, and a later save with it still pending stays quiet.
    if (!settings->ReadBool("RestoreDefaults", false) && restore)
        ShowInformation("Default toolbar, data grid, prompting, and printing options will be restored the next "
                        "time the application is started.",
                        this);
    settings->WriteBool("RestoreDefaults", restore);
    if (!PromptPanel_->isEnabledTo(this))
        ResetPromptOverrides();
    return true;
}

void TInterfaceOptionsFrame::ResetPromptOverrides() { PromptOverrides().Reset(); }

bool TInterfaceOptionsFrame::IsModified() {
    // Stored value and enabled panel are opposites while nothing changed, so equality marks a
    // change: stored false with an enabled panel is unmodified, stored false with a disabled one
    // is modified.
    TkbxSettings* settings = AppSettings();
    // A panel stays disabled once its request is pending.
    return settings->ReadBool("RestoreDefaults", false) == RecyclePanel_->isEnabledTo(this) ||
           settings->ReadBool("AdvancedBars", false) != FAdvancedBars ||
           settings->ReadBool("AdvancedGrids", false) != FAdvancedGrids || !PromptPanel_->isEnabledTo(this);
}

} // namespace torvane
