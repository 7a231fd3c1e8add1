#pragma once
// TConnectionOptionsFrame: the connection page of the options dialog. The
// user chooses the built-in server or another server location (a stored
// server's location, or the path of a local service library) and the
// account; saving stores the choice ("DefaultService", "ServiceLoc",
// "LastUser" and, only with "Save Password", "LastPassword"), logs in again
// with it (TApplicationData::Reconnect; the login dialog follows a failed
// login) and remembers the server and the user in the server store.
//
// A typed password that is not to be saved is kept in memory only, for the
// re-login of this run.
#include <string>

#include "app/core/hvServerManager.h"
#include "app/options/fOptionsBase.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace torvane {

class TConnectionOptionsFrame : public TOptionsBaseFrame {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TConnectionOptionsFrame(QWidget* owner = nullptr);
    ~TConnectionOptionsFrame() override;

    bool SaveOptions() override;
    // True when a control differs from what the page loaded or last saved.
    bool IsModified() override;

    // The steps of the page, public for tests.
    void FillUserList();
    void UserChange();
    void RadioButtonClick();
    void BrowseButtonClick();

    TOptionsFlowPanel* ServerPanel() const { return ServerPanel_; }
    TOptionsFlowPanel* LoginPanel() const { return LoginPanel_; }
    QRadioButton* BuiltInRadioButton() const { return BuiltInRadioButton_; }
    QRadioButton* OtherRadioButton() const { return OtherRadioButton_; }
    QComboBox* ServerCombo() const { return ServerCombo_; }
    QToolButton* BrowseButton() const { return BrowseButton_; }
    QComboBox* UserCombo() const { return UserCombo_; }
    QLineEdit* PasswordEdit() const { return PasswordEdit_; }
    QCheckBox* SavePasswordCheck() const { return SavePasswordCheck_; }
    ThvServerManager& Servers() { return servers_; }

private:
    // The server whose users the page shows: the built-in one while its
    // button is checked, else the one the server text finds; -1 for none.
    std::int32_t CurrentServerIndex() const;
    void RememberServerAndUser(const std::string& serverText, const std::string& userName);
    std::string Snapshot() const;

    ThvServerManager servers_;
    TOptionsFlowPanel* ServerPanel_;
    TOptionsFlowPanel* LoginPanel_;
    QRadioButton* BuiltInRadioButton_;
    QRadioButton* OtherRadioButton_;
    QComboBox* ServerCombo_;
    QToolButton* BrowseButton_;
    QComboBox* UserCombo_;
    QLineEdit* PasswordEdit_;
    QCheckBox* SavePasswordCheck_;
    bool filling_ = false;
    std::string saved_;
};

inline constexpr int kConnectionOptionsHelpContext = 4;

} // namespace torvane
