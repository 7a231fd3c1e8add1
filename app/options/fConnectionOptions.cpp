/*
 * Lets the user pick a server and an account, with the password field following whichever stored
 * user the current choice finds. A change of server refills the user list through FillUserList,
 * which ends in UserChange; a change of user runs UserChange alone. The flag filling_ silences the
 * combo box signals while code sets their texts. Saving writes the settings first, reconnects with
 * them, then updates the server store and tells the listeners. Changes are detected by comparing a
 * text made from the controls with the one kept in saved_.
 */
#include "fConnectionOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/AppTitles.h"
#include "app/core/VehicleSelectionListeners.h"
#include "app/core/dmApplication.h"
#include "app/kit/AppHelp.h"
#include "app/options/ServerLogin.h"
#include "platform/SysUtils.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"
#include "utils/kbxStoredSecrets.h"
#include "utils/widgets/LiteralText.h"
#include "utils/widgets/QtText.h"

namespace torvane {

// Builds the controls, loads the values, connects the signals and takes the snapshot, in that
// order. The signals come after the loading so that setting the first values runs none of the
// reactions; FillUserList and UserChange are therefore called by hand.
TConnectionOptionsFrame::TConnectionOptionsFrame(QWidget* owner) : TOptionsBaseFrame(owner) {
    setObjectName(QStringLiteral("ConnectionOptionsFrame"));
    SetHelpContext(kConnectionOptionsHelpContext);
    const std::string shortTitle = ShortTitle();

    // Creation.
    ServerPanel_ = new TOptionsFlowPanel(
        QStringLiteral("ServerPanel"), QStringLiteral("Server Setup"),
        Q(Format("Below you can customize the server to which %s connects for retrieving and exchanging "
                 "information.",
                 shortTitle.c_str())),
        51, this);
    ServerPanel_->SetClickable(false);
    // Both radio buttons have this page as parent, and Qt makes sibling radio buttons exclusive,
    // so checking one unchecks the other. The code relies on that and never unchecks one itself.
    BuiltInRadioButton_ = new QRadioButton(QStringLiteral("Quillmark Server"), this);
    BuiltInRadioButton_->setObjectName(QStringLiteral("BuiltInRadioButton"));
    OtherRadioButton_ = new QRadioButton(QStringLiteral("Other server location"), this);
    OtherRadioButton_->setObjectName(QStringLiteral("OtherRadioButton"));
    ServerCombo_ = new QComboBox(this);
    ServerCombo_->setObjectName(QStringLiteral("ServerCombo"));
    ServerCombo_->setEditable(true);
    ServerCombo_->setInsertPolicy(QComboBox::NoInsert);
    BrowseButton_ = new QToolButton(this);
    BrowseButton_->setObjectName(QStringLiteral("BrowseButton"));
    BrowseButton_->setIcon(QIcon(MainWindowImage(38, 16)));
    BrowseButton_->setToolTip(QStringLiteral("Browse"));

    LoginPanel_ = new TOptionsFlowPanel(
        QStringLiteral("LoginPanel"), QStringLiteral("Server Authentication"),
        Q(Format("Below you can customize the account used to login to the above %s server.", shortTitle.c_str())), 26,
        this);
    LoginPanel_->SetClickable(false);
    UserCombo_ = new QComboBox(this);
    UserCombo_->setObjectName(QStringLiteral("UserCombo"));
    UserCombo_->setEditable(true);
    UserCombo_->setInsertPolicy(QComboBox::NoInsert);
    PasswordEdit_ = new QLineEdit(this);
    PasswordEdit_->setObjectName(QStringLiteral("PasswordEdit"));
    PasswordEdit_->setEchoMode(QLineEdit::Password);
    SavePasswordCheck_ = new QCheckBox(QStringLiteral("Save Password"), this);
    SavePasswordCheck_->setObjectName(QStringLiteral("SavePasswordCheck"));

    auto* serverRow = new QHBoxLayout;
    serverRow->setContentsMargins(20, 0, 0, 0);
    serverRow->addWidget(ServerCombo_, 1);
    serverRow->addWidget(BrowseButton_);
    auto* serverBox = new QVBoxLayout;
    serverBox->setContentsMargins(8, 4, 8, 4);
    serverBox->addWidget(BuiltInRadioButton_);
    serverBox->addWidget(OtherRadioButton_);
    serverBox->addLayout(serverRow);
    auto* form = new QFormLayout;
    form->setContentsMargins(8, 4, 8, 0);
    form->addRow(QStringLiteral("Username:"), UserCombo_);
    form->addRow(QStringLiteral("Password:"), PasswordEdit_);
    form->addRow(QString(), SavePasswordCheck_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ServerPanel_);
    layout->addLayout(serverBox);
    layout->addWidget(LoginPanel_);
    layout->addLayout(form);
    layout->addStretch(1);

    // Initial values.
    servers_.AddBuiltInServer();
    servers_.Load(HKEY_CURRENT_USER, kServersKey);
    filling_ = true;
    for (std::int32_t i = 0; i < servers_.Servers().Count(); ++i) {
        const ThvServer* server = servers_.Servers().GetItem(i);
        if (!server->BuiltIn())
            ServerCombo_->addItem(CellText(Q(server->Location())));
    }
    TkbxSettings* settings = ApplicationData->GetSettings();
    // This has to run before "DefaultService" is read below, because it sets that value to true
    // when the stored location is the built-in one.
    const std::string serviceLoc = ReadServiceLocation(*settings);
    // A missing "DefaultService" counts as true. If it is false but the location is empty, there
    // is nothing to connect to, so the built-in server is chosen as well.
    if (settings->ReadBool("DefaultService", true))
        BuiltInRadioButton_->setChecked(true);
    else if (!serviceLoc.empty())
        OtherRadioButton_->setChecked(true);
    else
        BuiltInRadioButton_->setChecked(true);
    // The location is shown even while the built-in server is chosen and the field is disabled, so
    // switching to the other button brings it back.
    ServerCombo_->setEditText(Q(serviceLoc));
    ServerCombo_->setEnabled(OtherRadioButton_->isChecked());
    BrowseButton_->setEnabled(OtherRadioButton_->isChecked());
    filling_ = false;
    FillUserList();
    filling_ = true;
    // The last user replaces the name FillUserList picked from the list, and need not be in that
    // list. UserChange then shows the password stored for this name, or clears the field.
    UserCombo_->setEditText(Q(Trim(settings->ReadString("LastUser", ""))));
    filling_ = false;
    UserChange();
    std::string lastPassword = Trim(ReadStoredSecret(*settings, "LastPassword"));
    const TWipeOnExit wipeLastPassword(lastPassword);
    // Must follow UserChange, which would overwrite it. A last password that is not empty wins
    // over the one stored with the user; an empty one leaves that in place.
    if (!lastPassword.empty())
        PasswordEdit_->setText(Q(lastPassword));

    // Reactions.
    connect(BuiltInRadioButton_, &QRadioButton::clicked, this, Guarded([this] { RadioButtonClick(); }));
    connect(OtherRadioButton_, &QRadioButton::clicked, this, Guarded([this] { RadioButtonClick(); }));
    // Runs at each edit of the text, so the user list follows the server while its location is
    // still being typed.
    connect(ServerCombo_, &QComboBox::currentTextChanged, this, Guarded([this] {
                if (!filling_)
                    FillUserList();
            }));
    connect(UserCombo_, &QComboBox::currentTextChanged, this, Guarded([this] {
                if (!filling_)
                    UserChange();
            }));
    connect(BrowseButton_, &QToolButton::clicked, this, Guarded([this] { BrowseButtonClick(); }));
    // Taken last, so the loaded values themselves do not count as a modification.
    saved_ = Snapshot();
}

TConnectionOptionsFrame::~TConnectionOptionsFrame() = default;

std::int32_t TConnectionOptionsFrame::CurrentServerIndex() const {
    if (BuiltInRadioButton_->isChecked()) {
        // The built-in entry is looked up by its flag, so its position in the list does not
        // matter.
        for (std::int32_t i = 0; i < servers_.Servers().Count(); ++i)
            if (servers_.Servers().GetItem(i)->BuiltIn())
                return i;
        return -1;
    }
    return FindServer(servers_.Servers(), S(ServerCombo_->currentText()));
}

// Switching the button changes what CurrentServerIndex answers, so the user list has to be rebuilt
// even though no text changed.
void TConnectionOptionsFrame::RadioButtonClick() {
    const bool other = OtherRadioButton_->isChecked();
    ServerCombo_->setEnabled(other);
    BrowseButton_->setEnabled(other);
    FillUserList();
}

// Clearing the combo box also empties its edit text, so the typed name is kept in previous and put
// back where possible. The signals stay silenced during the rebuild, and UserChange runs once at
// the end instead of for each intermediate text.
void TConnectionOptionsFrame::FillUserList() {
    const QString previous = UserCombo_->currentText();
    const bool wasFilling = filling_;
    filling_ = true;
    UserCombo_->clear();
    const std::int32_t serverIndex = CurrentServerIndex();
    if (serverIndex >= 0) {
        const QStringList names = SortedUserNames(*servers_.Servers().GetItem(serverIndex));
        UserCombo_->addItems(CellTexts(names));
        // The match ignores case, so a typed "anna" selects a stored "Anna". A name the server
        // does not know gives way to the first stored user; it is kept only when the server has no
        // users or no server was found.
        const int index = UserCombo_->findText(previous, Qt::MatchFixedString);
        UserCombo_->setCurrentIndex(index >= 0 ? index : 0);
        if (names.isEmpty())
            UserCombo_->setEditText(previous);
    } else {
        UserCombo_->setEditText(previous);
    }
    // Restores the earlier value instead of setting false, so a caller that had already silenced
    // the signals keeps them silenced.
    filling_ = wasFilling;
    UserChange();
}

void TConnectionOptionsFrame::UserChange() {
    ShowStoredPassword(FindStoredUser(servers_.Servers(), CurrentServerIndex(), S(UserCombo_->currentText())),
                       SavePasswordCheck_, PasswordEdit_);
}

void TConnectionOptionsFrame::BrowseButtonClick() {
    const QString file = BrowseServerLibrary(this, ServerCombo_->currentText());
    // Setting the text fires the combo box signal, which refills the user list, so no direct call
    // is needed. A cancelled dialog changes nothing.
    if (!file.isEmpty())
        ServerCombo_->setEditText(file);
}

bool TConnectionOptionsFrame::SaveOptions() {
    TkbxSettings* settings = ApplicationData->GetSettings();
    const bool builtIn = BuiltInRadioButton_->isChecked();
    const std::string serverText = S(ServerCombo_->currentText());
    if (builtIn) {
        // "ServiceLoc" is left alone here, so a location saved earlier is still offered when the
        // page opens again.
        settings->WriteBool("DefaultService", true);
    } else {
        // The text is stored as typed; ReadServiceLocation trims it when reading.
        settings->WriteString("ServiceLoc", serverText);
        settings->WriteBool("DefaultService", false);
    }
    // The password is stored only when the user asked for it; a typed one
    // stays in memory for the re-login of this run.
    const std::string userName = Trim(S(UserCombo_->currentText()));
    std::string password = Trim(S(PasswordEdit_->text()));
    const TWipeOnExit wipePassword(password);
    StoreLastLogin(*settings, userName, password, SavePasswordCheck_->isChecked());
    if (!password.empty())
        ApplicationData->RememberSessionPassword(userName, password);
    // The settings and the session password have to be in place before this, since the new login
    // uses them.
    ApplicationData->Reconnect();
    RememberServerAndUser(Trim(serverText), userName);
    servers_.Save(HKEY_CURRENT_USER, kServersKey);
    TellVehicleSelectionListeners(&TVehicleSelectionListener::Reconnected);
    saved_ = Snapshot();
    return true;
}

void TConnectionOptionsFrame::RememberServerAndUser(const std::string& serverText, const std::string& userName) {
    ThvServerList& servers = servers_.Servers();
    const bool builtIn = BuiltInRadioButton_->isChecked();
    if (!builtIn && !serverText.empty()) {
        std::string name;
        ThvServer* server = FindOrAddServer(servers, serverText, name);
        // A typed location may turn out to be the built-in server, whose name, location and
        // description must not be overwritten.
        if (!server->BuiltIn()) {
            server->SetName(name);
            server->SetLocation(serverText);
            server->SetDescription("Added by " + ProductTitle());
        }
    }
    if (userName.empty())
        return;
    // Looked up only now, because the entry for the typed location may have been added just above
    // and is found by the location it was given there.
    const std::int32_t serverIndex = CurrentServerIndex();
    if (serverIndex < 0)
        return;
    RememberUser(*servers.GetItem(serverIndex), userName, S(PasswordEdit_->text()), SavePasswordCheck_->isChecked());
}

// One field per line, in a fixed order: the built-in server, no location, user "anna", password
// "pw1" and saving checked give "B", "", "anna", "pw1", "S". Blanks around the server and user do
// not count as a change, but blanks in the password do.
std::string TConnectionOptionsFrame::Snapshot() const {
    std::string state = BuiltInRadioButton_->isChecked() ? "B" : "O";
    state += '\n' + Trim(S(ServerCombo_->currentText()));
    state += '\n' + Trim(S(UserCombo_->currentText()));
    state += '\n' + S(PasswordEdit_->text());
    state += SavePasswordCheck_->isChecked() ? "\nS" : "\n-";
    return state;
}

bool TConnectionOptionsFrame::IsModified() { return Snapshot() != saved_; }

} // namespace torvane
