/*
 * Lets the user pick the company file or a remote connection, test it and store it. Browsing and
 * the remote dialog both end in SetCompanyFile, which keeps the text, the label and the tag in
 * step; the tag is 1 once there is a text to test and store. SaveOptions runs the same test as the
 * test button and writes the setting only if it succeeds. The text is taken from companyFile_ and
 * not from the label, whose display may be shortened.
 */
#include "fQuickBooksGeneralOptions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/kit/AppHelp.h"
#include "app/kit/FileDialogs.h"
#include "app/kit/TaskDialog.h"
#include "platform/SysUtils.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/CompanyFileChoice.h"
#include "sales/core/uQBConnectionText.h"
#include "scheduling/SchedulingOptionsPage.h"
#include "scheduling/dmScheduling.h"
#include "scheduling/fRemoteConnection.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxSettings.h"
#include "utils/widgets/LiteralText.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

QToolButton* ToolButton(const char* name, int image, const QString& hint, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromUtf8(name));
    button->setIcon(QIcon(MainWindowImage(image, 16)));
    button->setToolTip(hint);
    return button;
}

} // namespace

TQuickBooksGeneralOptions::TQuickBooksGeneralOptions(QWidget* owner) : TOptionsBaseFrame(owner) {
    setObjectName(QStringLiteral("QuickBooksGeneralOptions"));
    SetHelpContext(kQuickBooksGeneralOptionsHelpContext);
    QVBoxLayout* body = LayOutOptionsPage(
        this, QStringLiteral("Company File Options"),
        QStringLiteral("Use the controls below to customize the Company File to use for QuickBooks integration or "
                       "setup a connection to a remote copy of QuickBooks."),
        44);
    body->addWidget(WrappedLabel(QStringLiteral("Specify your QuickBooks company file below."), this));
    body->addWidget(WrappedLabel(
        QStringLiteral("This should be the same company file you specify when opening QuickBooks."), this));
    companyFileLabel_ = new QLabel(this);
    companyFileLabel_->setObjectName(QStringLiteral("CompanyFileLabel"));
    // It shows the file's path (CompanyFile keeps it): as plain text, a long
    // or odd name shortened for the eye only.
    companyFileLabel_->setTextFormat(Qt::PlainText);
    companyFileLabel_->setFrameShape(QFrame::StyledPanel);
    companyFileLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    companyFileLabel_->setMinimumWidth(300);
    browseButton_ = ToolButton("BrowseButton", 38, QStringLiteral("Browse for File"), this);
    testButton_ = ToolButton("TestButton", 19, QStringLiteral("Test Connection"), this);
    testButton_->setText(QStringLiteral("Test Connection"));
    remoteButton_ = ToolButton("RemoteButton", 44, QStringLiteral("Connect remotely to QuickBooks"), this);
    remoteButton_->setText(QStringLiteral("Remote"));
    // A tool button shows only its icon by default, so this style is what makes the "Remote" text
    // visible; the test button keeps the default and shows its icon alone.
    remoteButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto* row = new QHBoxLayout;
    row->addWidget(companyFileLabel_, 1);
    row->addWidget(browseButton_);
    row->addWidget(testButton_);
    body->addLayout(row);
    auto* remoteRow = new QHBoxLayout;
    remoteRow->addStretch(1);
    remoteRow->addWidget(remoteButton_);
    body->addLayout(remoteRow);
    body->addWidget(WrappedLabel(QStringLiteral("Click the folder button to browse for your company file.  Click the "
                                                "arrow button to test the connection to your company file."),
                                 this));
    body->addStretch(1);
    connect(browseButton_, &QToolButton::clicked, this, Guarded([this] { BrowseButtonClick(); }));
    connect(testButton_, &QToolButton::clicked, this, Guarded([this] { TestConnection(); }));
    connect(remoteButton_, &QToolButton::clicked, this, Guarded([this] { RemoteButtonClick(); }));

    ChooseFile = [this](const std::string& folder, const std::string& file) {
        return AskForExistingFile(this, kCompanyFileDialogTitle, folder, file, kCompanyFileFilter,
                                  kCompanyFileExtension);
    };
    // The text is read while the form still exists, and Cancel becomes an empty string, which
    // RemoteButtonClick takes as no change.
    AskRemoteConnection = [this] {
        TRemoteConnectionForm form(this);
        return form.exec() == QDialog::Accepted ? form.RemoteText() : std::string();
    };

    // A text from earlier settings that still carries a password gives it up
    // to the sealed setting before the label shows it.
    const std::string stored = SchedulingData ? AccountingSession().SealStoredQBPassword() : std::string();
    // A stored text sets the tag at once, so the test button is usable and saving will test the
    // file even if the user changes nothing. Without one the tag stays 0 and the label shows only
    // a notice, which is never taken for a file name.
    if (!stored.empty()) {
        companyFile_ = stored;
        SetLiteralText(*companyFileLabel_, Q(stored));
        tag_ = 1;
    } else {
        companyFileLabel_->setText(QString::fromUtf8(kNoCompanyFileText));
    }
    // The page can be built without the scheduling data; it then shows no company file and has no
    // package folder to offer.
    if (SchedulingData)
        packageFolder_ = AccountingSession().GetQuickBooksFolder();
    UpdateButtons();
}

