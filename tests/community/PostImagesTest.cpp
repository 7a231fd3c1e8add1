// The pictures of forum posts: from the disk cache, else downloaded once
// from the forum site, on workers while the post is already shown; what
// cannot be had shows nothing, raises nothing and is not asked again.
// Hostile posts: many pictures of huge dimensions, a server that holds its
// answers.
#include <QApplication>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/core/dmApplication.h"
#include "app/kit/BackgroundWork.h"
#include "app/kit/DocumentPictures.h"
#include "community/core/dmCommunity.h"
#include "community/core/hvForumThreads.h"
#include "community/core/hvPostImages.h"
#include "community/fThread.h"
#include "tests/community/ForumViewsFixture.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/WatchedPipe.h"
#include "utils/hvDiskCache.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane::test {
namespace {

constexpr int kHugeSide = 5580;

// Runs the workers and the window's thread until the post's pictures are all
// in and the page was laid out around them.
void WaitForPictures(TThreadFrame& frame) {
    const TDocumentPictures* pictures = TDocumentPictures::Of(*frame.Viewer()->document());
    ASSERT_NE(pictures, nullptr);
    for (int round = 0; round < 100 && pictures->Pending() > 0; ++round) {
        WaitForBackgroundWork();
        QApplication::processEvents();
    }
    QApplication::processEvents();
    ASSERT_EQ(pictures->Pending(), 0);
}

void SetPictures(ThvThread& post, const std::vector<std::string>& addresses) {
    std::string body = "Pictures of the install:";
    for (const std::string& address : addresses)
        body += "<br><IMG src=\"" + address + "\">";
    post.SetAuthor("kwells");
    post.SetCreateDate("3/14/2015 11:40:00 AM");
    post.SetBody(body);
}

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
    WaitForPictures(first);
    WaitForPictures(second);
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

// A cached picture is taken only as a download left it: a regular file of at
// most a picture's size. Anything else in its place (a pipe, which would
// hold every load behind the loader's lock, a device, a file past the
// size) is fetched again.
TEST_F(PostImages, ACachedPictureThatIsNoRegularFileOfItsSizeIsFetchedAgain) {
    ThvPostImageLoader loader(*CommunityData().GetDiskCache());
    const std::string address = SiteAddress("/uploads/f150-bezel.jpg");
    std::string picture;
    ASSERT_TRUE(loader.Load(address, picture));
    std::unique_ptr<test::TWatchedPipe> pipe;
    const struct {
        const char* Case;
        std::function<void(const std::string& file)> Make;
    } cases[] = {
        {"a pipe", [&](const std::string& file) { pipe = std::make_unique<test::TWatchedPipe>(file); }},
        {"a file past a picture's size",
         [](const std::string& file) {
             StringToFile(file, "");
             std::filesystem::resize_file(file, ThvPostImageLoader::kMaxImageSize + 1);
         }},
        // Last: the cache itself gives out no link, and keeps it in its index.
        {"a link to a device", [](const std::string& file) { std::filesystem::create_symlink("/dev/zero", file); }},
    };
    int requests = SiteRequests("/forum/uploads/f150-bezel.jpg");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        const std::string cached = CommunityData().GetDiskCache()->Get(address);
        ASSERT_FALSE(cached.empty());
        std::filesystem::remove(cached);
        c.Make(cached);
        std::string stream;
        EXPECT_TRUE(loader.Load(address, stream));
        EXPECT_EQ(stream, picture);
        EXPECT_EQ(SiteRequests("/forum/uploads/f150-bezel.jpg"), ++requests);
        pipe.reset();
    }
}

TEST_F(PostImages, WhatCannotBeFetchedGivesNoPicture) {
    // Well short of the slow picture's 13 s, and long enough for the
    // working ones on a busy machine.
    ThvPostImageLoader loader(*CommunityData().GetDiskCache());
    loader.TransferTimeoutMs = 3000;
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
        // A failure is remembered: the site is not asked again.
        EXPECT_FALSE(loader.Load(c.address, stream)) << c.address;
        if (c.path) {
            EXPECT_EQ(SiteRequests(c.path), 1) << c.address;
            EXPECT_TRUE(loader.HasFailed(c.address)) << c.address;
        }
    }
    // A working picture still comes through the same loader afterwards.
    EXPECT_TRUE(loader.Load(SiteAddress("/smileys/smile.gif"), stream));
    EXPECT_FALSE(stream.empty());
}

