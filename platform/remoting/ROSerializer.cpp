/*
 * Supplies the default field walk and the shared read helpers for serializers. IsStrictOrder picks
 * the walk: class by class along the chain, or the flat binary order of the table. Reading and
 * writing must walk alike, since each field is handled by one call in turn.
 */
#include "platform/remoting/ROSerializer.h"

#include "platform/remoting/ROException.h"

namespace torvane {

// Makes no call to match AnnounceClass, so a strict-order format has to deal with announcements
// itself while reading.
void TROSerializer::ReadFields(TROFieldOwner& owner, const TROClassInfo& cls) {
    if (IsStrictOrder()) {
        for (const TROClassInfo* c : cls.Chain())
            for (const TROFieldInfo& f : c->Fields)
                ro_fields::ReadField(owner, f, *this);
    } else {
        for (const TROFieldInfo* f : cls.BinaryOrder())
            ro_fields::ReadField(owner, *f, *this);
    }
}

void TROSerializer::WriteFields(TROFieldOwner& owner, const TROClassInfo& cls, bool announce) {
    if (IsStrictOrder()) {
        for (const TROClassInfo* c : cls.Chain()) {
            // The fault base has no fields of its own and is never announced.
            const bool skip = c->ClassKind == TROClassKind::Exception && c->Fields.empty();
            // A derived fault without fields is skipped as well, while a record class without
            // fields is still announced.
            if (announce && !skip)
                AnnounceClass(*c);
            for (const TROFieldInfo& f : c->Fields)
                ro_fields::WriteField(owner, f, *this);
        }
    } else {
        for (const TROFieldInfo* f : cls.BinaryOrder())
            ro_fields::WriteField(owner, *f, *this);
    }
}

void TROSerializer::UnknownClassError(std::string_view name) {
    // The view need not end in a null character, so it is copied before %s reads it.
    throw EROException(Format("Unknown class \"%s\" found in stream.", std::string(name).c_str()));
}

void TROSerializer::CheckDescends(const TROClassInfo& cls, std::string_view shownName, const TROClassInfo& declared) {
    if (!cls.InheritsFrom(declared))
        throw EROException(Format("Unexpected class found in stream; class \"%s\" does not descend from \"%s\".",
                                  std::string(shownName).c_str(), declared.Name.c_str()));
}

std::unique_ptr<TROArray> TROSerializer::NewArrayForRead(const TROClassInfo& declared, int count) {
    std::unique_ptr<TROComplexType> created = declared.CreateRecord();
    // The cast is unchecked: declared must be the table of an array class.
    std::unique_ptr<TROArray> array(static_cast<TROArray*>(created.release()));
    array->PrepareForRead(count);
    return array;
}

} // namespace torvane
