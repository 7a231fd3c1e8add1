/*
 * Moves login data between three places: the TkbxSettings values, the ThvServerList with its
 * users, and the login widgets. The functions that take settings write to them directly, while
 * those that take a server or server list change only the objects in memory, which the caller has
 * to save afterwards. FindStoredUser feeds ShowStoredPassword, which accepts its null result.
 * FindOrAddServer hands back a new entry still blank, so the caller must give it its name and
 * location before it can be found again.
 */
#include "ServerLogin.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

#include "app/core/dmApplication.h"
#include "platform/SysUtils.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"
#include "utils/kbxStringCipher.h"

namespace torvane {

std::string ReadServiceLocation(TkbxSettings& settings) {
    const std::string builtIn = BuiltInServiceLocation();
    // The default makes a missing setting count as the built-in location, so a first run also
    // leaves "DefaultService" true and "ServiceLoc" empty. Read "DefaultService" only after this
    // call, because it may have just been written here.
    if (SameTextAscii(Trim(settings.ReadString("ServiceLoc", builtIn)), builtIn)) {
        settings.WriteBool("DefaultService", true);
        settings.WriteString("ServiceLoc", "");
    }
    return Trim(settings.ReadString("ServiceLoc", ""));
}

QStringList SortedUserNames(const ThvServer& server) {
    QStringList names;
    for (std::int32_t i = 0; i < server.Users().Count(); ++i)
        names << QString::fromUtf8(server.Users().GetItem(i)->UserName());
    names.sort(Qt::CaseInsensitive);
    return names;
}

const ThvUser* FindStoredUser(const ThvServerList& servers, std::int32_t serverIndex, const std::string& userName) {
    if (serverIndex < 0)
        return nullptr;
    // Only the lower bound is tested, so the index has to come from this same list.
    const ThvServer* server = servers.GetItem(serverIndex);
    const std::int32_t userIndex = server->Users().IndexOfUserName(userName);
    return userIndex >= 0 ? server->Users().GetItem(userIndex) : nullptr;
}

void ShowStoredPassword(const ThvUser* user, QCheckBox* savePassword, QLineEdit* password) {
    if (user != nullptr) {
        savePassword->setChecked(user->RememberPassword());
        password->setText(user->RememberPassword() ? QString::fromUtf8(user->Password()) : QString());
    } else {
        savePassword->setChecked(false);
        password->clear();
    }
}

void StoreLastLogin(TkbxSettings& settings, const std::string& userName, const std::string& password,
                    bool savePassword) {
    settings.WriteString("LastUser", userName);
    // Without the save option an empty string is still written, which replaces a password stored
    // by an earlier login.
    settings.WriteString("LastPassword", savePassword ? EncryptString(password) : "");
}

ThvServer* FindOrAddServer(ThvServerList& servers, const std::string& location, std::string& name) {
    name = location;
    // A location "C:\srv\a.dll" gives the name "C:/srv/a.dll"; the location itself keeps its
    // backslashes.
    for (char& c : name)
        if (c == '\\')
            c = '/';
    const std::int32_t index = FindServer(servers, location);
    if (index >= 0)
        return servers.GetItem(index);
    // Refuse a taken name before the new entry exists, so no nameless server
    // is left behind.
    if (servers.IndexOfName(name) >= 0)
        throw Exception(Format("A server named '%s' already exists", name.c_str()));
    return servers.Add();
}

void RememberUser(ThvServer& server, const std::string& userName, const std::string& password, bool remember) {
    const std::int32_t userIndex = server.Users().IndexOfUserName(userName);
    ThvUser* user = userIndex >= 0 ? server.Users().GetItem(userIndex) : server.Users().Add();
    user->SetUserName(userName);
    user->SetPassword(password);
    user->SetRememberPassword(remember);
}

QString BrowseServerLibrary(QWidget* parent, const QString& current) {
    const QString text = current.trimmed();
    // A bare file name such as "a.dll" resolves against the current directory, so the dialog then
    // starts there and not in the program folder.
    QString folder = QFileInfo(text).absolutePath();
    if (text.isEmpty() || !QDir(folder).exists())
        folder = QString::fromUtf8(GetProgramFolder());
    QFileDialog dialog(parent, QStringLiteral("Open"), folder, QStringLiteral("Application Extensions (*.dll)"));
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setDefaultSuffix(QStringLiteral("dll"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        return dialog.selectedFiles().first();
    return QString();
}

} // namespace torvane
