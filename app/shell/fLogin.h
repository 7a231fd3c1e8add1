#pragma once
// TLoginForm: the modal login dialog, shown when no stored credentials log
// in. The user picks or types a server (a stored server's location, the
// built-in server's name, or the path of a local service library) and an
// account; OK logs in through the session manager, remembers the server and
// the user in the server store and writes the settings of the next start.
// A refused login is reported and the dialog stays open.
#include <QDialog>
#include <functional>
#include <string>

#include "app/core/hvServerManager.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace torvane {

class TApplicationData;

class TLoginForm : public QDialog {
    Q_OBJECT
public:
    // Parent: the main window; without a visible main window the dialog is a
    // window of its own (with its own task-bar entry).
    TLoginForm(TApplicationData& data, QWidget* popupParent);
    ~TLoginForm() override;

    // Shows the dialog modally (or hands it to the test hook); answers the
    // result (QDialog::Accepted after a successful login).
    int Execute();

    // The widgets (also reachable by object name).
    QComboBox* ServerCombo() const { return serverCombo_; }
    QToolButton* BrowseButton() const { return browseButton_; }
    QComboBox* UserCombo() const { return userCombo_; }
    QLineEdit* PasswordEdit() const { return passwordEdit_; }
    QCheckBox* SavePasswordCheck() const { return savePasswordCheck_; }
    QPushButton* OkButton() const { return okButton_; }
    QPushButton* CancelButton() const { return cancelButton_; }

    ThvServerManager& Servers() { return servers_; }

    // The steps of the dialog, public for tests.
    void FillServerList();
    void FillUserList();
    void UserChange();
    // OK: true when the login succeeded and the dialog closed.
    bool OkButtonClick();
    void BrowseButtonClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The server text is the first entry of the list (the built-in server).
    bool IsFirstEntry(const std::string& serverText) const;
    void RememberServerAndUser(const std::string& serverText, const std::string& userName);

    TApplicationData& data_;
    ThvServerManager servers_;
    QLabel* headerImage_;
    QLabel* headerLabel_;
    QComboBox* serverCombo_;
    QToolButton* browseButton_;
    QComboBox* userCombo_;
    QLineEdit* passwordEdit_;
    QCheckBox* savePasswordCheck_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
    bool filling_ = false;
};

// Answers a login dialog in place of showing it (tests fill the fields and
// press OK through the form's operations); an empty hook shows dialogs again.
using TLoginFormHook = std::function<int(TLoginForm& form)>;
TLoginFormHook SetLoginFormHook(TLoginFormHook hook);

} // namespace torvane
