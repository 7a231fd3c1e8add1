#pragma once
// The main window started against the stand-in server (demo account, forum
// author 1001) with the forum site's pictures and its made-up test pictures,
// each request counted; the forum page opened.
#include <map>
#include <mutex>
#include <string>

#include "community/fForums.h"
#include "tests/app/support/AppWindowFixture.h"

namespace torvane {
class ThvCustomTopicList;
class ThvForum;
class ThvTopic;
} // namespace torvane

namespace torvane::test {

class ForumViewsFixture : public AppWindowFixture {
protected:
    ForumViewsFixture() : AppWindowFixture("torvane-forum-views-") {}
    void SetUp() override;
    void TearDown() override;
    void AddRoutes(httplib::Server& http) override;

    // How often the forum site was asked for the path.
    int SiteRequests(const std::string& path);
    // "http://127.0.0.1:<port>/forum" + path.
    std::string SiteAddress(const std::string& path) const;

    // The forum of the tree (categories loaded when needed).
    ThvForum* Forum(int forumId);
    static ThvTopic* TopicOf(ThvCustomTopicList& list, int topicId);
    // Makes the topic the focused row of the page's topic frame.
    void FocusTopic(int topicId);

    TForumsPage* page_ = nullptr;

private:
    std::mutex mutex_;
    std::map<std::string, int> requests_;
};

} // namespace torvane::test
