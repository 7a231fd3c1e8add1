#pragma once
// The binary serializer: little-endian values with no names, records in
// binary order, each nested value framed by a presence byte (the byte layout
// of every kind is in docs/service-definitions.md). Reading checks every
// length and count against the bytes left before it allocates anything.
#include "platform/remoting/ROSerializer.h"

namespace torvane {

class TROStreamSerializer : public TROSerializer {
public:
    // Reads from and writes to stream at its current position. The stream
    // must outlive the serializer.
    explicit TROStreamSerializer(TROBinaryMemoryStream& stream);

    TROBinaryMemoryStream& Stream() { return stream_; }

    // Deepest nesting of records and arrays a read accepts.
    static constexpr int MaxReadDepth = 256;
    // Longest class name a read accepts.
    static constexpr int MaxClassNameLength = 256;

    bool IsStrictOrder() const override { return false; }
    void AnnounceClass(const TROClassInfo&) override {}

    void WriteInteger(std::string_view name, int index, int32_t value) override;
    void ReadInteger(std::string_view name, int index, int32_t& value) override;
    void WriteInt64(std::string_view name, int index, int64_t value) override;
    void ReadInt64(std::string_view name, int index, int64_t& value) override;
    void WriteEnumeration(std::string_view name, int index, const TROEnumInfo& type, int ordinal) override;
    void ReadEnumeration(std::string_view name, int index, const TROEnumInfo& type, int& ordinal) override;
    void WriteString(std::string_view name, int index, const std::string& value) override;
    void ReadString(std::string_view name, int index, std::string& value, int maxLength = -1) override;
    void WriteDateTime(std::string_view name, int index, TDateTime value) override;
    void ReadDateTime(std::string_view name, int index, TDateTime& value) override;
    void WriteFloat(std::string_view name, int index, double value) override;
    void ReadFloat(std::string_view name, int index, double& value) override;
    void WriteFloat(std::string_view name, int index, Currency value) override;
    void ReadFloat(std::string_view name, int index, Currency& value) override;
    void WriteBinary(std::string_view name, int index, const TROBinaryMemoryStream* value) override;
    void ReadBinary(std::string_view name, int index, std::unique_ptr<TROBinaryMemoryStream>& value) override;
    void WriteRecord(std::string_view name, int index, const TROClassInfo& declared, TROComplexType* value) override;
    void ReadRecord(std::string_view name, int index, const TROClassInfo& declared,
                    std::unique_ptr<TROComplexType>& value) override;
    void WriteArray(std::string_view name, int index, const TROClassInfo& declared, TROArray* value) override;
    void ReadArray(std::string_view name, int index, const TROClassInfo& declared,
                   std::unique_ptr<TROArray>& value) override;
    std::string ArrayElementName(const TROTypeInfo& itemType, const TROComplexType* element) override;

    using TROSerializer::ReadArray;
    using TROSerializer::ReadRecord;
    using TROSerializer::WriteArray;
    using TROSerializer::WriteRecord;

private:
    void ReadBytes(void* buffer, size_t count);
    void WriteBytes(const void* buffer, size_t count);
    int32_t ReadInt32();
    bool ReadPresence();

    TROBinaryMemoryStream& stream_;
    int depth_ = 0;
};

} // namespace torvane
