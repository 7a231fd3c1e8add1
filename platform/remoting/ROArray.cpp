/*
 * Implements the arrays of the remoting layer: one owns record objects through unique pointers,
 * the other is a template that keeps plain values. In both, items_ may be longer than count_; the
 * slots from count_ on are spare room, not elements. Contents travel either through a
 * TROSerializer, element by element with names, or through the binary reader and writer, where
 * runs of numbers go as one block. Both kinds of reading fill the first count_ slots, so the array
 * must have its length before they run.
 */
#include "platform/remoting/ROArray.h"

#include "platform/remoting/ROBinaryReader.h"
#include "platform/remoting/ROBinaryWriter.h"
#include "platform/remoting/ROException.h"
#include "platform/remoting/ROSerializer.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <type_traits>

namespace torvane {

namespace {

// Delete of both array kinds: the element goes and its room is given back.
template <class Items> void EraseAt(Items& items, int& count, int index) {
    items.erase(items.begin() + index);
    // The cut goes to the element count, so spare slots go too: with 12 slots, count 9 and index
    // 2, erase leaves 11 slots and this leaves 8.
    items.resize(static_cast<size_t>(count - 1));
    items.shrink_to_fit();
    --count;
}

} // namespace

// ---- TROArray ----------------------------------------------------------------

int TROArray::GrowCapacity(int capacity) {
    // The step grows with the size: 0 gives 4, 8 gives 12, 12 gives 28 and 76 gives 95. The result
    // must exceed the input, since AddObject writes to the slot at count_ right after growing.
    if (capacity > 64)
        return capacity + capacity / 4;
    if (capacity > 8)
        return capacity + 16;
    return capacity + 4;
}

// Raises in every case, so the range checks that call it need no return after it.
void TROArray::IndexError(int index) { throw EROException(Format("Array index out of bounds (%d).", index)); }

void TROArray::DeleteError(int index) { throw EROException(Format("Invalid index %d", index)); }

// The base answers each search with "not found"; TRORecordArray has the version that compares
// fields.
int TROArray::FindIndex(std::string_view, const TROVariant&, int, int) const { return -1; }

// Returns true when the source is of this array's class or a derived one, which makes the
// static_cast in the Assign methods valid. For a source of an ancestor class it returns false, and
// those methods then leave the target as it was. A null source or an unrelated class raises
// EConvertError.
bool TROArray::CheckAssignSource(const TROComplexType* source) const {
    if (!source)
        throw EConvertError(Format("Cannot assign a nil to a %s", ClassName().c_str()));
    const TROClassInfo& from = source->GetClassInfo();
    const TROClassInfo& to = GetClassInfo();
    if (from.InheritsFrom(to))
        return true;
    if (!to.InheritsFrom(from))
        throw EConvertError(Format("Cannot assign a %s to a %s", from.Name.c_str(), to.Name.c_str()));
    return false;
}

// ---- TRORecordArray ----------------------------------------------------------

TRORecordArray::~TRORecordArray() { Clear(); }

// The array keeps ownership of the returned object. The result can be null: PrepareForRead and
// ExtractObject leave empty slots within count_.
TROComplexType* TRORecordArray::GetItemObject(int index) const {
    if (index < 0 || index >= count_)
        IndexError(index);
    return items_[static_cast<size_t>(index)].get();
}

// A null element passes, and so does any element when the array names no item class.
void TRORecordArray::CheckElement(const TROComplexType* element) const {
    const TROClassInfo* itemClass = GetItemClass();
    if (element && itemClass && !element->InheritsFrom(*itemClass))
        throw EConvertError(
            Format("Cannot assign a %s to a %s", element->ClassName().c_str(), itemClass->Name.c_str()));
}

void TRORecordArray::SetItemRef(int index, std::unique_ptr<TROComplexType> element) {
    if (index < 0 || index >= count_)
        IndexError(index);
    // Checked before the slot changes, so a rejected element leaves the old one in place; an
    // accepted one frees the old one on assignment.
    CheckElement(element.get());
    items_[static_cast<size_t>(index)] = std::move(element);
}

int TRORecordArray::AddObject(std::unique_ptr<TROComplexType> element) {
    CheckElement(element.get());
    if (count_ == GetCapacity())
        Grow();
    // Grow lengthens items_ itself, not just its reserved memory, so the slot at count_ exists and
    // can be assigned.
    items_[static_cast<size_t>(count_)] = std::move(element);
    return count_++;
}

// Hands the element over to the caller but keeps its slot: count_ and the other indexes stay the
// same, and the slot is null until it is set again.
std::unique_ptr<TROComplexType> TRORecordArray::ExtractObject(int index) {
    if (index < 0 || index >= count_)
        IndexError(index);
    return std::move(items_[static_cast<size_t>(index)]);
}

void TRORecordArray::Resize(int n) {
    if (n < 0)
        n = 0;
    if (n == count_)
        return;
    if (n < count_) {
        // Elements are freed by hand from the last to the first, so the order does not depend on
        // how the vector destroys its tail.
        for (int i = count_ - 1; i >= n; --i)
            items_[static_cast<size_t>(i)].reset();
        items_.resize(static_cast<size_t>(n));
        items_.shrink_to_fit();
        count_ = n;
        return;
    }
    const TROClassInfo* itemClass = GetItemClass();
    // This may also cut spare room: with count_ 9 and 12 slots, a resize to 10 leaves 10 slots.
    items_.resize(static_cast<size_t>(n));
    for (int i = count_; i < n; ++i)
        items_[static_cast<size_t>(i)] = itemClass->CreateRecord();
    // Raised last, so if creating a record raises, the array still reports its old length.
    count_ = n;
}

// Sets the length with null slots instead of fresh records, unlike Resize, because the reading
// that follows supplies the elements. A negative n gives an empty array.
void TRORecordArray::PrepareForRead(int n) {
    Clear();
    items_.resize(static_cast<size_t>(n < 0 ? 0 : n));
    count_ = static_cast<int>(items_.size());
}

void TRORecordArray::Delete(int index) {
    if (index < 0 || index >= count_)
        DeleteError(index);
    EraseAt(items_, count_, index);
}

void TRORecordArray::Clear() {
    // Lives until the method returns, so it spans the freeing of the elements and of the vector's
    // storage.
    TROFreeBatch batch;
    // Elements go last to first, like shrinking.
    for (int i = count_ - 1; i >= 0; --i)
        items_[static_cast<size_t>(i)].reset();
    items_.clear();
    items_.shrink_to_fit();
    count_ = 0;
}

void TRORecordArray::Grow() { items_.resize(static_cast<size_t>(GrowCapacity(GetCapacity()))); }

namespace {

// Gives a field as text for comparisons that ignore case; kinds with no text form give an empty
// string. Its formats must agree with those of VariantText, or equal values would stop matching.
std::string FieldText(const TROComplexType& element, const TROFieldInfo& f) {
    const auto& a = f.Access;
    char buffer[64];
    switch (f.Kind) {
    case TROValueKind::Integer:
        return std::to_string(element.*a.I32);
    case TROValueKind::Int64:
        return std::to_string(element.*a.I64);
    case TROValueKind::Boolean:
        return element.*a.Bool ? "True" : "False";
    case TROValueKind::Enumeration: {
        const int ordinal = a.Enum.Get(element);
        const TROEnumInfo& e = f.Enum();
        // An ordinal past the last name is shown as its number: 7 in an enumeration of three names
        // gives "7".
        return ordinal < e.Count() ? e.ValueNames[static_cast<size_t>(ordinal)] : std::to_string(ordinal);
    }
    case TROValueKind::String:
        return element.*a.Str;
    case TROValueKind::DateTime:
    case TROValueKind::Double:
        // 17 significant digits are enough to tell any two different doubles apart.
        std::snprintf(buffer, sizeof buffer, "%.17g", element.*a.Dbl);
        return buffer;
    case TROValueKind::Currency:
        return (element.*a.Cur).ToString();
    default:
        return {};
    }
}

std::string VariantText(const TROVariant& value) {
    if (const auto* i = std::get_if<int64_t>(&value))
        return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&value)) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.17g", *d);
        return buffer;
    }
    if (const auto* b = std::get_if<bool>(&value))
        return *b ? "True" : "False";
    // Text is the last alternative tried; std::get raises std::bad_variant_access if the variant
    // holds something else.
    return std::get<std::string>(value);
}

