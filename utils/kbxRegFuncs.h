#pragma once
// Readers that give a default instead of failing, the font writer and the
// key-emptying helpers, all working on a key the caller has opened.
#include <cstdint>
#include <string>

#include "platform/Graphics.h"
#include "platform/Registry.h"

namespace torvane {

std::string ReadStringDef(TRegistry& registry, const std::string& name, const std::string& defaultValue);
std::int32_t ReadIntegerDef(TRegistry& registry, const std::string& name, std::int32_t defaultValue);
double ReadFloatDef(TRegistry& registry, const std::string& name, double defaultValue);
bool ReadBoolDef(TRegistry& registry, const std::string& name, bool defaultValue);
void WriteFont(TRegistry& registry, const std::string& name, const TFont& font);
void DeleteAllSubKeys(TRegistry& registry);
void DeleteAllValues(TRegistry& registry);

} // namespace torvane
