/*
 * Builds the forum tree from the service's records, from categories down to forums. One answer
 * fills both levels, because copying a category also loads its forum list; topics are left to the
 * lists below. The session manager enters at the structure and is passed down, and it must be set
 * before a load or search, since BeginForumCall raises without one.
 */
#include "hvForumStructure.h"

#include "community/core/hvForumService.h"
#include "remote/forums/hvForums_Intf.h"

namespace torvane {

// ---- forums ---------------------------------------------------------------------

ThvForum::ThvForum() : FTopics(std::make_unique<ThvTopicList>()) {}
ThvForum::~ThvForum() = default;

// The topic list sends its own copy of the id to the service, so changing only the field here
// would make it load another forum's topics.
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
    // Uses the setter so that the topic list follows; topics it already holds are not touched.
    SetForumId(Record.ForumId);
}

void ThvForumList::LoadFromArray(const hvForumArray& Forums) { LoadRecords(Forums); }

// ---- categories -----------------------------------------------------------------

ThvForumCategory::ThvForumCategory() : FForums(std::make_unique<ThvForumList>()) {}
ThvForumCategory::~ThvForumCategory() = default;

void ThvForumCategory::CopyFrom(hvForumCategory& Record) {
    FName = Record.Category;
    FCategoryId = Record.CategoryId;
    // Replaces the forums held so far, so pointers to the old ones must not be kept across this
    // call.
    FForums->LoadFromArray(*Record.GetForums());
}

void ThvForumCategoryList::LoadFromArray(const hvForumCategoryArray& Categories) { LoadRecords(Categories); }

void ThvForumCategoryList::Load() {
    std::unique_ptr<hvForumCategoryArray> categories;
    {
        // The proxy is released at the end of this block, before the answer is turned into
        // categories.
        ThvForumCall call = BeginForumCall(SessionManager());
        call.Service->GetCategories(call.SessionId, true, categories);
    }
    // No array in the answer: no categories.
    LoadAnswer(categories);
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
    // Must precede the search, which takes its service and session from this manager. If the
    // search throws, the unique_ptr frees the unfinished list.
    results->SetSessionManager(FSessionManager);
    results->Search(Text);
    return results;
}

} // namespace torvane
