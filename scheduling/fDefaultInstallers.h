#pragma once
// TDefaultInstallersForm: the technicians added by default to new
// appointments of one bay, chosen in the installer select frame. A login
// that may not change the scheduling set-up sees them read-only: the frame
// read-only, OK off, a line telling why.
#include <QDialog>

#include "remote/scheduling/hvScheduling_Intf.h"

class QPushButton;

namespace torvane {

class TInstallerSelectFrame;

class TDefaultInstallersForm : public QDialog {
    Q_OBJECT
public:
    explicit TDefaultInstallersForm(QWidget* parent = nullptr);

    TInstallerSelectFrame* InstallerSelect() const { return installerSelect_; }
    QPushButton* OkButton() const { return okButton_; }
    QPushButton* CancelButton() const { return cancelButton_; }

private:
    TInstallerSelectFrame* installerSelect_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

inline constexpr int kDefaultInstallersHelpContext = 91;

} // namespace torvane
