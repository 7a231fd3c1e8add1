/*
 * Decodes values through a cursor that runs directly over the stream's bytes, so those bytes must
 * stay unchanged while a reader exists. Record and Array consume a presence byte, raise the shared
 * nesting depth, and recurse through Fields or the array's ReadItems with this same reader.
 * Failures leave as exceptions, which unwind the depth and free the partly read objects.
 */
#include "platform/remoting/ROBinaryReader.h"

#include "platform/remoting/ROArray.h"
#include "platform/remoting/ROClassRegistry.h"
#include "platform/remoting/ROComplexType.h"
#include "platform/remoting/ROException.h"
#include "platform/remoting/ROSerializer.h"
#include "platform/remoting/ROStreamSerializer.h"

#include <bit>

namespace torvane {

static_assert(std::endian::native == std::endian::little, "the binary encoding assumes a little-endian host");

TROBinaryReader::TROBinaryReader(TROBinaryMemoryStream& stream, int depth)
    : stream_(stream), begin_(stream.Bytes().data()), cur_(stream.Current()), end_(begin_ + stream.Size()),
      depth_(depth) {}

// Until this runs the stream's own position stays where the reader began, so other code using the
// stream must wait for the reader to end.
TROBinaryReader::~TROBinaryReader() { stream_.SetPosition(static_cast<size_t>(cur_ - begin_)); }

void TROBinaryReader::InvalidLength(int32_t n) {
    throw EROException(Format("Stream read error: Invalid string length \"%d\"", n));
}

TROBinaryReader::Nested::Nested(int& depth) : depth_(depth) {
    if (++depth_ > TROStreamSerializer::MaxReadDepth) {
        // A constructor that throws gets no destructor call, so the count is taken back here to
        // keep the depth balanced.
        --depth_;
        throw EReadError("Stream read error: Values nested too deeply");
    }
}

void TROBinaryReader::PastEnd() {
    cur_ = end_;
    throw EReadError();
}

void TROBinaryReader::TextPastEnd(int32_t n) {
    // In a 100-byte stream with 10 bytes left, a length of 50 raises the plain read error and 120
    // the length error.
    if (static_cast<size_t>(n) > static_cast<size_t>(end_ - begin_))
        InvalidLength(n);
    throw EReadError();
}

size_t TROBinaryReader::MinElementSize(const TROTypeInfo& itemType) {
    switch (itemType.Kind) {
    case TROValueKind::Integer:
    case TROValueKind::Boolean:
    case TROValueKind::Enumeration:
    case TROValueKind::String:
        // An empty text still takes its four-byte length.
        return 4;
    case TROValueKind::Int64:
    case TROValueKind::DateTime:
    case TROValueKind::Double:
    case TROValueKind::Currency:
        return 8;
    default:
        return 1; // a presence byte
    }
}

std::unique_ptr<TROBinaryMemoryStream> TROBinaryReader::Binary() {
    if (!Presence())
        return nullptr;
    const int32_t n = Int32();
    auto stream = std::make_unique<TROBinaryMemoryStream>();
    // A zero or negative length gives an empty stream, distinct from the nullptr of an absent
    // value.
    if (n > 0) {
        if (static_cast<size_t>(n) > Remaining())
            TextPastEnd(n);
        stream->Bytes().assign(cur_, static_cast<size_t>(n));
        cur_ += n;
    }
    return stream;
}

std::string_view TROBinaryReader::ClassName() {
    const int32_t n = Int32();
    if (n <= 0)
        return {};
    if (n > TROStreamSerializer::MaxClassNameLength || static_cast<size_t>(n) > static_cast<size_t>(end_ - begin_))
        InvalidLength(n);
    if (static_cast<size_t>(n) > Remaining())
        throw EReadError();
    const std::string_view name(cur_, static_cast<size_t>(n));
    cur_ += n;
    return name;
}

const TROClassInfo& TROBinaryReader::RecordClass(const TROClassInfo& declared) {
    // Most records are of the declared class itself, named exactly as it
    // is: then the name is its wire header's and needs no lookup.
    const std::string_view header = std::string_view(declared.WireHeader()).substr(1);
    // The presence byte is already consumed, so the header is compared without its first byte. The
    // size test must come before memcmp, which would otherwise read past the end.
    if (declared.Registered && declared.ClassKind == TROClassKind::Record && header.size() <= Remaining() &&
        std::memcmp(cur_, header.data(), header.size()) == 0) {
        cur_ += header.size();
        return declared;
    }
    const std::string_view name = ClassName();
    const bool isDeclared = declared.Registered && SameName(name, declared.Name);
    const TROClassInfo* cls = isDeclared ? &declared : FindROClass(name);
    if (!cls || cls->ClassKind != TROClassKind::Record)
        TROSerializer::UnknownClassError(name);
    // This must precede creating the object: the typed Record casts its result to T with no test
    // of its own.
    TROSerializer::CheckDescends(*cls, name, declared);
    return *cls;
}

std::unique_ptr<TROComplexType> TROBinaryReader::Record(const TROClassInfo& declared) {
    if (!Presence())
        return nullptr;
    Nested nested(depth_);
    const TROClassInfo& cls = RecordClass(declared);
    std::unique_ptr<TROComplexType> record = cls.CreateRecord();
    // Passing the class named in the stream, not the declared one, also reads the fields a
    // descendant adds.
    Fields(*record, cls);
    return record;
}

int32_t TROBinaryReader::ArrayCount(const TROClassInfo& declared) {
    // Dividing the bytes left avoids multiplying an unchecked count: with 40 bytes left, 8-byte
    // elements allow 5 and refuse 6.
    const int32_t count = Int32();
    // Refuse a count the rest of the message cannot hold before creating anything.
    if (count < 0 || static_cast<size_t>(count) > Remaining() / MinElementSize(declared.ItemType()))
        throw EReadError(Format("Stream read error: Invalid array count \"%d\"", count));
    return count;
}

std::unique_ptr<TROArray> TROBinaryReader::Array(const TROClassInfo& declared) {
    if (!Presence())
        return nullptr;
    // Opened after the presence test, so an absent array uses no depth.
    Nested nested(depth_);
    const int32_t count = ArrayCount(declared);
    std::unique_ptr<TROArray> array = TROSerializer::NewArrayForRead(declared, count);
    array->ReadItems(*this);
    return array;
}

void TROBinaryReader::Fields(TROFieldOwner& owner, const TROClassInfo& cls) {
    if (cls.ReadBinaryFields)
        cls.ReadBinaryFields(owner, *this);
    else
        FieldsFromTable(owner, cls);
}

void TROBinaryReader::FieldsFromTable(TROFieldOwner& owner, const TROClassInfo& cls) {
    // The values carry no field names or tags, so this order must match the writer's; one field
    // out of step would misread those after it.
    for (const TROFieldInfo* f : cls.BinaryOrder()) {
        const auto& a = f->Access;
        switch (f->Kind) {
        case TROValueKind::Integer:
            owner.*a.I32 = Int32();
            break;
        case TROValueKind::Int64:
            owner.*a.I64 = Int64();
            break;
        case TROValueKind::Boolean:
            owner.*a.Bool = Boolean();
            break;
        case TROValueKind::Enumeration:
            a.Enum.Set(owner, Enumeration());
            break;
        case TROValueKind::String:
            Text(owner.*a.Str);
            break;
        case TROValueKind::DateTime:
        case TROValueKind::Double:
            owner.*a.Dbl = Double();
            break;
        case TROValueKind::Currency:
            owner.*a.Cur = Money();
            break;
        case TROValueKind::Binary:
            owner.*a.Bin = Binary();
            break;
        case TROValueKind::Record:
            // An absent record leaves the field null, whatever it held before.
            owner.*a.Rec = Record(f->DeclaredClass());
            break;
        case TROValueKind::Array:
            owner.*a.Arr = Array(f->DeclaredClass());
            break;
        }
    }
}

} // namespace torvane
