#include "platform/remoting/ROSerializer.h"

namespace torvane {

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

} // namespace torvane
