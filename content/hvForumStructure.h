#pragma once
// ThvForumStructure: the client-side tree of the community forum, bound to
// the session manager. The application data module holds one for the run.
//
// For now the tree is empty.
#include "app/core/AppModules.h"

namespace torvane {

class ThvForumStructure : public IForumStructure {
public:
    ThvForumStructure() = default;
    ~ThvForumStructure() override = default;
    ThvForumStructure(const ThvForumStructure&) = delete;
    ThvForumStructure& operator=(const ThvForumStructure&) = delete;

    ThvSessionManager* SessionManager() const { return sessionManager_; }
    void SetSessionManager(ThvSessionManager* value) override { sessionManager_ = value; }

private:
    ThvSessionManager* sessionManager_ = nullptr;
};

} // namespace torvane
