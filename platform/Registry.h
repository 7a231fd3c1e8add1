#pragma once
// Typed registry store in place of the Windows registry and the class
// library's registry access object. Keys and values live in one SQLite file
// per user (paths::RegistryFile()); every write is committed at once, or with
// the others of its registry_store::TTransaction, all together or none.
//
// Key and value names match without regard to ASCII case and keep the
// spelling they were first written with; values list in the order first
// written, sub-keys sorted by name. Types are kept exactly.
#include <cstdint>
#include <string>
#include <vector>

#include "SysUtils.h"

namespace torvane {

using HKEY = std::uint32_t;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;

// Registry value types, with the Windows numbers.
enum TRegValueType : std::uint32_t {
    REG_NONE = 0,
    REG_SZ = 1,
    REG_EXPAND_SZ = 2,
    REG_BINARY = 3,
    REG_DWORD = 4,
};

enum class TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

// A value as stored: its type and raw bytes (REG_SZ without terminating NUL,
// REG_DWORD as 4 little-endian bytes).
struct TRegValue {
    std::string Name;
    std::uint32_t Type = REG_NONE;
    std::string Data;
};

class TRegistry {
public:
    TRegistry();
    explicit TRegistry(HKEY rootKey);
    ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    HKEY RootKey() const { return rootKey_; }
    void SetRootKey(HKEY rootKey); // closes the current key

    // A path starting with "\" is taken from the root; otherwise it is taken
    // from the open key (from the root when none is open).
    bool OpenKey(const std::string& key, bool canCreate);
    bool OpenKeyReadOnly(const std::string& key);
    void CloseKey();
    bool HasCurrentKey() const { return currentKey_ != 0; }
    std::string CurrentPath() const { return currentPath_; }

    bool KeyExists(const std::string& key);
    bool DeleteKey(const std::string& key); // with its sub-tree
    std::vector<std::string> GetKeyNames();
    std::vector<std::string> GetValueNames();
    bool HasSubKeys();

    bool ValueExists(const std::string& name);
    TRegDataType GetDataType(const std::string& name);
    int GetDataSize(const std::string& name); // -1 when missing
    bool DeleteValue(const std::string& name);

    // Typed reads raise ERegistryException when the value is missing or of
    // another type ("Invalid data type for '<name>'").
    std::string ReadString(const std::string& name);
    std::int32_t ReadInteger(const std::string& name);
    bool ReadBool(const std::string& name);
    double ReadFloat(const std::string& name); // REG_BINARY of exactly 8 bytes
    std::string ReadBinaryData(const std::string& name);

    // Writes raise ERegistryException when no key is open or the store fails.
    void WriteString(const std::string& name, const std::string& value);
    void WriteExpandString(const std::string& name, const std::string& value);
    void WriteInteger(const std::string& name, std::int32_t value);
    void WriteBool(const std::string& name, bool value);
    void WriteFloat(const std::string& name, double value);
    void WriteBinaryData(const std::string& name, const std::string& bytes);

    // Raw access, for helpers and tests that need a value of a given type.
    bool ReadRaw(const std::string& name, TRegValue& value);
    void WriteRaw(const std::string& name, std::uint32_t type, const std::string& data);

private:
    std::int64_t ResolveKey(const std::string& key, bool create);
    void RequireKey() const;

    HKEY rootKey_ = HKEY_CURRENT_USER;
    std::int64_t currentKey_ = 0;
    std::string currentPath_;
    bool readOnly_ = false;
};

// Store-level facts, for start-up and tests.
namespace registry_store {
// Text of the last recovery from a damaged store file in this process (the
// file moved aside and an empty store started); empty when none happened.
std::string LastRecoveryNotice();
// Closes the database so the next access reopens it (tests that swap
// TORVANE_HOME do not need it: a changed path reopens on its own).
void CloseDatabase();

// The registry writes made while one lives (in this process, through any
// TRegistry) become one commit: Commit makes them all durable, leaving
// without Commit (an exception) drops them all. Transactions nest; only the
// outermost commits, and an inner one left without Commit makes the outer's
// Commit fail with nothing written.
class TTransaction {
public:
    TTransaction();
    ~TTransaction();
    TTransaction(const TTransaction&) = delete;
    TTransaction& operator=(const TTransaction&) = delete;
    void Commit();

private:
    bool open_ = false;
};
} // namespace registry_store

} // namespace torvane
