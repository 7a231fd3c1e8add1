#pragma once
// The binary serializer: little-endian values with no names, records in
// binary order, each nested value framed by a presence byte (the byte layout
// of every kind is in docs/service-definitions.md). Reading checks every
// length and count against the bytes left before it allocates anything.
// Writing puts each value straight into the stream's bytes (ROBinaryWriter.h)
// and reading takes each straight from them (ROBinaryReader.h): a record or
// an array goes out and comes in whole, through the generated field writers
// and readers of its classes. Every call leaves the stream complete.
#include "platform/remoting/ROBinaryWriter.h"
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
    // Every field in binary order through TROBinaryReader, with no value
    // operation per field.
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
    // Inline: every value written one at a time goes through here.
    void WriteBytes(const void* data, size_t count) {
        if (writer_.IsOpen())
            writer_.Bytes(data, count);
        else
            stream_.Write(data, count);
    }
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

    // Records and arrays are written through writer_, opened on the stream
    // by the outermost level and committed when it is done.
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
    // Whether records and arrays go out and come in whole, through
    // TROBinaryWriter and TROBinaryReader. A class deriving from this one may
    // read or write some values its own way, so it gets every value through
    // its value operations instead.
    bool Whole() const;

    TROBinaryMemoryStream& stream_;
    int depth_ = 0;
    int writeDepth_ = 0;
    TROBinaryWriter writer_;
};

} // namespace torvane
