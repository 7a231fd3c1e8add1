/*
 * Supplies mostly inert defaults for the navigation bar's frames, so a derived frame overrides
 * just what it needs.
 */
#include "fNavigatorBase.h"

#include "app/shell/fMain.h"

namespace torvane {

TNavigatorBaseFrame::TNavigatorBaseFrame(QWidget* owner) : QWidget(owner) {}

TNavigatorBaseFrame::~TNavigatorBaseFrame() = default;

void TNavigatorBaseFrame::Activate() {}

void TNavigatorBaseFrame::ApplySettings() {}

void TNavigatorBaseFrame::ApplyLookAndFeel() {
    // While MainForm is null the frame keeps the font it has.
    if (MainForm)
        setFont(MainForm->font());
}

bool TNavigatorBaseFrame::CanRefresh() { return false; }

void TNavigatorBaseFrame::DoRefresh() {}

} // namespace torvane
