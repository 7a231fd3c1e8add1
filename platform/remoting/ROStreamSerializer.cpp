#include "platform/remoting/ROStreamSerializer.h"

#include "platform/remoting/ROClassRegistry.h"
#include "platform/remoting/ROException.h"
#include "platform/remoting/ROObjectPool.h"

#include <bit>
#include <cstring>
#include <typeinfo>

namespace torvane {

namespace {

static_assert(std::endian::native == std::endian::little, "the binary encoding assumes a little-endian host");

// Counts nesting while a record or array is being read.
class DepthGuard {
public:
    explicit DepthGuard(int& depth) : depth_(depth) {
        if (++depth_ > TROStreamSerializer::MaxReadDepth) {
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

[[noreturn]] void InvalidLength(int32_t n) {
    throw EROException(Format("Stream read error: Invalid string length \"%d\"", n));
}

// The fewest bytes one element of an array can take in the stream.
size_t MinElementSize(const TROTypeInfo& itemType) {
    switch (itemType.Kind) {
    case TROValueKind::Integer:
    case TROValueKind::Boolean:
    case TROValueKind::Enumeration:
    case TROValueKind::String:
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

} // namespace

TROStreamSerializer::TROStreamSerializer(TROBinaryMemoryStream& stream) : stream_(stream) {}

void TROStreamSerializer::ReadPastEnd(void* buffer, size_t count) {
    stream_.Read(buffer, count);
    throw EReadError();
}

TROStreamSerializer::NestedWrite::NestedWrite(TROStreamSerializer& serializer) : serializer_(serializer) {
    if (serializer_.writeDepth_++ == 0)
        serializer_.writer_.Open(serializer_.stream_);
}

TROStreamSerializer::NestedWrite::~NestedWrite() {
    // After a failed write the outermost level gives back what it wrote.
    if (--serializer_.writeDepth_ == 0 && serializer_.writer_.IsOpen())
        serializer_.writer_.Abandon();
}

void TROStreamSerializer::NestedWrite::Done() {
    if (serializer_.writeDepth_ == 1)
        serializer_.writer_.Commit();
}

bool TROStreamSerializer::WritesWhole() const { return typeid(*this) == typeid(TROStreamSerializer); }

void TROStreamSerializer::WriteInteger(std::string_view, int, int32_t value) { WriteBytes(&value, 4); }

void TROStreamSerializer::ReadInteger(std::string_view, int, int32_t& value) { value = ReadInt32(); }

void TROStreamSerializer::WriteInt64(std::string_view, int, int64_t value) { WriteBytes(&value, 8); }

void TROStreamSerializer::ReadInt64(std::string_view, int, int64_t& value) { ReadBytes(&value, 8); }

void TROStreamSerializer::WriteEnumeration(std::string_view, int, const TROEnumInfo&, int ordinal) {
    const int32_t v = ordinal;
    WriteBytes(&v, 4);
}

void TROStreamSerializer::ReadEnumeration(std::string_view, int, const TROEnumInfo&, int& ordinal) {
    // One-byte storage keeps the low byte; values outside the type pass.
    ordinal = ReadInt32() & 0xFF;
}

void TROStreamSerializer::WriteString(std::string_view, int, const std::string& value) { WriteText(value); }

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
    if (n <= 0) {
        value.clear();
        return;
    }
    if ((maxLength >= 0 && n > maxLength) || static_cast<size_t>(n) > stream_.Size())
        InvalidLength(n);
    if (static_cast<size_t>(n) > stream_.Remaining())
        throw EReadError();
    value.assign(stream_.Current(), static_cast<size_t>(n));
    stream_.Skip(static_cast<size_t>(n));
}

std::string_view TROStreamSerializer::ReadClassName() {
    const int32_t n = ReadInt32();
    if (n <= 0)
        return {};
    if (n > MaxClassNameLength || static_cast<size_t>(n) > stream_.Size())
        InvalidLength(n);
    if (static_cast<size_t>(n) > stream_.Remaining())
        throw EReadError();
    const std::string_view name(stream_.Current(), static_cast<size_t>(n));
    stream_.Skip(static_cast<size_t>(n));
    return name;
}

void TROStreamSerializer::WriteDateTime(std::string_view, int, TDateTime value) { WriteBytes(&value, 8); }

void TROStreamSerializer::ReadDateTime(std::string_view, int, TDateTime& value) { ReadBytes(&value, 8); }

void TROStreamSerializer::WriteFloat(std::string_view, int, double value) { WriteBytes(&value, 8); }

void TROStreamSerializer::ReadFloat(std::string_view, int, double& value) { ReadBytes(&value, 8); }

void TROStreamSerializer::WriteFloat(std::string_view, int, Currency value) { WriteBytes(&value.Value, 8); }

void TROStreamSerializer::ReadFloat(std::string_view, int, Currency& value) { ReadBytes(&value.Value, 8); }

void TROStreamSerializer::WriteBinary(std::string_view, int, const TROBinaryMemoryStream* value) {
    const uint8_t present = value ? 1 : 0;
    WriteBytes(&present, 1);
    if (!value)
        return;
    const int32_t n = static_cast<int32_t>(value->Size());
    WriteBytes(&n, 4);
    WriteBytes(value->Data(), value->Size());
}

void TROStreamSerializer::ReadBinary(std::string_view, int, std::unique_ptr<TROBinaryMemoryStream>& value) {
    if (!ReadPresence()) {
        value.reset();
        return;
    }
    const int32_t n = ReadInt32();
    auto stream = std::make_unique<TROBinaryMemoryStream>();
    if (n > 0) {
        if (static_cast<size_t>(n) > stream_.Size())
            InvalidLength(n);
        if (static_cast<size_t>(n) > stream_.Remaining())
            throw EReadError();
        stream->Bytes().resize(static_cast<size_t>(n));
        ReadBytes(stream->Bytes().data(), static_cast<size_t>(n));
    }
    stream->SetPosition(0);
    value = std::move(stream);
}

void TROStreamSerializer::WriteRecord(std::string_view, int, const TROClassInfo&, TROComplexType* value) {
    NestedWrite nested(*this);
    if (WritesWhole()) {
        writer_.Record(value);
    } else {
        const uint8_t present = value ? 1 : 0;
        WriteBytes(&present, 1);
        if (value) {
            // The object's own class, which may descend from the declared one.
            WriteText(value->ClassName());
            value->WriteToSerializer(*this);
        }
    }
    nested.Done();
}

void TROStreamSerializer::ReadRecord(std::string_view, int, const TROClassInfo& declared,
                                     std::unique_ptr<TROComplexType>& value) {
    if (!ReadPresence()) {
        value.reset();
        return;
    }
    TROReadPoolScope pool;
    DepthGuard guard(depth_);
    const std::string_view name = ReadClassName();
    // Most records are of the declared class itself: skip the lookup then.
    const bool isDeclared = declared.Registered && (name == declared.Name || SameName(name, declared.Name));
    const TROClassInfo* cls = isDeclared ? &declared : FindROClass(name);
    if (!cls || cls->ClassKind != TROClassKind::Record)
        UnknownClassError(name);
    CheckDescends(*cls, name, declared);
    std::unique_ptr<TROComplexType> record = cls->CreateRecord();
    record->ReadFromSerializer(*this);
    value = std::move(record);
}

void TROStreamSerializer::WriteArray(std::string_view, int, const TROClassInfo&, TROArray* value) {
    NestedWrite nested(*this);
    if (WritesWhole()) {
        writer_.Array(value);
    } else {
        const uint8_t present = value ? 1 : 0;
        WriteBytes(&present, 1);
        if (value) {
            const int32_t count = value->GetCount();
            WriteBytes(&count, 4);
            value->WriteToSerializer(*this);
        }
    }
    nested.Done();
}

void TROStreamSerializer::ReadArray(std::string_view, int, const TROClassInfo& declared,
                                    std::unique_ptr<TROArray>& value) {
    if (!ReadPresence()) {
        value.reset();
        return;
    }
    TROReadPoolScope pool;
    DepthGuard guard(depth_);
    const int32_t count = ReadInt32();
    // Refuse a count the rest of the message cannot hold before creating anything.
    if (count < 0 || static_cast<size_t>(count) > stream_.Remaining() / MinElementSize(declared.ItemType()))
        throw EReadError(Format("Stream read error: Invalid array count \"%d\"", count));
    std::unique_ptr<TROArray> array = NewArrayForRead(declared, count);
    array->ReadFromSerializer(*this);
    value = std::move(array);
}

void TROStreamSerializer::ReadFields(TROFieldOwner& owner, const TROClassInfo& cls) {
    for (const TROFieldInfo* f : cls.BinaryOrder()) {
        const auto& a = f->Access;
        switch (f->Kind) {
        case TROValueKind::Integer:
            owner.*a.I32 = ReadInt32();
            break;
        case TROValueKind::Int64:
            ReadBytes(&(owner.*a.I64), 8);
            break;
        case TROValueKind::Boolean:
            owner.*a.Bool = (ReadInt32() & 0xFF) != 0;
            break;
        case TROValueKind::Enumeration:
            a.Enum.Set(owner, ReadInt32() & 0xFF);
            break;
        case TROValueKind::String:
            ReadText(owner.*a.Str, -1);
            break;
        case TROValueKind::DateTime:
        case TROValueKind::Double:
            ReadBytes(&(owner.*a.Dbl), 8);
            break;
        case TROValueKind::Currency:
            ReadBytes(&(owner.*a.Cur).Value, 8);
            break;
        case TROValueKind::Binary:
            TROStreamSerializer::ReadBinary(f->NameView(), -1, owner.*a.Bin);
            break;
        case TROValueKind::Record:
            TROStreamSerializer::ReadRecord(f->NameView(), -1, f->DeclaredClass(), owner.*a.Rec);
            break;
        case TROValueKind::Array:
            TROStreamSerializer::ReadArray(f->NameView(), -1, f->DeclaredClass(), owner.*a.Arr);
            break;
        }
    }
}

void TROStreamSerializer::WriteFields(TROFieldOwner& owner, const TROClassInfo& cls, bool) {
    NestedWrite nested(*this);
    writer_.Fields(owner, cls);
    nested.Done();
}

std::string TROStreamSerializer::ArrayElementName(const TROTypeInfo&, const TROComplexType*) { return "item"; }

} // namespace torvane
