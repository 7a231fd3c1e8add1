/*
 * Takes the account and store details, builds the previous week's report from the accounting
 * package and uploads it. A press of the button runs CheckFields, then Submit, then records the
 * submission with the scheduling module, and writes the settings last. A failure before that last
 * step leaves the form open and the stored settings as they were. The work runs on the window's
 * thread behind a modeless progress dialog, so events are pumped by hand to keep that dialog
 * painted.
 */
#include "fNPDReport.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/DialogHeader.h"
#include "app/kit/TaskDialog.h"
#include "app/shell/fMainCommands.h"
#include "platform/TorvaneConfig.h"
#include "platform/net/NetClient.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/NPDSubmission.h"
#include "sales/core/QBNPDReport.h"
#include "scheduling/DeskAccounting.h"
#include "scheduling/core/SchedulingModule.h"
#include "scheduling/core/WeeklyReport.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxSettings.h"
#include "utils/kbxStoredSecrets.h"
#include "utils/kbxStringCipher.h"
#include "utils/widgets/LiteralText.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

constexpr const char* kGenerating = "Your NPD report for the previous week is being generated. Please wait.";
constexpr const char* kUploading = "Your NPD report for the previous week is being uploaded. Please wait.";
constexpr const char* kSubmitted = "Report submitted successfully. Thank you!";
constexpr const char* kInvalidId = "The NPD Id may hold only letters, digits, \"_\" and \"-\".";
constexpr const char* kPlainFtpWarning =
    "Warning: NPDAllowPlainFtp is on in torvane.conf. If the NPD server offers no encryption, the report, "
    "user name and password are sent in the clear.";

// Whether torvane.conf lets the report go to a server without TLS.
bool PlainFtpAllowed() {
    // Case and outer spaces do not count, so " Yes " allows it; a missing key or another word does
    // not.
    const std::string value =
        LowerCaseAscii(Trim(TorvaneConfig::Current().GetOr(TorvaneConfig::kNPDAllowPlainFtp, "")));
    return value == "yes" || value == "true" || value == "1";
}

TkbxSettings& Settings() { return *AppSettings(); }

std::string Text(const QLineEdit* edit) { return edit->text().toUtf8().toStdString(); }

// A field of spaces counts as blank, but Text does not trim: " ab " passes the check and is used
// with its spaces.
bool Blank(const QLineEdit* edit) { return edit->text().trimmed().isEmpty(); }

// QSpinBox clamps what setValue gives it to this range, so a stored count of 0 shows as 1 and
// 12000 as 9999.
QSpinBox* NewCountEdit(const QString& name, QWidget* owner) {
    auto* edit = new QSpinBox(owner);
    edit->setObjectName(name);
    edit->setRange(1, 9999);
    return edit;
}

} // namespace

std::string NPDRetailerPageUrl() {
    const std::string host = TorvaneConfig::Current().Get(TorvaneConfig::kNPDRetailerHost);
    // The port is split off only to judge the host. A loopback host with port 8080 gets plain http
    // and keeps the 8080 in the address; other hosts get https.
    const std::string scheme = IsLoopbackHost(SplitHostPort(host).Host) ? "http://" : "https://";
    return scheme + host + "/corpServlet?nextpage=retailer_s.html";
}