// The field's value as a number, when it has one.
bool FieldNumber(const TROComplexType& element, const TROFieldInfo& f, double& out) {
    const auto& a = f.Access;
    switch (f.Kind) {
    case TROValueKind::Integer:
        out = element.*a.I32;
        return true;
    case TROValueKind::Int64:
        out = static_cast<double>(element.*a.I64);
        return true;
    case TROValueKind::Boolean:
        out = element.*a.Bool ? 1 : 0;
        return true;
    case TROValueKind::Enumeration:
        out = a.Enum.Get(element);
        return true;
    case TROValueKind::DateTime:
    case TROValueKind::Double:
        out = element.*a.Dbl;
        return true;
    case TROValueKind::Currency:
        out = (element.*a.Cur).ToDouble();
        return true;
    default:
        return false;
    }
}

// Goes from exact comparisons to looser ones: first whole numbers against Int64 and Currency
// fields, then text fields, then the rest as doubles. The order matters, because FieldNumber would
// also accept Int64 and Currency and could round them.
bool Matches(const TROComplexType& element, const TROFieldInfo& f, const TROVariant& value, int options) {
    // Both sides become text here, whatever their kinds, so a Boolean field holding true is
    // compared as "True" with "1" when the value is the number 1; without this option that pair
    // matches as numbers.
    if (options & ROFindIgnoreCase)
        return SameName(FieldText(element, f), VariantText(value));
    if (f.Kind == TROValueKind::Int64) {
        // Compared as integers because a double has 53 bits of precision: 9007199254740993 would
        // turn into 9007199254740992 and match the wrong value.
        if (const auto* i = std::get_if<int64_t>(&value))
            return element.*f.Access.I64 == *i;
    }
    if (f.Kind == TROValueKind::Currency) {
        // Value counts ten-thousandths, so a search for 5 compares with 50000 and needs no
        // floating point.
        if (const auto* i = std::get_if<int64_t>(&value))
            return (element.*f.Access.Cur).Value == *i * 10000;
    }
    if (f.Kind == TROValueKind::String)
        return element.*f.Access.Str == VariantText(value);
    double number = 0;
    // Kinds without a number, such as nested records, never match from here on.
    if (!FieldNumber(element, f, number))
        return false;
    if (const auto* i = std::get_if<int64_t>(&value))
        return number == static_cast<double>(*i);
    if (const auto* d = std::get_if<double>(&value))
        return number == *d;
    if (const auto* b = std::get_if<bool>(&value))
        return (number != 0) == *b;
    // A text compared with a number: equal when the text reads as that number.
    const std::string& text = std::get<std::string>(value);
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    // The whole text must be consumed: "12" and "12.0" match 12, "12x" does not. The test for
    // empty text is needed because strtod gives 0 for it and stops at its end, which would match a
    // zero field.
    return !text.empty() && end && *end == '\0' && parsed == number;
}

} // namespace

