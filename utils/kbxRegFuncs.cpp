/*
 * Reads typed values from an open registry key, stores a font as a group of values and empties a
 * key. Each reader fetches the raw value first and checks its type, and for numbers its size,
 * before converting, so a missing, mistyped or throwing read ends in the caller's default.
 */
#include "kbxRegFuncs.h"

#include <cstring>

namespace torvane {

std::string ReadStringDef(TRegistry& registry, const std::string& name, const std::string& defaultValue) {
    try {
        TRegValue value;
        if (!registry.ReadRaw(name, value) || (value.Type != REG_SZ && value.Type != REG_EXPAND_SZ))
            return defaultValue;
        // String data may carry its terminating NUL, so the text ends at the first one: the bytes
        // "ab\0cd" give "ab", while data without a NUL is returned whole.
        const auto nul = value.Data.find('\0');
        return nul == std::string::npos ? value.Data : value.Data.substr(0, nul);
    } catch (...) {
        return defaultValue;
    }
}

std::int32_t ReadIntegerDef(TRegistry& registry, const std::string& name, std::int32_t defaultValue) {
    try {
        TRegValue value;
        if (!registry.ReadRaw(name, value) || value.Type != REG_DWORD || value.Data.size() != 4)
            return defaultValue;
        return registry.ReadInteger(name);
    } catch (...) {
        return defaultValue;
    }
}

double ReadFloatDef(TRegistry& registry, const std::string& name, double defaultValue) {
    try {
        TRegValue value;
        if (!registry.ReadRaw(name, value) || value.Type != REG_BINARY || value.Data.size() != 8)
            return defaultValue;
        // The eight bytes are copied unconverted, so they must hold a double in this machine's own
        // layout.
        double result = 0;
        std::memcpy(&result, value.Data.data(), 8);
        return result;
    } catch (...) {
        return defaultValue;
    }
}

bool ReadBoolDef(TRegistry& registry, const std::string& name, bool defaultValue) {
    try {
        TRegValue value;
        if (!registry.ReadRaw(name, value) || value.Type != REG_DWORD || value.Data.size() != 4)
            return defaultValue;
        // Every non-zero number counts as true, so a stored 2 reads as true.
        return registry.ReadInteger(name) != 0;
    } catch (...) {
        return defaultValue;
    }
}

// The parts are separate values of the open key, not of a subkey: for the name "Grid" the size
// goes to "Grid.Font.Size". Each style flag becomes its own 0 or 1.
void WriteFont(TRegistry& registry, const std::string& name, const TFont& font) {
    registry.WriteInteger(name + ".Font.CharSet", font.CharSet);
    registry.WriteInteger(name + ".Font.Color", static_cast<std::int32_t>(font.Color));
    registry.WriteString(name + ".Font.Name", font.Name);
    registry.WriteInteger(name + ".Font.Size", font.Size);
    registry.WriteInteger(name + ".Font.Bold", (font.Style & fsBold) ? 1 : 0);
    registry.WriteInteger(name + ".Font.Italic", (font.Style & fsItalic) ? 1 : 0);
    registry.WriteInteger(name + ".Font.Underline", (font.Style & fsUnderline) ? 1 : 0);
    registry.WriteInteger(name + ".Font.StrikeOut", (font.Style & fsStrikeOut) ? 1 : 0);
}

void DeleteAllSubKeys(TRegistry& registry) {
    for (const auto& name : registry.GetKeyNames()) {
        try {
            registry.DeleteKey(name);
        } catch (...) {
            // left in place, as a key the store would not delete
        }
    }
}

// The try sits inside the loop, so one value that cannot be deleted does not stop the rest. A
// failure to list the names still reaches the caller.
void DeleteAllValues(TRegistry& registry) {
    for (const auto& name : registry.GetValueNames()) {
        try {
            registry.DeleteValue(name);
        } catch (...) {
        }
    }
}

} // namespace torvane
