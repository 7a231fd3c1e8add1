/*
 * Keeps a list of servers, each with its own users, and moves it between memory and the registry.
 * Load merges the stored entries into the list by name, so the list may already hold some; Save
 * goes the other way and rebuilds the stored tree from the list. The built-in server sits in the
 * same list, but its description and location come from the program. AddBuiltInServer therefore
 * has to run before Load if users stored under that server are to be attached to it.
 */
#include "hvServerManager.h"

#include "app/core/dmApplication.h"
#include "platform/SysUtils.h"
#include "utils/OwnedItems.h"
#include "utils/kbxRegFuncs.h"
#include "utils/kbxStoredSecrets.h"
#include "utils/kbxStringCipher.h"

namespace torvane {

namespace {

// Both "A\B" and "A\B\" give "A\B\", so a sub-key name can be appended directly.
std::string KeyPath(const std::string& path) {
    if (!path.empty() && path.back() == '\\')
        return path;
    return path + "\\";
}

} // namespace

// --- users

void ThvUser::SetUserName(const std::string& value) {
    if (FOwner != nullptr) {
        const std::int32_t index = FOwner->IndexOfUserName(value);
        // The match may be this user itself, as when only the case of its name changes; that is no
        // duplicate.
        if (index >= 0 && FOwner->GetItem(index) != this)
            throw Exception(Format("A user named '%s' already exists", value.c_str()));
    }
    FUserName = value;
}

ThvUser* ThvUserList::Add() {
    // Each user has its own heap block, so pointers handed out earlier stay valid while the vector
    // grows.
    items_.push_back(std::make_unique<ThvUser>(this));
    return items_.back().get();
}

std::int32_t ThvUserList::IndexOfUserName(const std::string& userName) const {
    return IndexOfItemNamed(items_, userName, &ThvUser::UserName);
}

ThvUser* ThvUserList::GetItem(std::int32_t index) const { return OwnedItemAt(items_, index); }

// --- servers

void ThvServer::SetName(const std::string& value) {
    if (FOwner != nullptr) {
        const std::int32_t index = FOwner->IndexOfName(value);
        // A server may likewise take its own name again, which Load relies on when it updates an
        // entry.
        if (index >= 0 && FOwner->GetItem(index) != this)
            throw Exception(Format("A server named '%s' already exists", value.c_str()));
    }
    FName = value;
}

ThvServer* ThvServerList::Add() {
    items_.push_back(std::make_unique<ThvServer>(this));
    return items_.back().get();
}

ThvServer* ThvServerList::AddServer(const std::string& name, const std::string& description,
                                    const std::string& location, bool builtIn) {
    // Checked before Add, so a duplicate name raises without leaving an unnamed entry behind.
    const std::int32_t index = IndexOfName(name);
    if (index >= 0)
        throw Exception(Format("A server named '%s' already exists", name.c_str()));
    ThvServer* server = Add();
    server->SetName(name);
    server->SetDescription(description);
    server->SetLocation(location);
    server->SetBuiltIn(builtIn);
    return server;
}

std::int32_t ThvServerList::IndexOfName(const std::string& name) const {
    return IndexOfItemNamed(items_, name, &ThvServer::Name);
}

ThvServer* ThvServerList::GetItem(std::int32_t index) const { return OwnedItemAt(items_, index); }

// --- the store

ThvServer* ThvServerManager::AddBuiltInServer() {
    return FServers.AddServer(kBuiltInServerName, kBuiltInServerDescription, BuiltInServiceLocation(), true);
}

void ThvServerManager::Load(HKEY rootKey, const std::string& path) {
    TRegistry registry(rootKey);
    // With false a missing key is not created, and the list stays as it is.
    if (!registry.OpenKey("\\" + KeyPath(path), false))
        return;
    const std::vector<std::string> serverKeys = registry.GetKeyNames();
    for (const std::string& serverKey : serverKeys) {
        TRegistry serverRegistry(rootKey);
        // Paths use the key name as stored, while the list gets the trimmed one: trimming could
        // give a path that names no key.
        if (!serverRegistry.OpenKey("\\" + KeyPath(path) + serverKey, false))
            continue;
        const std::vector<std::string> userKeys = serverRegistry.GetKeyNames();
        const std::string name = Trim(serverKey);
        const std::string location = Trim(ReadStringDef(serverRegistry, "Location", std::string()));
        const std::string description = Trim(ReadStringDef(serverRegistry, "Description", std::string()));
        // An entry without a location adds or changes no server, but its users are still read
        // below. That is how the built-in server's users arrive, since Save writes no location for
        // it.
        if (!name.empty() && !location.empty()) {
            const std::int32_t index = FServers.IndexOfName(name);
            if (index < 0) {
                FServers.AddServer(name, description, location, false);
            } else {
                ThvServer* server = FServers.GetItem(index);
                // Stored values never replace those of the built-in entry.
                if (!server->BuiltIn()) {
                    // The name already matches without case; this takes over the stored spelling.
                    server->SetName(name);
                    server->SetLocation(location);
                    server->SetDescription(description);
                }
            }
        }
        if (name.empty())
            continue;
        for (const std::string& userKey : userKeys) {
            const std::string userName = Trim(userKey);
            if (userName.empty())
                continue;
            // The server may be absent here, when its key had no location and no entry of that
            // name was in the list.
            const std::int32_t serverIndex = FServers.IndexOfName(name);
            if (serverIndex < 0)
                continue;
            ThvServer* server = FServers.GetItem(serverIndex);
            TRegistry userRegistry(rootKey);
            if (!userRegistry.OpenKey("\\" + KeyPath(path) + serverKey + "\\" + userKey, false))
                continue;
            const std::int32_t userIndex = server->Users().IndexOfUserName(userName);
            ThvUser* user = userIndex >= 0 ? server->Users().GetItem(userIndex) : server->Users().Add();
            user->SetUserName(userName);
            user->SetRememberPassword(ReadBoolDef(userRegistry, "RememberPassword", false));
            // Without the remember flag the password becomes empty, even if the user already in
            // the list had one.
            user->SetPassword(user->RememberPassword() ? ReadStoredSecret(userRegistry, "Password") : std::string());
        }
    }
}

void ThvServerManager::Save(HKEY rootKey, const std::string& path) {
    const std::string root = "\\" + KeyPath(path);
    {
        TRegistry registry(rootKey);
        // If the key can be neither opened nor created, nothing has been deleted yet.
        if (!registry.OpenKey(root, true))
            return;
        // Clearing first makes servers and users that were removed or renamed in the list
        // disappear from the registry too.
        DeleteAllSubKeys(registry);
    }
    for (std::int32_t i = 0; i < FServers.Count(); ++i) {
        const ThvServer* server = FServers.GetItem(i);
        const std::string serverPath = root + server->Name() + "\\";
        // The built-in server stores no values of its own, only the user keys below it.
        if (!server->BuiltIn()) {
            TRegistry registry(rootKey);
            if (registry.OpenKey(serverPath, true)) {
                registry.WriteString("Description", server->Description());
                registry.WriteString("Location", server->Location());
            }
        }
        for (std::int32_t u = 0; u < server->Users().Count(); ++u) {
            const ThvUser* user = server->Users().GetItem(u);
            TRegistry registry(rootKey);
            if (!registry.OpenKey(serverPath + user->UserName(), true))
                continue;
            registry.WriteBool("RememberPassword", user->RememberPassword());
            if (user->RememberPassword())
                registry.WriteString("Password", EncryptString(user->Password()));
            else
                registry.DeleteValue("Password");
        }
    }
}

std::int32_t FindServer(const ThvServerList& servers, const std::string& text) {
    const std::string wanted = Trim(text);
    // Locations of all servers are tried before any name: if the text is the name of server 0 and
    // the location of server 3, the answer is 3.
    for (std::int32_t i = 0; i < servers.Count(); ++i)
        if (SameTextAscii(Trim(servers.GetItem(i)->Location()), wanted))
            return i;
    for (std::int32_t i = 0; i < servers.Count(); ++i)
        if (SameTextAscii(Trim(servers.GetItem(i)->Name()), wanted))
            return i;
    return -1;
}

} // namespace torvane
