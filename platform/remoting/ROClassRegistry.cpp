/*
 * Keeps process-wide tables of record and array classes, fault classes and enumerations, keyed by
 * upper-cased name. The public functions take the one shared mutex and then work on a table; the
 * table code itself does not lock, so it must be called with the lock held. The tables store bare
 * pointers to the descriptors, which therefore have to stay alive until they are unregistered.
 * Creating an instance looks the class up under the lock and calls its factory after the lock is
 * released.
 */
#include "platform/remoting/ROClassRegistry.h"

#include "platform/remoting/ROComplexType.h"

#include <algorithm>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace torvane {

namespace {

// Interfaces register on whichever thread first makes a proxy for them, while
// others decode: every table below is read under a shared lock and changed
// under the exclusive one.
std::shared_mutex& RegistryMutex() {
    // A function-local static is built on first use, so registrations that run during the static
    // initialisation of other units find it ready. The tables below are held the same way.
    static std::shared_mutex mutex;
    return mutex;
}

using TReadLock = std::shared_lock<std::shared_mutex>;
using TWriteLock = std::unique_lock<std::shared_mutex>;

// Folds only ASCII a to z, whatever the locale; other bytes stay as they are. "Order1" becomes
// "ORDER1".
std::string Key(std::string_view name) {
    std::string key(name);
    for (char& c : key)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return key;
}

// Classes by upper-cased name, plus the registration order.
struct ClassTable {
    std::unordered_map<std::string, const TROClassInfo*> ByName;
    std::vector<const TROClassInfo*> Order;

    // The first class to take a name keeps it: a second one, or the same one again, changes
    // neither the map nor the order.
    void Add(const TROClassInfo& cls) {
        if (!ByName.emplace(Key(cls.Name), &cls).second)
            return;
        Order.push_back(&cls);
    }
    bool Remove(const TROClassInfo& cls) {
        auto it = ByName.find(Key(cls.Name));
        // The address must match as well, so a class that lost its name to an earlier one cannot
        // remove that one.
        if (it == ByName.end() || it->second != &cls)
            return false;
        ByName.erase(it);
        Order.erase(std::remove(Order.begin(), Order.end(), &cls), Order.end());
        return true;
    }
    const TROClassInfo* Find(std::string_view name) const {
        auto it = ByName.find(Key(name));
        return it == ByName.end() ? nullptr : it->second;
    }
};

ClassTable& Classes() {
    static ClassTable table;
    return table;
}

ClassTable& Faults() {
    static ClassTable table;
    return table;
}

struct EnumTable {
    std::unordered_map<std::string, const TROEnumInfo*> ByName;
    // Upper-cased enumeration name -> (value name -> wire name), in order.
    std::unordered_map<std::string, std::vector<std::pair<std::string, std::string>>> ValueNames;
};

EnumTable& Enums() {
    static EnumTable table;
    return table;
}

} // namespace

void RegisterROClass(const TROClassInfo& cls) {
    const TWriteLock lock(RegistryMutex());
    Classes().Add(cls);
    // Asks the table instead of assuming success: registering the same class twice leaves the flag
    // true, while a different class whose name is already taken gets false.
    cls.Registered = Classes().Find(cls.Name) == &cls;
}

void UnregisterROClass(const TROClassInfo& cls) {
    const TWriteLock lock(RegistryMutex());
    if (Classes().Remove(cls))
        cls.Registered = false;
}

const TROClassInfo* FindROClass(std::string_view name) {
    const TReadLock lock(RegistryMutex());
    return Classes().Find(name);
}

std::unique_ptr<TROComplexType> CreateROInstance(std::string_view name) {
    // FindROClass has released its lock when the factory runs, so a factory that itself registers
    // a class does not block on the mutex. A class without a record factory gives nullptr, like an
    // unknown name.
    const TROClassInfo* cls = FindROClass(name);
    return cls && cls->CreateRecord ? cls->CreateRecord() : nullptr;
}

std::vector<const TROClassInfo*> RegisteredROClasses() {
    // The list is copied while the lock is held, so the caller can walk it while other threads
    // register classes.
    const TReadLock lock(RegistryMutex());
    return Classes().Order;
}

