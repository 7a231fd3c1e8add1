#pragma once
// The "Help" push button of a dialog's button row.
class QPushButton;
class QWidget;

namespace torvane {

// Named "HelpButton", with its hint, shown only while the main window's Help
// command is visible (HelpCommandVisible); the dialog connects its click.
QPushButton* CreateHelpPushButton(QWidget* parent);

} // namespace torvane