// Returns the first match at or after start, or -1; a negative start means 0, and one past the end
// finds nothing.
int TRORecordArray::FindIndex(std::string_view fieldName, const TROVariant& value, int start, int options) const {
    if (start < 0)
        start = 0;
    for (int i = start; i < count_; ++i) {
        const TROComplexType* element = items_[static_cast<size_t>(i)].get();
        if (!element)
            continue;
        // Looked up in the element's own class, not the array's item class, so a field added by a
        // derived class can be searched; elements without the field are passed over.
        const TROFieldInfo* f = element->GetClassInfo().FindField(fieldName);
        if (f && Matches(*element, *f, value, options))
            return i;
    }
    return -1;
}

void TRORecordArray::Assign(const TROComplexType* source) {
    if (!CheckAssignSource(source))
        return;
    const auto* from = static_cast<const TRORecordArray*>(source);
    // Must come before Clear, which would destroy the elements about to be copied.
    if (from == this)
        return;
    Clear();
    for (int i = 0; i < from->count_; ++i) {
        const TROComplexType* element = from->items_[static_cast<size_t>(i)].get();
        // Null slots are copied as nulls, so each element keeps the index it has in the source.
        AddObject(element ? element->Clone() : nullptr);
    }
}

void TRORecordArray::ReadFromSerializer(TROSerializer& serializer) {
    const TROClassInfo& itemClass = *GetItemClass();
    const TROTypeInfo& itemType = GetItemType();
    for (int i = 0; i < count_; ++i) {
        auto& slot = items_[static_cast<size_t>(i)];
        // Asked for while the slot still holds its element; after the move below, slot.get() would
        // be null.
        const std::string name = serializer.ArrayElementName(itemType, slot.get());
        // The element is out of the array while it is read. If ReadRecord raises, the slot stays
        // null and the local pointer frees whatever it holds.
        std::unique_ptr<TROComplexType> element = std::move(slot);
        serializer.ReadRecord(name, i, itemClass, element);
        slot = std::move(element);
    }
}

