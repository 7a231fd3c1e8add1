/*
 * Edits the details of a remote accounting connection in a modal form. The constructor builds the
 * fields and then fills them from the application settings; OkButtonClick checks the entries,
 * writes them back, commits and only then accepts, while Cancel rejects without writing.
 * RemoteText builds the connection text from the fields as they stand, so the caller can ask for
 * it as long as the form exists. SchedulingData must be set, since both the filling and the
 * storing go through its settings.
 */
#include "fRemoteConnection.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/core/AppServices.h"
#include "app/kit/AppHelp.h"
#include "app/kit/DialogHeader.h"
#include "app/kit/GridHelpers.h"
#include "app/kit/TaskDialog.h"
#include "platform/SysUtils.h"
#include "sales/core/uQBConnectionText.h"
#include "scheduling/SchedulingOptionsPage.h"
#include "scheduling/dmScheduling.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxSettings.h"
#include "utils/kbxStoredSecrets.h"
#include "utils/kbxStringCipher.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

QLineEdit* Edit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromUtf8(name));
    return edit;
}

} // namespace

TRemoteConnectionForm::TRemoteConnectionForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("RemoteConnectionForm"));
    setWindowTitle(QStringLiteral("Connect to QuickBooks"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    const TDialogHeader header =
        CreateDialogHeader(this, QStringLiteral("HeaderPanel"), 44, 48, QStringLiteral("Specify Remote Connection"));

    locationEdit_ = Edit("LocationEdit", this);
    portEdit_ = new QSpinBox(this);
    portEdit_->setObjectName(QStringLiteral("PortEdit"));
    portEdit_->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // The valid TCP port numbers without 0. The spin box holds to this range, so OkButtonClick
    // needs no port check of its own.
    portEdit_->setRange(1, 65535);
    portEdit_->setValue(kDefaultQBPort);
    usernameEdit_ = Edit("UsernameEdit", this);
    passwordEdit_ = Edit("PasswordEdit", this);
    passwordEdit_->setEchoMode(QLineEdit::Password);
    certEdit_ = Edit("CertEdit", this);
    auto* certBrowse = new QToolButton(this);
    certBrowse->setObjectName(QStringLiteral("CertBrowseButton"));
    certBrowse->setIcon(QIcon(MainWindowImage(38, 16)));
    auto* certRow = new QWidget(this);
    certRow->setObjectName(QStringLiteral("CertificateRow"));
    auto* certLayout = new QHBoxLayout(certRow);
    certLayout->setContentsMargins(0, 0, 0, 0);
    certLayout->addWidget(certEdit_, 1);
    certLayout->addWidget(certBrowse);
    // What a certificate would be used for is not settled: the row stays off.
    certRow->setEnabled(false);

    auto* location = new QFormLayout;
    location->addRow(QStringLiteral("Remote Computer:"), locationEdit_);
    location->addRow(QStringLiteral("Port:"), portEdit_);
    auto* security = new QFormLayout;
    security->addRow(QStringLiteral("Username:"), usernameEdit_);
    security->addRow(QStringLiteral("Password:"), passwordEdit_);
    auto* advanced = new QFormLayout;
    advanced->addRow(QStringLiteral("Certificate:"), certRow);

    auto* help = new QPushButton(QStringLiteral("Help"), this);
    help->setObjectName(QStringLiteral("HelpButton"));
    help->setEnabled(false);
    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setObjectName(QStringLiteral("OkButton"));
    okButton_->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    // OK is not tied to accept directly: OkButtonClick closes the form itself, and only once the
    // values are stored.
    connect(okButton_, &QPushButton::clicked, this, Guarded([this] { OkButtonClick(); }));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch(1);
    buttons->addWidget(okButton_);
    buttons->addWidget(cancel);

    QVBoxLayout* body = LayOutBelowHeader(this, header, QMargins(12, 0, 12, 0));
    body->addWidget(CreateInfoLabel(
        QStringLiteral("To connect to a remote instance of QuickBooks, you must specify the location of that computer "
                       "(by host name or IP address), port, username and password. Please ensure both computers "
                       "allow traffic through the specified port. The QuickBooks Remote Connector must be running on "
                       "the destination machine."),
        this));
    body->addWidget(BoldLabel(QStringLiteral("Remote Host Location"), this));
    body->addLayout(location);
    body->addWidget(BoldLabel(QStringLiteral("Security"), this));
    body->addLayout(security);
    body->addWidget(BoldLabel(QStringLiteral("Advanced Security"), this));
    body->addLayout(advanced);
    body->addStretch(1);
    body->addLayout(buttons);
    // Set before the size is worked out below, as the font decides how the text wraps.
    SetVistaFont(this);
    // The wrapped explanation needs its height at the dialog's width.
    constexpr int kWidth = 440;
    // The larger of two heights wins: if the layout needs 500 at this width and the size hint says
    // 460, the dialog opens 500 high.
    resize(kWidth, std::max(layout()->totalHeightForWidth(kWidth), sizeHint().height()));

    TkbxSettings& settings = *SchedulingData->GetSettings();
    locationEdit_->setText(Q(settings.ReadString("QBHost", "")));
    // A stored number outside the range is pulled to its nearest end: 0 shows as 1 and 70000 as
    // 65535.
    portEdit_->setValue(settings.ReadInteger("QBPort", kDefaultQBPort));
    usernameEdit_->setText(Q(settings.ReadString("QBUsername", "")));
    // Reads the same key that OkButtonClick writes through EncryptString, so the field gets the
    // readable password and the settings keep the sealed one.
    passwordEdit_->setText(Q(ReadStoredSecret(settings, kQBPasswordSetting)));
    certEdit_->setText(Q(settings.ReadString("QBCertificate", "")));
}

// Reads the fields and not the settings, so edits that are not stored yet are included.
std::string TRemoteConnectionForm::RemoteText() const {
    return RemoteQBText(S(locationEdit_->text()), portEdit_->value(), S(usernameEdit_->text()));
}

bool TRemoteConnectionForm::OkButtonClick() {
    const std::string host = S(locationEdit_->text());
    const std::string user = S(usernameEdit_->text());
    std::string password = S(passwordEdit_->text());
    // Declared right after the copy is made, so it takes effect on every way out: the refusal, the
    // normal end and an exception from the writes. The copy is not const for this reason.
    const TWipeOnExit wipe(password);
    // All three values are checked before the first write, so a refusal leaves the settings as
    // they were. A user name such as O'Brien is turned down here, and the form stays open for a
    // correction.
    if (!IsQuotableQBValue(host) || !IsQuotableQBValue(user) || !IsQuotableQBValue(password)) {
        ShowError("The remote computer, username and password may not contain an apostrophe (').", this);
        return false;
    }
    TkbxSettings& settings = *SchedulingData->GetSettings();
    settings.WriteString("QBHost", host);
    settings.WriteInteger("QBPort", portEdit_->value());
    settings.WriteString("QBUsername", user);
    settings.WriteString(kQBPasswordSetting, EncryptString(password));
    settings.WriteString("QBCertificate", S(certEdit_->text()));
    // Committed before accept, so a caller that sees the form accepted finds the values stored. If
    // the commit throws, the form stays open.
    CommitAppSettings();
    accept();
    return true;
}

} // namespace torvane