TNPDReportForm::TNPDReportForm(QWidget* parent, int imageIndex, const QString& hint) : QDialog(parent) {
    setObjectName(QStringLiteral("NPDReportForm"));
    setWindowTitle(QStringLiteral("Submit NPD Report"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    const TDialogHeader header = CreateDialogHeader(this, QStringLiteral("HeaderPanel"), imageIndex, 32, hint);

    NPDIdEdit_ = new QLineEdit(this);
    NPDIdEdit_->setObjectName(QStringLiteral("NPDIdEdit"));
    UsernameEdit_ = new QLineEdit(this);
    UsernameEdit_->setObjectName(QStringLiteral("UsernameEdit"));
    PasswordEdit_ = new QLineEdit(this);
    PasswordEdit_->setObjectName(QStringLiteral("PasswordEdit"));
    PasswordEdit_->setEchoMode(QLineEdit::Password);
    StoreCountEdit_ = NewCountEdit(QStringLiteral("StoreCountEdit"), this);
    StoreNumberEdit_ = NewCountEdit(QStringLiteral("StoreNumberEdit"), this);
    PassiveCheckbox_ = new QCheckBox(QStringLiteral("Passive Mode"), this);
    PassiveCheckbox_->setObjectName(QStringLiteral("PassiveCheckbox"));

    LearnLabel_ =
        new QLabel(QStringLiteral("Click here to learn more about how the NPD group can help retailers"), this);
    LearnLabel_->setObjectName(QStringLiteral("LearnLabel"));
    LearnLabel_->setCursor(Qt::PointingHandCursor);
    LearnLabel_->setWordWrap(true);
    QPalette linkPalette = LearnLabel_->palette();
    linkPalette.setColor(QPalette::WindowText, linkPalette.color(QPalette::Link));
    LearnLabel_->setPalette(linkPalette);
    // QLabel has no clicked signal, so the form watches the label's events and eventFilter takes a
    // mouse release as the click.
    LearnLabel_->installEventFilter(this);

    PlainFtpWarning_ = new QLabel(QString::fromUtf8(kPlainFtpWarning), this);
    PlainFtpWarning_->setObjectName(QStringLiteral("PlainFtpWarning"));
    PlainFtpWarning_->setWordWrap(true);
    PlainFtpWarning_->setVisible(false);

    SubmitButton_ = new QPushButton(QStringLiteral("Submit"), this);
    SubmitButton_->setObjectName(QStringLiteral("SubmitButton"));
    SubmitButton_->setDefault(true);
    CancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton_->setObjectName(QStringLiteral("CancelButton"));

    auto* fields = new QFormLayout;
    fields->setLabelAlignment(Qt::AlignLeft);
    fields->addRow(QStringLiteral("NPD Id:"), NPDIdEdit_);
    fields->addRow(QStringLiteral("Username:"), UsernameEdit_);
    fields->addRow(QStringLiteral("Password:"), PasswordEdit_);
    fields->addRow(QStringLiteral("Store Count:"), StoreCountEdit_);
    fields->addRow(QStringLiteral("Store Number:"), StoreNumberEdit_);
    fields->addRow(QString(), PassiveCheckbox_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(SubmitButton_);
    buttons->addWidget(CancelButton_);

    QVBoxLayout* body = LayOutBelowHeader(this, header, QMargins(12, 4, 12, 0));
    body->addLayout(fields);
    body->addSpacing(6);
    body->addWidget(LearnLabel_);
    body->addWidget(PlainFtpWarning_);
    body->addStretch(1);
    body->addLayout(buttons);
    setMinimumWidth(380);

    connect(SubmitButton_, &QPushButton::clicked, this, [this] { RunGuarded([this] { SubmitButtonClick(); }); });
    connect(CancelButton_, &QPushButton::clicked, this, [this] { RunGuarded([this] { CancelButtonClick(); }); });
    FormCreate();
}

TNPDReportForm::~TNPDReportForm() = default;

bool TNPDReportForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LearnLabel_ && event->type() == QEvent::MouseButtonRelease) {
        RunGuarded([this] { LearnLabelClick(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Fills the fields from the settings that WriteSettings stores after a successful submission.
// Where nothing is stored yet, the id is empty, both counts are 1 and passive mode is on. The
// plain FTP warning depends on torvane.conf alone and not on these settings.
void TNPDReportForm::FormCreate() {
    TkbxSettings& settings = Settings();
    NPDIdEdit_->setText(Q(settings.ReadString(kNPDIdSetting, "")));
    UsernameEdit_->setText(Q(ReadStoredSecret(settings, kNPDUsernameSetting)));
    PasswordEdit_->setText(Q(ReadStoredSecret(settings, kNPDPasswordSetting)));
    StoreCountEdit_->setValue(settings.ReadInteger(kNPDStoreCountSetting, 1));
    StoreNumberEdit_->setValue(settings.ReadInteger(kNPDStoreNumberSetting, 1));
    PassiveCheckbox_->setChecked(settings.ReadBool(kNPDPassiveSetting, true));
    PlainFtpWarning_->setVisible(PlainFtpAllowed());
}

// Stops at the first field that fails, shows one message and puts the focus there. With the
// username and password both blank, only the username is named; the password's turn comes at the
// next try.
bool TNPDReportForm::CheckFields() {
    const std::pair<QLineEdit*, const char*> required[] = {
        {NPDIdEdit_, "NPD Id"}, {UsernameEdit_, "username"}, {PasswordEdit_, "password"}};
    for (const auto& [edit, name] : required) {
        if (Blank(edit)) {
            MessageDlg(Format("Please specify a value for %s.", name), TMsgDlgType::mtWarning, tcbOk, this);
            edit->setFocus();
            return false;
        }
    }
    // The id names the report's files here and on the firm's server.
    if (!IsValidNPDId(Text(NPDIdEdit_))) {
        MessageDlg(kInvalidId, TMsgDlgType::mtWarning, tcbOk, this);
        NPDIdEdit_->setFocus();
        return false;
    }
    return true;
}

// Works only while SubmitButtonClick has ReportDialog_ set. The text goes into the options and,
// when a ContentLabel already exists, into that label as well, because the second call finds the
// dialog already shown.
void TNPDReportForm::SetProgressText(const char* text) {
    ReportDialog_->Options().Content = text;
    if (auto* content = ReportDialog_->findChild<QLabel*>(QStringLiteral("ContentLabel")))
        SetLiteralText(*content, QString::fromUtf8(text));
    ReportDialog_->ShowModeless();
    // The caller goes on to block this thread, so the new text has to be painted now. User input
    // stays queued meanwhile, so no click is handled in the middle of a submission.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Throws on failure and leaves the clean-up and the message to SubmitButtonClick. The whole report
// is built in memory before the upload starts, so a failed build sends nothing.
void TNPDReportForm::Submit() {
    const std::string npdId = Text(NPDIdEdit_);
    TNPDUpload upload;
    upload.FolderUrl = NPDFolderUrl(TorvaneConfig::Current().Get(TorvaneConfig::kNPDFtpHost));
    upload.UserName = Text(UsernameEdit_);
    upload.Password = Text(PasswordEdit_);
    upload.Passive = PassiveCheckbox_->isChecked();
    upload.AllowPlain = PlainFtpAllowed();

    // Tested before the first progress text, so without an accounting package the progress dialog
    // does not appear at all.
    TAccountingSession* accounting = DeskAccounting();
    if (!accounting)
        throw Exception("The accounting package is not set up.");
    TQBNPDReport report;
    report.SetConnection(&accounting->GetQBConnection());
    report.SetSessionManager(AppSessionManager());
    report.SetStoreCount(StoreCountEdit_->value());
    report.SetStoreNumber(StoreNumberEdit_->value());
    report.SetNPDId(npdId);
    report.SetWeekEndDate(LastWeekEndDate(CommandNow()));

    SetProgressText(kGenerating);
    const std::string text = report.Build();
    SetProgressText(kUploading);
    TNetClient client;
    client.StallTimeoutSeconds = 60;
    client.CAFile = TorvaneConfig::Current().GetOr(TorvaneConfig::kNPDFtpCAFile, std::string());
    // The progress dialog stays painted while the upload runs.
    client.OnProgress = [](const TNetProgress&) { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    UploadNPDReport(client, upload, npdId, text);
}

void TNPDReportForm::SubmitButtonClick() {
    if (!CheckFields())
        return;
    TTaskDialogOptions options;
    options.Name = "ReportDialog";
    options.Title = "NPD Report";
    options.MainIcon = TTaskDialogIcon::Information;
    options.MainInstruction = "Please wait";
    options.CommonButtons = 0;
    options.ProgressMarquee = true;
    options.TopMost = true;
    TTaskDialog dialog(options, this);
    // Points at a local variable, so it must be null again before this method returns. The form is
    // disabled for the same stretch, which keeps Submit from being pressed again while events are
    // processed.
    ReportDialog_ = &dialog;
    setEnabled(false);
    // The exception is kept and not handled in the catch, so that the progress dialog is closed
    // and the form enabled again before any error is shown.
    std::exception_ptr failure;
    try {
        Submit();
    } catch (...) {
        failure = std::current_exception();
    }
    dialog.Close();
    ReportDialog_ = nullptr;
    setEnabled(true);
    // Reached with no failure only once the upload has returned, so a submission is recorded only
    // for a report that was sent. A missing module or a throw from it takes the same way out as a
    // failed upload.
    if (!failure) {
        try {
            if (ISchedulingModule* scheduling = SchedulingModule())
                scheduling->AddNPDSubmission();
            else
                throw Exception("The scheduling module is not available.");
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure) {
        // Nothing was recorded or written; the dialog stays for another try.
        HandleException(failure);
        return;
    }
    // Comes after the upload and the record, so a mistyped password that made the upload fail does
    // not replace the stored one.
    WriteSettings();
    MessageDlg(kSubmitted, TMsgDlgType::mtInformation, tcbOk, this);
    accept();
}

// Has to match FormCreate key for key. The username and password go through EncryptString here and
// are read back with ReadStoredSecret, so a change to one side needs the other; the remaining
// values are stored as they are.
void TNPDReportForm::WriteSettings() {
    TkbxSettings& settings = Settings();
    settings.WriteString(kNPDIdSetting, Text(NPDIdEdit_));
    settings.WriteString(kNPDUsernameSetting, EncryptString(Text(UsernameEdit_)));
    settings.WriteString(kNPDPasswordSetting, EncryptString(Text(PasswordEdit_)));
    settings.WriteInteger(kNPDStoreCountSetting, StoreCountEdit_->value());
    settings.WriteInteger(kNPDStoreNumberSetting, StoreNumberEdit_->value());
    settings.WriteBool(kNPDPassiveSetting, PassiveCheckbox_->isChecked());
}

void TNPDReportForm::CancelButtonClick() { reject(); }

void TNPDReportForm::LearnLabelClick() { OpenUrl(NPDRetailerPageUrl()); }

} // namespace torvane