void TRORecordArray::WriteToSerializer(TROSerializer& serializer) {
    const TROClassInfo& itemClass = *GetItemClass();
    const TROTypeInfo& itemType = GetItemType();
    // Elements built one by one lie anywhere on the heap: asking for the
    // memory of the elements a few places ahead while this one is written
    // hides most of the wait for them (and all of it in short arrays).
    const size_t prefetchSize = itemClass.InstanceSize ? itemClass.InstanceSize : 64;
    constexpr int kAhead = 3;
    // Indexes past the end and null elements are passed over, so the loops below need no bounds of
    // their own. One request goes out per 64 bytes: a size of 200 asks at offsets 0, 64, 128 and
    // 192.
    auto prefetch = [&](int i) {
        if (i < count_)
            if (const char* element = reinterpret_cast<const char*>(items_[static_cast<size_t>(i)].get()))
                for (size_t offset = 0; offset < prefetchSize; offset += 64)
                    __builtin_prefetch(element + offset);
    };
    // The main loop starts by asking for element 3, so elements 0 to 2 are asked for here.
    for (int i = 0; i < kAhead; ++i)
        prefetch(i);
    for (int i = 0; i < count_; ++i) {
        TROComplexType* element = items_[static_cast<size_t>(i)].get();
        prefetch(i + kAhead);
        serializer.WriteRecord(serializer.ArrayElementName(itemType, element), i, itemClass, element);
    }
}

void TRORecordArray::WriteItems(TROBinaryWriter& writer) {
    // Writing waits mostly for memory: the elements, their texts, nested
    // arrays and the elements of those lie all over the heap, each reached
    // through the one before. While element i is written, the element
    // kAhead[k] places ahead is asked for at level k, so every level has had
    // the time of writing one element to arrive before the next level
    // reads it.
    static constexpr int kAhead[] = {3, 2, 1};
    constexpr int kLevels = static_cast<int>(std::size(kAhead));
    const TROClassInfo& itemClass = *GetItemClass();
    auto ahead = [&](int i, int level) {
        if (i < count_)
            TROBinaryWriter::Prefetch(items_[static_cast<size_t>(i)].get(), itemClass, level);
    };
    // The first elements' levels that the loop below does not ask for.
    for (int level = 0; level < kLevels; ++level)
        for (int i = 0; i < kAhead[level]; ++i)
            ahead(i, level);
    for (int i = 0; i < count_; ++i) {
        // While element 5 is written, element 8 is asked for at level 0, 7 at level 1 and 6 at
        // level 2. Element 8 thus passes its three levels during the writing of 5, 6 and 7.
        for (int level = 0; level < kLevels; ++level)
            ahead(i + kAhead[level], level);
        writer.Record(items_[static_cast<size_t>(i)].get());
    }
}

// Fills the slots that count_ already covers; assigning a new record frees any element the slot
// held.
void TRORecordArray::ReadItems(TROBinaryReader& reader) {
    const TROClassInfo& itemClass = *GetItemClass();
    for (int i = 0; i < count_; ++i)
        items_[static_cast<size_t>(i)] = reader.Record(itemClass);
}

