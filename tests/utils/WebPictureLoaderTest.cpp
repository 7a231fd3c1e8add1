// Web pictures against a stand-in site on loopback: a redirect is followed
// only where its address is held to the rule of the first (the site may be
// on a private address, every other host must be public), each address
// checked before anything connects to it.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "tests/support/TestHome.h"
#include "utils/WebPictureLoader.h"
#include "utils/hvDiskCache.h"

namespace torvane {
namespace {

// The shop's site, on loopback: a picture, redirects to it and away from it.
// Requests for "/counted.png" are counted: only a redirect that was followed
// where it must not be asks for it.
class WebPictureLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_.Get("/picture.png",
                    [](const httplib::Request&, httplib::Response& res) { res.set_content(kPicture, "image/png"); });
        server_.Get("/counted.png", [this](const httplib::Request&, httplib::Response& res) {
            ++counted_;
            res.set_content(kPicture, "image/png");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        const std::string port = std::to_string(port_);
        const auto redirect = [this](const std::string& from, const std::string& to) {
            server_.Get(from, [to](const httplib::Request&, httplib::Response& res) { res.set_redirect(to); });
        };
        redirect("/to-picture", "/picture.png");
        redirect("/twice", "/to-picture");
        // This machine by another name: not the site.
        redirect("/to-this-machine", "http://localhost:" + port + "/counted.png");
        redirect("/to-private-network", "http://10.0.0.1:" + port + "/counted.png");
        redirect("/to-link-local", "http://169.254.169.254/counted.png");
        redirect("/to-file", "file:///etc/hostname");
        redirect("/loop", "/loop");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 1000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_TRUE(server_.is_running());
        cache_.SetFolder(folder_.Path());
        // The site in the origin form the loader compares with.
        loader_ = std::make_unique<TWebPictureLoader>(cache_, Url(""));
        loader_->ConnectTimeoutMs = 2000;
    }
    void TearDown() override {
        loader_->Close();
        server_.stop();
        if (thread_.joinable())
            thread_.join();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    static constexpr const char* kPicture = "\x89PNG stand-in";

    test::TempFolder folder_;
    ThvDiskCache cache_;
    std::unique_ptr<TWebPictureLoader> loader_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<int> counted_{0};
};

TEST_F(WebPictureLoaderTest, EveryRedirectIsHeldToTheRuleOfTheFirstAddress) {
    const struct {
        const char* Path;
        bool Picture;
    } onSite[] = {
        {"/picture.png", true}, {"/to-picture", true}, {"/twice", true}, {"/to-file", false}, {"/loop", false}};
    for (const auto& c : onSite) {
        std::string picture;
        EXPECT_EQ(loader_->Load(Url(c.Path), picture), c.Picture) << c.Path;
        EXPECT_EQ(picture, c.Picture ? kPicture : "") << c.Path;
        EXPECT_EQ(loader_->HasFailed(Url(c.Path)), !c.Picture) << c.Path;
    }

    // The site redirects to this machine under another name: the address
    // is refused, nothing asks for the picture there.
    std::string picture;
    EXPECT_FALSE(loader_->Load(Url("/to-this-machine"), picture));
    EXPECT_TRUE(picture.empty());
    EXPECT_TRUE(loader_->HasFailed(Url("/to-this-machine")));
    // Only with that refusal shown do the private networks' addresses come
    // next: they are refused before any connection is opened to them.
    ASSERT_EQ(counted_, 0);
    for (const char* path : {"/to-private-network", "/to-link-local"}) {
        EXPECT_FALSE(loader_->Load(Url(path), picture)) << path;
        EXPECT_TRUE(picture.empty()) << path;
        EXPECT_TRUE(loader_->HasFailed(Url(path))) << path;
    }
    EXPECT_EQ(counted_, 0);
}

} // namespace
} // namespace torvane
