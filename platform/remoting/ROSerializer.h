#pragma once
// The operations a record, array or fault uses of a serializer. Every value
// operation takes the value's name (field name, parameter name or element
// name) and an element index (-1 for a field or parameter).
//
// Nested values are handed over as owning pointers: the reader may fill the
// object it is given, replace it with a new one or reset it to none. A reader
// builds a new value completely before it stores it, so a failed read leaves
// the caller's pointer as it was.
#include "platform/remoting/ROArray.h"
#include "platform/remoting/ROBinaryMemoryStream.h"
#include "platform/remoting/ROClassInfo.h"
#include "platform/remoting/ROComplexType.h"
#include "platform/remoting/ROTypes.h"

#include <memory>
#include <string>
#include <string_view>

namespace torvane {

class TROSerializer {
public:
    virtual ~TROSerializer() = default;

    // Whether records go in strict order (parent first, each class announced
    // before its own fields in declared order) rather than binary order.
    virtual bool IsStrictOrder() const = 0;
    // Strict-order writing: the class whose own fields follow.
    virtual void AnnounceClass(const TROClassInfo& cls) = 0;

    // Every field of owner, an object of class cls, in strict order or binary
    // order as the serializer asks, one value operation each; announce:
    // whether strict-order writing announces each class. A serializer may
    // read and write its own format straight from the class table instead.
    virtual void ReadFields(TROFieldOwner& owner, const TROClassInfo& cls);
    virtual void WriteFields(TROFieldOwner& owner, const TROClassInfo& cls, bool announce);

    virtual void WriteInteger(std::string_view name, int index, int32_t value) = 0;
    virtual void ReadInteger(std::string_view name, int index, int32_t& value) = 0;
    virtual void WriteInt64(std::string_view name, int index, int64_t value) = 0;
    virtual void ReadInt64(std::string_view name, int index, int64_t& value) = 0;
    // Boolean (type BooleanTypeInfo()) and every other enumeration, by ordinal.
    virtual void WriteEnumeration(std::string_view name, int index, const TROEnumInfo& type, int ordinal) = 0;
    virtual void ReadEnumeration(std::string_view name, int index, const TROEnumInfo& type, int& ordinal) = 0;
    virtual void WriteString(std::string_view name, int index, const std::string& value) = 0;
    // maxLength < 0: no maximum.
    virtual void ReadString(std::string_view name, int index, std::string& value, int maxLength = -1) = 0;
    virtual void WriteDateTime(std::string_view name, int index, TDateTime value) = 0;
    virtual void ReadDateTime(std::string_view name, int index, TDateTime& value) = 0;
    // Double (float kind double) and Currency (float kind currency).
    virtual void WriteFloat(std::string_view name, int index, double value) = 0;
    virtual void ReadFloat(std::string_view name, int index, double& value) = 0;
    virtual void WriteFloat(std::string_view name, int index, Currency value) = 0;
    virtual void ReadFloat(std::string_view name, int index, Currency& value) = 0;
    // value nullptr: none.
    virtual void WriteBinary(std::string_view name, int index, const TROBinaryMemoryStream* value) = 0;
    virtual void ReadBinary(std::string_view name, int index, std::unique_ptr<TROBinaryMemoryStream>& value) = 0;
    // declared: the field's or parameter's record class; value may be null or
    // of a descendant class.
    virtual void WriteRecord(std::string_view name, int index, const TROClassInfo& declared, TROComplexType* value) = 0;
    virtual void ReadRecord(std::string_view name, int index, const TROClassInfo& declared,
                            std::unique_ptr<TROComplexType>& value) = 0;
    virtual void WriteArray(std::string_view name, int index, const TROClassInfo& declared, TROArray* value) = 0;
    virtual void ReadArray(std::string_view name, int index, const TROClassInfo& declared,
                           std::unique_ptr<TROArray>& value) = 0;
    // The name of an array element: itemType is the array's element type,
    // element the element object of a record array (nullptr for none and for
    // simple arrays).
    virtual std::string ArrayElementName(const TROTypeInfo& itemType, const TROComplexType* element) = 0;