void TROArray::PrefetchItems(const TROArray& array, const TROClassInfo& declared, int level) {
    // The declared class tells the kind of element store without asking the
    // object (whose memory may not be there yet).
    const TROTypeInfo& itemType = declared.ItemType();
    // Each cast must name the class that really stores this kind; DateTime and Double share the
    // array of doubles. Other kinds are left alone, which costs only speed, as a prefetch changes
    // no data.
    switch (itemType.Kind) {
    case TROValueKind::Record:
        static_cast<const TRORecordArray&>(array).PrefetchItems(static_cast<const TROClassInfo&>(itemType), level);
        break;
    case TROValueKind::Integer:
        static_cast<const TROSimpleArray<int32_t>&>(array).PrefetchItems(level);
        break;
    case TROValueKind::Int64:
        static_cast<const TROSimpleArray<int64_t>&>(array).PrefetchItems(level);
        break;
    case TROValueKind::String:
        static_cast<const TROSimpleArray<std::string>&>(array).PrefetchItems(level);
        break;
    case TROValueKind::DateTime:
    case TROValueKind::Double:
        static_cast<const TROSimpleArray<double>&>(array).PrefetchItems(level);
        break;
    case TROValueKind::Currency:
        static_cast<const TROSimpleArray<Currency>&>(array).PrefetchItems(level);
        break;
    default:
        break;
    }
}

void TRORecordArray::PrefetchItems(const TROClassInfo& itemClass, int level) const {
    // Level 1 asks for the table of pointers. Later levels read that table to reach the elements,
    // whose own levels start again at 0: level 2 here is level 0 of each element.
    if (level == 1) {
        TROBinaryWriter::PrefetchBytes(items_.data(), static_cast<size_t>(count_) * sizeof items_[0]);
        return;
    }
    for (int i = 0; i < count_; ++i)
        TROBinaryWriter::Prefetch(items_[static_cast<size_t>(i)].get(), itemClass, level - 2);
}

// ---- TROSimpleArray ----------------------------------------------------------

template <class V> void TROSimpleArray<V>::Resize(int n) {
    if (n < 0)
        n = 0;
    if (n == count_)
        return;
    if (n < count_) {
        // Spare slots are dropped with the removed elements, so the store ends with exactly n
        // places.
        items_.resize(static_cast<size_t>(n));
        items_.shrink_to_fit();
    } else {
        // New places hold the empty value.
        for (int i = count_; i < static_cast<int>(items_.size()) && i < n; ++i)
            items_[static_cast<size_t>(i)] = V{};
        // The loop above resets spare slots that may hold old values; places added here start
        // empty by themselves. With count_ 5, 8 slots and n 10, the loop resets 5 to 7 and this
        // adds 8 and 9.
        items_.resize(static_cast<size_t>(n));
    }
    count_ = n;
}

template <class V> void TROSimpleArray<V>::Delete(int index) {
    if (index < 0 || index >= count_)
        DeleteError(index);
    EraseAt(items_, count_, index);
}

template <class V> void TROSimpleArray<V>::Assign(const TROComplexType* source) {
    if (!CheckAssignSource(source))
        return;
    const auto* from = static_cast<const TROSimpleArray<V>*>(source);
    // Clearing first would empty the source too when an array is assigned to itself.
    if (from == this)
        return;
    Clear();
    // Gives the array its full length before the loop, so each index passed to SetItems is below
    // count_.
    Resize(from->count_);
    for (int i = 0; i < from->count_; ++i)
        SetItems(i, from->items_[static_cast<size_t>(i)]);
}

namespace {

// These overloads let the template's loops make one call for any value type: the compiler picks
// the serializer method from the type of v.
void ReadValue(TROSerializer& s, const std::string& name, int i, const TROTypeInfo&, int32_t& v) {
    s.ReadInteger(name, i, v);
}
void ReadValue(TROSerializer& s, const std::string& name, int i, const TROTypeInfo&, int64_t& v) {
    s.ReadInt64(name, i, v);
}
void ReadValue(TROSerializer& s, const std::string& name, int i, const TROTypeInfo&, std::string& v) {
    s.ReadString(name, i, v);
}
void ReadValue(TROSerializer& s, const std::string& name, int i, const TROTypeInfo& t, double& v) {
    // Dates and plain floats are both doubles in C++, so the overload cannot tell them apart and
    // the item type decides at run time.
    if (t.Kind == TROValueKind::DateTime)
        s.ReadDateTime(name, i, v);
    else
        s.ReadFloat(name, i, v);
}
void ReadValue(TROSerializer& s, const std::string& name, int i, const TROTypeInfo&, Currency& v) {
    // Passes the Currency itself, so no conversion to double takes place here.
    s.ReadFloat(name, i, v);
}
void WriteValue(TROSerializer& s, const std::string& name, int i, const TROTypeInfo&, int32_t v) {
    s.WriteInteger(name, i, v);
}
void WriteValue(TROSerializer& s, const std::string& name, int i, const TROTypeInfo&, int64_t v) {
    s.WriteInt64(name, i, v);
}
void WriteValue(TROSerializer& s, const std::string& name, int i, const TROTypeInfo&, const std::string& v) {
    s.WriteString(name, i, v);
}
void WriteValue(TROSerializer& s, const std::string& name, int i, const TROTypeInfo& t, double v) {
    // Must make the same choice as the matching ReadValue, or dates would be written in one form
    // and read in another.
    if (t.Kind == TROValueKind::DateTime)
        s.WriteDateTime(name, i, v);
    else
        s.WriteFloat(name, i, v);
}
void WriteValue(TROSerializer& s, const std::string& name, int i, const TROTypeInfo&, Currency v) {
    s.WriteFloat(name, i, v);
}

} // namespace

