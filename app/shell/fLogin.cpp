/*
 * Asks for a server and an account, logs in, and stores what the next start needs. The constructor
 * loads the stored servers, preselects the last server and user, and connects the combo signals
 * only after that. From then on a changed server text refills the users, and a changed user looks
 * up the stored password. OkButtonClick logs in first and writes settings and the server store
 * only once Login has returned; an exception is reported and leaves the dialog open. filling_
 * marks changes made by code, so that the signal handlers skip them.
 */
#include "fLogin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>
#include <utility>

#include "app/core/AppTitles.h"
#include "app/core/dmApplication.h"
#include "app/kit/AppImages.h"
#include "app/kit/ExceptionHandlers.h"
#include "app/kit/GridHelpers.h"
#include "app/kit/TaskDialog.h"
#include "app/options/ServerLogin.h"
#include "platform/SysUtils.h"
#include "remote/users/hvSessionManager.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"
#include "utils/kbxStoredSecrets.h"
#include "utils/widgets/LiteralText.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

// A local static is built on first use, so the hook is ready whatever the order in which other
// statics start. The reference lets SetLoginFormHook swap it in place.
TLoginFormHook& LoginHook() {
    static TLoginFormHook hook;
    return hook;
}

// The picture of the dialog's header, from the 48-pixel glyphs.
constexpr int kHeaderImageIndex = 26;

// The callback may not be set, and calling an empty std::function throws; a missing one counts as
// not visible.
bool MainWindowVisible(TApplicationData& data) {
    return data.MainWindow().IsVisible ? data.MainWindow().IsVisible() : false;
}

} // namespace

// Hands back the hook that was set before, so a caller can restore it afterwards.
TLoginFormHook SetLoginFormHook(TLoginFormHook hook) { return std::exchange(LoginHook(), std::move(hook)); }

