#pragma once
// Base of every remote record (and, through TROArray, every remote array).
// A record's behaviour comes from its class table (ROClassInfo.h): copying,
// reading and writing walk the table, so generated classes only declare
// their members, getters and table.
#include "platform/remoting/ROClassInfo.h"
#include "platform/remoting/ROObjectPool.h"

#include <memory>
#include <string>
#include <string_view>

namespace torvane {

class TROSerializer;

class TROComplexType : public TROFieldOwner {
public:
    TROComplexType() = default;
    TROComplexType(const TROComplexType&) = delete;
    TROComplexType& operator=(const TROComplexType&) = delete;
    virtual ~TROComplexType() = default;

    // Records and arrays built by a read come from the read's pool
    // (ROObjectPool.h); each is still owned and freed on its own.
    static void* operator new(std::size_t size) { return ro_pool::Allocate(size); }
    static void operator delete(void* block) noexcept { ro_pool::Free(block); }

    // The table of the object's own class.
    virtual const TROClassInfo& GetClassInfo() const = 0;
    const std::string& ClassName() const { return GetClassInfo().Name; }
    // The object's class is cls or a descendant of it.
    bool InheritsFrom(const TROClassInfo& cls) const { return GetClassInfo().InheritsFrom(cls); }

    // Copies field values from source: each class of this object's chain
    // copies its own fields when source is an instance of that class; nested
    // values are copied deep. A null source raises EConvertError ("Cannot
    // assign a nil to a ...") and changes nothing.
    virtual void Assign(const TROComplexType* source);
    // Reads or writes the fields through a serializer, in strict order when
    // the serializer asks for it, else in binary order.
    virtual void ReadFromSerializer(TROSerializer& serializer);
    virtual void WriteToSerializer(TROSerializer& serializer);

    // A new empty object of the same class, assigned from this one.
    std::unique_ptr<TROComplexType> Clone() const;

    // Whether a nested field (Binary, Record, Array) holds a value; false for
    // scalar fields and unknown names. Reading never creates anything.
    bool IsFieldAssigned(std::string_view fieldName) const;
};

// Field-level operations shared by records and faults.
namespace ro_fields {
// The value of a nested field, created empty of the declared class when the
// field holds none (the getters of generated classes call these).
TROComplexType* NestedRecord(std::unique_ptr<TROComplexType>& slot, const TROClassInfo& cls);
TROArray* NestedArray(std::unique_ptr<TROArray>& slot, const TROClassInfo& cls);
TROBinaryMemoryStream* NestedBinary(std::unique_ptr<TROBinaryMemoryStream>& slot);
// Whether a nested field of owner (of class cls) holds a value.
bool IsFieldAssigned(const TROFieldOwner& owner, const TROClassInfo& cls, std::string_view fieldName);
// Copies the fields of one class (its own fields only) from source to target.
void CopyOwnFields(TROFieldOwner& target, const TROFieldOwner& source, const TROClassInfo& cls);
// Reads or writes one field.
void ReadField(TROFieldOwner& owner, const TROFieldInfo& field, TROSerializer& serializer);
void WriteField(TROFieldOwner& owner, const TROFieldInfo& field, TROSerializer& serializer);
// Reads or writes every field of an object of class cls by the order rules
// (through the serializer's ReadFields and WriteFields); announce: whether
// strict-order writing announces each class.
void ReadAll(TROFieldOwner& owner, const TROClassInfo& cls, TROSerializer& serializer);
void WriteAll(TROFieldOwner& owner, const TROClassInfo& cls, TROSerializer& serializer, bool announce);
} // namespace ro_fields

// Typed access for callers that know the class.
template <class T> T* ROCast(TROComplexType* object) {
    return object && object->InheritsFrom(T::ClassInfo()) ? static_cast<T*>(object) : nullptr;
}

} // namespace torvane
