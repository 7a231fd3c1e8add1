#pragma once
// TNPDReportForm ("Submit NPD Report"): the shop's account with the market-
// research firm and the submission of last week's sales report: the report
// is built from the accounting package, written, zipped and uploaded by FTP,
// and the submission is recorded on the scheduling service. The settings are
// read when the dialog opens and written only after a successful submission;
// a failure shows the error and keeps the dialog open.
#include <QDialog>
#include <QString>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace torvane {

class TTaskDialog;

// The firm's retailer page, from the configured host: https, plain http only
// on loopback.
std::string NPDRetailerPageUrl();

class TNPDReportForm : public QDialog {
    Q_OBJECT
public:
    // The header shows the command's image and its hint as caption.
    TNPDReportForm(QWidget* parent, int imageIndex, const QString& hint);
    ~TNPDReportForm() override;

    QLineEdit* NPDIdEdit() const { return NPDIdEdit_; }
    QLineEdit* UsernameEdit() const { return UsernameEdit_; }
    QLineEdit* PasswordEdit() const { return PasswordEdit_; }
    QSpinBox* StoreCountEdit() const { return StoreCountEdit_; }
    QSpinBox* StoreNumberEdit() const { return StoreNumberEdit_; }
    QCheckBox* PassiveCheckbox() const { return PassiveCheckbox_; }
    QLabel* LearnLabel() const { return LearnLabel_; }
    // Shown while torvane.conf lets the report go to a server without TLS.
    QLabel* PlainFtpWarning() const { return PlainFtpWarning_; }
    QPushButton* SubmitButton() const { return SubmitButton_; }
    QPushButton* CancelButton() const { return CancelButton_; }

    // Loads the controls from the settings.
    void FormCreate();
    void SubmitButtonClick();
    void CancelButtonClick();
    void LearnLabelClick();

protected:
    // A click on the learn-more text opens the firm's page.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Checks the fields; false (after the warning) when one is refused.
    bool CheckFields();
    void Submit();
    void SetProgressText(const char* text);
    void WriteSettings();

    QLineEdit* NPDIdEdit_;
    QLineEdit* UsernameEdit_;
    QLineEdit* PasswordEdit_;
    QSpinBox* StoreCountEdit_;
    QSpinBox* StoreNumberEdit_;
    QCheckBox* PassiveCheckbox_;
    QLabel* LearnLabel_;
    QLabel* PlainFtpWarning_;
    QPushButton* SubmitButton_;
    QPushButton* CancelButton_;
    TTaskDialog* ReportDialog_ = nullptr;
};

} // namespace torvane
