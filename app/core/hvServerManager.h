#pragma once
// The store of known servers and their users, kept in the registry below
// "Software\Brenmoor, Inc.\Torvane\Servers\": one sub-key per server (values
// "Description" and "Location"; none for the built-in server) and below it
// one sub-key per user (values "RememberPassword" and, when remembered, the
// encrypted "Password"). The login dialog and the connection options keep
// one manager each; the registry is the shared state.
//
// Names are unique in their list without regard to case: setting a name that
// another item of the same list has raises an error.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Registry.h"

namespace torvane {

class ThvServerList;
class ThvUserList;

class ThvUser {
public:
    explicit ThvUser(ThvUserList* owner) : FOwner(owner) {}
    ~ThvUser() { WipeString(FPassword); }
    ThvUser(const ThvUser&) = delete;
    ThvUser& operator=(const ThvUser&) = delete;

    ThvUserList* Owner() const { return FOwner; }
    const std::string& Password() const { return FPassword; }
    void SetPassword(const std::string& value) {
        WipeString(FPassword);
        FPassword = value;
    }
    bool RememberPassword() const { return FRememberPassword; }
    void SetRememberPassword(bool value) { FRememberPassword = value; }
    const std::string& UserName() const { return FUserName; }
    // Raises "A user named '%s' already exists" when another user of the
    // same list has that name (without case).
    void SetUserName(const std::string& value);

private:
    ThvUserList* FOwner;
    std::string FPassword; // plain in memory only
    bool FRememberPassword = false;
    std::string FUserName;
};

class ThvUserList {
public:
    ThvUserList() = default;
    ThvUserList(const ThvUserList&) = delete;
    ThvUserList& operator=(const ThvUserList&) = delete;

    // Appends a new empty user owned by this list.
    ThvUser* Add();
    std::int32_t IndexOfUserName(const std::string& userName) const;
    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
    ThvUser* GetItem(std::int32_t index) const;

private:
    std::vector<std::unique_ptr<ThvUser>> items_;
};

class ThvServer {
public:
    explicit ThvServer(ThvServerList* owner) : FOwner(owner) {}

    const std::string& Description() const { return FDescription; }
    void SetDescription(const std::string& value) { FDescription = value; }
    ThvServerList* Owner() const { return FOwner; }
    const std::string& Location() const { return FLocation; }
    void SetLocation(const std::string& value) { FLocation = value; }
    const std::string& Name() const { return FName; }
    // Raises "A server named '%s' already exists" when another server of the
    // same list has that name (without case).
    void SetName(const std::string& value);
    bool BuiltIn() const { return FBuiltIn; }
    void SetBuiltIn(bool value) { FBuiltIn = value; }
    ThvUserList& Users() { return FUsers; }
    const ThvUserList& Users() const { return FUsers; }

private:
    std::string FDescription;
    ThvServerList* FOwner;
    std::string FLocation;
    std::string FName;
    bool FBuiltIn = false;
    ThvUserList FUsers;
};

class ThvServerList {
public:
    ThvServerList() = default;
    ThvServerList(const ThvServerList&) = delete;
    ThvServerList& operator=(const ThvServerList&) = delete;

    // Appends a new empty server owned by this list.
    ThvServer* Add();
    // Appends a server and fills it (the name checked as SetName does).
    ThvServer* AddServer(const std::string& name, const std::string& description, const std::string& location,
                         bool builtIn);
    std::int32_t IndexOfName(const std::string& name) const;
    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
    ThvServer* GetItem(std::int32_t index) const;

private:
    std::vector<std::unique_ptr<ThvServer>> items_;
};

class ThvServerManager {
public:
    ThvServerManager() = default;
    ThvServerManager(const ThvServerManager&) = delete;
    ThvServerManager& operator=(const ThvServerManager&) = delete;

    ThvServerList& Servers() { return FServers; }
    const ThvServerList& Servers() const { return FServers; }

    // Adds the servers and users stored under Path.
    void Load(HKEY rootKey, const std::string& path);
    // Replaces everything under Path by the list.
    void Save(HKEY rootKey, const std::string& path);

    // Appends the built-in server entry ("Quillmark Web Service").
    ThvServer* AddBuiltInServer();

private:
    ThvServerList FServers;
};

// The name and description of the built-in server entry.
inline constexpr const char* kBuiltInServerName = "Quillmark Web Service";
inline constexpr const char* kBuiltInServerDescription = "Built in web service hosted by Quillmark, Inc.";

// The index of the first server whose trimmed location equals the trimmed
// text (without case), else of the first whose trimmed name does; -1.
std::int32_t FindServer(const ThvServerList& servers, const std::string& text);

} // namespace torvane
