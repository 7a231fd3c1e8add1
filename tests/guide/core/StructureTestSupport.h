#pragma once
// Small builders of the remote records the structures load from, and file
// helpers for the structure cache tests.
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "remote/common/hvCommon_Intf.h"

namespace torvane {
class ThvSessionManager;
}

namespace torvane::test {

// A session manager stand-in: the structures only keep and hand on the pointer.
inline ThvSessionManager* FakeSession() {
    static int dummy;
    return reinterpret_cast<ThvSessionManager*>(&dummy);
}

inline std::unique_ptr<hvAttribute> MakeAttributeRecord(int id, int typeId, const std::string& caption,
                                                        const std::string& defaultValue = "") {
    auto a = std::make_unique<hvAttribute>();
    a->AttributeID = id;
    a->AttributeTypeID = typeId;
    a->Caption = caption;
    a->Description = caption + " description";
    a->DefaultValue = defaultValue;
    a->Order = id;
    return a;
}

inline std::unique_ptr<hvAttributeValue> MakeValue(int id, const std::string& text) {
    auto v = std::make_unique<hvAttributeValue>();
    v->AttributeID = id;
    v->Value = text;
    return v;
}

inline std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& name, const std::string& text) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << text;
}

} // namespace torvane::test
