#pragma once
// Interfaces asked for by GUID. Every interface derives virtually from
// IDAUnknown and names its GUID as a static IID; an object answers a GUID
// with one of its interfaces, or with null. The caller's cast to the type it
// expects (Supports, InterfaceCast in DAMemDataTable.h) fails when the
// answer is another interface.
#include "platform/remoting/ROGuid.h"

namespace torvane {

class IDAUnknown {
public:
    virtual ~IDAUnknown() = default;
};

// The first of Interfaces whose IID is iid, as self implements it; null
// when none. Rules classes answer their own interfaces with it and pass
// other GUIDs on to their base class.
template <class... Interfaces, class Self> IDAUnknown* AnswerInterface(Self* self, const TGUID& iid) {
    IDAUnknown* answer = nullptr;
    ((answer == nullptr && iid == Interfaces::IID ? void(answer = static_cast<Interfaces*>(self)) : void()), ...);
    return answer;
}

} // namespace torvane