// The parent is chosen in the initialiser list, where QDialog takes it. That runs before data_ is
// bound, hence the use of the parameter.
TLoginForm::TLoginForm(TApplicationData& data, QWidget* popupParent)
    : QDialog(MainWindowVisible(data) ? popupParent : nullptr), data_(data) {
    // Creation.
    if (!MainWindowVisible(data) && data.MainWindow().RestoreLookAndFeel)
        data.MainWindow().RestoreLookAndFeel();
    setObjectName(QStringLiteral("LoginForm"));
    setWindowTitle(QStringLiteral("Login"));
    setModal(true);

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("HeaderPanel"));
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Base);
    headerImage_ = new QLabel(header);
    headerImage_->setObjectName(QStringLiteral("HeaderImage"));
    headerImage_->setPixmap(PaintAppImage(kHeaderImageIndex, 48));
    headerLabel_ = new QLabel(QStringLiteral("  Enter your login information below."), header);
    headerLabel_->setObjectName(QStringLiteral("HeaderLabel"));
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->addWidget(headerImage_);
    headerLayout->addWidget(headerLabel_, 1);

    serverCombo_ = new QComboBox(this);
    serverCombo_->setObjectName(QStringLiteral("ServerCombo"));
    serverCombo_->setEditable(true);
    // Typed text must not turn into a list entry on Enter: the entries mirror the server store,
    // and entry 0 is taken for the built-in server.
    serverCombo_->setInsertPolicy(QComboBox::NoInsert);
    serverCombo_->setMinimumWidth(280);
    browseButton_ = new QToolButton(this);
    browseButton_->setObjectName(QStringLiteral("BrowseButton"));
    browseButton_->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    browseButton_->setToolTip(QStringLiteral("Browse"));
    auto* serverRow = new QHBoxLayout;
    serverRow->addWidget(serverCombo_, 1);
    serverRow->addWidget(browseButton_);

    userCombo_ = new QComboBox(this);
    userCombo_->setObjectName(QStringLiteral("UserCombo"));
    userCombo_->setEditable(true);
    userCombo_->setInsertPolicy(QComboBox::NoInsert);
    passwordEdit_ = new QLineEdit(this);
    passwordEdit_->setObjectName(QStringLiteral("PasswordEdit"));
    passwordEdit_->setEchoMode(QLineEdit::Password);
    savePasswordCheck_ = new QCheckBox(QStringLiteral("Save Password"), this);
    savePasswordCheck_->setObjectName(QStringLiteral("SavePasswordCheck"));
    savePasswordCheck_->setChecked(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Server:"), serverRow);
    form->addRow(QStringLiteral("Username:"), userCombo_);
    form->addRow(QStringLiteral("Password:"), passwordEdit_);
    form->addRow(QString(), savePasswordCheck_);

    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setObjectName(QStringLiteral("OkButton"));
    okButton_->setDefault(true);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("CancelButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(header);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 8, 12, 0);
    body->addLayout(form);
    body->addLayout(buttons);
    layout->addLayout(body);

    SetVistaFont(this);

    // Initial values.
    servers_.AddBuiltInServer();
    // Loaded after the built-in server was added, since IsFirstEntry() and the default selection
    // count on that server being entry 0.
    servers_.Load(HKEY_CURRENT_USER, kServersKey);
    FillServerList();
    TkbxSettings* settings = data_.GetSettings();
    const std::string serviceLoc = ReadServiceLocation(*settings);
    filling_ = true;
    // A missing setting reads as true, so a first start selects the built-in server. So does an
    // empty location, which would leave nothing to show.
    if (settings->ReadBool("DefaultService", true) || serviceLoc.empty())
        serverCombo_->setCurrentIndex(0);
    else
        serverCombo_->setEditText(Q(serviceLoc));
    filling_ = false;
    // Needs the server text set above, because the users are looked up by it.
    FillUserList();
    const std::string lastUser = Trim(settings->ReadString("LastUser", ""));
    if (!lastUser.empty()) {
        filling_ = true;
        // The match ignores case: with ADMIN listed and admin stored, the entry is selected and
        // the text then set to admin. A user who is not listed is still shown as text.
        const int index = userCombo_->findText(Q(lastUser), Qt::MatchFixedString);
        if (index >= 0)
            userCombo_->setCurrentIndex(index);
        userCombo_->setEditText(Q(lastUser));
        filling_ = false;
    }
    // Runs before the last password is filled in, as it passes the password field to
    // ShowStoredPassword; a last password that is not empty then takes precedence.
    UserChange();
    std::string lastPassword = Trim(ReadStoredSecret(*settings, "LastPassword"));
    // Locals are destroyed in reverse order, so this guard ends while the string it was given
    // still exists. Keep it declared after the string.
    const TWipeOnExit wipeLastPassword(lastPassword);
    if (!lastPassword.empty())
        passwordEdit_->setText(Q(lastPassword));

    connect(serverCombo_, &QComboBox::currentTextChanged, this, Guarded([this] {
                if (!filling_)
                    FillUserList();
            }));
    connect(userCombo_, &QComboBox::currentTextChanged, this, Guarded([this] {
                if (!filling_)
                    UserChange();
            }));
    connect(browseButton_, &QToolButton::clicked, this, Guarded([this] { BrowseButtonClick(); }));
    connect(okButton_, &QPushButton::clicked, this, Guarded([this] { OkButtonClick(); }));
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

TLoginForm::~TLoginForm() = default;

int TLoginForm::Execute() {
    if (LoginHook())
        return LoginHook()(*this);
    return exec();
}

// Compares the exact text, spaces and case included, so callers pass the combo's text untrimmed.
// The count is checked because entry 0 of an empty list reads as an empty text and would match an
// empty field.
bool TLoginForm::IsFirstEntry(const std::string& serverText) const {
    return serverCombo_->count() > 0 && S(serverCombo_->itemText(0)) == serverText;
}

// Rebuilds the list with a name for the built-in server and locations for the others. The former
// text is selected again if it is still listed; otherwise entry 0 is. The old value of filling_ is
// restored, not cleared, so the method can run inside another fill.
void TLoginForm::FillServerList() {
    const QString previous = serverCombo_->currentText();
    const bool wasFilling = filling_;
    filling_ = true;
    serverCombo_->clear();
    for (std::int32_t i = 0; i < servers_.Servers().Count(); ++i) {
        const ThvServer* server = servers_.Servers().GetItem(i);
        serverCombo_->addItem(CellText(Q(server->BuiltIn() ? server->Name() : server->Location())));
    }
    const int index = previous.isEmpty() ? -1 : serverCombo_->findText(previous, Qt::MatchFixedString);
    serverCombo_->setCurrentIndex(index >= 0 ? index : 0);
    filling_ = wasFilling;
}

// For a known server the list is replaced and the former user kept if listed, else the first is
// taken. For an unknown server the typed user stays as text. The combo's signals are ignored
// meanwhile, so UserChange() is called once at the end, when the text is final.
void TLoginForm::FillUserList() {
    const QString previous = userCombo_->currentText();
    const bool wasFilling = filling_;
    filling_ = true;
    userCombo_->clear();
    const std::int32_t serverIndex = FindServer(servers_.Servers(), S(serverCombo_->currentText()));
    if (serverIndex >= 0) {
        userCombo_->addItems(CellTexts(SortedUserNames(*servers_.Servers().GetItem(serverIndex))));
        const int index = userCombo_->findText(previous, Qt::MatchFixedString);
        userCombo_->setCurrentIndex(index >= 0 ? index : 0);
    } else {
        userCombo_->setEditText(previous);
    }
    filling_ = wasFilling;
    UserChange();
}

// Both lookups go by the texts shown and not by list positions, so a typed server or user finds
// its stored entry as well.
void TLoginForm::UserChange() {
    const std::int32_t serverIndex = FindServer(servers_.Servers(), S(serverCombo_->currentText()));
    ShowStoredPassword(FindStoredUser(servers_.Servers(), serverIndex, S(userCombo_->currentText())),
                       savePasswordCheck_, passwordEdit_);
}

// The focus is set through a zero-delay timer, once the event loop runs again, so that the
// dialog's own handling of the show does not override it. With a user name present the password
// comes next.
void TLoginForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Activation.
    QTimer::singleShot(0, this, [this] {
        if (userCombo_->isEnabled()) {
            if (!Trim(S(userCombo_->currentText())).empty())
                passwordEdit_->setFocus();
            else
                userCombo_->setFocus();
        } else {
            okButton_->setFocus();
        }
    });
}

// An empty answer leaves the server as it was. A chosen file changes the text, and the signal then
// refills the users.
void TLoginForm::BrowseButtonClick() {
    const QString file = BrowseServerLibrary(this, serverCombo_->currentText());
    if (!file.isEmpty())
        serverCombo_->setEditText(file);
}

bool TLoginForm::OkButtonClick() {
    const std::string serverText = Trim(S(serverCombo_->currentText()));
    if (serverText.empty()) {
        ShowInformation("Please select a valid server.", this);
        serverCombo_->setFocus();
        return false;
    }
    // Taken from the untrimmed text, as entry 0 is compared exactly. It decides below whether the
    // text is a display name or a location.
    const bool firstEntry = IsFirstEntry(S(serverCombo_->currentText()));
    const std::string userName = Trim(S(userCombo_->currentText()));
    std::string password = Trim(S(passwordEdit_->text()));
    const TWipeOnExit wipePassword(password);
    try {
        BeginWait();
        try {
            ThvSessionManager* session = data_.GetSessionManager();
            // The built-in entry shows a name, so its real location must be put in its place.
            session->SetLocation(firstEntry ? BuiltInServiceLocation() : serverText);
            session->Login(kApplicationId, userName, password);
        } catch (...) {
            // The wait ends before the exception goes on, so the error is reported outside it.
            // Each path calls EndWait once.
            EndWait();
            throw;
        }
        EndWait();
        // The password is stored only when the user asked for it; this
        // run keeps it in memory for re-login.
        TkbxSettings* settings = data_.GetSettings();
        // For the built-in server ServiceLoc is left untouched; the flag alone makes the next
        // start ignore it.
        if (firstEntry) {
            settings->WriteBool("DefaultService", true);
        } else {
            settings->WriteBool("DefaultService", false);
            settings->WriteString("ServiceLoc", serverText);
        }
        StoreLastLogin(*settings, userName, password, savePasswordCheck_->isChecked());
        data_.RememberSessionPassword(userName, password);
        RememberServerAndUser(firstEntry ? S(serverCombo_->itemText(0)) : serverText, userName);
        servers_.Save(HKEY_CURRENT_USER, kServersKey);
    } catch (...) {
        // Reached by a refused login and also by a failed write after it; in both cases the dialog
        // stays open.
        HandleException(std::current_exception());
        // The next try starts from a selected password, so typing replaces
        // the wrong one.
        passwordEdit_->setFocus();
        passwordEdit_->selectAll();
        return false;
    }
    accept();
    return true;
}

void TLoginForm::RememberServerAndUser(const std::string& serverText, const std::string& userName) {
    ThvServerList& servers = servers_.Servers();
    // The built-in server is in the list already, so only a typed or stored location is looked up
    // or added.
    if (!IsFirstEntry(S(serverCombo_->currentText()))) {
        std::string name;
        ThvServer* server = FindOrAddServer(servers, serverText, name);
        server->SetName(name);
        server->SetLocation(serverText);
        server->SetDescription("Added by " + ProductTitle());
    }
    // Without a user name the server alone is remembered.
    if (userName.empty())
        return;
    // Looked up again by text, because the server may just have been added above.
    const std::int32_t serverIndex = FindServer(servers, serverText);
    if (serverIndex < 0)
        return;
    RememberUser(*servers.GetItem(serverIndex), userName, S(passwordEdit_->text()), savePasswordCheck_->isChecked());
}

} // namespace torvane
