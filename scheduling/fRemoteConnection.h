#pragma once
// TRemoteConnectionForm: the remote computer, port, user name and password of
// an accounting package on another machine. OK stores them ("QBHost",
// "QBPort", "QBUsername", the password sealed in "QBPassword", the
// certificate carried over in "QBCertificate"); a value holding a quote is
// refused, as it would end its quoted part of the connection text.
#include <QDialog>
#include <string>

class QLineEdit;
class QPushButton;
class QSpinBox;

namespace torvane {

class TRemoteConnectionForm : public QDialog {
    Q_OBJECT
public:
    explicit TRemoteConnectionForm(QWidget* parent = nullptr);

    // Stores the fields and closes with OK; false (nothing stored) when a
    // value may not be stored.
    bool OkButtonClick();
    // The connection text for "QBFileName": host, port and user, never the
    // password.
    std::string RemoteText() const;

    QLineEdit* LocationEdit() const { return locationEdit_; }
    QSpinBox* PortEdit() const { return portEdit_; }
    QLineEdit* UsernameEdit() const { return usernameEdit_; }
    QLineEdit* PasswordEdit() const { return passwordEdit_; }
    QLineEdit* CertEdit() const { return certEdit_; }

private:
    QLineEdit* locationEdit_ = nullptr;
    QSpinBox* portEdit_ = nullptr;
    QLineEdit* usernameEdit_ = nullptr;
    QLineEdit* passwordEdit_ = nullptr;
    QLineEdit* certEdit_ = nullptr;
    QPushButton* okButton_ = nullptr;
};

inline constexpr int kDefaultQBPort = 2080;

} // namespace torvane
