#pragma once
// Per-class tables of remote records, arrays and faults: each class is
// described once by a TROClassInfo that lists its own fields (name, kind,
// declared class, accessor) and, computed once, the order of all its fields
// in the binary message. Serializers, copying, the generated code and tests
// all work from these tables.
#include "platform/remoting/ROTypes.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace torvane {

class TROComplexType;
class TROArray;
class TROBinaryMemoryStream;
class EROException;
class TROBinaryWriter;
class TROBinaryReader;
struct TROClassInfo;

// Common base of everything that has fields (records and faults), so that one
// field table can reach the fields of either.
class TROFieldOwner {
protected:
    TROFieldOwner() = default;
    ~TROFieldOwner() = default;
};

using TROClassRef = const TROClassInfo& (*)();
using TROEnumRef = const TROEnumInfo& (*)();

// One field of a record or fault. Build entries with the static makers below;
// each takes a pointer to the member of the class that declares the field.
struct TROFieldInfo {
    using Owner = TROFieldOwner;

    const char* Name = nullptr; // wire name, exactly as declared
    std::size_t NameLength = 0; // of Name, measured once when the table is built
    TROValueKind Kind = TROValueKind::Integer;
    const char* SortKey = nullptr; // binary-order key; nullptr: Name
    TROClassRef Class = nullptr;   // Record and Array: the declared class
    TROEnumRef Enum = nullptr;     // Enumeration: the enumeration

    union Member {
        int32_t Owner::*I32;
        int64_t Owner::*I64;
        bool Owner::*Bool;
        std::string Owner::*Str;
        double Owner::*Dbl; // DateTime and Double
        torvane::Currency Owner::*Cur;
        std::unique_ptr<TROBinaryMemoryStream> Owner::*Bin;
        std::unique_ptr<TROComplexType> Owner::*Rec;
        std::unique_ptr<TROArray> Owner::*Arr;
        struct {
            int (*Get)(const Owner&);
            void (*Set)(Owner&, int);
        } Enum;
    } Access{};

    // The name as a view, without measuring it again.
    std::string_view NameView() const { return {Name, NameLength}; }
    // The key the binary order sorts by.
    const char* Key() const { return SortKey ? SortKey : Name; }
    const TROClassInfo& DeclaredClass() const { return Class(); }

    template <class C> static TROFieldInfo Integer(const char* name, int32_t C::*m, const char* key = nullptr) {
        return MemberField(name, TROValueKind::Integer, m, key);
    }
    template <class C> static TROFieldInfo Int64(const char* name, int64_t C::*m, const char* key = nullptr) {
        return MemberField(name, TROValueKind::Int64, m, key);
    }
    template <class C> static TROFieldInfo Boolean(const char* name, bool C::*m, const char* key = nullptr) {
        return MemberField(name, TROValueKind::Boolean, m, key);
    }
    template <class C> static TROFieldInfo String(const char* name, std::string C::*m, const char* key = nullptr) {
        return MemberField(name, TROValueKind::String, m, key);
    }
    template <class C> static TROFieldInfo DateTime(const char* name, double C::*m, const char* key = nullptr) {
        return MemberField(name, TROValueKind::DateTime, m, key);
    }
    template <class C> static TROFieldInfo Double(const char* name, double C::*m, const char* key = nullptr) {
        return MemberField(name, TROValueKind::Double, m, key);
    }
    template <class C> static TROFieldInfo Money(const char* name, torvane::Currency C::*m, const char* key = nullptr) {
        return MemberField(name, TROValueKind::Currency, m, key);
    }
    template <class C>
    static TROFieldInfo Binary(const char* name, std::unique_ptr<TROBinaryMemoryStream> C::*m,
                               const char* key = nullptr) {
        return MemberField(name, TROValueKind::Binary, m, key);
    }
    template <class C>
    static TROFieldInfo Record(const char* name, std::unique_ptr<TROComplexType> C::*m, TROClassRef cls,
                               const char* key = nullptr) {
        return MemberField(name, TROValueKind::Record, m, key, cls);
    }
    template <class C>
    static TROFieldInfo Array(const char* name, std::unique_ptr<TROArray> C::*m, TROClassRef cls,
                              const char* key = nullptr) {
        return MemberField(name, TROValueKind::Array, m, key, cls);
    }
    // An enumeration field of type E (an enum with an 8-bit underlying type).
    template <class C, class E, E C::*M>
    static TROFieldInfo Enumeration(const char* name, TROEnumRef type, const char* key = nullptr) {
        TROFieldInfo f = Make(name, TROValueKind::Enumeration, key);
        f.Access.Enum.Get = [](const Owner& o) { return static_cast<int>(static_cast<const C&>(o).*M); };
        f.Access.Enum.Set = [](Owner& o, int v) { static_cast<C&>(o).*M = static_cast<E>(v & 0xFF); };
        f.Enum = type;
        return f;
    }

private:
    // A field whose value is a member of type V, reached through the
    // Access member of that type; cls: the declared class of a record or
    // array field.
    template <class V, class C>
    static TROFieldInfo MemberField(const char* name, TROValueKind kind, V C::*m, const char* key,
                                    TROClassRef cls = nullptr) {
        TROFieldInfo f = Make(name, kind, key);
        Store(f.Access, static_cast<V Owner::*>(m));
        f.Class = cls;
        return f;
    }
    static void Store(Member& a, int32_t Owner::*m) { a.I32 = m; }
    static void Store(Member& a, int64_t Owner::*m) { a.I64 = m; }
    static void Store(Member& a, bool Owner::*m) { a.Bool = m; }
    static void Store(Member& a, std::string Owner::*m) { a.Str = m; }
    static void Store(Member& a, double Owner::*m) { a.Dbl = m; }
    static void Store(Member& a, torvane::Currency Owner::*m) { a.Cur = m; }
    static void Store(Member& a, std::unique_ptr<TROBinaryMemoryStream> Owner::*m) { a.Bin = m; }
    static void Store(Member& a, std::unique_ptr<TROComplexType> Owner::*m) { a.Rec = m; }
    static void Store(Member& a, std::unique_ptr<TROArray> Owner::*m) { a.Arr = m; }

