#pragma once
// The typed settings store over one registry key: settings are cached in
// memory, read lazily from the registry and written back in one pass on Save.
// The owner saves when a dialog commits what it changed, so a run that ends
// abruptly keeps every committed change.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Registry.h"
#include "utils/OwnedItems.h"

namespace torvane {

class TBaseSetting {
public:
    virtual ~TBaseSetting() = default;
    std::string Name;
};

class TBooleanSetting : public TBaseSetting {
public:
    bool Value = false;
};
class TIntegerSetting : public TBaseSetting {
public:
    std::int32_t Value = 0;
};
class TFloatSetting : public TBaseSetting {
public:
    double Value = 0.0;
};
class TStringSetting : public TBaseSetting {
public:
    std::string Value;
};

// Hashing and comparing setting names without regard to ASCII case.
using TSettingNameHash = TAsciiNoCaseHash;
using TSettingNameEqual = TAsciiNoCaseEqual;

// One family for the four kinds: owned items in insertion order, looked up by
// name without regard to ASCII case through a hash index, so a look-up costs
// the same with 10 names or 10,000. Items are indexed when the list is next
// searched: the caller of Add sets the new item's Name right away and keeps it.
template <typename TItem> class TSettingList {
public:
    TItem* Add() {
        items_.push_back(std::make_unique<TItem>());
        return items_.back().get();
    }
    void Clear() {
        items_.clear();
        index_.clear();
        indexed_ = 0;
    }
    int Count() const { return static_cast<int>(items_.size()); }
    TItem* Items(int index) const { return items_.at(static_cast<size_t>(index)).get(); }
    // The first item with the name (ASCII case ignored); -1 when none.
    int IndexOf(const std::string& name) const;

private:
    void IndexNewItems() const;

    std::vector<std::unique_ptr<TItem>> items_;
    // Name as indexed -> the first item with that name.
    mutable std::unordered_map<std::string, int, TSettingNameHash, TSettingNameEqual> index_;
    mutable std::size_t indexed_ = 0;
};

using TBooleanSettingList = TSettingList<TBooleanSetting>;
using TIntegerSettingList = TSettingList<TIntegerSetting>;
using TFloatSettingList = TSettingList<TFloatSetting>;
using TStringSettingList = TSettingList<TStringSetting>;

class TkbxSettings {
public:
    TkbxSettings();
    // Saves when Path is not blank. A failure is reported on standard error,
    // never thrown out of the destructor; call Save() directly to see it.
    virtual ~TkbxSettings();
    TkbxSettings(const TkbxSettings&) = delete;
    TkbxSettings& operator=(const TkbxSettings&) = delete;

    HKEY RootKey() const { return rootKey_; }
    const std::string& Path() const { return path_; }
    void SetRootKey(HKEY rootKey) { rootKey_ = rootKey; }
    void SetPath(const std::string& path) { path_ = path; }

    bool ReadBool(const std::string& name, bool defaultValue);
    std::int32_t ReadInteger(const std::string& name, std::int32_t defaultValue);
    double ReadFloat(const std::string& name, double defaultValue);
    std::string ReadString(const std::string& name, const std::string& defaultValue);

    void WriteBool(const std::string& name, bool value);
    void WriteInteger(const std::string& name, std::int32_t value);
    void WriteFloat(const std::string& name, double value);
    void WriteString(const std::string& name, const std::string& value);
    void WriteCardinal(const std::string& name, std::uint32_t value);

    // Writes every cached value in one registry transaction: all of them
    // reach the store or, when one is refused, none do.
    void Save();
    void Clear(bool saveFirst);

    const TBooleanSettingList& Booleans() const { return booleans_; }
    const TIntegerSettingList& Integers() const { return integers_; }
    const TFloatSettingList& Floats() const { return floats_; }
    const TStringSettingList& Strings() const { return strings_; }

private:
    std::string KeyPath() const;

    TBooleanSettingList booleans_;
    TFloatSettingList floats_;
    TIntegerSettingList integers_;
    std::string path_;
    HKEY rootKey_ = HKEY_CURRENT_USER;
    TStringSettingList strings_;
};

} // namespace torvane