    // Typed conveniences for callers (the message layer, proxies, tests).
    template <class T> void WriteRecord(std::string_view name, T* value) {
        WriteRecord(name, -1, T::ClassInfo(), value);
    }
    template <class T> void ReadRecord(std::string_view name, std::unique_ptr<T>& value) {
        std::unique_ptr<TROComplexType> read;
        ReadRecord(name, -1, T::ClassInfo(), read);
        value.reset(static_cast<T*>(read.release()));
    }
    template <class T> void WriteArray(std::string_view name, T* value) { WriteArray(name, -1, T::ClassInfo(), value); }
    template <class T> void ReadArray(std::string_view name, std::unique_ptr<T>& value) {
        std::unique_ptr<TROArray> read;
        ReadArray(name, -1, T::ClassInfo(), read);
        value.reset(static_cast<T*>(read.release()));
    }

    // Reading a record whose class the message names (every reader fails the
    // same way): a name that is no registered record class, and a class that
    // does not descend from the declared one, shown by shownName.
    [[noreturn]] static void UnknownClassError(std::string_view name);
    static void CheckDescends(const TROClassInfo& cls, std::string_view shownName, const TROClassInfo& declared);
    // A new array of the declared class, ready for count elements to be read.
    static std::unique_ptr<TROArray> NewArrayForRead(const TROClassInfo& declared, int count);
};

} // namespace torvane

// The value operations as a serializer declares its overrides of them (the
// binary and the XML serializer implement every one).
#define TORVANE_RO_SERIALIZER_VALUE_OPERATIONS                                                                         \
    void WriteInteger(std::string_view name, int index, int32_t value) override;                                       \
    void ReadInteger(std::string_view name, int index, int32_t& value) override;                                       \
    void WriteInt64(std::string_view name, int index, int64_t value) override;                                         \
    void ReadInt64(std::string_view name, int index, int64_t& value) override;                                         \
    void WriteEnumeration(std::string_view name, int index, const TROEnumInfo& type, int ordinal) override;            \
    void ReadEnumeration(std::string_view name, int index, const TROEnumInfo& type, int& ordinal) override;            \
    void WriteString(std::string_view name, int index, const std::string& value) override;                             \
    void ReadString(std::string_view name, int index, std::string& value, int maxLength = -1) override;                \
    void WriteDateTime(std::string_view name, int index, TDateTime value) override;                                    \
    void ReadDateTime(std::string_view name, int index, TDateTime& value) override;                                    \
    void WriteFloat(std::string_view name, int index, double value) override;                                          \
    void ReadFloat(std::string_view name, int index, double& value) override;                                          \
    void WriteFloat(std::string_view name, int index, Currency value) override;                                        \
    void ReadFloat(std::string_view name, int index, Currency& value) override;                                        \
    void WriteBinary(std::string_view name, int index, const TROBinaryMemoryStream* value) override;                   \
    void ReadBinary(std::string_view name, int index, std::unique_ptr<TROBinaryMemoryStream>& value) override;         \
    void WriteRecord(std::string_view name, int index, const TROClassInfo& declared, TROComplexType* value) override;  \
    void ReadRecord(std::string_view name, int index, const TROClassInfo& declared,                                    \
                    std::unique_ptr<TROComplexType>& value) override;                                                  \
    void WriteArray(std::string_view name, int index, const TROClassInfo& declared, TROArray* value) override;         \
    void ReadArray(std::string_view name, int index, const TROClassInfo& declared, std::unique_ptr<TROArray>& value)   \
        override;                                                                                                      \
    std::string ArrayElementName(const TROTypeInfo& itemType, const TROComplexType* element) override;                 \
    using TROSerializer::ReadArray;                                                                                    \
    using TROSerializer::ReadRecord;                                                                                   \
    using TROSerializer::WriteArray;                                                                                   \
    using TROSerializer::WriteRecord;