std::string TQuickBooksGeneralOptions::CompanyFile() const { return companyFile_; }

// Marks the text as one to store without checking it; the check happens in TestConnection. Both
// callers here drop an empty answer first, because an empty text would also set the tag.
void TQuickBooksGeneralOptions::SetCompanyFile(const std::string& text) {
    companyFile_ = text;
    SetLiteralText(*companyFileLabel_, Q(text));
    tag_ = 1;
    UpdateButtons();
}

void TQuickBooksGeneralOptions::UpdateButtons() { testButton_->setEnabled(tag_ == 1); }

// Supplies the shared file choice with the package's state, a way to launch it, this page's
// messages and the replaceable file dialog. An empty answer leaves the current company file as it
// is.
void TQuickBooksGeneralOptions::BrowseButtonClick() {
    TSchedulingData& scheduling = *SchedulingData;
    const std::string chosen =
        ChooseCompanyFile({[&scheduling] { return scheduling.IsQuickBooksInstalled(); },
                           [&scheduling] { return scheduling.IsQuickBooksRunning(); },
                           [&scheduling] { scheduling.LaunchQuickBooks(false); },
                           [this](const std::string& text) { ShowWarning(text, this); },
                           [this](const std::string& text) { return ConfirmYes(text, this); }, ChooseFile},
                          CompanyFile(), packageFolder_);
    if (!chosen.empty())
        SetCompanyFile(chosen);
}

bool TQuickBooksGeneralOptions::TestConnection() {
    const std::string text = CompanyFile();
    // A remote connection text names no local file, so it is recognized by "URL=" in upper or
    // lower case and goes straight to the connection test.
    if (!IsExistingCompanyFile(text) && UpperCaseAscii(text).find("URL=") == std::string::npos) {
        ShowError(Format("The file '%s' does not exist. Please specify a valid company file.", text.c_str()), this);
        // The user can pick another file right away, but this test still counts as failed; the new
        // choice is tested only by the next call.
        BrowseButtonClick();
        return false;
    }
    if (!SchedulingData->TestCompanyFile(text))
        return false;
    ShowInformation("Connection to QuickBooks succeeded.", this);
    return true;
}

void TQuickBooksGeneralOptions::RemoteButtonClick() {
    const std::string text = AskRemoteConnection();
    if (!text.empty())
        SetCompanyFile(text);
}

// With the tag at 1 the connection is tested on every save, even for an unchanged file. A failed
// test returns false before anything is written, so the stored file stays in place.
bool TQuickBooksGeneralOptions::SaveOptions() {
    TkbxSettings& settings = *SchedulingData->GetSettings();
    if (tag_ == 1) {
        if (!TestConnection()) {
            ShowError("Unable to connect to the specified QuickBooks company file.", this);
            return false;
        }
        settings.WriteString(kQBFileNameSetting, CompanyFile());
    }
    // Nothing stored yet: there is no connection to read again.
    if (!settings.ReadString(kQBFileNameSetting, "").empty())
        AccountingSession().ResetConnectionString();
    return true;
}

// Letter case is ignored, as in Windows paths: "C:\Shop\A.QBW" and "c:\shop\a.qbw" count as the
// same file. With the tag at 0 there is nothing to store, so the page is unchanged.
bool TQuickBooksGeneralOptions::IsModified() {
    return tag_ == 1 &&
           !SameTextAscii(CompanyFile(), SchedulingData->GetSettings()->ReadString(kQBFileNameSetting, ""));
}

} // namespace torvane
