#pragma once
// The table the generated code registers its proxy classes and event writer
// classes in at start: class descriptions by the GUID they carry as text,
// safe to use from any thread. Each user keeps one instance of it.
#include <map>
#include <mutex>

#include "platform/remoting/ROGuid.h"

namespace torvane {

template <class Info> class TROGuidRegistry {
public:
    // A later class under the same GUID replaces the earlier one.
    void Register(const Info& cls) {
        const TGUID id = StringToGUID(cls.GUID);
        std::lock_guard lock(mutex_);
        byId_[id] = &cls;
    }

    // Removes cls only while it is the class registered under its GUID, so
    // removing a replaced class leaves its replacement in place.
    void Unregister(const Info& cls) {
        const TGUID id = StringToGUID(cls.GUID);
        std::lock_guard lock(mutex_);
        const auto it = byId_.find(id);
        if (it != byId_.end() && it->second == &cls)
            byId_.erase(it);
    }

    // nullptr when no class is registered under id.
    const Info* Find(const TGUID& id) const {
        std::lock_guard lock(mutex_);
        const auto it = byId_.find(id);
        return it == byId_.end() ? nullptr : it->second;
    }

private:
    mutable std::mutex mutex_;
    std::map<TGUID, const Info*> byId_;
};

} // namespace torvane
