// The pictures of forum posts: from the disk cache, else downloaded once
// from the forum site; what cannot be had shows nothing and raises nothing.
#include <QTextDocument>
#include <gtest/gtest.h>

#include "app/core/dmApplication.h"
#include "community/core/dmCommunity.h"
#include "community/core/hvForumThreads.h"
#include "community/core/hvPostImages.h"
#include "community/fThread.h"
#include "tests/community/ForumViewsFixture.h"
#include "utils/hvDiskCache.h"

namespace torvane::test {
namespace {

class PostImages : public ForumViewsFixture {};

TEST_F(PostImages, APictureShownTwiceIsFetchedOnce) {
    ThvThread post;
    post.SetAuthor("kwells");
    post.SetCreateDate("3/14/2015 11:40:00 AM");
    post.SetBody("Look: <IMG src=\"smileys/wink.gif\"> and <IMG src=\"/uploads/f150-bezel.jpg\">");
    TThreadFrame first;
    first.ShowThread(&post);
    TThreadFrame second;
    second.ShowThread(&post);
    EXPECT_EQ(SiteRequests("/forum/smileys/wink.gif"), 1);
    EXPECT_EQ(SiteRequests("/forum/uploads/f150-bezel.jpg"), 1);
    const QImage picture = first.Viewer()
                               ->document()
                               ->resource(QTextDocument::ImageResource,
                                          QUrl(QString::fromStdString(SiteAddress("/uploads/f150-bezel.jpg"))))
                               .value<QImage>();
    EXPECT_EQ(picture.width(), 320);
    EXPECT_FALSE(CommunityData().GetDiskCache()->Get(SiteAddress("/uploads/f150-bezel.jpg")).empty());
}

TEST_F(PostImages, WhatCannotBeFetchedGivesNoPicture) {
    ThvPostImageLoader loader(*CommunityData().GetDiskCache());
    loader.TransferTimeoutMs = 600;
    std::string stream = "left over";
    struct TCase {
        std::string address;
        const char* path; // what the site sees; null: nothing is asked
    };
    for (const TCase& c :
         {TCase{SiteAddress("/uploads/missing.jpg"), "/forum/uploads/missing.jpg"},
          TCase{SiteAddress("/uploads/oversized.jpg"), "/forum/uploads/oversized.jpg"},
          TCase{SiteAddress("/uploads/slow.jpg"), "/forum/uploads/slow.jpg"}, TCase{"file:///etc/hostname", nullptr},
          TCase{"ftp://127.0.0.1/a.gif", nullptr}, TCase{"/uploads/sig-ahughes.png", nullptr}}) {
        EXPECT_FALSE(loader.Load(c.address, stream)) << c.address;
        EXPECT_TRUE(stream.empty()) << c.address;
        if (c.path) {
            EXPECT_EQ(SiteRequests(c.path), 1) << c.address;
        }
        EXPECT_TRUE(CommunityData().GetDiskCache()->Get(c.address).empty()) << c.address;
    }
    // A working picture still comes through the same loader afterwards.
    EXPECT_TRUE(loader.Load(SiteAddress("/smileys/smile.gif"), stream));
    EXPECT_FALSE(stream.empty());
}

TEST_F(PostImages, PicturesOutsideTheForumSiteComeOnlyFromPublicHosts) {
    ThvPostImageLoader loader(*CommunityData().GetDiskCache());
    loader.ConnectTimeoutMs = 500;
    loader.TransferTimeoutMs = 1000;
    const std::string port = std::to_string(Port());
    std::string stream;
    // The same picture by other names of this machine, and addresses of
    // private and link-local networks: nothing is asked of any of them.
    for (const std::string& address :
         {"http://localhost:" + port + "/forum/uploads/f150-bezel.jpg",
          "http://[::ffff:127.0.0.1]:" + port + "/forum/uploads/f150-bezel.jpg",
          "http://127.0.0.2:" + port + "/forum/uploads/f150-bezel.jpg",
          "http://[::1]:" + port + "/forum/uploads/f150-bezel.jpg", std::string("http://10.1.2.3/a.gif"),
          std::string("http://192.168.0.1/a.gif"), std::string("http://169.254.169.254/latest/meta-data"),
          std::string("http://0.0.0.0:") + port + "/forum/uploads/f150-bezel.jpg"}) {
        EXPECT_FALSE(loader.Load(address, stream)) << address;
        EXPECT_TRUE(stream.empty()) << address;
    }
    EXPECT_EQ(SiteRequests("/forum/uploads/f150-bezel.jpg"), 0);
    // Addresses that begin as the site's text but reach another host of
    // this machine are not the site.
    for (const std::string& address :
         {"http://127.0.0.1:" + port + "\\@127.0.0.2:" + port + "/forum/uploads/f150-bezel.jpg",
          "http://127.0.0.1:" + port + "@127.0.0.2:" + port + "/forum/uploads/f150-bezel.jpg",
          "http://127.0.0.1:" + port + "\\:x@localhost:" + port + "/forum/uploads/f150-bezel.jpg"}) {
        EXPECT_FALSE(ThvPostImageLoader::IsForumSiteAddress(address)) << address;
        EXPECT_FALSE(loader.Load(address, stream)) << address;
    }
    EXPECT_EQ(SiteRequests("/forum/uploads/f150-bezel.jpg"), 0);
    // The configured site itself is fetched.
    EXPECT_TRUE(loader.Load(SiteAddress("/uploads/f150-bezel.jpg"), stream));
    EXPECT_EQ(SiteRequests("/forum/uploads/f150-bezel.jpg"), 1);
}

} // namespace
} // namespace torvane::test
