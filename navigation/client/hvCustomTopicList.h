#pragma once
// ThvCustomTopicList: a list of forum topics; ThvTopicSearchResults holds the
// topics about the current vehicle.
//
// For now it keeps only the number of topics it was given.
#include <cstdint>

namespace torvane {

class ThvSessionManager;
class hvForumTopicArray;

class ThvCustomTopicList {
public:
    ThvCustomTopicList() = default;
    virtual ~ThvCustomTopicList() = default;
    ThvCustomTopicList(const ThvCustomTopicList&) = delete;
    ThvCustomTopicList& operator=(const ThvCustomTopicList&) = delete;

    ThvSessionManager* SessionManager() const { return sessionManager_; }
    void SetSessionManager(ThvSessionManager* value) { sessionManager_ = value; }
    // Replaces the list's topics with those of the array (null: none).
    void LoadFromArray(const hvForumTopicArray* topics);
    std::int32_t GetCount() const { return count_; }

private:
    ThvSessionManager* sessionManager_ = nullptr;
    std::int32_t count_ = 0;
};

class ThvTopicSearchResults : public ThvCustomTopicList {};

} // namespace torvane
