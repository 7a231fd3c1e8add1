/*
 * Copies, reads and writes the fields of records and faults by walking their class tables instead
 * of naming members. TROComplexType passes itself and its class description to the ro_fields
 * functions, which switch on a field's kind to pick the matching member pointer in Access.
 * Whole-object reading and writing goes to the serializer's ReadFields and WriteFields, while
 * ReadField and WriteField handle a single field. Nested objects are owned by the unique_ptr slots
 * of their owner and are created on demand by the Nested functions.
 */
#include "platform/remoting/ROComplexType.h"

#include "platform/remoting/ROArray.h"
#include "platform/remoting/ROBinaryMemoryStream.h"
#include "platform/remoting/ROException.h"
#include "platform/remoting/ROSerializer.h"

namespace torvane {

namespace {

// Moves ownership from the factory's pointer to one of type T. The cast is unchecked, so cls must
// have a record factory and that factory must make a T.
template <class T> std::unique_ptr<T> NewOf(const TROClassInfo& cls) {
    return std::unique_ptr<T>(static_cast<T*>(cls.CreateRecord().release()));
}

} // namespace

void TROComplexType::Assign(const TROComplexType* source) {
    if (!source)
        throw EConvertError(Format("Cannot assign a nil to a %s", ClassName().c_str()));
    const TROClassInfo& sourceClass = source->GetClassInfo();
    // Copies, root first, just the classes both objects share. If the target's chain is A, B, C
    // and the source's is A, B, D, the own fields of A and B are copied, and those of C keep their
    // values.
    for (const TROClassInfo* cls : GetClassInfo().Chain())
        if (sourceClass.InheritsFrom(*cls))
            ro_fields::CopyOwnFields(*this, *source, *cls);
}

void TROComplexType::ReadFromSerializer(TROSerializer& serializer) {
    ro_fields::ReadAll(*this, GetClassInfo(), serializer);
}

void TROComplexType::WriteToSerializer(TROSerializer& serializer) {
    ro_fields::WriteAll(*this, GetClassInfo(), serializer, true);
}

std::unique_ptr<TROComplexType> TROComplexType::Clone() const {
    // The factory of the object's own class makes the copy, so Assign finds the whole chain shared
    // and copies every field. The class must have a record factory.
    std::unique_ptr<TROComplexType> copy = GetClassInfo().CreateRecord();
    copy->Assign(this);
    return copy;
}

bool TROComplexType::IsFieldAssigned(std::string_view fieldName) const {
    return ro_fields::IsFieldAssigned(*this, GetClassInfo(), fieldName);
}

namespace ro_fields {

// Creates the object only when the slot is empty; an existing one is kept as it is, without
// checking it against cls. The slot stays the owner, so the returned pointer must not be deleted
// and ends with the slot's object.
TROComplexType* NestedRecord(std::unique_ptr<TROComplexType>& slot, const TROClassInfo& cls) {
    if (!slot)
        slot = cls.CreateRecord();
    return slot.get();
}

TROArray* NestedArray(std::unique_ptr<TROArray>& slot, const TROClassInfo& cls) {
    if (!slot)
        slot = NewOf<TROArray>(cls);
    return slot.get();
}

TROBinaryMemoryStream* NestedBinary(std::unique_ptr<TROBinaryMemoryStream>& slot) {
    if (!slot)
        slot = std::make_unique<TROBinaryMemoryStream>();
    return slot.get();
}

// Tells whether a nested object exists, without creating it. Simple kinds, strings included, have
// no empty state and give false, as does an unknown name.
bool IsFieldAssigned(const TROFieldOwner& owner, const TROClassInfo& cls, std::string_view fieldName) {
    const TROFieldInfo* f = cls.FindField(fieldName);
    if (!f)
        return false;
    switch (f->Kind) {
    case TROValueKind::Binary:
        return static_cast<bool>(owner.*(f->Access.Bin));
    case TROValueKind::Record:
        return static_cast<bool>(owner.*(f->Access.Rec));
    case TROValueKind::Array:
        return static_cast<bool>(owner.*(f->Access.Arr));
    default:
        return false;
    }
}

void CopyOwnFields(TROFieldOwner& target, const TROFieldOwner& source, const TROClassInfo& cls) {
    // Only the class's own fields are taken, because Assign calls this once for each shared class
    // in the chain.
    for (const TROFieldInfo& f : cls.Fields) {
        const auto& a = f.Access;
        switch (f.Kind) {
        case TROValueKind::Integer:
            target.*a.I32 = source.*a.I32;
            break;
        case TROValueKind::Int64:
            target.*a.I64 = source.*a.I64;
            break;
        case TROValueKind::Boolean:
            target.*a.Bool = source.*a.Bool;
            break;
        case TROValueKind::Enumeration:
            // The member's enum type is known only to the accessors, so the value passes through
            // them as an int.
            a.Enum.Set(target, a.Enum.Get(source));
            break;
        case TROValueKind::String:
            target.*a.Str = source.*a.Str;
            break;
        case TROValueKind::DateTime:
        case TROValueKind::Double:
            target.*a.Dbl = source.*a.Dbl;
            break;
        case TROValueKind::Currency:
            target.*a.Cur = source.*a.Cur;
            break;
        case TROValueKind::Binary: {
            const auto& from = source.*a.Bin;
            auto& to = target.*a.Bin;
            // An empty source empties the target. Otherwise the contents are copied into the
            // target's own stream, so the two owners never share one; records and arrays below
            // follow the same pattern.
            if (!from)
                to.reset();
            else
                NestedBinary(to)->Assign(*from);
            break;
        }
        case TROValueKind::Record: {
            const auto& from = source.*a.Rec;
            auto& to = target.*a.Rec;
            if (!from)
                to.reset();
            else
                NestedRecord(to, f.DeclaredClass())->Assign(from.get());
            break;
        }
        case TROValueKind::Array: {
            const auto& from = source.*a.Arr;
            auto& to = target.*a.Arr;
            if (!from)
                to.reset();
            else
                NestedArray(to, f.DeclaredClass())->Assign(from.get());
            break;
        }
        }
    }
}

void ReadField(TROFieldOwner& owner, const TROFieldInfo& f, TROSerializer& s) {
    // Access is a union, so Kind must name the member that was stored when the table was built;
    // reading another one is undefined.
    const auto& a = f.Access;
    switch (f.Kind) {
    case TROValueKind::Integer:
        s.ReadInteger(f.NameView(), -1, owner.*a.I32);
        break;
    case TROValueKind::Int64:
        s.ReadInt64(f.NameView(), -1, owner.*a.I64);
        break;
    case TROValueKind::Boolean: {
        // A Boolean travels as an enumeration. The ordinal starts from the current value, so the
        // field keeps it if the serializer leaves the ordinal untouched. Only the low byte counts:
        // 255 gives true, 256 gives false.
        int ordinal = owner.*a.Bool ? 1 : 0;
        s.ReadEnumeration(f.NameView(), -1, BooleanTypeInfo(), ordinal);
        owner.*a.Bool = (ordinal & 0xFF) != 0;
        break;
    }
    case TROValueKind::Enumeration: {
        // Starts from the current value for the same reason. Set keeps the low 8 bits, so 257 is
        // stored as 1.
        int ordinal = a.Enum.Get(owner);
        s.ReadEnumeration(f.NameView(), -1, f.Enum(), ordinal);
        a.Enum.Set(owner, ordinal);
        break;
    }
    case TROValueKind::String:
        s.ReadString(f.NameView(), -1, owner.*a.Str);
        break;
    // DateTime and Double share the Dbl member; only the serializer call tells them apart.
    case TROValueKind::DateTime:
        s.ReadDateTime(f.NameView(), -1, owner.*a.Dbl);
        break;
    case TROValueKind::Double:
        s.ReadFloat(f.NameView(), -1, owner.*a.Dbl);
        break;
    case TROValueKind::Currency:
        s.ReadFloat(f.NameView(), -1, owner.*a.Cur);
        break;
    // Nested kinds hand over the owning slot itself, not the object in it, so an empty slot can be
    // passed and no object is created here.
    case TROValueKind::Binary:
        s.ReadBinary(f.NameView(), -1, owner.*a.Bin);
        break;
    case TROValueKind::Record:
        s.ReadRecord(f.NameView(), -1, f.DeclaredClass(), owner.*a.Rec);
        break;
    case TROValueKind::Array:
        s.ReadArray(f.NameView(), -1, f.DeclaredClass(), owner.*a.Arr);
        break;
    }
}

// The owner is not const because writing can change it: an empty nested slot is filled with a new
// object first, and IsFieldAssigned reports that field as assigned from then on.
void WriteField(TROFieldOwner& owner, const TROFieldInfo& f, TROSerializer& s) {
    const auto& a = f.Access;
    switch (f.Kind) {
    case TROValueKind::Integer:
        s.WriteInteger(f.NameView(), -1, owner.*a.I32);
        break;
    case TROValueKind::Int64:
        s.WriteInt64(f.NameView(), -1, owner.*a.I64);
        break;
    case TROValueKind::Boolean:
        s.WriteEnumeration(f.NameView(), -1, BooleanTypeInfo(), owner.*a.Bool ? 1 : 0);
        break;
    case TROValueKind::Enumeration:
        s.WriteEnumeration(f.NameView(), -1, f.Enum(), a.Enum.Get(owner));
        break;
    case TROValueKind::String:
        s.WriteString(f.NameView(), -1, owner.*a.Str);
        break;
    case TROValueKind::DateTime:
        s.WriteDateTime(f.NameView(), -1, owner.*a.Dbl);
        break;
    case TROValueKind::Double:
        s.WriteFloat(f.NameView(), -1, owner.*a.Dbl);
        break;
    case TROValueKind::Currency:
        s.WriteFloat(f.NameView(), -1, owner.*a.Cur);
        break;
    // A nested field goes out through its getter: never as none.
    case TROValueKind::Binary:
        s.WriteBinary(f.NameView(), -1, NestedBinary(owner.*a.Bin));
        break;
    case TROValueKind::Record:
        s.WriteRecord(f.NameView(), -1, f.DeclaredClass(), NestedRecord(owner.*a.Rec, f.DeclaredClass()));
        break;
    case TROValueKind::Array:
        s.WriteArray(f.NameView(), -1, f.DeclaredClass(), NestedArray(owner.*a.Arr, f.DeclaredClass()));
        break;
    }
}

// The serializer, not this code, decides the order in which the fields are visited.
void ReadAll(TROFieldOwner& owner, const TROClassInfo& cls, TROSerializer& s) { s.ReadFields(owner, cls); }

void WriteAll(TROFieldOwner& owner, const TROClassInfo& cls, TROSerializer& s, bool announce) {
    s.WriteFields(owner, cls, announce);
}

} // namespace ro_fields

} // namespace torvane
