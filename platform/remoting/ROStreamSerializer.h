#pragma once
// The binary serializer: little-endian values with no names, records in
// binary order, each nested value framed by a presence byte (the byte layout
// of every kind is in docs/service-definitions.md). Reading checks every
// length and count against the bytes left before it allocates anything.
// Writing a record or array gathers its bytes in a small buffer and hands
// them to the stream in large pieces; every call leaves the stream complete.
#include "platform/remoting/ROSerializer.h"

#include <cstring>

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
    // Every field straight from the class table's binary order, with no
    // value operation per field.
    void ReadFields(TROFieldOwner& owner, const TROClassInfo& cls) override;
    void WriteFields(TROFieldOwner& owner, const TROClassInfo& cls, bool announce) override;

    // Every value operation of TROSerializer.
    TORVANE_RO_SERIALIZER_VALUE_OPERATIONS

private:
    // Inline like WriteBytes: every value read goes through here.
    void ReadBytes(void* buffer, size_t count) {
        if (count <= stream_.Remaining()) {
            std::memcpy(buffer, stream_.Current(), count);
            stream_.Skip(count);
        } else {
            ReadPastEnd(buffer, count);
        }
    }
    [[noreturn]] void ReadPastEnd(void* buffer, size_t count);
    // Inline: every value written goes through here.
    void WriteBytes(const void* data, size_t count) {
        if (writeDepth_ > 0 && count <= sizeof buffer_ - buffered_) {
            std::memcpy(buffer_ + buffered_, data, count);
            buffered_ += count;
        } else {
            WriteBytesPast(data, count);
        }
    }
    // Writing outside a record or array, or past the buffer's room.
    void WriteBytesPast(const void* data, size_t count);
    int32_t ReadInt32() {
        int32_t v;
        ReadBytes(&v, 4);
        return v;
    }
    bool ReadPresence() {
        uint8_t b;
        ReadBytes(&b, 1);
        return b != 0;
    }
    void ReadText(std::string& value, int maxLength);
    void WriteText(const std::string& value);
    // The class name before a record, as a view into the stream.
    std::string_view ReadClassName();

    // The bytes of a record or array being written go through buffer_;
    // the outermost level hands them to the stream when it is done.
    class NestedWrite {
    public:
        explicit NestedWrite(TROStreamSerializer& serializer);
        ~NestedWrite();
        NestedWrite(const NestedWrite&) = delete;
        NestedWrite& operator=(const NestedWrite&) = delete;
        void Done();

    private:
        TROStreamSerializer& serializer_;
    };
    void Flush();

    TROBinaryMemoryStream& stream_;
    int depth_ = 0;
    int writeDepth_ = 0;
    size_t buffered_ = 0;
    char buffer_[4096];
};

} // namespace torvane
