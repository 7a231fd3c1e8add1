#pragma once
// Reads binary-format values straight from a stream's bytes: fixed-size
// values are copied from their place, texts once into their field, with no
// value operation per value. Records and arrays come in whole: a record
// class with a generated field reader (TROClassInfo::ReadBinaryFields) reads
// its fields in one straight sequence, any other class from its class table.
// Every length and count is checked against the bytes left before anything
// is allocated, with the binary serializer's errors. The reader starts at the
// stream's position and puts the position after what it read when it ends,
// also when a read fails.
#include "platform/remoting/ROBinaryMemoryStream.h"
#include "platform/remoting/ROClassInfo.h"
#include "platform/remoting/ROTypes.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace torvane {

class TROArray;
class TROComplexType;

class TROBinaryReader {
public:
    // depth: the nesting of records and arrays already open around the
    // values read here (it counts towards TROStreamSerializer::MaxReadDepth).
    explicit TROBinaryReader(TROBinaryMemoryStream& stream, int depth = 0);
    ~TROBinaryReader();
    TROBinaryReader(const TROBinaryReader&) = delete;
    TROBinaryReader& operator=(const TROBinaryReader&) = delete;

    int32_t Int32() { return Fixed<int32_t>(); }
    int64_t Int64() { return Fixed<int64_t>(); }
    double Double() { return Fixed<double>(); }
    Currency Money() { return Currency::FromRaw(Fixed<int64_t>()); }
    // Booleans and enumerations travel as a four-byte ordinal; one-byte
    // storage keeps the low byte.
    bool Boolean() { return (Int32() & 0xFF) != 0; }
    int Enumeration() { return Int32() & 0xFF; }
    void Text(std::string& value) {
        const int32_t n = Int32();
        if (n <= 0) {
            value.clear();
            return;
        }
        if (static_cast<size_t>(n) > Remaining())
            TextPastEnd(n);
        value.assign(cur_, static_cast<size_t>(n));
        cur_ += n;
    }
    // The fixed-size values of count elements, copied as they lie.
    void Bytes(void* buffer, size_t count) {
        if (count > Remaining())
            PastEnd();
        if (count)
            std::memcpy(buffer, cur_, count);
        cur_ += count;
    }

    // Presence, then the length and the bytes; nullptr for none.
    std::unique_ptr<TROBinaryMemoryStream> Binary();
    // Presence, then the class name and the fields of a new record of that
    // class (declared or a descendant); nullptr for none.
    std::unique_ptr<TROComplexType> Record(const TROClassInfo& declared);
    // Presence, then the count and the elements of a new array of class
    // declared; nullptr for none.
    std::unique_ptr<TROArray> Array(const TROClassInfo& declared);
    // The same, typed for the generated field readers.
    template <class T> std::unique_ptr<T> Record() {
        return std::unique_ptr<T>(static_cast<T*>(Record(T::ClassInfo()).release()));
    }
    template <class T> std::unique_ptr<T> Array() {
        return std::unique_ptr<T>(static_cast<T*>(Array(T::ClassInfo()).release()));
    }
    // The fields of owner, an object of class cls, in binary order.
    void Fields(TROFieldOwner& owner, const TROClassInfo& cls);

    // The parts of a record and an array that the binary serializer's
    // value-by-value reading shares: the class of the record that follows
    // its presence byte (declared or a descendant), and the count that
    // follows an array's, checked against the bytes left.
    const TROClassInfo& RecordClass(const TROClassInfo& declared);
    int32_t ArrayCount(const TROClassInfo& declared);
    // Fails on a text or binary length of n that the stream cannot hold.
    [[noreturn]] static void InvalidLength(int32_t n);

private:
    // The fewest bytes one element of an array of itemType takes.
    static size_t MinElementSize(const TROTypeInfo& itemType);
    size_t Remaining() const { return static_cast<size_t>(end_ - cur_); }
    template <class V> V Fixed() {
        V value;
        if (sizeof(V) > Remaining())
            PastEnd();
        std::memcpy(&value, cur_, sizeof(V));
        cur_ += sizeof(V);
        return value;
    }
    bool Presence() {
        if (cur_ == end_)
            PastEnd();
        return *cur_++ != 0;
    }
    // The class name before a record, as a view into the stream.
    std::string_view ClassName();
    void FieldsFromTable(TROFieldOwner& owner, const TROClassInfo& cls);
    // A value read past the end moves to the end and fails. A text longer
    // than the bytes left fails where it starts, one longer than the whole
    // stream with its length.
    [[noreturn]] void PastEnd();
    [[noreturn]] void TextPastEnd(int32_t n);

    // Counts the nesting while a record or array is read.
    class Nested {
    public:
        explicit Nested(int& depth);
        ~Nested() { --depth_; }
        Nested(const Nested&) = delete;
        Nested& operator=(const Nested&) = delete;

    private:
        int& depth_;
    };

    TROBinaryMemoryStream& stream_;
    const char* begin_; // the stream's bytes
    const char* cur_;   // next byte to read
    const char* end_;
    int depth_;
};

} // namespace torvane