void RegisterExceptionClass(const TROClassInfo& cls) {
    const TWriteLock lock(RegistryMutex());
    Faults().Add(cls);
}

void UnregisterExceptionClass(const TROClassInfo& cls) {
    const TWriteLock lock(RegistryMutex());
    Faults().Remove(cls);
}

const TROClassInfo* FindExceptionClass(std::string_view name) {
    const TReadLock lock(RegistryMutex());
    return Faults().Find(name);
}

std::unique_ptr<EROException> CreateServerException(std::string_view className, const std::string& serverText) {
    const std::string message = "An exception was raised on the server: " + serverText;
    // A registered class without an exception factory also falls through to the general fault
    // below, which keeps the server's class name for the caller.
    if (const TROClassInfo* cls = FindExceptionClass(className); cls && cls->CreateException)
        return cls->CreateException(message);
    auto fault = std::make_unique<EROUnregisteredServerException>(message);
    fault->SetServerClassName(std::string(className));
    return fault;
}

void RegisterEnumeration(const TROEnumInfo& type) {
    const TWriteLock lock(RegistryMutex());
    // emplace leaves an existing entry alone, so the first enumeration registered under a name
    // stays.
    Enums().ByName.emplace(Key(type.Name), &type);
}

void UnregisterEnumeration(const TROEnumInfo& type) {
    const TWriteLock lock(RegistryMutex());
    auto& byName = Enums().ByName;
    auto it = byName.find(Key(type.Name));
    // Erases only the entry that points to this very descriptor, not another enumeration of the
    // same name.
    if (it != byName.end() && it->second == &type)
        byName.erase(it);
}

const TROEnumInfo* FindEnumeration(std::string_view name) {
    const TReadLock lock(RegistryMutex());
    auto& byName = Enums().ByName;
    auto it = byName.find(Key(name));
    return it == byName.end() ? nullptr : it->second;
}

void RegisterEnumerationValueName(std::string_view enumName, std::string_view valueName, std::string_view wireName) {
    const TWriteLock lock(RegistryMutex());
    // Creates the list on first use; the enumeration itself need not be registered. A value that
    // already has a mapping gets the new wire name in place, so each value name appears once.
    auto& list = Enums().ValueNames[Key(enumName)];
    for (auto& entry : list)
        if (SameName(entry.first, valueName)) {
            entry.second = std::string(wireName);
            return;
        }
    list.emplace_back(std::string(valueName), std::string(wireName));
}

void UnregisterEnumerationValueNames(std::string_view enumName) {
    const TWriteLock lock(RegistryMutex());
    Enums().ValueNames.erase(Key(enumName));
}

std::string EnumerationWireName(const TROEnumInfo& type, int ordinal) {
    // An ordinal outside the enumeration is given as decimal text: with three values, 7 becomes
    // "7". The check also guards the index into ValueNames below.
    if (ordinal < 0 || ordinal >= type.Count())
        return std::to_string(ordinal);
    const std::string& valueName = type.ValueNames[static_cast<size_t>(ordinal)];
    const TReadLock lock(RegistryMutex());
    auto& names = Enums().ValueNames;
    if (auto it = names.find(Key(type.Name)); it != names.end())
        for (const auto& entry : it->second)
            if (SameName(entry.first, valueName))
                return entry.second;
    return valueName;
}

int EnumerationOrdinal(const TROEnumInfo& type, std::string_view wireName) {
    const TReadLock lock(RegistryMutex());
    auto& names = Enums().ValueNames;
    // Mappings are tried in registration order and the first match decides. With "Red" mapped to
    // "R", both "r" and "red" give the ordinal of Red, the latter through the fallback, unless
    // "red" is itself the wire name of another value.
    if (auto it = names.find(Key(type.Name)); it != names.end())
        for (const auto& entry : it->second)
            if (SameName(entry.second, wireName))
                return type.IndexOf(entry.first);
    return type.IndexOf(wireName);
}

} // namespace torvane
