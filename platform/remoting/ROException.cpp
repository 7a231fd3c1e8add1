/*
 * Gives faults their class tables and moves their contents by those tables. Assign, the serializer
 * calls and IsFieldAssigned start from the virtual GetClassInfo, so a derived fault gets its own
 * fields handled without overriding them.
 */
#include "platform/remoting/ROException.h"

#include "platform/remoting/ROComplexType.h"
#include "platform/remoting/ROSerializer.h"

namespace torvane {

const TROClassInfo& EROException::ClassInfo() {
    // Built on the first call and kept for the life of the process; the null parent makes it the
    // root of the fault chain.
    static const TROClassInfo info =
        TROClassInfo::MakeException("EROException", nullptr, &TROCreateException<EROException>);
    return info;
}

void EROException::Assign(const EROException* source) {
    if (!source)
        return;
    message_ = source->message_;
    const TROClassInfo& sourceClass = source->GetClassInfo();
    // Two faults that share just a parent class exchange the parent's fields, since source has no
    // storage for the rest.
    for (const TROClassInfo* cls : GetClassInfo().Chain())
        if (sourceClass.InheritsFrom(*cls))
            ro_fields::CopyOwnFields(*this, *source, *cls);
}

void EROException::ReadFromSerializer(TROSerializer& serializer) {
    const TROClassInfo& cls = GetClassInfo();
    // With no fields in the whole chain, the serializer is not touched.
    if (!cls.AllFields().empty())
        ro_fields::ReadAll(*this, cls, serializer);
}

void EROException::WriteToSerializer(TROSerializer& serializer) {
    const TROClassInfo& cls = GetClassInfo();
    if (!cls.AllFields().empty())
        ro_fields::WriteAll(*this, cls, serializer, true);
}

bool EROException::IsFieldAssigned(std::string_view fieldName) const {
    return ro_fields::IsFieldAssigned(*this, GetClassInfo(), fieldName);
}

// A throw uses the static type, here EROException, so a derived class needs its own override to be
// caught as itself.
void EROException::Raise() { throw std::move(*this); }

const TROClassInfo& EROUnregisteredServerException::ClassInfo() {
    static const TROClassInfo info =
        TROClassInfo::MakeException("EROUnregisteredServerException", &EROException::ClassInfo(),
                                    &TROCreateException<EROUnregisteredServerException>);
    return info;
}

} // namespace torvane
