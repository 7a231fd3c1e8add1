#pragma once
// Objects and lists that save their published properties as XML and load
// them back. An object is one element named after its class without the first
// character ("ThvAttributeType" writes "hvAttributeType"); its simple
// properties are attributes; a property holding another TXObject is a child
// element marked with the attribute "Name" = property name; a list's items are
// the child elements of the list's element.
//
// Each class publishes its properties in one table, shared by all instances:
//
//   class ThvPickItem : public TXObject {
//       TORVANE_XOBJECT(ThvPickItem)
//   public:
//       std::int32_t Id = 0;
//       std::string Caption;
//       TDateTime Modified = 0;
//   };
//   class ThvPickList : public TXOwnedList<ThvPickItem> {
//       TORVANE_XOBJECT(ThvPickList)
//   };
//
//   // in the .cpp, inside namespace torvane:
//   TORVANE_XOBJECT_PROPERTIES(ThvPickItem, TXObject,
//       XProp("Id", &ThvPickItem::Id),
//       XProp("Caption", &ThvPickItem::Caption),
//       XProp("Modified", &ThvPickItem::Modified))
//   TORVANE_XOBJECT_PROPERTIES(ThvPickList, TXList)
//
// XProp takes a data member (its kind follows from the type), a getter (a
// read-only property: written, never loaded) or a getter and a setter.
// XEnum and XSet declare enumerations and sets. A data member, getter or
// std::unique_ptr holding a TXObject is an object-valued property.
//
// Numbers are written and read without the locale: "." always.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <pugixml.hpp>

#include "platform/SysUtils.h"

namespace torvane {

class TXObject;

enum class TXPropertyKind {
    Integer,     // 8, 16 or 32 bits, signed or unsigned, and characters
    Boolean,     // "-1" / "0"
    Enumeration, // ordinal within 0..MaxValue
    Float,       // double, date-times included
    Set,         // member names joined by ","
    String,      // the text
    Int64,       // decimal
    Object,      // a held TXObject: a child element
};

// One published property: name, kind, bounds and type-erased accessors.
struct TXProperty {
    std::string Name;
    TXPropertyKind Kind = TXPropertyKind::Integer;
    bool ReadOnly = false; // no setter
    std::int64_t MinValue = 0;
    std::int64_t MaxValue = 0;
    std::vector<std::string> SetMembers; // bit i is SetMembers[i]

    // Integer, Boolean, Enumeration, Set (bits) and Int64.
    std::function<std::int64_t(const TXObject&)> GetOrdinal;
    std::function<void(TXObject&, std::int64_t)> SetOrdinal;
    std::function<double(const TXObject&)> GetFloat;
    std::function<void(TXObject&, double)> SetFloat;
    std::function<std::string(const TXObject&)> GetString;
    std::function<void(TXObject&, const std::string&)> SetString;
    // The held object (nullptr for none); never replaced by loading.
    std::function<TXObject*(const TXObject&)> GetObject;
};

// The published properties of one class with those it inherits, sorted by
// name without case (letters compared as upper case; a prefix sorts first).
// A property redeclared under an inherited name replaces the inherited one.
class TXClass {
public:
    TXClass(std::string className, const TXClass* parent, std::vector<TXProperty> own);
    TXClass(const TXClass&) = delete;
    TXClass& operator=(const TXClass&) = delete;

