/*
 * Builds the forum tree: categories own forum lists, and forums own topic lists. One service call
 * brings the categories with their forums, while a forum's topics stay unloaded until its own
 * topic list is asked to load. The session manager travels down the same tree, both when it is set
 * and when an item is added, so it may be set before or after loading. A search yields a separate
 * topic list outside the tree.
 */
#include "hvForumStructure.h"

#include "navigation/client/hvForumService.h"
#include "remote/forums/hvForums_Intf.h"

namespace torvane {

// ---- forums ---------------------------------------------------------------------

ThvForum::ThvForum() : FTopics(std::make_unique<ThvTopicList>()) {}
ThvForum::~ThvForum() = default;

// Keeps the topic list's forum id equal to this one, since the topic list's Load sends its own
// copy to the service.
void ThvForum::SetForumId(std::int32_t Value) {
    FForumId = Value;
    FTopics->SetForumId(Value);
}

void ThvForum::CopyFrom(const hvForum& Record) {
    FNumTopics = Record.NumTopics;
    FName = Record.Forum;
    FLocked = Record.Locked;
    FNumPosts = Record.NumPosts;
    FDescription = Record.Description;
    // Goes through the setter so that the topic list learns the id as well.
    SetForumId(Record.ForumId);
}

ThvForum* ThvForumList::AddNew() {
    auto forum = std::make_unique<ThvForum>();
    ThvForum* result = forum.get();
    Add(std::move(forum));
    return result;
}

void ThvForumList::Add(std::unique_ptr<ThvForum> Item) {
    ThvForum* forum = FItems.Append(std::move(Item));
    // A forum built elsewhere loses its own manager here and takes the list's.
    forum->Topics().SetSessionManager(FSessionManager);
}

void ThvForumList::LoadFromArray(const hvForumArray& Forums) {
    Clear();
    SetCapacity(Forums.Count());
    for (int i = 0; i < Forums.Count(); ++i)
        if (const hvForum* record = Forums.GetItems(i))
            AddNew()->CopyFrom(*record);
}

void ThvForumList::SetSessionManager(ThvSessionManager* Manager) {
    FSessionManager = Manager;
    // Each topic list passes the manager on to the post lists of its topics.
    for (const auto& forum : FItems)
        forum->Topics().SetSessionManager(Manager);
}

// ---- categories -----------------------------------------------------------------

ThvForumCategory::ThvForumCategory() : FForums(std::make_unique<ThvForumList>()) {}
ThvForumCategory::~ThvForumCategory() = default;

void ThvForumCategory::CopyFrom(hvForumCategory& Record) {
    FName = Record.Category;
    FCategoryId = Record.CategoryId;
    // Replaces the forums held so far. The forum list already has its manager when the category
    // came from AddNew, so the new forums receive it as they are added.
    FForums->LoadFromArray(*Record.GetForums());
}

ThvForumCategory* ThvForumCategoryList::AddNew() {
    auto category = std::make_unique<ThvForumCategory>();
    ThvForumCategory* result = category.get();
    Add(std::move(category));
    return result;
}

void ThvForumCategoryList::Add(std::unique_ptr<ThvForumCategory> Item) {
    ThvForumCategory* category = FItems.Append(std::move(Item));
    category->Forums().SetSessionManager(FSessionManager);
}

void ThvForumCategoryList::LoadFromArray(const hvForumCategoryArray& Categories) {
    Clear();
    SetCapacity(Categories.Count());
    for (int i = 0; i < Categories.Count(); ++i)
        if (hvForumCategory* record = Categories.GetItems(i))
            AddNew()->CopyFrom(*record);
}

// Rebuilds the whole tree on success, so pointers to earlier categories, forums, topics or posts
// must not be kept across it. A call that raises leaves the old tree in place.
void ThvForumCategoryList::Load() {
    std::unique_ptr<hvForumCategoryArray> categories;
    {
        ThvForumCall call = BeginForumCall(FSessionManager);
        call.Service->GetCategories(call.SessionId, true, categories);
    }
    // No array in the answer: no categories.
    if (categories)
        LoadFromArray(*categories);
    else
        Clear();
}

void ThvForumCategoryList::SetSessionManager(ThvSessionManager* Manager) {
    FSessionManager = Manager;
    for (const auto& category : FItems)
        category->Forums().SetSessionManager(Manager);
}

// ---- the structure --------------------------------------------------------------

ThvForumStructure::ThvForumStructure() : FCategories(std::make_unique<ThvForumCategoryList>()) {}
ThvForumStructure::~ThvForumStructure() = default;

void ThvForumStructure::SetSessionManager(ThvSessionManager* Manager) {
    FSessionManager = Manager;
    FCategories->SetSessionManager(Manager);
}

std::unique_ptr<ThvTopicSearchResults> ThvForumStructure::Search(const std::string& Text) {
    auto results = std::make_unique<ThvTopicSearchResults>();
    // Must come before the search, which makes its call with the list's own manager. The caller
    // owns the results, and a manager set on the structure later does not reach them.
    results->SetSessionManager(FSessionManager);
    results->Search(Text);
    return results;
}

} // namespace torvane
