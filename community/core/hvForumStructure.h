#pragma once
// ThvForumStructure: the client-side tree of the community forum. Categories
// arrive with their forums in one call; the topics of a forum, the posts of a
// topic and the topics a search finds each arrive in a call of their own. The
// tree keeps copies of what the service sent.
//
// Every list owns its items and every node the list below it, so destroying
// the structure frees the whole tree. A forum's ForumId is kept equal to its
// topic list's ForumId. Every list holds the structure's session manager:
// setting it on the structure (or a list) passes it down, and an item added
// to a list gets the list's manager for its own child list.
//
// Nothing loads by itself: callers load a level when it is empty. A failed
// load raises and leaves the level as it was.
#include <cstdint>
#include <memory>
#include <string>

#include "community/core/ForumTreeList.h"
#include "community/core/hvCustomTopicList.h"

namespace torvane {

class ThvSessionManager;
class hvForum;
class hvForumArray;
class hvForumCategory;
class hvForumCategoryArray;

class ThvForum {
public:
    ThvForum();
    virtual ~ThvForum();
    ThvForum(const ThvForum&) = delete;
    ThvForum& operator=(const ThvForum&) = delete;

    const std::string& Description() const { return FDescription; }
    void SetDescription(const std::string& Value) { FDescription = Value; }
    std::int32_t ForumId() const { return FForumId; }
    // Sets the topic list's ForumId too.
    void SetForumId(std::int32_t Value);
    bool Locked() const { return FLocked; }
    void SetLocked(bool Value) { FLocked = Value; }
    const std::string& Name() const { return FName; }
    void SetName(const std::string& Value) { FName = Value; }
    std::int32_t NumPosts() const { return FNumPosts; }
    void SetNumPosts(std::int32_t Value) { FNumPosts = Value; }
    std::int32_t NumTopics() const { return FNumTopics; }
    void SetNumTopics(std::int32_t Value) { FNumTopics = Value; }

    ThvTopicList& Topics() const { return *FTopics; }

    // The record's fields; its CategoryId is not kept (a forum belongs to the
    // category whose list holds it).
    void CopyFrom(const hvForum& Record);

private:
    std::string FDescription;
    std::int32_t FForumId = 0;
    bool FLocked = false;
    std::string FName;
    std::int32_t FNumPosts = 0;
    std::int32_t FNumTopics = 0;
    std::unique_ptr<ThvTopicList> FTopics;
};

class ThvForumList : public TForumTreeList<ThvForum> {
public:
    // Appends the forum; its topic list gets the list's session manager.
    void Add(std::unique_ptr<ThvForum> Item) { Append(std::move(Item)); }
    // Clears the list, then one forum per record, in order.
    void LoadFromArray(const hvForumArray& Forums);

protected:
    void ItemAdded(ThvForum& Forum) override { Forum.Topics().SetSessionManager(SessionManager()); }
};

class ThvForumCategory {
public:
    ThvForumCategory();
    virtual ~ThvForumCategory();
    ThvForumCategory(const ThvForumCategory&) = delete;
    ThvForumCategory& operator=(const ThvForumCategory&) = delete;

    std::int32_t CategoryId() const { return FCategoryId; }
    void SetCategoryId(std::int32_t Value) { FCategoryId = Value; }
    const std::string& Name() const { return FName; }
    void SetName(const std::string& Value) { FName = Value; }

    ThvForumList& Forums() const { return *FForums; }

    // Name, id and the forums of the record (none when it carries none).
    void CopyFrom(hvForumCategory& Record);

private:
    std::int32_t FCategoryId = 0;
    std::unique_ptr<ThvForumList> FForums;
    std::string FName;
};

class ThvForumCategoryList : public TForumTreeList<ThvForumCategory> {
public:
    // Appends the category; its forum list gets the list's session manager.
    void Add(std::unique_ptr<ThvForumCategory> Item) { Append(std::move(Item)); }
    // Clears the list, then one category per record, in order.
    void LoadFromArray(const hvForumCategoryArray& Categories);
    // Asks the service for every category with its forums and replaces the
    // list with them.
    void Load();

protected:
    void ItemAdded(ThvForumCategory& Category) override { Category.Forums().SetSessionManager(SessionManager()); }
};

class ThvForumStructure {
public:
    ThvForumStructure();
    virtual ~ThvForumStructure();
    ThvForumStructure(const ThvForumStructure&) = delete;
    ThvForumStructure& operator=(const ThvForumStructure&) = delete;

    ThvForumCategoryList& Categories() const { return *FCategories; }

    ThvSessionManager* SessionManager() const { return FSessionManager; }
    // Stores the manager and passes it down the whole tree.
    void SetSessionManager(ThvSessionManager* Manager);

    // A new result list with the structure's session manager, filled by a
    // search for the whole text; the caller owns it. Raises when the search
    // fails.
    std::unique_ptr<ThvTopicSearchResults> Search(const std::string& Text);

private:
    std::unique_ptr<ThvForumCategoryList> FCategories;
    ThvSessionManager* FSessionManager = nullptr;
};

} // namespace torvane
