#pragma once
// The registries of remote classes: record and array classes, fault classes
// and enumerations, each found by name without regard to case. Generated
// units register their classes at start and remove them at the end.
#include "platform/remoting/ROClassInfo.h"
#include "platform/remoting/ROException.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace torvane {

// Record and array classes. Registering a registered class changes nothing.
void RegisterROClass(const TROClassInfo& cls);
void UnregisterROClass(const TROClassInfo& cls);
const TROClassInfo* FindROClass(std::string_view name);
// A new empty instance of the named class; nullptr when it is not registered.
std::unique_ptr<TROComplexType> CreateROInstance(std::string_view name);
// Every registered class, in registration order.
std::vector<const TROClassInfo*> RegisteredROClasses();

// Fault classes.
void RegisterExceptionClass(const TROClassInfo& cls);
void UnregisterExceptionClass(const TROClassInfo& cls);
const TROClassInfo* FindExceptionClass(std::string_view name);
// The fault a reply names: an instance of the registered class (found
// without case), or EROUnregisteredServerException when none is; its message
// is "An exception was raised on the server: " and the server's text.
std::unique_ptr<EROException> CreateServerException(std::string_view className, const std::string& serverText);

// Enumerations and the names their values travel by in XML messages.
void RegisterEnumeration(const TROEnumInfo& type);
void UnregisterEnumeration(const TROEnumInfo& type);
const TROEnumInfo* FindEnumeration(std::string_view name);
void RegisterEnumerationValueName(std::string_view enumName, std::string_view valueName, std::string_view wireName);
// Removes every value-name mapping of an enumeration.
void UnregisterEnumerationValueNames(std::string_view enumName);
// The wire name of a value (valueName itself when no mapping is registered).
std::string EnumerationWireName(const TROEnumInfo& type, int ordinal);
// The ordinal of a wire name (mapped names first, then the value names,
// both without case), or -1.
int EnumerationOrdinal(const TROEnumInfo& type, std::string_view wireName);

} // namespace torvane
