#include "platform/remoting/ROBinaryWriter.h"

#include "platform/remoting/ROArray.h"
#include "platform/remoting/ROComplexType.h"

#include <algorithm>
#include <bit>

namespace torvane {

static_assert(std::endian::native == std::endian::little, "the binary encoding assumes a little-endian host");

void TROBinaryWriter::Open(TROBinaryMemoryStream& stream) {
    stream_ = &stream;
    startPosition_ = stream.Position();
    startSize_ = stream.Size();
    std::string& bytes = stream.Bytes();
    cur_ = bytes.data() + startPosition_;
    end_ = bytes.data() + bytes.size();
}

void TROBinaryWriter::Grow(size_t count) {
    std::string& bytes = stream_->Bytes();
    const size_t at = static_cast<size_t>(cur_ - bytes.data());
    // Room comes in steps of what was written so far, between 4 KiB and
    // 64 KiB: few steps for a large message, and the zeros a step puts down
    // are still in the cache when the values overwrite them. The string's
    // own capacity grows by doubling underneath, and only when the values
    // need it: room reserved by the caller is used to its last byte.
    size_t step = std::clamp(at - startPosition_, size_t{4096}, size_t{65536});
    if (count <= bytes.capacity() - at)
        step = std::min(step, bytes.capacity() - at);
    bytes.resize(at + std::max(count, step));
    cur_ = bytes.data() + at;
    end_ = bytes.data() + bytes.size();
}

void TROBinaryWriter::Commit() {
    std::string& bytes = stream_->Bytes();
    const size_t at = static_cast<size_t>(cur_ - bytes.data());
    bytes.resize(std::max(at, startSize_));
    stream_->SetPosition(at);
    stream_ = nullptr;
    cur_ = end_ = nullptr;
}

void TROBinaryWriter::Abandon() {
    stream_->Bytes().resize(startSize_);
    stream_->SetPosition(startPosition_);
    stream_ = nullptr;
    cur_ = end_ = nullptr;
}

void TROBinaryWriter::Binary(const TROBinaryMemoryStream* value) {
    Presence(value != nullptr);
    if (!value)
        return;
    Int32(static_cast<int32_t>(value->Size()));
    Bytes(value->Data(), value->Size());
}

void TROBinaryWriter::Record(TROComplexType* value) {
    if (!value) {
        Presence(false);
        return;
    }
    // The object's own class, which may descend from the declared one: its
    // presence byte and name were put together once, with its table.
    const TROClassInfo& cls = value->GetClassInfo();
    Bytes(cls.WireHeader().data(), cls.WireHeader().size());
    if (cls.ClassKind == TROClassKind::Array)
        static_cast<TROArray*>(value)->WriteItems(*this);
    else
        Fields(*value, cls);
}

void TROBinaryWriter::Array(TROArray* value) {
    Presence(value != nullptr);
    if (!value)
        return;
    Int32(value->GetCount());
    value->WriteItems(*this);
}

void TROBinaryWriter::Fields(TROFieldOwner& owner, const TROClassInfo& cls) {
    if (cls.WriteBinaryFields)
        cls.WriteBinaryFields(owner, *this);
    else
        FieldsFromTable(owner, cls);
}

void TROBinaryWriter::Prefetch(const TROComplexType* object, const TROClassInfo& expected, int level) {
    if (!object)
        return;
    if (level == 0) {
        PrefetchBytes(object, expected.InstanceSize ? expected.InstanceSize : 64);
        return;
    }
    // The fields of the expected class: the object may be of a descendant
    // with more, but asking for its class would wait for its memory.
    if (expected.ClassKind == TROClassKind::Array) {
        TROArray::PrefetchItems(*static_cast<const TROArray*>(object), expected, level);
        return;
    }
    for (const TROFieldInfo* f : expected.HeldFields()) {
        const auto& a = f->Access;
        switch (f->Kind) {
        case TROValueKind::String:
            if (level == 1)
                __builtin_prefetch((object->*a.Str).data());
            break;
        case TROValueKind::Record:
            Prefetch((object->*a.Rec).get(), f->DeclaredClass(), level - 1);
            break;
        case TROValueKind::Array:
            Prefetch((object->*a.Arr).get(), f->DeclaredClass(), level - 1);
            break;
        default:
            break;
        }
    }
}

void TROBinaryWriter::FieldsFromTable(TROFieldOwner& owner, const TROClassInfo& cls) {
    // Writing a record mostly waits for memory: the values it holds lie all
    // over the heap. Asking for all of them first lets those loads overlap
    // instead of following one another.
    for (const TROFieldInfo* f : cls.HeldFields()) {
        const auto& a = f->Access;
        switch (f->Kind) {
        case TROValueKind::String:
            __builtin_prefetch((owner.*a.Str).data());
            break;
        case TROValueKind::Record:
            __builtin_prefetch((owner.*a.Rec).get());
            break;
        case TROValueKind::Array:
            __builtin_prefetch((owner.*a.Arr).get());
            break;
        default:
            break;
        }
    }
    for (const TROFieldInfo* f : cls.BinaryOrder()) {
        const auto& a = f->Access;
        switch (f->Kind) {
        case TROValueKind::Integer:
            Int32(owner.*a.I32);
            break;
        case TROValueKind::Int64:
            Int64(owner.*a.I64);
            break;
        case TROValueKind::Boolean:
            Boolean(owner.*a.Bool);
            break;
        case TROValueKind::Enumeration:
            Enumeration(a.Enum.Get(owner));
            break;
        case TROValueKind::String:
            Text(owner.*a.Str);
            break;
        case TROValueKind::DateTime:
        case TROValueKind::Double:
            Double(owner.*a.Dbl);
            break;
        case TROValueKind::Currency:
            Money(owner.*a.Cur);
            break;
        // A nested field goes out through its getter: never as none.
        case TROValueKind::Binary:
            Binary(ro_fields::NestedBinary(owner.*a.Bin));
            break;
        case TROValueKind::Record:
            Record(ro_fields::NestedRecord(owner.*a.Rec, f->DeclaredClass()));
            break;
        case TROValueKind::Array:
            Array(ro_fields::NestedArray(owner.*a.Arr, f->DeclaredClass()));
            break;
        }
    }
}

} // namespace torvane