    const std::string& ClassName() const { return className_; }
    // The class name without its first character.
    const std::string& ElementName() const { return elementName_; }
    const TXClass* Parent() const { return parent_; }
    const std::vector<TXProperty>& Properties() const { return properties_; }
    // By name without case; nullptr when not published.
    const TXProperty* FindProperty(const std::string& name) const;
    bool InheritsFrom(const TXClass& other) const;

private:
    std::string className_;
    std::string elementName_;
    const TXClass* parent_;
    std::vector<TXProperty> properties_;
};

// Declares the class table of a TXObject descendant (inside the class body).
#define TORVANE_XOBJECT(ClassName)                                                                                     \
public:                                                                                                                \
    static const ::torvane::TXClass& StaticXClass();                                                                   \
    const ::torvane::TXClass& XClass() const override { return StaticXClass(); }                                       \
                                                                                                                       \
private:

// Defines the class table: the class, its parent class and its own published
// properties (XProp, XEnum, XSet), in any order.
#define TORVANE_XOBJECT_PROPERTIES(ClassName, ParentName, ...)                                                         \
    const ::torvane::TXClass& ClassName::StaticXClass() {                                                              \
        static const ::torvane::TXClass xclass(#ClassName, &ParentName::StaticXClass(), {__VA_ARGS__});                \
        return xclass;                                                                                                 \
    }

class TXObject {
public:
    // How deep loads may nest (elements of objects within objects and list
    // items): files come from outside, and each level is one call deeper.
    static constexpr int MaxLoadDepth = 256;

    virtual ~TXObject() = default;

    // The class table of the actual class.
    virtual const TXClass& XClass() const = 0;
    static const TXClass& StaticXClass();

    // Sets the properties from Node, the element this object wrote: simple
    // properties from attributes of the same name (a missing attribute keeps
    // the value; read-only properties are skipped), object-valued ones from
    // the first child element whose "Name" is the property's name. False when
    // Node is null or any nested load returned false; the remaining
    // properties are loaded all the same. Raises EConvertError for text that
    // is not a number (or not a member of a set) and ERangeError ("Range check
    // error") for a number outside the property's bounds, and Exception for
    // elements nested deeper than MaxLoadDepth; properties visited before
    // keep their new values.
    virtual bool LoadFromXML(pugi::xml_node node);

    // Writes the object as the last child element of Parent; Element is the
    // element written, or null when there was nothing to write (no element is
    // created then). False when any nested save returned false.
    virtual bool SaveToXML(pugi::xml_node parent, pugi::xml_node& element) const;
    bool SaveToXML(pugi::xml_node parent) const;

protected:
    TXObject() = default;
    TXObject(const TXObject&) = default;
    TXObject& operator=(const TXObject&) = default;

    bool LoadProperties(pugi::xml_node node);
    bool SaveProperties(pugi::xml_node parent, pugi::xml_node& element) const;
};

// A list whose items are TXObjects; it writes one child element per item.
class TXList : public TXObject {
public:
    static const TXClass& StaticXClass();

    // Loads the list's own properties, then clears it and loads one new item
    // from each child element, whatever its name. Stops at the first item
    // whose load returns false (that item stays) and returns false.
    bool LoadFromXML(pugi::xml_node node) override;
    // Writes the list's own properties and one child element per item; no
    // element when there is nothing to write. Stops at the first item whose
    // save returns false.
    bool SaveToXML(pugi::xml_node parent, pugi::xml_node& element) const override;
    using TXObject::SaveToXML;

    virtual TXObject* NewItem() = 0; // a new item appended to the list
    virtual TXObject* GetItem(int index) const = 0;
    virtual int GetCount() const = 0;
    virtual void Clear() = 0; // removes and frees every item
};

// A list that owns items of one class, in order.
// The item class may still be incomplete where the list is declared (a tree
// whose nodes hold lists of nodes).
template <class TItem> class TXOwnedList : public TXList {
public:
    TXObject* NewItem() override { return Add(); }
    TXObject* GetItem(int index) const override { return Items(index); }
    int GetCount() const override { return Count(); }
    void Clear() override { items_.clear(); }

    TItem* Add() {
        static_assert(std::is_base_of_v<TXObject, TItem>, "list items must be TXObjects");
        items_.push_back(std::make_unique<TItem>());
        return items_.back().get();
    }
    TItem* Items(int index) const { return items_.at(static_cast<size_t>(index)).get(); }
    int Count() const { return static_cast<int>(items_.size()); }
    void Delete(int index) { items_.erase(items_.begin() + index); }

private:
    std::vector<std::unique_ptr<TItem>> items_;
};

// Saves Object under a new root element named RootName and writes the
// document to FileName (through a temporary file renamed into place, so a
// failed write leaves the old file). False when the save returns false or the
// file cannot be written.
bool SaveXObjectToFile(const TXObject& object, const std::string& rootName, const std::string& fileName);

// Loads Object from the first child element of the root of FileName. False
// when the file cannot be read or parsed, its root is not named RootName, or
// the load returns false; a root without children leaves Object unchanged and
// gives true. Raises as LoadFromXML for bad values.
bool LoadXObjectFromFile(TXObject& object, const std::string& rootName, const std::string& fileName);

// The number forms of the files.
std::string XFloatToText(double value);       // 15 significant digits, "." separator
double XTextToFloat(const std::string& text); // raises EConvertError

// ---------------------------------------------------------------------------
// Property declarations.

namespace xobject_detail {

template <class T> struct IsUniquePtr : std::false_type {};
template <class T, class D> struct IsUniquePtr<std::unique_ptr<T, D>> : std::true_type {};

template <class T> constexpr bool IsIntegerKind() {
    return std::is_integral_v<T> && !std::is_same_v<T, bool> && sizeof(T) <= 4;
}
template <class T> constexpr bool IsInt64Kind() {
    return std::is_integral_v<T> && std::is_signed_v<T> && sizeof(T) == 8;
}

template <class T> TXObject* HeldObject(const T& value) {
    if constexpr (IsUniquePtr<T>::value) {
        return value.get();
    } else if constexpr (std::is_pointer_v<T>) {
        return value;
    } else {
        return const_cast<T*>(&value);
    }
}

template <class T> constexpr bool IsObjectKind() {
    if constexpr (IsUniquePtr<T>::value)
        return std::is_base_of_v<TXObject, typename T::element_type>;
    else if constexpr (std::is_pointer_v<T>)
        return std::is_base_of_v<TXObject, std::remove_cv_t<std::remove_pointer_t<T>>>;
    else
        return std::is_base_of_v<TXObject, T>;
}

// Fills Kind, bounds and the getter of a property from a value getter.
template <class T, class Get> void SetGetter(TXProperty& p, Get get) {
    if constexpr (std::is_same_v<T, bool>) {
        p.Kind = TXPropertyKind::Boolean;
        p.GetOrdinal = [get](const TXObject& o) { return std::int64_t(get(o) ? 1 : 0); };
    } else if constexpr (IsIntegerKind<T>()) {
        p.Kind = TXPropertyKind::Integer;
        p.MinValue = std::numeric_limits<T>::min();
        p.MaxValue = std::numeric_limits<T>::max();
        p.GetOrdinal = [get](const TXObject& o) { return static_cast<std::int64_t>(get(o)); };
    } else if constexpr (IsInt64Kind<T>()) {
        p.Kind = TXPropertyKind::Int64;
        p.GetOrdinal = [get](const TXObject& o) { return static_cast<std::int64_t>(get(o)); };
    } else if constexpr (std::is_floating_point_v<T>) {
        p.Kind = TXPropertyKind::Float;
        p.GetFloat = [get](const TXObject& o) { return static_cast<double>(get(o)); };
    } else if constexpr (std::is_same_v<T, std::string>) {
        p.Kind = TXPropertyKind::String;
        p.GetString = [get](const TXObject& o) { return std::string(get(o)); };
    } else if constexpr (IsObjectKind<T>()) {
        p.Kind = TXPropertyKind::Object;
        p.ReadOnly = true;
        p.GetObject = [get](const TXObject& o) -> TXObject* { return HeldObject(get(o)); };
    } else {
        static_assert(sizeof(T) == 0, "unsupported property type (enumerations: XEnum, sets: XSet, "
                                      "unsigned 64-bit: not published)");
    }
}

template <class T, class Set> void SetSetter(TXProperty& p, Set set) {
    if constexpr (std::is_same_v<T, bool>) {
        p.SetOrdinal = [set](TXObject& o, std::int64_t v) { set(o, v != 0); };
    } else if constexpr (IsIntegerKind<T>() || IsInt64Kind<T>()) {
        p.SetOrdinal = [set](TXObject& o, std::int64_t v) { set(o, static_cast<T>(v)); };
    } else if constexpr (std::is_floating_point_v<T>) {
        p.SetFloat = [set](TXObject& o, double v) { set(o, static_cast<T>(v)); };
    } else if constexpr (std::is_same_v<T, std::string>) {
        p.SetString = [set](TXObject& o, const std::string& v) { set(o, v); };
    } else {
        static_assert(sizeof(T) == 0, "a setter for an unsupported property type");
    }
}

} // namespace xobject_detail

// A data member: read and written.
template <class C, class T> TXProperty XProp(const char* name, T C::*member) {
    TXProperty p;
    p.Name = name;
    xobject_detail::SetGetter<T>(p,
                                 [member](const TXObject& o) -> const T& { return static_cast<const C&>(o).*member; });
    if constexpr (!xobject_detail::IsObjectKind<T>())
        xobject_detail::SetSetter<T>(p, [member](TXObject& o, const T& v) { static_cast<C&>(o).*member = v; });
    return p;
}

// A getter alone: a read-only property.
template <class C, class R> TXProperty XProp(const char* name, R (C::*getter)() const) {
    using T = std::remove_cvref_t<R>;
    TXProperty p;
    p.Name = name;
    xobject_detail::SetGetter<T>(p, [getter](const TXObject& o) -> R { return (static_cast<const C&>(o).*getter)(); });
    p.ReadOnly = true;
    return p;
}

// A getter and a setter.
template <class C, class R, class A> TXProperty XProp(const char* name, R (C::*getter)() const, void (C::*setter)(A)) {
    using T = std::remove_cvref_t<R>;
    TXProperty p;
    p.Name = name;
    xobject_detail::SetGetter<T>(p, [getter](const TXObject& o) -> R { return (static_cast<const C&>(o).*getter)(); });
    xobject_detail::SetSetter<T>(p, [setter](TXObject& o, const T& v) { (static_cast<C&>(o).*setter)(v); });
    return p;
}

// An enumeration member whose ordinals run from 0 to Last.
template <class C, class E> TXProperty XEnum(const char* name, E C::*member, E last) {
    static_assert(std::is_enum_v<E>, "XEnum takes an enumeration member");
    TXProperty p;
    p.Name = name;
    p.Kind = TXPropertyKind::Enumeration;
    p.MinValue = 0;
    p.MaxValue = static_cast<std::int64_t>(last);
    p.GetOrdinal = [member](const TXObject& o) { return static_cast<std::int64_t>(static_cast<const C&>(o).*member); };
    p.SetOrdinal = [member](TXObject& o, std::int64_t v) { static_cast<C&>(o).*member = static_cast<E>(v); };
    return p;
}

// A set kept as a bit mask: bit i is the member named Members[i].
template <class C, class T> TXProperty XSet(const char* name, T C::*member, std::vector<std::string> members) {
    static_assert(std::is_integral_v<T> && std::is_unsigned_v<T>, "XSet takes an unsigned bit mask");
    TXProperty p;
    p.Name = name;
    p.Kind = TXPropertyKind::Set;
    p.SetMembers = std::move(members);
    p.GetOrdinal = [member](const TXObject& o) { return static_cast<std::int64_t>(static_cast<const C&>(o).*member); };
    p.SetOrdinal = [member](TXObject& o, std::int64_t v) { static_cast<C&>(o).*member = static_cast<T>(v); };
    return p;
}

} // namespace torvane
