#pragma once
// Remote arrays: a count and an element store whose length is the capacity.
// Record arrays own their elements (an element may be null); simple arrays
// hold texts or numbers.
#include "platform/remoting/ROComplexType.h"
#include "platform/remoting/ROObjectPool.h"

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace torvane {

class TROBinaryReader;
class TROBinaryWriter;

// The value FindIndex compares a field with.
using TROVariant = std::variant<int64_t, double, bool, std::string>;

// Options of FindIndex: compare as texts without case.
constexpr int ROFindIgnoreCase = 1;

class TROArray : public TROComplexType {
public:
    virtual int GetCount() const = 0;
    int Count() const { return GetCount(); }
    // The element type: the element record class, or a simple kind.
    const TROTypeInfo& GetItemType() const { return GetClassInfo().ItemType(); }
    // The element record class; nullptr for a simple array.
    const TROClassInfo* GetItemClass() const { return GetClassInfo().ItemClass(); }
    // One element place: 4 for every array class.
    int GetItemSize() const { return 4; }
    // The element at index: the element object of a record array (may be
    // null), or a pointer to the value's place in a simple array.
    virtual void* GetItemRef(int index) = 0;
    virtual int GetCapacity() const = 0;

    // Sets the count: shrinking destroys the elements past n, growing fills
    // new places with empty elements (empty records, texts or 0); the store
    // then holds exactly n places.
    virtual void Resize(int n) = 0;
    // Removes the element at index ("Invalid index %d" when out of range).
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    // The index of the first element from start on whose field equals value
    // (record arrays; null elements skipped), or -1. Simple arrays return -1.
    virtual int FindIndex(std::string_view fieldName, const TROVariant& value, int start = 0, int options = 0) const;
    // Enlarges the store: +4 up to 8 places, +16 up to 64, then +25%.
    virtual void Grow() = 0;

    // Serializer support: sets the count to n with empty places the reader
    // fills (no elements are created).
    virtual void PrepareForRead(int n) = 0;
    // Binary writing: every element, in order (the count goes before).
    virtual void WriteItems(TROBinaryWriter& writer) = 0;
    // Binary reading: every element into the places PrepareForRead made.
    virtual void ReadItems(TROBinaryReader& reader) = 0;
    // Asks for the memory writing the elements of array (of class declared
    // or a descendant) reads, level pointers away from the array object (1:
    // the element store); see TROBinaryWriter::Prefetch.
    static void PrefetchItems(const TROArray& array, const TROClassInfo& declared, int level);

protected:
    static int GrowCapacity(int capacity);
    [[noreturn]] static void IndexError(int index);  // "Array index out of bounds (%d)."
    [[noreturn]] static void DeleteError(int index); // "Invalid index %d"
    // The array step of Assign: fails on null or unrelated sources; true when
    // source is this class or a descendant (then the caller copies).
    bool CheckAssignSource(const TROComplexType* source) const;
};

// An array of records of one element class (or its descendants).
class TRORecordArray : public TROArray {
public:
    ~TRORecordArray() override;

    int GetCount() const override { return count_; }
    int GetCapacity() const override { return static_cast<int>(items_.size()); }
    void* GetItemRef(int index) override { return GetItemObject(index); }
    // Stores element (may be null) at index, destroying the one there.
    void SetItemRef(int index, std::unique_ptr<TROComplexType> element);

    TROComplexType* GetItemObject(int index) const;
    void SetItemObject(int index, std::unique_ptr<TROComplexType> element) { SetItemRef(index, std::move(element)); }
    // Appends element (may be null) and returns its index.
    int AddObject(std::unique_ptr<TROComplexType> element);
    // Takes the element at index out of the array, leaving null in its place.
    std::unique_ptr<TROComplexType> ExtractObject(int index);

    void Resize(int n) override;
    void Delete(int index) override;
    void Clear() override;
    int FindIndex(std::string_view fieldName, const TROVariant& value, int start = 0, int options = 0) const override;
    void Grow() override;
    void PrepareForRead(int n) override;

    void Assign(const TROComplexType* source) override;
    void ReadFromSerializer(TROSerializer& serializer) override;
    void WriteToSerializer(TROSerializer& serializer) override;
    void WriteItems(TROBinaryWriter& writer) override;
    void ReadItems(TROBinaryReader& reader) override;
    void PrefetchItems(const TROClassInfo& itemClass, int level) const;

private:
    void CheckElement(const TROComplexType* element) const;

    // Length = capacity.
    std::vector<std::unique_ptr<TROComplexType>, TROPoolAllocator<std::unique_ptr<TROComplexType>>> items_;
    int count_ = 0;
};

// Typed view of a record array for generated array classes.
template <class T> class TROTypedArray : public TRORecordArray {
public:
    using ItemType = T;
    T* GetItems(int index) const { return static_cast<T*>(GetItemObject(index)); }
    T* operator[](int index) const { return GetItems(index); }
    void SetItems(int index, std::unique_ptr<T> element) { SetItemRef(index, std::move(element)); }
    int Add(std::unique_ptr<T> element) { return AddObject(std::move(element)); }
};

// An array of simple values (texts, integers and the other scalar kinds).
template <class V> class TROSimpleArray : public TROArray {
public:
    using ValueType = V;

    int GetCount() const override { return count_; }
    int GetCapacity() const override { return static_cast<int>(items_.size()); }
    void* GetItemRef(int index) override {
        Check(index);
        return &items_[static_cast<size_t>(index)];
    }
    // A simple array ignores SetItemRef.
    void SetItemRef(int, const V&) {}

    const V& GetItems(int index) const {
        Check(index);
        return items_[static_cast<size_t>(index)];
    }
    const V& operator[](int index) const { return GetItems(index); }
    void SetItems(int index, V value) {
        Check(index);
        items_[static_cast<size_t>(index)] = std::move(value);
    }
    int Add(V value) {
        if (count_ == GetCapacity())
            Grow();
        items_[static_cast<size_t>(count_)] = std::move(value);
        return count_++;
    }

    void Resize(int n) override;
    void Delete(int index) override;
    void Clear() override {
        items_.clear();
        items_.shrink_to_fit();
        count_ = 0;
    }
    void Grow() override { items_.resize(static_cast<size_t>(GrowCapacity(GetCapacity()))); }
    void PrepareForRead(int n) override { Resize(n); }

    void Assign(const TROComplexType* source) override;
    void ReadFromSerializer(TROSerializer& serializer) override;
    void WriteToSerializer(TROSerializer& serializer) override;
    void WriteItems(TROBinaryWriter& writer) override;
    void ReadItems(TROBinaryReader& reader) override;
    void PrefetchItems(int level) const;

private:
    void Check(int index) const {
        if (index < 0 || index >= count_)
            IndexError(index);
    }

    std::vector<V, TROPoolAllocator<V>> items_; // length = capacity
    int count_ = 0;
};

extern template class TROSimpleArray<int32_t>;
extern template class TROSimpleArray<int64_t>;
extern template class TROSimpleArray<std::string>;
extern template class TROSimpleArray<double>;
extern template class TROSimpleArray<Currency>;

// The element kind of a simple array of V (double arrays carry DateTime or
// Double: the class table's item type tells which).
using TROIntegerArrayBase = TROSimpleArray<int32_t>;
using TROStringArrayBase = TROSimpleArray<std::string>;

} // namespace torvane
