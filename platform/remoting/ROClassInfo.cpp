/*
 * Builds the tables that describe one remote class. The constructor writes the wire header, copies
 * the parent's class chain and field list, appends its own, and derives the sorted and held lists
 * from the result. The lists hold addresses of this object and of the Fields of it and its
 * ancestors, so a parent must be complete before its child, outlive it, and neither may move once
 * built.
 */
#include "platform/remoting/ROClassInfo.h"

#include <algorithm>
#include <stdexcept>

namespace torvane {

// Faults get the value kind Record too, since only Array is told apart here; ClassKind keeps the
// difference.
TROClassInfo::TROClassInfo(const char* name, TROClassKind kind, const TROClassInfo* parent, RecordFactory createRecord,
                           ExceptionFactory createException, std::vector<TROFieldInfo> fields,
                           const TROTypeInfo& (*itemType)(), std::size_t instanceSize,
                           BinaryFieldWriter writeBinaryFields, BinaryFieldReader readBinaryFields)
    : TROTypeInfo(name, kind == TROClassKind::Array ? TROValueKind::Array : TROValueKind::Record), ClassKind(kind),
      Parent(parent), CreateRecord(createRecord), CreateException(createException), Fields(std::move(fields)),
      ItemTypeRef(itemType), InstanceSize(instanceSize), WriteBinaryFields(writeBinaryFields),
      ReadBinaryFields(readBinaryFields) {
    // The length is stored as the four bytes of an int32 in the machine's own byte order, and no
    // terminator follows the name: "Item" gives 1 + 4 + 4 = 9 bytes.
    const auto nameLength = static_cast<int32_t>(Name.size());
    wireHeader_.push_back('\1');
    wireHeader_.append(reinterpret_cast<const char*>(&nameLength), 4);
    wireHeader_.append(Name);
    if (parent) {
        chain_ = parent->chain_;
        all_ = parent->all_;
    }
    chain_.push_back(this);
    for (const TROFieldInfo& f : Fields)
        all_.push_back(&f);
    // Sorting the whole list mixes inherited and own fields: a parent's field B and an own field A
    // stand as B, A in all_ but as A, B here.
    binary_ = all_;
    // Stable, so fields with equal keys keep their declared order.
    std::stable_sort(binary_.begin(), binary_.end(),
                     [](const TROFieldInfo* a, const TROFieldInfo* b) { return CompareNames(a->Key(), b->Key()) < 0; });
    for (const TROFieldInfo* f : binary_)
        if (f->Kind == TROValueKind::String || f->Kind == TROValueKind::Record || f->Kind == TROValueKind::Array)
            held_.push_back(f);
}

TROClassInfo TROClassInfo::MakeRecord(const char* name, const TROClassInfo* parent, RecordFactory create,
                                      std::vector<TROFieldInfo> fields, std::size_t instanceSize,
                                      BinaryFieldWriter writeBinaryFields, BinaryFieldReader readBinaryFields) {
    return TROClassInfo(name, TROClassKind::Record, parent, create, nullptr, std::move(fields), nullptr, instanceSize,
                        writeBinaryFields, readBinaryFields);
}

TROClassInfo TROClassInfo::MakeArray(const char* name, RecordFactory create, const TROTypeInfo& (*itemType)()) {
    return TROClassInfo(name, TROClassKind::Array, nullptr, create, nullptr, {}, itemType);
}

TROClassInfo TROClassInfo::MakeException(const char* name, const TROClassInfo* parent, ExceptionFactory create,
                                         std::vector<TROFieldInfo> fields) {
    return TROClassInfo(name, TROClassKind::Exception, parent, nullptr, create, std::move(fields), nullptr);
}

// Compares addresses, not names, and starts at this, so a class counts as its own ancestor.
bool TROClassInfo::InheritsFrom(const TROClassInfo& ancestor) const {
    // The chain is short (a few generations); walking it beats any lookup.
    for (const TROClassInfo* c = this; c; c = c->Parent)
        if (c == &ancestor)
            return true;
    return false;
}

const TROFieldInfo* TROClassInfo::FindField(std::string_view name) const {
    // Inherited fields come first, so an ancestor's field is found before an own one of the same
    // name.
    for (const TROFieldInfo* f : all_)
        if (SameName(f->Name, name))
            return f;
    return nullptr;
}

const TROClassInfo* TROClassInfo::ItemClass() const {
    if (ClassKind != TROClassKind::Array || !ItemTypeRef)
        return nullptr;
    const TROTypeInfo& item = ItemTypeRef();
    // The cast relies on every item type of kind Record being a TROClassInfo. An array of arrays
    // gives nullptr, as a simple array does.
    return item.Kind == TROValueKind::Record ? static_cast<const TROClassInfo*>(&item) : nullptr;
}

} // namespace torvane
