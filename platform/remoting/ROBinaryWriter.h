#pragma once
// Writes binary-format values straight into a stream's bytes: each value is
// copied once, to its final place, with no buffer in between. The writer
// opens at the stream's position (overwriting, then appending, like
// TROBinaryMemoryStream::Write) and makes room in steps as it goes; Commit
// trims the unused room and moves the stream's position past what was
// written. Records and arrays go out whole: a record class with a generated
// field writer (TROClassInfo::WriteBinaryFields) writes its fields in one
// straight sequence, any other class from its class table.
#include "platform/remoting/ROBinaryMemoryStream.h"
#include "platform/remoting/ROClassInfo.h"
#include "platform/remoting/ROTypes.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace torvane {

class TROArray;
class TROComplexType;

class TROBinaryWriter {
public:
    TROBinaryWriter() = default;
    TROBinaryWriter(const TROBinaryWriter&) = delete;
    TROBinaryWriter& operator=(const TROBinaryWriter&) = delete;

    // Starts writing at stream's position; stream must outlive the writing.
    void Open(TROBinaryMemoryStream& stream);
    bool IsOpen() const { return stream_ != nullptr; }
    // Ends the stream after the written bytes (or keeps its old end when
    // that lies further) and places its position after them.
    void Commit();
    // Gives back the room made and leaves the stream's size and position as
    // they were at Open (after a failed write).
    void Abandon();

    void Bytes(const void* data, size_t count) {
        // An empty array's data may be null, which memcpy must never get.
        if (count == 0)
            return;
        Room(count);
        std::memcpy(cur_, data, count);
        cur_ += count;
    }
    void Int32(int32_t value) { Fixed<4>(&value); }
    void Int64(int64_t value) { Fixed<8>(&value); }
    void Double(double value) { Fixed<8>(&value); }
    void Money(Currency value) { Fixed<8>(&value.Value); }
    // Booleans travel as a four-byte ordinal.
    void Boolean(bool value) { Int32(value ? 1 : 0); }
    void Enumeration(int ordinal) { Int32(ordinal); }
    // The byte in front of a nested value: 1 present, 0 none.
    void Presence(bool present) {
        Room(1);
        *cur_++ = present ? 1 : 0;
    }
    void Text(const std::string& value) {
        const size_t n = value.size();
        Room(4 + n);
        const auto length = static_cast<int32_t>(n);
        std::memcpy(cur_, &length, 4);
        std::memcpy(cur_ + 4, value.data(), n);
        cur_ += 4 + n;
    }
    // Presence, then the length and the bytes.
    void Binary(const TROBinaryMemoryStream* value);
    // Presence, then the object's own class name and its fields.
    void Record(TROComplexType* value);
    // Presence, then the count and the elements.
    void Array(TROArray* value);
    // The fields of owner, an object of class cls, in binary order.
    void Fields(TROFieldOwner& owner, const TROClassInfo& cls);

    // Asks for the memory writing object will read, level pointers away
    // from it: 0 the object itself (as big as an object of expected), 1 what
    // its fields point to (texts, nested objects), 2 what those point to,
    // and so on. A level reads only memory that the level before asked for,
    // so an array asks for its elements' levels one after another a few
    // elements ahead, and each finds the memory it reads already there.
    static void Prefetch(const TROComplexType* object, const TROClassInfo& expected, int level);
    // The size bytes from p on.
    static void PrefetchBytes(const void* p, size_t size) {
        const auto first = reinterpret_cast<uintptr_t>(p) & ~uintptr_t{63};
        const auto last = reinterpret_cast<uintptr_t>(p) + (size ? size - 1 : 0);
        for (uintptr_t line = first; line <= last; line += 64)
            __builtin_prefetch(reinterpret_cast<const void*>(line));
    }

private:
    template <size_t N> void Fixed(const void* value) {
        Room(N);
        std::memcpy(cur_, value, N);
        cur_ += N;
    }
    void Room(size_t count) {
        if (count > static_cast<size_t>(end_ - cur_))
            Grow(count);
    }
    void Grow(size_t count);
    void FieldsFromTable(TROFieldOwner& owner, const TROClassInfo& cls);

    TROBinaryMemoryStream* stream_ = nullptr;
    size_t startPosition_ = 0; // the stream's position and size at Open
    size_t startSize_ = 0;
    char* cur_ = nullptr; // next byte to write, inside the stream's bytes
    char* end_ = nullptr; // end of the room made so far
};

} // namespace torvane
