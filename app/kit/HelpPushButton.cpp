/*
 * Builds a dialog's Help button, reading the Help command's visibility once, at creation; a later
 * change does not reach the button.
 */
#include "HelpPushButton.h"

#include <QPushButton>

#include "app/kit/AppHelp.h"

namespace torvane {

QPushButton* CreateHelpPushButton(QWidget* parent) {
    auto* button = new QPushButton(QStringLiteral("Help"), parent);
    button->setObjectName(QStringLiteral("HelpButton"));
    button->setToolTip(QStringLiteral("Display context sensitive help"));
    button->setVisible(HelpCommandVisible());
    return button;
}

} // namespace torvane