    static TROFieldInfo Make(const char* name, TROValueKind kind, const char* key) {
        TROFieldInfo f;
        f.Name = name;
        f.NameLength = std::char_traits<char>::length(name);
        f.Kind = kind;
        f.SortKey = key;
        return f;
    }
};

enum class TROClassKind : uint8_t { Record, Array, Exception };

// One record, array or fault class.
struct TROClassInfo : TROTypeInfo {
    using RecordFactory = std::unique_ptr<TROComplexType> (*)();
    using ExceptionFactory = std::unique_ptr<EROException> (*)(const std::string& message);
    // Writes every field of an object of the class in binary order, one
    // statement per field (generated for record classes).
    using BinaryFieldWriter = void (*)(TROFieldOwner& owner, TROBinaryWriter& writer);
    // Reads them in the same order (generated for record classes too).
    using BinaryFieldReader = void (*)(TROFieldOwner& owner, TROBinaryReader& reader);

    TROClassKind ClassKind;
    const TROClassInfo* Parent;       // nullptr for a root
    RecordFactory CreateRecord;       // records and arrays
    ExceptionFactory CreateException; // faults
    std::vector<TROFieldInfo> Fields; // own fields, declared order
    // Arrays: the element type (a record class, or a simple kind's
    // descriptor for the simple arrays).
    const TROTypeInfo& (*ItemTypeRef)() = nullptr;
    // The size of an object of a record class (0: not known).
    std::size_t InstanceSize = 0;
    // Record classes: the generated writer of the fields (nullptr: the
    // binary writer works from the table).
    BinaryFieldWriter WriteBinaryFields = nullptr;
    // Record classes: the generated reader of the fields (nullptr: the
    // binary reader works from the table).
    BinaryFieldReader ReadBinaryFields = nullptr;

    // A record class (parent nullptr: derives from TROComplexType).
    static TROClassInfo MakeRecord(const char* name, const TROClassInfo* parent, RecordFactory create,
                                   std::vector<TROFieldInfo> fields, std::size_t instanceSize = 0,
                                   BinaryFieldWriter writeBinaryFields = nullptr,
                                   BinaryFieldReader readBinaryFields = nullptr);
    static TROClassInfo MakeArray(const char* name, RecordFactory create, const TROTypeInfo& (*itemType)());
    static TROClassInfo MakeException(const char* name, const TROClassInfo* parent, ExceptionFactory create,
                                      std::vector<TROFieldInfo> fields = {});

    // This class or a descendant of ancestor.
    bool InheritsFrom(const TROClassInfo& ancestor) const;
    // Every field, inherited first, in declared order.
    const std::vector<const TROFieldInfo*>& AllFields() const { return all_; }
    // Every field sorted by key without case (computed once).
    const std::vector<const TROFieldInfo*>& BinaryOrder() const { return binary_; }
    // The strings, records and arrays among BinaryOrder: fields whose values
    // lie elsewhere on the heap.
    const std::vector<const TROFieldInfo*>& HeldFields() const { return held_; }
    // The classes from the root down to this one.
    const std::vector<const TROClassInfo*>& Chain() const { return chain_; }
    // A field of this class or an ancestor, by name without case; nullptr if none.
    const TROFieldInfo* FindField(std::string_view name) const;
    // The element type of an array class.
    const TROTypeInfo& ItemType() const { return ItemTypeRef(); }
    // The element class of a record array; nullptr for a simple array.
    const TROClassInfo* ItemClass() const;
    // The bytes in front of a present object of this class in the binary
    // format: the presence byte, the name's length and the name.
    const std::string& WireHeader() const { return wireHeader_; }

    // Kept by the class registry: whether the class is registered now.
    mutable bool Registered = false;

    TROClassInfo(const char* name, TROClassKind kind, const TROClassInfo* parent, RecordFactory createRecord,
                 ExceptionFactory createException, std::vector<TROFieldInfo> fields, const TROTypeInfo& (*itemType)(),
                 std::size_t instanceSize = 0, BinaryFieldWriter writeBinaryFields = nullptr,
                 BinaryFieldReader readBinaryFields = nullptr);

private:
    std::string wireHeader_;
    std::vector<const TROFieldInfo*> all_;
    std::vector<const TROFieldInfo*> binary_;
    std::vector<const TROFieldInfo*> held_;
    std::vector<const TROClassInfo*> chain_;
};

// Factory helpers for generated code.
template <class T> std::unique_ptr<TROComplexType> TROCreate() { return std::make_unique<T>(); }
template <class T> std::unique_ptr<EROException> TROCreateException(const std::string& message) {
    return std::make_unique<T>(message);
}

} // namespace torvane
