#pragma once
// Helpers for tests of remote records: a serializer that records what a
// record writes, deterministic filling of any record through its class
// table, deep comparison, writing and reading a top-level value, and hex
// dumps. Free of GoogleTest, so the fuzzers build it too.
#include "platform/remoting/ROSerializer.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace torvane::test {

// Records the operations a write makes, one text per operation:
// "announce hvVehicle", "Integer VehicleID", "Record Make hvVehicleMake",
// "end Make", "Array Sizes 2", "String item[0]" ... Nested values are written
// through, so their fields appear between the opening and "end".
class TRecordingSerializer : public TROSerializer {
public:
    explicit TRecordingSerializer(bool strict) : strict_(strict) {}
    std::vector<std::string> Events;

    // Only the field names of the top level (no nested events), in order.
    std::vector<std::string> TopLevelNames() const;

    bool IsStrictOrder() const override { return strict_; }
    void AnnounceClass(const TROClassInfo& cls) override;
    void WriteInteger(std::string_view name, int index, int32_t) override { Add("Integer", name, index); }
    void WriteInt64(std::string_view name, int index, int64_t) override { Add("Int64", name, index); }
    void WriteEnumeration(std::string_view name, int index, const TROEnumInfo& type, int) override {
        Add(type.Name == "Boolean" ? "Boolean" : "Enumeration", name, index);
    }
    void WriteString(std::string_view name, int index, const std::string&) override { Add("String", name, index); }
    void WriteDateTime(std::string_view name, int index, TDateTime) override { Add("DateTime", name, index); }
    void WriteFloat(std::string_view name, int index, double) override { Add("Double", name, index); }
    void WriteFloat(std::string_view name, int index, Currency) override { Add("Currency", name, index); }
    void WriteBinary(std::string_view name, int index, const TROBinaryMemoryStream*) override {
        Add("Binary", name, index);
    }
    void WriteRecord(std::string_view name, int index, const TROClassInfo& declared, TROComplexType* value) override;
    void WriteArray(std::string_view name, int index, const TROClassInfo& declared, TROArray* value) override;
    std::string ArrayElementName(const TROTypeInfo& itemType, const TROComplexType* element) override;

    // Reading is not recorded.
    void ReadInteger(std::string_view, int, int32_t&) override { Unsupported(); }
    void ReadInt64(std::string_view, int, int64_t&) override { Unsupported(); }
    void ReadEnumeration(std::string_view, int, const TROEnumInfo&, int&) override { Unsupported(); }
    void ReadString(std::string_view, int, std::string&, int) override { Unsupported(); }
    void ReadDateTime(std::string_view, int, TDateTime&) override { Unsupported(); }
    void ReadFloat(std::string_view, int, double&) override { Unsupported(); }
    void ReadFloat(std::string_view, int, Currency&) override { Unsupported(); }
    void ReadBinary(std::string_view, int, std::unique_ptr<TROBinaryMemoryStream>&) override { Unsupported(); }
    void ReadRecord(std::string_view, int, const TROClassInfo&, std::unique_ptr<TROComplexType>&) override {
        Unsupported();
    }
    void ReadArray(std::string_view, int, const TROClassInfo&, std::unique_ptr<TROArray>&) override { Unsupported(); }

private:
    void Add(const char* kind, std::string_view name, int index);
    [[noreturn]] static void Unsupported();
    bool strict_;
    int depth_ = 0;
};

// Sets every field of an object of class cls (and its ancestors) to values
// derived from seed: texts with bytes above 127 (and sometimes empty),
// negative and large numbers, Currency with four decimals, DateTime on whole
// milliseconds. Nested records and arrays are filled down to depth levels;
// below that they are left as empty values. Record arrays get some null
// elements.
void FillFields(TROFieldOwner& owner, const TROClassInfo& cls, uint32_t seed, int depth = 2);
void FillArray(TROArray& array, uint32_t seed, int depth);
// A new object of cls (record or array) filled as above.
std::unique_ptr<TROComplexType> CreateFilled(const TROClassInfo& cls, uint32_t seed, int depth);

// "" when a and b hold equal values (same classes, fields, elements,
// nested values); otherwise a description of the first difference.
std::string CompareRecords(const TROComplexType* a, const TROComplexType* b);

// "01 0D 00 ..." upper-case hex bytes separated by blanks.
std::string Hex(const std::string& bytes);
// The bytes of a hex text ("01 0D 00"; blanks ignored).
std::string Unhex(const std::string& hex);

// Writes value as a top-level record through the binary serializer and
// returns the bytes.
std::string WriteBinary(TROComplexType* value);

// Writes value of class cls as the top-level "Value" (as an array when cls is
// an array class), and reads it back in the same way.
void WriteValue(TROSerializer& s, const TROClassInfo& cls, TROComplexType* value);
std::unique_ptr<TROComplexType> ReadValue(TROSerializer& s, const TROClassInfo& cls);

// The names of all registered record and array classes, in registry order.
std::vector<std::string> RegisteredClassNames();

// The items of a comma-separated list, blanks and line breaks around each
// trimmed, empty items left out.
std::vector<std::string> SplitList(const std::string& text);

// Every record and array object reachable from root, root included.
void CollectObjects(TROComplexType* root, std::set<const void*>& out);

} // namespace torvane::test
