/*
 * Reads and writes values in the binary format, where position alone identifies a value: names and
 * indexes are ignored, so reads must follow the order of the writes. Records and arrays take one
 * of two paths. An object of exactly this class hands the whole tree to the binary reader or
 * writer, while a derived serializer goes value by value through the virtual operations. Nested
 * writes share one writer, which the outermost level opens and then commits or abandons; nested
 * reads share a depth count.
 */
#include "platform/remoting/ROStreamSerializer.h"

#include "platform/remoting/ROBinaryReader.h"
#include "platform/remoting/ROClassRegistry.h"
#include "platform/remoting/ROException.h"
#include "platform/remoting/ROObjectPool.h"

#include <bit>
#include <cstring>
#include <typeinfo>

namespace torvane {

namespace {

// Numbers are copied straight from memory without swapping: the integer 1 is stored as 01 00 00
// 00.
static_assert(std::endian::native == std::endian::little, "the binary encoding assumes a little-endian host");

// Counts nesting while a record or array is being read.
class DepthGuard {
public:
    explicit DepthGuard(int& depth) : depth_(depth) {
        if (++depth_ > TROStreamSerializer::MaxReadDepth) {
            // The destructor does not run when the constructor throws, so the count is restored
            // here.
            --depth_;
            throw EReadError("Stream read error: Values nested too deeply");
        }
    }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& depth_;
};

} // namespace

TROStreamSerializer::TROStreamSerializer(TROBinaryMemoryStream& stream) : stream_(stream) {}

// Does not return normally: whatever the stream's Read does with the request, EReadError follows.
void TROStreamSerializer::ReadPastEnd(void* buffer, size_t count) {
    stream_.Read(buffer, count);
    throw EReadError();
}

// Guards one level of writing. The first level opens the writer on the stream, and deeper levels
// find it open and just raise the count.
TROStreamSerializer::NestedWrite::NestedWrite(TROStreamSerializer& serializer) : serializer_(serializer) {
    if (serializer_.writeDepth_++ == 0)
        serializer_.writer_.Open(serializer_.stream_);
}

TROStreamSerializer::NestedWrite::~NestedWrite() {
    // After a failed write the outermost level gives back what it wrote.
    if (--serializer_.writeDepth_ == 0 && serializer_.writer_.IsOpen())
        serializer_.writer_.Abandon();
}

// Must be the last step of a successful write. At an inner level it does nothing, so a record
// inside an array is committed with the array; an exception skips the call and leaves the
// destructor to abandon the output.
void TROStreamSerializer::NestedWrite::Done() {
    if (serializer_.writeDepth_ == 1)
        serializer_.writer_.Commit();
}

// Compares the exact dynamic type, so a derived class yields false even if it overrides nothing.
// Without this test, the direct path would bypass the value operations a derived class overrides.
bool TROStreamSerializer::Whole() const { return typeid(*this) == typeid(TROStreamSerializer); }

void TROStreamSerializer::WriteInteger(std::string_view, int, int32_t value) { WriteBytes(&value, 4); }

void TROStreamSerializer::ReadInteger(std::string_view, int, int32_t& value) { value = ReadInt32(); }

void TROStreamSerializer::WriteInt64(std::string_view, int, int64_t value) { WriteBytes(&value, 8); }

void TROStreamSerializer::ReadInt64(std::string_view, int, int64_t& value) { ReadBytes(&value, 8); }

void TROStreamSerializer::WriteEnumeration(std::string_view, int, const TROEnumInfo&, int ordinal) {
    // Takes four bytes in the stream, although reading keeps just the lowest.
    const int32_t v = ordinal;
    WriteBytes(&v, 4);
}

void TROStreamSerializer::ReadEnumeration(std::string_view, int, const TROEnumInfo&, int& ordinal) {
    // One-byte storage keeps the low byte; values outside the type pass.
    ordinal = ReadInt32() & 0xFF;
}

void TROStreamSerializer::WriteString(std::string_view, int, const std::string& value) { WriteText(value); }

// A byte count, then the bytes without a terminator: "abc" takes 4 + 3 bytes, and an empty string
// is a zero count.
void TROStreamSerializer::WriteText(const std::string& value) {
    const int32_t n = static_cast<int32_t>(value.size());
    WriteBytes(&n, 4);
    WriteBytes(value.data(), value.size());
}

void TROStreamSerializer::ReadString(std::string_view, int, std::string& value, int maxLength) {
    ReadText(value, maxLength);
}

void TROStreamSerializer::ReadText(std::string& value, int maxLength) {
    const int32_t n = ReadInt32();
    // Zero and negative lengths both give an empty string, with nothing consumed after the count.
    if (n <= 0) {
        value.clear();
        return;
    }
    // A length that the whole stream could not hold is reported as invalid, and one that just
    // exceeds the rest is a short read. With 100 bytes in the stream and 20 left, 200 is invalid
    // and 50 raises EReadError. Both tests come before the assign, so a bad count allocates
    // nothing.
    if ((maxLength >= 0 && n > maxLength) || static_cast<size_t>(n) > stream_.Size())
        TROBinaryReader::InvalidLength(n);
    if (static_cast<size_t>(n) > stream_.Remaining())
        throw EReadError();
    value.assign(stream_.Current(), static_cast<size_t>(n));
    stream_.Skip(static_cast<size_t>(n));
}

void TROStreamSerializer::WriteDateTime(std::string_view, int, TDateTime value) { WriteBytes(&value, 8); }

void TROStreamSerializer::ReadDateTime(std::string_view, int, TDateTime& value) { ReadBytes(&value, 8); }

void TROStreamSerializer::WriteFloat(std::string_view, int, double value) { WriteBytes(&value, 8); }

void TROStreamSerializer::ReadFloat(std::string_view, int, double& value) { ReadBytes(&value, 8); }

// Stores the raw 8 bytes of the Currency's Value, with no conversion to double.
void TROStreamSerializer::WriteFloat(std::string_view, int, Currency value) { WriteBytes(&value.Value, 8); }

void TROStreamSerializer::ReadFloat(std::string_view, int, Currency& value) { ReadBytes(&value.Value, 8); }

void TROStreamSerializer::WriteBinary(std::string_view, int, const TROBinaryMemoryStream* value) {
    // The presence byte separates none from empty: none is the single byte 0, while an empty
    // stream is a 1 followed by a zero count, five bytes in total.
    const uint8_t present = value ? 1 : 0;
    WriteBytes(&present, 1);
    if (!value)
        return;
    const int32_t n = static_cast<int32_t>(value->Size());
    WriteBytes(&n, 4);
    WriteBytes(value->Data(), value->Size());
}

void TROStreamSerializer::ReadBinary(std::string_view, int, std::unique_ptr<TROBinaryMemoryStream>& value) {
    value = TROBinaryReader(stream_).Binary();
}

void TROStreamSerializer::WriteRecord(std::string_view, int, const TROClassInfo&, TROComplexType* value) {
    NestedWrite nested(*this);
    if (Whole()) {
        writer_.Record(value);
    } else {
        const uint8_t present = value ? 1 : 0;
        WriteBytes(&present, 1);
        if (value) {
            // The object's own class, which may descend from the declared one.
            WriteText(value->ClassName());
            // Calls back into this serializer for the fields; records nested in them open further
            // levels on the same writer.
            value->WriteToSerializer(*this);
        }
    }
    nested.Done();
}

void TROStreamSerializer::ReadRecord(std::string_view, int, const TROClassInfo& declared,
                                     std::unique_ptr<TROComplexType>& value) {
    if (Whole()) {
        TROReadPoolScope pool;
        // The current depth goes along, so nesting already entered counts towards the reader's
        // limit.
        value = TROBinaryReader(stream_, depth_).Record(declared);
        return;
    }
    if (!ReadPresence()) {
        value.reset();
        return;
    }
    TROReadPoolScope pool;
    // Taken before the class name is read and held until the fields are done, so records that
    // contain records add up to the limit.
    DepthGuard guard(depth_);
    const TROClassInfo& cls = TROBinaryReader(stream_).RecordClass(declared);
    std::unique_ptr<TROComplexType> record = cls.CreateRecord();
    record->ReadFromSerializer(*this);
    // Stored after the fields are complete; an exception before this point frees the new record
    // and leaves the caller's value unchanged.
    value = std::move(record);
}

void TROStreamSerializer::WriteArray(std::string_view, int, const TROClassInfo&, TROArray* value) {
    NestedWrite nested(*this);
    if (Whole()) {
        writer_.Array(value);
    } else {
        const uint8_t present = value ? 1 : 0;
        WriteBytes(&present, 1);
        if (value) {
            // The count precedes the elements because the reader needs it to prepare the array
            // before filling it.
            const int32_t count = value->GetCount();
            WriteBytes(&count, 4);
            value->WriteToSerializer(*this);
        }
    }
    nested.Done();
}

void TROStreamSerializer::ReadArray(std::string_view, int, const TROClassInfo& declared,
                                    std::unique_ptr<TROArray>& value) {
    if (Whole()) {
        TROReadPoolScope pool;
        value = TROBinaryReader(stream_, depth_).Array(declared);
        return;
    }
    if (!ReadPresence()) {
        value.reset();
        return;
    }
    TROReadPoolScope pool;
    DepthGuard guard(depth_);
    const int32_t count = TROBinaryReader(stream_).ArrayCount(declared);
    // The array gets its size first, then ReadFromSerializer fills it, and the caller's pointer
    // changes last.
    std::unique_ptr<TROArray> array = NewArrayForRead(declared, count);
    array->ReadFromSerializer(*this);
    value = std::move(array);
}

void TROStreamSerializer::ReadFields(TROFieldOwner& owner, const TROClassInfo& cls) {
    // Faults can arrive here without a surrounding ReadRecord, so a scope is opened here too;
    // inside another one it adds nothing.
    TROReadPoolScope pool;
    TROBinaryReader(stream_, depth_).Fields(owner, cls);
}

// The announce flag is ignored, as this format goes by binary order. The guard lets a call from
// outside a record open and commit the writer itself.
void TROStreamSerializer::WriteFields(TROFieldOwner& owner, const TROClassInfo& cls, bool) {
    NestedWrite nested(*this);
    writer_.Fields(owner, cls);
    nested.Done();
}

// A fixed name is enough, since the value operations here ignore names.
std::string TROStreamSerializer::ArrayElementName(const TROTypeInfo&, const TROComplexType*) { return "item"; }

} // namespace torvane
