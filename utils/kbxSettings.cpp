/*
 * Keeps typed settings in four in-memory lists in front of one registry key. A read looks in the
 * list of its kind first and goes to the registry only on a miss; a write changes just the list,
 * and Save carries all four lists to the registry. Cached items do not record the key they came
 * from, so after a change of path or root key they still answer reads and go to the new key on the
 * next Save, unless Clear is called first.
 */
#include "kbxSettings.h"

#include <iostream>

#include "kbxRegFuncs.h"

namespace torvane {

template <typename TItem> void TSettingList<TItem>::IndexNewItems() const {
    // The first of equal names keeps its place in the index.
    for (; indexed_ < items_.size(); ++indexed_)
        index_.emplace(items_[indexed_]->Name, static_cast<int>(indexed_));
}

// The index holds positions, which stay valid because items are only appended or cleared all
// together. Items added since the last search are indexed first, so they can be found too.
template <typename TItem> int TSettingList<TItem>::IndexOf(const std::string& name) const {
    IndexNewItems();
    auto found = index_.find(name);
    if (found != index_.end() && !SameTextAscii(items_[static_cast<size_t>(found->second)]->Name, name)) {
        // An item renamed since it was indexed: index every item afresh.
        index_.clear();
        // Without this reset IndexNewItems would see nothing new and leave the emptied index
        // empty.
        indexed_ = 0;
        IndexNewItems();
        found = index_.find(name);
    }
    return found == index_.end() ? -1 : found->second;
}

// The member bodies above are in this source file, so other files can link only against the kinds
// instantiated here; a new kind needs its own line.
template class TSettingList<TBooleanSetting>;
template class TSettingList<TIntegerSetting>;
template class TSettingList<TFloatSetting>;
template class TSettingList<TStringSetting>;

namespace {

// Trim serves the test alone: a name with blanks around it is accepted and kept with them.
void CheckName(const std::string& name, const char* message) {
    if (Trim(name).empty())
        throw Exception(message);
}

// Sets (adding when absent) the cached value of Name in one kind's list.
template <typename TList, typename TValue> void Put(TList& list, const std::string& name, const TValue& value) {
    int index = list.IndexOf(name);
    if (index < 0) {
        auto* item = list.Add();
        item->Name = name;
        item->Value = value;
        return;
    }
    // The item keeps its place and the spelling it was added with: putting "width" after "Width"
    // changes the value of "Width".
    list.Items(index)->Value = value;
}

// The read pattern shared by the four kinds: cache, else registry with the
// default (cached once the key could be opened), else the default.
template <typename TList, typename TValue, typename TReader>
TValue Read(TList& list, HKEY root, const std::string& keyPath, const std::string& name, const TValue& defaultValue,
            TReader reader) {
    const int index = list.IndexOf(name);
    if (index >= 0)
        return list.Items(index)->Value;
    TRegistry registry(root);
    if (!registry.OpenKey(keyPath, false))
        return defaultValue;
    // When the value is missing the reader hands back the default, which is then cached like a
    // stored value. After reading an absent "Width" with default 80, a read with default 100 still
    // gives 80, and the next Save writes 80.
    const TValue value = reader(registry, name, defaultValue);
    Put(list, name, value);
    registry.CloseKey();
    return value;
}

} // namespace

TkbxSettings::TkbxSettings() = default;

// Destructors are noexcept by default, so an exception escaping from here would end the program;
// hence both handlers.
TkbxSettings::~TkbxSettings() {
    try {
        if (!Trim(path_).empty())
            Save();
    } catch (const std::exception& e) {
        std::cerr << "torvane: settings under \"" << path_ << "\" could not be saved: " << e.what() << std::endl;
    } catch (...) {
        std::cerr << "torvane: settings under \"" << path_ << "\" could not be saved." << std::endl;
    }
}

// Ends the path in exactly one added backslash when it has none: "App" gives "App\", and "App\"
// stays as it is.
std::string TkbxSettings::KeyPath() const {
    if (!path_.empty() && path_.back() == '\\')
        return path_;
    return path_ + "\\";
}

bool TkbxSettings::ReadBool(const std::string& name, bool defaultValue) {
    CheckName(name, "No BooleanSetting name specified.");
    return Read(booleans_, rootKey_, KeyPath(), name, defaultValue, ReadBoolDef);
}

std::int32_t TkbxSettings::ReadInteger(const std::string& name, std::int32_t defaultValue) {
    CheckName(name, "No IntegerSetting name specified.");
    return Read(integers_, rootKey_, KeyPath(), name, defaultValue, ReadIntegerDef);
}

double TkbxSettings::ReadFloat(const std::string& name, double defaultValue) {
    CheckName(name, "No DoubleSetting name specified.");
    return Read(floats_, rootKey_, KeyPath(), name, defaultValue, ReadFloatDef);
}

std::string TkbxSettings::ReadString(const std::string& name, const std::string& defaultValue) {
    CheckName(name, "No StringSetting name specified.");
    return Read(strings_, rootKey_, KeyPath(), name, defaultValue, ReadStringDef);
}

void TkbxSettings::WriteBool(const std::string& name, bool value) {
    CheckName(name, "No BooleanSetting name specified.");
    Put(booleans_, name, value);
}

void TkbxSettings::WriteInteger(const std::string& name, std::int32_t value) {
    CheckName(name, "No IntegerSetting name specified.");
    Put(integers_, name, value);
}

void TkbxSettings::WriteFloat(const std::string& name, double value) {
    CheckName(name, "No FloatSetting name specified.");
    Put(floats_, name, value);
}

void TkbxSettings::WriteString(const std::string& name, const std::string& value) {
    CheckName(name, "No StringSetting name specified.");
    Put(strings_, name, value);
}

// Shares the integer list, so it replaces an integer setting of the same name. The 32 bits are
// kept: 4294967295 is cached as -1, and a caller of ReadInteger must cast back to unsigned.
void TkbxSettings::WriteCardinal(const std::string& name, std::uint32_t value) {
    CheckName(name, "No CardinalSetting name specified.");
    Put(integers_, name, static_cast<std::int32_t>(value));
}

void TkbxSettings::Save() {
    // One Save is one commit: a stop or a refused value part-way leaves the
    // store as the previous Save left it, never half of each.
    registry_store::TTransaction transaction;
    // Declared after the transaction, so on an early exit the registry object is destroyed first
    // and the uncommitted transaction last.
    TRegistry registry(rootKey_);
    if (!registry.OpenKey(KeyPath(), true))
        return;
    // The kinds share one key, so a name used in two lists is written twice, with booleans last.
    for (int i = 0; i < strings_.Count(); ++i)
        registry.WriteString(strings_.Items(i)->Name, strings_.Items(i)->Value);
    for (int i = 0; i < integers_.Count(); ++i)
        registry.WriteInteger(integers_.Items(i)->Name, integers_.Items(i)->Value);
    for (int i = 0; i < floats_.Count(); ++i)
        registry.WriteFloat(floats_.Items(i)->Name, floats_.Items(i)->Value);
    for (int i = 0; i < booleans_.Count(); ++i)
        registry.WriteBool(booleans_.Items(i)->Name, booleans_.Items(i)->Value);
    registry.CloseKey();
    transaction.Commit();
}

// Saving comes first because it reads the lists emptied below; if it throws, they keep their
// values. After clearing, reads go to the registry again.
void TkbxSettings::Clear(bool saveFirst) {
    if (saveFirst)
        Save();
    booleans_.Clear();
    floats_.Clear();
    integers_.Clear();
    strings_.Clear();
}

} // namespace torvane