TEST_F(PostImages, PicturesOutsideTheForumSiteComeOnlyFromPublicHosts) {
    ThvPostImageLoader loader(*CommunityData().GetDiskCache());
    // Ends any wait on a host that would never answer, and leaves the site
    // itself time enough on a busy machine.
    loader.ConnectTimeoutMs = 2000;
    loader.TransferTimeoutMs = 5000;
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

// A forum site whose pictures are huge once decoded (16 PNGs and 4 JPEGs of
// 5,580 x 5,580 pixels, small files) and held back by the server until the
// test lets them go (or for 10 seconds).
class HostilePostPictures : public ForumViewsFixture {
protected:
    static void SetUpTestSuite() {
        HugePng(kHugeSide, kHugeSide);
        HugeJpeg(kHugeSide, kHugeSide);
    }

    void TearDown() override {
        Release();
        ForumViewsFixture::TearDown();
    }

    void AddRoutes(httplib::Server& http) override {
        ForumViewsFixture::AddRoutes(http);
        http.Get(R"(/forum/held/(png|jpeg|text)-[0-9]+\.(png|jpg))",
                 [this](const httplib::Request& req, httplib::Response& res) {
                     {
                         std::unique_lock<std::mutex> lock(mutex_);
                         ++asked_[req.path];
                         released_.wait_for(lock, std::chrono::seconds(10), [this] { return open_; });
                         ++answered_;
                     }
                     const std::string kind = req.matches[1].str();
                     if (kind == "png")
                         res.set_content(HugePng(kHugeSide, kHugeSide), "image/png");
                     else if (kind == "jpeg")
                         res.set_content(HugeJpeg(kHugeSide, kHugeSide), "image/jpeg");
                     else
                         res.set_content("<html>no picture</html>", "image/png");
                 });
        // Pictures a decoder holds whole however small they are shown.
        http.Get(R"(/forum/worst/([a-z]+)-[0-9]+\.(png|jpg|ico))",
                 [](const httplib::Request& req, httplib::Response& res) {
                     const std::string kind = req.matches[1].str();
                     if (kind == "progressive")
                         res.set_content(CraftedJpeg(6000, 6000, 3, TJpegLayout::Progressive), "image/jpeg");
                     else if (kind == "scans")
                         res.set_content(CraftedJpeg(6000, 6000, 3, TJpegLayout::ScanPerComponent), "image/jpeg");
                     else if (kind == "interlaced")
                         res.set_content(HugePng(3000, 3000, TPngLayout{8, true}), "image/png");
                     else if (kind == "icon")
                         res.set_content(IconAroundPng(HugePng(3000, 3000)), "image/x-icon");
                     else
                         res.set_content(CraftedJpeg(2000, 2000, 3, TJpegLayout::Progressive), "image/jpeg");
                 });
    }

    void Release() {
        const std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        released_.notify_all();
    }
    int Answered() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return answered_;
    }
    // How often the held picture at Path was asked for.
    int HeldRequests(const std::string& path) {
        const std::lock_guard<std::mutex> lock(mutex_);
        return asked_[path];
    }

    std::vector<std::string> HeldPictures(int pngs, int jpegs) const {
        std::vector<std::string> addresses;
        for (int i = 0; i < pngs; ++i)
            addresses.push_back(SiteAddress("/held/png-" + std::to_string(i) + ".png"));
        for (int i = 0; i < jpegs; ++i)
            addresses.push_back(SiteAddress("/held/jpeg-" + std::to_string(i) + ".jpg"));
        return addresses;
    }

private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool open_ = false;
    std::map<std::string, int> asked_;
    int answered_ = 0;
};

TEST_F(HostilePostPictures, APostOfHugePicturesIsShownAtOnceAndDecodedWithinTheLimits) {
    const std::vector<std::string> addresses = HeldPictures(16, 4);
    ThvThread post;
    SetPictures(post, addresses);
    TThreadFrame frame;
    frame.resize(900, 400);
    frame.ShowThread(&post);
    frame.show();
    QApplication::processEvents();
    // The post is laid out while the server still holds every picture.
    EXPECT_EQ(Answered(), 0);
    TDocumentPictures* pictures = TDocumentPictures::Of(*frame.Viewer()->document());
    ASSERT_NE(pictures, nullptr);
    EXPECT_EQ(pictures->Counts().Asked, 20);
    const int heightBefore = frame.height();
    EXPECT_LT(heightBefore, kHugeSide);

    Release();
    WaitForPictures(frame);
    const TPictureCounts counts = pictures->Counts();
    const TPictureLimits limits;
    EXPECT_EQ(counts.OnWindowThread, 0);
    // Each decoded at most MaxPixels large, scaled while decoding; what does
    // not fit in the page's bytes any more is refused.
    EXPECT_EQ(counts.Decoded + counts.Refused, 20);
    EXPECT_GE(counts.Decoded, 4);
    EXPECT_GE(counts.Refused, 1);
    qint64 decodedBytes = 0;
    for (const std::string& address : addresses) {
        const QImage picture = pictures->Picture(QString::fromStdString(address));
        if (picture.isNull())
            continue;
        EXPECT_LE(qint64(picture.width()) * picture.height(), limits.MaxPixels) << address;
        EXPECT_EQ(picture.width(), picture.height()) << "scaled, not cut: " << address;
        decodedBytes += picture.sizeInBytes();
    }
    EXPECT_LE(decodedBytes, limits.MaxPageBytes);
    EXPECT_EQ(counts.PageBytes, decodedBytes);
    // The page was laid out again around the pictures that came.
    EXPECT_GT(frame.height(), heightBefore + 4 * 1000);
}

