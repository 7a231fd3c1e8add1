#pragma once
// The server and login handling shared by the login dialog and the
// connection options page: the stored service location, the users stored
// per server, the last login in the settings and the server library browser.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>

#include "app/core/hvServerManager.h"

class QCheckBox;
class QLineEdit;
class QWidget;

namespace torvane {

class TkbxSettings;

// The trimmed "ServiceLoc" setting. A location equal to the built-in one is
// first turned into "DefaultService" with an empty location.
std::string ReadServiceLocation(TkbxSettings& settings);

// The user names stored for the server, sorted without case.
QStringList SortedUserNames(const ThvServer& server);

// The stored user of that name on the server at serverIndex (null when the
// index is negative or the user is unknown).
const ThvUser* FindStoredUser(const ThvServerList& servers, std::int32_t serverIndex, const std::string& userName);

// Shows the user's remembered password and its "Save Password" state; with
// no user, clears both.
void ShowStoredPassword(const ThvUser* user, QCheckBox* savePassword, QLineEdit* password);

// Writes "LastUser" and "LastPassword" (encrypted, empty unless saved).
void StoreLastLogin(TkbxSettings& settings, const std::string& userName, const std::string& password,
                    bool savePassword);

// The server entry at that location, or a new one. A new entry whose name
// ("\" written as "/") is taken is refused before it exists. name receives
// the entry's name.
ThvServer* FindOrAddServer(ThvServerList& servers, const std::string& location, std::string& name);

// Adds or updates the user on the server.
void RememberUser(ThvServer& server, const std::string& userName, const std::string& password, bool remember);

// Lets the user pick a server library, starting in the folder of the current
// text (else the program folder); answers the file or "" when cancelled.
QString BrowseServerLibrary(QWidget* parent, const QString& current);

} // namespace torvane
