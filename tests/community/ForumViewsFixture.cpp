/*
 * Gives forum tests an open page, request counts and shortcuts to forums and topics. SetUp must
 * succeed before FocusTopic runs, since that works through page_. The callback handed to the
 * routes writes the counts and SiteRequests reads them, both under mutex_.
 */
#include "ForumViewsFixture.h"

#include <gtest/gtest.h>

#include "app/core/dmApplication.h"
#include "app/kit/GridView.h"
#include "app/shell/fMainCommands.h"
#include "community/core/dmCommunity.h"
#include "community/core/hvForumStructure.h"
#include "community/fForumTopics.h"
#include "server/DocumentsHost.h"
#include "server/SeedFolders.h"

namespace torvane::test {

void ForumViewsFixture::SetUp() {
    AppWindowFixture::SetUp();
    // A fatal failure here ends SetUp, and GoogleTest then skips the test body, so tests can use
    // page_ unchecked.
    ASSERT_TRUE(StartMainWindow());
    page_ = form_->OpenPage<TForumsPage>();
    ASSERT_NE(page_, nullptr);
    page_->resize(900, 700);
}

void ForumViewsFixture::TearDown() {
    // Puts back default seams so that one test's replacements don't reach the next.
    CommandSeams() = TCommandSeams();
    AppWindowFixture::TearDown();
}

void ForumViewsFixture::AddRoutes(httplib::Server& http) {
    auto count = [this](const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        ++requests_[path];
    };
    server::RegisterForumSiteTestFiles(http, count);
    server::RegisterForumSite(http, server::StandInSeedFolder(), count);
}

int ForumViewsFixture::SiteRequests(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = requests_.find(path);
    // Looks up with find, since operator[] would add an entry for a path never requested.
    return found == requests_.end() ? 0 : found->second;
}

std::string ForumViewsFixture::SiteAddress(const std::string& path) const {
    // The path brings its own slash: "/x" ends in "/forum/x", but "x" in "/forumx".
    return "http://127.0.0.1:" + std::to_string(Port()) + "/forum" + path;
}

ThvForum* ForumViewsFixture::Forum(int forumId) {
    ThvForumCategoryList& categories = CommunityData().GetForumStructure()->Categories();
    // An empty list counts as not loaded; a filled one is not refreshed.
    if (categories.GetCount() == 0)
        categories.Load();
    for (int c = 0; c < categories.GetCount(); ++c) {
        ThvForumList& forums = categories.GetItem(c)->Forums();
        for (int f = 0; f < forums.GetCount(); ++f)
            if (forums.GetItem(f)->ForumId() == forumId)
                return forums.GetItem(f);
    }
    return nullptr;
}

ThvTopic* ForumViewsFixture::TopicOf(ThvCustomTopicList& list, int topicId) {
    const int index = list.IndexOfTopicId(topicId);
    return index >= 0 ? list.GetItem(index) : nullptr;
}

void ForumViewsFixture::FocusTopic(int topicId) {
    TForumTopicsFrame* frame = page_->ForumTopicsFrame();
    TGridView* grid = frame->TopicsGrid();
    const int row = frame->Topics()->IndexOfTopicId(topicId);
    ASSERT_GE(row, 0);
    // The row is a position in the topic list, so it is mapped to the grid's own index first.
    grid->setCurrentIndex(grid->MapFromSource(grid->SourceModel()->index(row, 0)));
    ASSERT_EQ(frame->CurrentTopic()->TopicId(), topicId);
}

} // namespace torvane::test