TEST_F(HostilePostPictures, APostOfPicturesADecoderHoldsWholeStaysWithinThePagesBounds) {
    // Shown as dots: 216 MB of coefficients each for the large ones, 24 MB
    // for the small ones (which are decoded, a few at a time).
    std::vector<std::string> addresses;
    for (const char* kind : {"progressive", "scans", "interlaced", "icon"})
        for (int i = 0; i < 4; ++i)
            addresses.push_back(SiteAddress("/worst/" + std::string(kind) + "-" + std::to_string(i) + ".jpg"));
    for (int i = 0; i < 4; ++i)
        addresses.push_back(SiteAddress("/worst/small-" + std::to_string(i) + ".jpg"));
    ThvThread post;
    post.SetAuthor("kwells");
    post.SetCreateDate("3/14/2015 11:40:00 AM");
    std::string body = "Pictures of the install:";
    for (const std::string& address : addresses)
        body += "<br><IMG src=\"" + address + "\" width=1 height=1>";
    post.SetBody(body);
    TThreadFrame frame;
    [[maybe_unused]] const std::optional<long long> rise = PeakResidentRise([&] {
        frame.ShowThread(&post);
        WaitForPictures(frame);
    });
    const TPictureCounts counts = TDocumentPictures::Of(*frame.Viewer()->document())->Counts();
    EXPECT_EQ(counts.Decoded, 4);
    EXPECT_EQ(counts.Refused, 16);
    const TPictureLimits limits;
    EXPECT_LE(counts.PeakBytes, limits.MaxDecodingBytes + limits.MaxPageBytes);
#ifndef __SANITIZE_ADDRESS__
    // The fetches' own bytes beside what the page's pictures may hold.
    if (rise) {
        EXPECT_LT(*rise, limits.MaxDecodingBytes + limits.MaxPageBytes + (32 << 20));
    }
#endif
}

TEST_F(HostilePostPictures, WhatFailedIsNotFetchedAgainByAnyPost) {
    Release();
    const std::vector<std::string> addresses = {SiteAddress("/uploads/missing.jpg"),
                                                SiteAddress("/uploads/oversized.jpg"), SiteAddress("/held/text-1.png"),
                                                SiteAddress("/held/png-1.png")};
    ThvThread post;
    SetPictures(post, addresses);
    for (int view = 0; view < 2; ++view) {
        TThreadFrame frame;
        frame.ShowThread(&post);
        WaitForPictures(frame);
        const TPictureCounts counts = TDocumentPictures::Of(*frame.Viewer()->document())->Counts();
        // The second post takes the picture and the text that is none from
        // the disk cache.
        EXPECT_EQ(counts.Decoded, 1) << view;
        EXPECT_EQ(counts.Refused, 1) << view;
        EXPECT_EQ(counts.OnWindowThread, 0) << view;
    }
    // Shown in two posts: each address asked once.
    for (const char* path : {"/forum/uploads/missing.jpg", "/forum/uploads/oversized.jpg"})
        EXPECT_EQ(SiteRequests(path), 1) << path;
    for (const char* path : {"/forum/held/text-1.png", "/forum/held/png-1.png"})
        EXPECT_EQ(HeldRequests(path), 1) << path;
}

TEST_F(HostilePostPictures, APostClosedWhileTheServerHoldsItsPictureWaitsForNothing) {
    const std::string address = HeldPictures(0, 1)[0];
    ThvThread post;
    SetPictures(post, {address});
    auto frame = std::make_unique<TThreadFrame>();
    frame->ShowThread(&post);
    frame->show();
    QApplication::processEvents();
    for (int wait = 0; wait < 1000 && HeldRequests("/forum/held/jpeg-0.jpg") == 0; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(HeldRequests("/forum/held/jpeg-0.jpg"), 1);
    frame.reset();
    // The worker gave up the download without the server's answer.
    WaitForBackgroundWork();
    EXPECT_EQ(Answered(), 0);
    // Given up is no failure: the next post showing it fetches it.
    const std::shared_ptr<ThvPostImageLoader> loader = CommunityData().GetPostImageLoader();
    EXPECT_FALSE(loader->HasFailed(address));
    Release();
    TThreadFrame again;
    again.ShowThread(&post);
    WaitForPictures(again);
    EXPECT_FALSE(TDocumentPictures::Of(*again.Viewer()->document())->Picture(QString::fromStdString(address)).isNull());
    EXPECT_EQ(HeldRequests("/forum/held/jpeg-0.jpg"), 2);
}

} // namespace
} // namespace torvane::test