// Overwrites the first count_ values in place and does not change the length.
template <class V> void TROSimpleArray<V>::ReadFromSerializer(TROSerializer& serializer) {
    const TROTypeInfo& itemType = GetItemType();
    for (int i = 0; i < count_; ++i) {
        // Plain values have no object behind them, so the name comes from the item type alone.
        const std::string name = serializer.ArrayElementName(itemType, nullptr);
        ReadValue(serializer, name, i, itemType, items_[static_cast<size_t>(i)]);
    }
}

template <class V> void TROSimpleArray<V>::WriteToSerializer(TROSerializer& serializer) {
    const TROTypeInfo& itemType = GetItemType();
    for (int i = 0; i < count_; ++i) {
        const std::string name = serializer.ArrayElementName(itemType, nullptr);
        WriteValue(serializer, name, i, itemType, items_[static_cast<size_t>(i)]);
    }
}

template <class V> void TROSimpleArray<V>::WriteItems(TROBinaryWriter& writer) {
    if constexpr (std::is_same_v<V, std::string>) {
        for (int i = 0; i < count_; ++i)
            writer.Text(items_[static_cast<size_t>(i)]);
    } else {
        // Numbers lie in the store exactly as the format lays them out.
        static_assert(std::is_trivially_copyable_v<V> && (sizeof(V) == 4 || sizeof(V) == 8));
        // One copy covers the elements and leaves out the spare slots: 10 values of 8 bytes give
        // 80 bytes, even if the store has room for 12.
        writer.Bytes(items_.data(), static_cast<size_t>(count_) * sizeof(V));
    }
}

// The counterpart of WriteItems: strings one by one, numbers as one block, in the same order and
// sizes.
template <class V> void TROSimpleArray<V>::ReadItems(TROBinaryReader& reader) {
    if constexpr (std::is_same_v<V, std::string>) {
        for (int i = 0; i < count_; ++i)
            reader.Text(items_[static_cast<size_t>(i)]);
    } else {
        // Writes straight into the vector's storage, so items_ must already have at least count_
        // places.
        reader.Bytes(items_.data(), static_cast<size_t>(count_) * sizeof(V));
    }
}

// Level 1 asks for the store, level 2 for the characters of each string. The order matters because
// the pointers that level 2 follows lie in the store; numbers have nothing further to fetch.
template <class V> void TROSimpleArray<V>::PrefetchItems(int level) const {
    if (level == 1) {
        TROBinaryWriter::PrefetchBytes(items_.data(), static_cast<size_t>(count_) * sizeof(V));
    } else if constexpr (std::is_same_v<V, std::string>) {
        if (level == 2)
            for (int i = 0; i < count_; ++i)
                __builtin_prefetch(items_[static_cast<size_t>(i)].data());
    }
}

// The member bodies are defined in this source, so other sources can link only against the types
// listed here. A new value type needs a line here, ReadValue and WriteValue overloads, and a case
// in TROArray::PrefetchItems if it is to be prefetched.
template class TROSimpleArray<int32_t>;
template class TROSimpleArray<int64_t>;
template class TROSimpleArray<std::string>;
template class TROSimpleArray<double>;
template class TROSimpleArray<Currency>;

} // namespace torvane
