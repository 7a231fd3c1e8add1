// The pictures of the news of an update in the wizard's two views: one
// named by a web address is fetched once (both views and the busy reload
// share it), drawn in both and kept in the wizard's own cache; one named as
// a local file, or by a path with no page to resolve it against, is never
// read and never drawn.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTextDocument>
#include <memory>
#include <mutex>

#include "OptionsFixture.h"
#include "app/core/AppFolders.h"
#include "app/kit/DocumentPictures.h"
#include "app/kit/PageView.h"
#include "app/updates/fUpdates.h"
#include "tests/support/DrawnDocument.h"
#include "tests/support/WatchedPipe.h"
#include "tests/support/WidgetShot.h"
#include "utils/hvDiskCache.h"
#include "utils/widgets/uWebBrowserEx.h"

namespace torvane::test {
namespace {

constexpr int kPictureWidth = 60;
constexpr int kPictureHeight = 45;

QColor PictureColour() { return QColor(0x20, 0xa0, 0x60); }

std::string PicturePng() { return test::OneColourPng({kPictureWidth, kPictureHeight}, PictureColour()); }

class WhatsNewPicturesTest : public OptionsFixture {
protected:
    void SetUp() override {
        OptionsFixture::SetUp();
        Data();
    }
    void AddRoutes(httplib::Server& http) override {
        OptionsFixture::AddRoutes(http);
        http.Get("/web/picture.png", [this](const httplib::Request&, httplib::Response& res) {
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                ++pictureRequests_;
            }
            res.set_content(PicturePng(), "image/png");
        });
    }
    int PictureRequests() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return pictureRequests_;
    }

    std::unique_ptr<TUpdatesForm> NewWizard() {
        auto form = std::make_unique<TUpdatesForm>();
        form->SetDelays(0, 0);
        return form;
    }
    std::string SetupUrl() const { return "http://" + ContentHost() + "/Downloads/Torvane/TorvaneSetup-1.1.0.run"; }
    std::string PictureAddress() const { return "http://" + ContentHost() + "/web/picture.png"; }
    static std::string NewsNaming(const std::string& address) {
        return "<h3>Version 1.1.0</h3><p><img src=\"" + address + "\" width=\"50\" height=\"40\"></p><p>Wiring</p>";
    }

    // The view's pictures once those asked for by laying the page out are
    // in; null when the view draws none.
    static TDocumentPictures* WaitForPictures(TCustomWebBrowserEx& view) {
        TDocumentPictures* pictures = TDocumentPictures::Of(*view.document());
        if (!pictures)
            return nullptr;
        view.document()->size();
        EXPECT_TRUE(WaitFor([pictures] { return pictures->Pending() == 0; }));
        QCoreApplication::processEvents();
        return pictures;
    }

    // The pixels of the picture's colour in the page as the view draws it.
    static int PicturePixels(TCustomWebBrowserEx& view) {
        return test::PixelsOfColour(test::DrawnDocument(*view.document(), 400), PictureColour());
    }

    std::mutex mutex_;
    int pictureRequests_ = 0;
};

TEST_F(WhatsNewPicturesTest, APictureOfTheWebIsDrawnInBothViewsFetchedOnce) {
    auto form = NewWizard();
    const std::string address = PictureAddress();
    form->ShowAvailableUpdate("1.1.0", SetupUrl(), NewsNaming(address));
    const auto drawnWhole = [&](TCustomWebBrowserEx& view, const std::string& when) {
        TDocumentPictures* pictures = WaitForPictures(view);
        ASSERT_NE(pictures, nullptr) << when;
        EXPECT_FALSE(pictures->Picture(QString::fromStdString(address)).isNull()) << when;
        // Drawn whole in the place the news gives it.
        EXPECT_GE(PicturePixels(view), 48 * 38) << when;
        EXPECT_LE(PicturePixels(view), 50 * 40) << when;
    };
    drawnWhole(*form->WhatsNewBrowser1(), "first view");
    drawnWhole(*form->WhatsNewBrowser2(), "second view");
    SaveWidgetShot(*form, "update-wizard-whats-new-picture");

    // The download's busy look shows the news again, its picture included,
    // from the cache; the pages before go with their workers.
    for (const bool busy : {true, false}) {
        form->SetWhatsNewBusy(busy);
        EXPECT_EQ(form->WhatsNewBrowser2()->CSS(), busy ? "body { cursor: wait; }" : "");
        drawnWhole(*form->WhatsNewBrowser2(), busy ? "busy" : "no longer busy");
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form->WhatsNewBrowser2()->findChildren<QTextDocument*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
    EXPECT_EQ(PictureRequests(), 1);

    // Kept in the wizard's own cache once the wizard is closed, not in the
    // home page's.
    form.reset();
    const auto cached = [&](const std::string& folder) {
        ThvDiskCache cache;
        cache.SetFolder(AppCacheFolder() + folder);
        cache.SetIndexFileName("cache.dat");
        cache.Load();
        return !cache.Get(address).empty();
    };
    EXPECT_TRUE(cached("UpdatePages/"));
    EXPECT_FALSE(cached("WebPages/"));
}

TEST_F(WhatsNewPicturesTest, APictureNamedAsAFileOrByAPathIsNeitherReadNorDrawn) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TWatchedPipe pipe(dir.path().toStdString() + "/watched.png");
    const std::string names[] = {
        pipe.Path(),
        "file://" + pipe.Path(),
        "../../../../../.." + pipe.Path(),
        "watched.png",
        "file:///dev/zero",
        // A path on the content host: the news has no address of its own.
        "/web/picture.png",
        "ftp://" + ContentHost() + "/web/picture.png",
    };
    auto form = NewWizard();
    for (const std::string& name : names) {
        form->ShowAvailableUpdate("1.1.0", SetupUrl(), NewsNaming(name));
        for (TCustomWebBrowserEx* view : {form->WhatsNewBrowser1(), form->WhatsNewBrowser2()}) {
            const std::string what = view->objectName().toStdString() + ": " + name;
            EXPECT_TRUE(view->toPlainText().contains("Wiring")) << what;
            if (TDocumentPictures* pictures = WaitForPictures(*view)) {
                EXPECT_TRUE(pictures->Picture(QString::fromStdString(name)).isNull()) << what;
                EXPECT_EQ(pictures->Counts().Decoded, 0) << what;
            }
            EXPECT_EQ(PicturePixels(*view), 0) << what;
        }
    }
    EXPECT_FALSE(pipe.Opened());
    EXPECT_EQ(PictureRequests(), 0);
}

} // namespace
} // namespace torvane::test
