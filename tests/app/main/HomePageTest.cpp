// The home page: its address, the page served by the stand-in server, the
// internal links (commands a web page may run, and those it may not), plain
// links, refresh and printing to a PDF file; the local home page with its
// own pictures and sheets, pages from the web with their pictures from the
// web (within their bounds, given up when the page goes), and pages (local
// and from the web) that name files the page must never read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextFragment>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "MainWindowFixture.h"
#include "app/core/AppFolders.h"
#include "app/core/dmApplication.h"
#include "app/kit/BackgroundWork.h"
#include "app/kit/DocumentPictures.h"
#include "app/kit/PageView.h"
#include "app/shell/fHome.h"
#include "remote/users/hvSessionManager.h"
#include "tests/support/DrawnDocument.h"
#include "tests/support/HostilePages.h"
#include "tests/support/HostileRichText.h"
#include "tests/support/WatchedPipe.h"
#include "tests/support/WidgetShot.h"
#include "utils/BoundedPage.h"
#include "utils/hvDiskCache.h"

namespace torvane::test {
namespace {

// Starts each test with the main window up and the served home page loaded. The commands that
// links may name are replaced by handlers that write their name into runs, so a test sees what a
// link started without the window closing or a dialog opening.
class HomePageTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(StartMainWindow());
        home = qobject_cast<THomePage*>(form_->GetActivePage());
        ASSERT_NE(home, nullptr);
        // The page arrives through the event loop after the window has started; without this wait
        // a test could act on an empty view.
        ASSERT_TRUE(WaitFor([this] { return Shows("Welcome to Torvane"); }));
        // Count what each command does instead of doing it.
        for (const char* name : {"ExitAction", "SelectVehicleAction", "UpdatesAction", "BrowseVehiclesAction",
                                 "OptionsAction", "NewInvoiceAction", "SchedulingAction"})
            form_->SetActionHandlers(name, [this, name] { runs.push_back(name); });
    }

    bool Shows(const QString& text) const { return home->WebBrowser()->toPlainText().contains(text); }

    // The address of a link on the served page.
    std::string Link(const std::string& name) const {
        // The same folder as the index page, so an address made here equals what a relative link
        // on that page resolves to.
        return "http://" + ContentHost() + "/client_homes/2/qar/" + name;
    }

    // Asks the page about an address as if a link had been clicked. True means the page dealt with
    // the link itself and nothing is to be loaded; false lets the navigation go on.
    bool Follow(const std::string& address) {
        bool cancel = false;
        home->WebBrowserBeforeNavigate2(address, cancel);
        return cancel;
    }

    // The page belongs to the window. A test that starts the window again has to fetch it anew,
    // and one that closes the window must not use it afterwards.
    THomePage* home = nullptr;
    std::vector<std::string> runs;
};

// The home page in its own folder (a hostile one: tests/support/
// HostilePages.h), and pages from the web served beside the client homes.
class HomePageFilesTest : public HomePageTest {
protected:
    // The folder and its hook have to be in place before the base set-up, which starts the window.
    // The hook holds its own copy of the path.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        folder_ = test::MakePageFolder(dir_.path().toStdString());
        THomePage::LocalFolderHook = [folder = folder_] { return folder; };
        HomePageTest::SetUp();
    }
    // The gate opens first, so that server handlers still holding a request return before the base
    // takes down what they run in. The hook is static and would otherwise point later tests at a
    // folder that is gone.
    void TearDown() override {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            open_ = true;
        }
        released_.notify_all();
        HomePageTest::TearDown();
        THomePage::LocalFolderHook = nullptr;
    }

    // The handlers run on the server's threads while the test runs on the window's, so the
    // counters and the gate they share are touched under mutex_.
    void AddRoutes(httplib::Server& http) override {
        HomePageTest::AddRoutes(http);
        // A page naming the address given; a page of one 4 MB paragraph.
        http.Get("/hostile/names.htm", [](const httplib::Request& req, httplib::Response& res) {
            // The parameter arrives decoded, so the page names the address exactly as the test
            // wrote it before percent-encoding.
            res.set_content(test::HostilePage(req.get_param_value("address")), "text/html; charset=utf-8");
        });
        http.Get("/hostile/long.htm", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(test::OneParagraph(4'000'000), "text/html; charset=utf-8");
        });
        // A picture of the web; a page of Count pictures ("picture.png?page=<page>&n=<i>");
        // a picture the server holds until the test lets it go.
        http.Get("/web/picture.png", [this](const httplib::Request&, httplib::Response& res) {
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                ++pictureRequests_;
            }
            res.set_content(WebPicturePng(), "image/png");
        });
        // Every picture gets an address of its own: count=5 and page=2 give picture.png?page=2&n=0
        // up to n=4. A new page number therefore means pictures that no cache has yet.
        http.Get("/web/many.htm", [](const httplib::Request& req, httplib::Response& res) {
            std::string html = "<html><body><p>Wiring</p>";
            for (int i = 0; i < std::stoi(req.get_param_value("count")); ++i)
                html += "<img src=\"picture.png?page=" + req.get_param_value("page") + "&amp;n=" + std::to_string(i) +
                        "\">";
            res.set_content(html + "</body></html>", "text/html; charset=utf-8");
        });
        // A page whose body never comes: its connection is held until the
        // client leaves or the test ends.
        http.Get("/web/hanging.htm", [this](const httplib::Request&, httplib::Response& res) {
            // The provider never writes a byte and returns only false, so it is entered once for a
            // request and the count below stands for requests.
            res.set_chunked_content_provider("text/html", [this](std::size_t, httplib::DataSink& sink) {
                {
                    const std::lock_guard<std::mutex> lock(mutex_);
                    ++hangingRequests_;
                }
                for (;;) {
                    std::unique_lock<std::mutex> lock(mutex_);
                    // Waits in short steps, because the gate wakes this thread but a client that
                    // leaves does not; that is noticed by asking the sink after each 10 ms.
                    if (released_.wait_for(lock, std::chrono::milliseconds(10), [this] { return open_; }))
                        return false;
                    // The shared lock is let go before the connection is looked at, so the test
                    // can read its counters meanwhile.
                    lock.unlock();
                    if (!sink.is_writable())
                        return false;
                }
            });
        });
        http.Get("/web/held.png", [this](const httplib::Request&, httplib::Response& res) {
            {
                // Two counts, one on arrival and one after the wait, let a test tell a request
                // that is being held from one that was let go. The 10 seconds keep a forgotten
                // gate from blocking the server for good.
                std::unique_lock<std::mutex> lock(mutex_);
                ++heldRequests_;
                released_.wait_for(lock, std::chrono::seconds(10), [this] { return open_; });
                ++heldAnswered_;
            }
            res.set_content(WebPicturePng(), "image/png");
        });
    }

    // 60 by 45 is 2700 pixels. The tests accept 58 by 43, which is 2494, so that one blended pixel
    // along each edge does not matter.
    static constexpr int kWebPictureWidth = 60;
    static constexpr int kWebPictureHeight = 45;
    // A colour that stands out from text and background, so counting its pixels counts the picture
    // alone.
    static QColor WebPictureColour() { return QColor(0xd0, 0x30, 0x90); }
    static std::string WebPicturePng() {
        return test::OneColourPng({kWebPictureWidth, kWebPictureHeight}, WebPictureColour());
    }
    // Taken by reference so that the value is read under the lock; an int passed by value would be
    // read before the lock is held.
    int Requests(const int& counter) {
        const std::lock_guard<std::mutex> lock(mutex_);
        return counter;
    }

    // The pixels of the web picture's colour in the page as the view draws it.
    int PicturePixels() const {
        // Draws the document itself at a fixed width of 600, so the count does not depend on the
        // size or scroll position of the window.
        return test::PixelsOfColour(test::DrawnDocument(*home->WebBrowser()->document(), 600), WebPictureColour());
    }

    // Shows Address and waits until the page says it is shown.
    void Show(const QUrl& address) {
        // The spy is made before navigating, so a page that completes at once is counted too. A
        // failed wait leaves only this helper, and the test goes on to its own checks.
        QSignalSpy shown(home, &THomePage::DocumentComplete);
        home->Navigate(address);
        ASSERT_TRUE(WaitFor([&] { return shown.count() > 0; })) << address.toString().toStdString();
    }
    QUrl LocalPage(const std::string& name) const {
        return QUrl::fromLocalFile(QString::fromStdString(folder_ + name));
    }
    QUrl WebPage(const std::string& path) const {
        return QUrl(QString::fromStdString("http://" + ContentHost() + path));
    }

    // Lays the page out and waits until its pictures are in.
    TDocumentPictures& WaitForPictures() {
        TDocumentPictures* pictures = TDocumentPictures::Of(*home->WebBrowser()->document());
        EXPECT_NE(pictures, nullptr);
        // Asking for the size forces the layout, and it is the layout that asks for the pictures.
        // Without it nothing might be pending yet and the wait would end too early.
        home->WebBrowser()->document()->size();
        EXPECT_TRUE(WaitFor([pictures] { return pictures->Pending() == 0; }));
        // Delivers what the last picture's arrival has posted before the caller measures or draws
        // the page.
        QCoreApplication::processEvents();
        return *pictures;
    }

    // The colour of the first piece of the first paragraph holding the text, which shows whether a
    // style sheet took effect. An invalid colour comes back when no paragraph holds it.
    QColor ColourOf(const QString& text) const {
        for (QTextBlock block = home->WebBrowser()->document()->begin(); block.isValid(); block = block.next())
            if (block.text().contains(text))
                return block.begin().fragment().charFormat().foreground().color();
        return {};
    }

    QTemporaryDir dir_;
    std::string folder_;
    // Guards the gate and the four counters below; released_ is notified once the gate is open.
    std::mutex mutex_;
    std::condition_variable released_;
    bool open_ = false;
    int pictureRequests_ = 0;
    int heldRequests_ = 0;
    int heldAnswered_ = 0;
    int hangingRequests_ = 0;
};

TEST_F(HomePageTest, TheDefaultHomeIsTheClientHomeOnTheContentHost) {
    EXPECT_EQ(THomePage::HomeAddress(), "http://" + ContentHost() + "/client_homes/2/qar/index.asp");
    EXPECT_EQ(home->CurrentUrl().toString().toStdString(), THomePage::HomeAddress());
    // A home page path from the login comes before "index.asp" as given.
    ApplicationData->GetSessionManager()->LoginResult()->HomepagePath = "shops/77/";
    // Only the part after the 2 changes: "qar/" gives way to the path from the login, and the host
    // and the page name stay.
    EXPECT_EQ(THomePage::HomeAddress(), "http://" + ContentHost() + "/client_homes/2/shops/77/index.asp");
}

TEST_F(HomePageTest, TheLocalSwitchShowsTheHomePageBesideTheProgram) {
    // Starts the window a second time with the switch. Just the static address is looked at, so
    // the page pointer from the set-up is not needed.
    ASSERT_TRUE(StartMainWindow({"/localhomepage"}));
    const QUrl address(QString::fromStdString(THomePage::HomeAddress()));
    EXPECT_TRUE(address.isLocalFile());
    EXPECT_TRUE(address.toLocalFile().endsWith("/Homepage/Home.htm"));
}

// Each address is put to the page directly, and the test compares the commands that ran and the
// message shown. The addresses vary in case: schedulingaction.EXECUTE still runs SchedulingAction.
TEST_F(HomePageTest, InternalLinksRunOnlyTheCommandsAWebPageMayRun) {
    struct TCase {
        std::string Address;
        std::vector<std::string> Runs;
        bool Message;
    };
    const std::vector<TCase> cases = {
        {Link("VEHICLE_SELECTION.INTERNAL"), {"SelectVehicleAction"}, false},
        {Link("auto_update.internal"), {"UpdatesAction"}, false},
        {Link("BrowseVehiclesAction.Execute"), {"BrowseVehiclesAction"}, false},
        {Link("schedulingaction.EXECUTE"), {"SchedulingAction"}, false},
        // Commands a web page must not run are treated like missing ones.
        {Link("Exit.Execute"), {}, true},
        {Link("ExitAction.Execute"), {}, true},
        {Link("OptionsAction.Execute"), {}, true},
        {Link("NewInvoiceAction.Execute"), {}, true},
        {Link("NoSuchAction.Execute"), {}, true},
        {Link("LIVE_SUPPORT.Internal"), {}, true},
        {"about:blank/MainMenuBar.Execute", {}, true},
    };
    for (const TCase& c : cases) {
        // Commands and messages are cleared for each address, so one case cannot pass on what the
        // case before it left.
        runs.clear();
        dialogs_->Clear();
        // A refused command is cancelled like one that runs; otherwise the view would try to load
        // it as a page.
        EXPECT_TRUE(Follow(c.Address)) << c.Address;
        // ExitAction, OptionsAction and NewInvoiceAction have counting handlers as well, so had a
        // refused link run one of them, its name would show up here.
        EXPECT_EQ(runs, c.Runs) << c.Address;
        if (c.Message)
            EXPECT_EQ(dialogs_->Contents(), std::vector<std::string>{kInternalLinkNotImplemented}) << c.Address;
        else
            EXPECT_TRUE(dialogs_->Shown().empty()) << c.Address;
    }
}

TEST_F(HomePageTest, AnExitLinkOnTheServedPageOnlyShowsTheMessage) {
    // Puts a real close in place of the counting handler, so running the command would visibly
    // take the window away.
    form_->SetActionHandlers("ExitAction", [this] { form_->close(); });
    ASSERT_TRUE(ShowAndActivate(*form_));
    // Goes the way of a click in the browser, with a relative address that is first resolved
    // against the shown page, instead of asking the page directly.
    emit home->WebBrowser()->anchorClicked(QUrl("ExitAction.Execute"));
    // Gives a close that was only queued the chance to happen before the window is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(dialogs_->Contents(), std::vector<std::string>{kInternalLinkNotImplemented});
    EXPECT_TRUE(Shows("Welcome to Torvane"));
}

TEST_F(HomePageTest, ADisabledCommandDoesNothing) {
    // The third argument sets the action's state, and it disables the command here. The link is
    // still cancelled, but without a run and without the message that refused commands get.
    form_->SetActionHandlers(
        "BrowseVehiclesAction", [this] { runs.push_back("BrowseVehiclesAction"); },
        [](QAction& action) { action.setEnabled(false); });
    EXPECT_TRUE(Follow(Link("BrowseVehiclesAction.Execute")));
    EXPECT_TRUE(runs.empty());
    EXPECT_TRUE(dialogs_->Shown().empty());
}

TEST_F(HomePageTest, PlainLinksNavigateAndRefreshReloads) {
    // Not cancelled, so the view may load it; the click below then does.
    EXPECT_FALSE(Follow(Link("tips.asp")));
    emit home->WebBrowser()->anchorClicked(QUrl("tips.asp"));
    ASSERT_TRUE(WaitFor([this] { return Shows("Installation Tips"); }));
    EXPECT_EQ(home->CurrentUrl().toString().toStdString(), Link("tips.asp"));
    // A page the host does not have shows an error page, not a crash.
    emit home->WebBrowser()->anchorClicked(QUrl("missing.asp"));
    ASSERT_TRUE(WaitFor([this] { return Shows("Page not found") || Shows("cannot be displayed"); }));
    emit home->WebBrowser()->anchorClicked(QUrl("index.asp"));
    ASSERT_TRUE(WaitFor([this] { return Shows("Welcome to Torvane"); }));
    // Empties the view first. Otherwise the old text would satisfy the wait even if refreshing did
    // nothing.
    home->WebBrowser()->clear();
    home->RefreshPage();
    EXPECT_TRUE(WaitFor([this] { return Shows("Welcome to Torvane"); }));
}

TEST_F(HomePageTest, PrintingWritesTheShownPageToAPdfFile) {
    QTemporaryDir folder;
    const QString pdf = folder.filePath("home.pdf");
    // Takes the place of the print dialog: it sends the output to a PDF file and returns true, as
    // a user who accepts would. The hook is static and is taken out again after printing.
    THomePage::PrintDialogHook = [pdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    // Brings the actions' enabled states up to date with the active page before PrintAction is
    // checked.
    form_->UpdateActions();
    EXPECT_TRUE(form_->FindAction("PrintAction")->isEnabled());
    form_->ExecuteAction("PrintAction");
    THomePage::PrintDialogHook = nullptr;
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess text;
    // The dash sends the text to standard output. The pdftotext program has to be installed, or
    // the wait fails.
    text.start("pdftotext", {pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(10000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains("Welcome to Torvane")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("Installation information for mobile electronics professionals."));
}

TEST_F(HomePageFilesTest, ALocalHomePageShowsItsOwnPicturesAndSheets) {
    // Written before the second start, because the page is read while the window comes up.
    test::WriteTextFile(folder_ + "Home.htm", test::OwnPicturePage());
    ASSERT_TRUE(StartMainWindow({"/localhomepage"}));
    // The pointer from the set-up belongs to the first window's page, so the page is taken from
    // the new one.
    home = qobject_cast<THomePage*>(form_->GetActivePage());
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(WaitFor([this] { return Shows("Wiring"); }));
    EXPECT_EQ(home->CurrentUrl(), LocalPage("Home.htm"));
    EXPECT_EQ(WaitForPictures().Picture("own.png").size(), QSize(test::kOwnPictureWidth, test::kOwnPictureHeight));
    EXPECT_EQ(ColourOf("Wiring"), test::kOwnSheetColour);
    // This colour is set in a sheet that another sheet imports, so it shows that an import inside
    // the folder is followed too.
    EXPECT_EQ(ColourOf("Imported"), test::kImportedSheetColour);
    test::SaveWidgetShot(*home, "home-page-local-pictures");
}

TEST_F(HomePageFilesTest, PagesReadNothingTheyNameOutsideTheHomeFolder) {
    std::vector<std::string> addresses = test::HostilePageAddresses(folder_);
    for (const std::string& address : addresses) {
        // One file is written anew for each address, so every address is tried from a local page
        // as well as from one of the web.
        test::WriteTextFile(folder_ + "page.htm", test::HostilePage(address));
        for (const QUrl& page :
             {LocalPage("page.htm"), WebPage("/hostile/names.htm?address=" +
                                             QUrl::toPercentEncoding(QString::fromStdString(address)).toStdString())}) {
            const std::string name = address + " on " + page.toString().toStdString();
            Show(page);
            EXPECT_TRUE(Shows("Wiring")) << name;
            // The text must still show while the named picture stays empty and the named sheet's
            // colour is missing: what is refused does not take the page down with it.
            EXPECT_TRUE(WaitForPictures().Picture(QString::fromStdString(address)).isNull()) << name;
            EXPECT_NE(ColourOf("Wiring"), test::kOutsideSheetColour) << name;
        }
    }
    // A page from the web uses none of the home folder's files either.
    for (const char* own : {"own.png", "own.css"}) {
        // These two files are fine for the local home page, so what counts here is where the
        // naming page came from.
        const std::string address = "file://" + folder_ + own;
        Show(WebPage("/hostile/names.htm?address=" + address));
        EXPECT_TRUE(Shows("Wiring")) << address;
        EXPECT_TRUE(WaitForPictures().Picture(QString::fromStdString(address)).isNull()) << address;
        EXPECT_EQ(WaitForPictures().Counts().Decoded, 0) << address;
    }
}

TEST_F(HomePageFilesTest, LinksLeadOnlyToRegularPagesOfTheHomeFolder) {
    test::WriteTextFile(folder_ + "other.htm", "<p>Other page</p>");
    test::WriteTextFile(folder_ + "../outside.htm", "<p>Outside page</p>");
    // Opening a pipe that nobody writes to would block, so the page has to look at the kind of
    // file before it opens it.
    ASSERT_EQ(::mkfifo((folder_ + "pipe.htm").c_str(), 0600), 0);
    test::WriteTextFile(folder_ + "sparse.htm", "");
    // Grows the file to 2 GiB without filling the disk. It is far over the 16 MB limit and has to
    // be turned down by its size, not after reading it.
    std::filesystem::resize_file(folder_ + "sparse.htm", std::uintmax_t(2) << 30);
    std::filesystem::create_symlink("/dev/zero", folder_ + "zero.htm");
    // Its target is a good page in the same folder; it is refused all the same, because it is a
    // link.
    std::filesystem::create_symlink(folder_ + "other.htm", folder_ + "other-link.htm");
    const struct {
        std::string Link;
        const char* Shown;
    } cases[] = {
        {"other.htm", "Other page"},
        {"pipe.htm", "not a regular file"},
        {"sparse.htm", "larger than 16 MB"},
        {"zero.htm", "through a link"},
        {"other-link.htm", "through a link"},
        {"devices/zero", "through a link"},
        {"../outside.htm", "not a page of the home page's folder"},
        {"file:///dev/zero", "not a page of the home page's folder"},
        {"file:///etc/hostname", "not a page of the home page's folder"},
    };
    for (const auto& c : cases)
        for (const QUrl& from : {LocalPage("other.htm"), WebPage("/client_homes/2/qar/index.asp")}) {
            const std::string name = c.Link + " from " + from.toString().toStdString();
            Show(from);
            // On a local page the bare name is clicked as it stands. From the web it would resolve
            // to a web address, so the full file address is built instead: pipe.htm becomes that
            // file in the home folder. Links with a colon are complete already.
            const QUrl target = from.isLocalFile() || c.Link.find(':') != std::string::npos
                                    ? QUrl(QString::fromStdString(c.Link))
                                    : LocalPage(c.Link);
            // A new spy, so that the page just shown is not counted as the answer to the link. A
            // refusal completes a page as well, one that gives the reason.
            QSignalSpy shown(home, &THomePage::DocumentComplete);
            emit home->WebBrowser()->anchorClicked(target);
            ASSERT_TRUE(WaitFor([&] { return shown.count() > 0; })) << name;
            EXPECT_TRUE(Shows(c.Shown)) << name << ": " << home->WebBrowser()->toPlainText().toStdString();
        }
}

TEST_F(HomePageFilesTest, ALongPageIsCutWithTheNotice) {
    // Four million characters in a single paragraph, far more than is shown. The start has to
    // survive and the notice has to be the very last text, for a local page and a web page alike.
    test::WriteTextFile(folder_ + "long.htm", test::OneParagraph(4'000'000));
    for (const QUrl& page : {LocalPage("long.htm"), WebPage("/hostile/long.htm")}) {
        Show(page);
        const QString text = home->WebBrowser()->toPlainText();
        EXPECT_TRUE(text.startsWith("begin")) << page.toString().toStdString();
        EXPECT_TRUE(text.endsWith(kPageCutNotice)) << page.toString().toStdString();
    }
}

TEST_F(HomePageFilesTest, APageFromTheWebDrawsItsPicturesFromTheWebAndNoFileItNames) {
    TWatchedPipe pipe(dir_.path().toStdString() + "/watched.png");
    const std::string picture = "http://" + ContentHost() + "/web/picture.png";
    // Whole, rooted and relative web addresses are drawn. The pipe is named in three ways and
    // never drawn, and neither are a device and a picture the server lacks.
    const struct {
        std::string Address; // as the page at /hostile/names.htm names it
        bool Drawn;
    } cases[] = {
        {picture, true},
        {"/web/picture.png", true},
        {"../web/picture.png", true},
        {"file://" + pipe.Path(), false},
        {pipe.Path(), false},
        {"../../../../.." + pipe.Path(), false},
        {"file:///dev/zero", false},
        {"http://" + ContentHost() + "/web/missing.png", false},
    };
    for (const auto& c : cases) {
        Show(WebPage("/hostile/names.htm?address=" +
                     QUrl::toPercentEncoding(QString::fromStdString(c.Address)).toStdString()));
        ASSERT_TRUE(Shows("Wiring")) << c.Address;
        // Looked up under the address as the page wrote it, not as it was resolved.
        const QImage shown = WaitForPictures().Picture(QString::fromStdString(c.Address));
        if (c.Drawn) {
            EXPECT_EQ(shown.size(), QSize(kWebPictureWidth, kWebPictureHeight)) << c.Address;
            // Drawn whole: the page was laid out again around it.
            EXPECT_GE(PicturePixels(), (kWebPictureWidth - 2) * (kWebPictureHeight - 2)) << c.Address;
        } else {
            EXPECT_TRUE(shown.isNull()) << c.Address;
            EXPECT_EQ(PicturePixels(), 0) << c.Address;
        }
    }
    // Checked after all the cases, so it covers each way in which the pages named the pipe.
    EXPECT_FALSE(pipe.Opened());
    test::SaveWidgetShot(*home, "home-page-web-picture");
    // The picture is kept in the web pages' disk cache for the next start.
    CloseMainWindow();
    // The page went with the window, so the pointer is cleared.
    home = nullptr;
    // A cache object of the test's own, filled from the folder and index on disk, so it finds the
    // picture only if the program had written it there by the time the window closed.
    ThvDiskCache cache;
    cache.SetFolder(AppCacheFolder() + "WebPages/");
    cache.SetIndexFileName("cache.dat");
    cache.Load();
    EXPECT_FALSE(cache.Get(picture).empty());
}

TEST_F(HomePageFilesTest, APageFromTheWebTakesItsPicturesWithinItsBounds) {
    const std::size_t pictureBytes = WebPicturePng().size();
    // The first row is stopped by the number of pictures, the second by their size: a bound of two
    // and a half pictures lets two in, and a third would make three.
    const struct {
        int MaxPictures;
        std::size_t MaxBytes;
        int Asked; // of the server (-1: pictures asked together may be, or not)
        int Drawn;
    } cases[] = {
        {3, std::size_t(1) << 20, 3, 3},
        {64, pictureBytes * 2 + pictureBytes / 2, -1, 2},
    };
    int page = 0;
    for (const auto& c : cases) {
        const std::string name = std::to_string(c.MaxPictures) + " pictures, " + std::to_string(c.MaxBytes) + " bytes";
        // The bounds are set before the page is shown, since they have to hold when its pictures
        // are asked for.
        home->WebBrowser()->WebPictureBounds.MaxPictures = c.MaxPictures;
        home->WebBrowser()->WebPictureBounds.MaxBytes = c.MaxBytes;
        // The counter runs on through the whole test, so each case looks at the difference.
        const int before = Requests(pictureRequests_);
        Show(WebPage("/web/many.htm?count=5&page=" + std::to_string(++page)));
        const TDocumentPictures& pictures = WaitForPictures();
        if (c.Asked >= 0) {
            EXPECT_EQ(Requests(pictureRequests_) - before, c.Asked) << name;
        }
        EXPECT_EQ(pictures.Counts().Decoded, c.Drawn) << name;
        const int pixels = PicturePixels();
        // The two limits tell whole pictures apart: three give 7482 to 8100 pixels, while a fourth
        // would bring at least 9976. Two give 4988 to 5400.
        EXPECT_GE(pixels, c.Drawn * (kWebPictureWidth - 2) * (kWebPictureHeight - 2)) << name;
        EXPECT_LE(pixels, c.Drawn * kWebPictureWidth * kWebPictureHeight) << name;
    }
}

TEST_F(HomePageFilesTest, APageLeftWhileTheServerHoldsItsPictureWaitsForNothing) {
    Show(WebPage("/hostile/names.htm?address=/web/held.png"));
    // Forces the layout that asks for the picture. Waiting for the server's count afterwards makes
    // sure the download is under way when the page is left.
    home->WebBrowser()->document()->size();
    ASSERT_TRUE(WaitFor([this] { return Requests(heldRequests_) == 1; }));
    Show(WebPage("/client_homes/2/qar/tips.asp"));
    // Objects marked with deleteLater are destroyed here, without having to return to an event
    // loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The worker gave the download up without the server's answer.
    WaitForBackgroundWork();
    // The server still holds the request, so zero means the background work ended first. A worker
    // that sat the answer out would have left one here.
    EXPECT_EQ(Requests(heldAnswered_), 0);
}

// Going to another page stops a fetch that hangs without waiting for its
// worker: each worker, once its fetch has ended, waits until the test lets it
// go, so a stop that waited for one would return only when that wait gave
// up (after a fetch had ended); what the stopped fetch brings is dropped.
TEST_F(HomePageFilesTest, StoppingAFetchThatHangsWaitsForNothing) {
    std::mutex lock;
    std::condition_variable changed;
    bool letGo = false;
    int ended = 0;
    // Runs on the workers and uses the test's local values, so it must not outlive them. The wait
    // ends after 5 seconds even if the test never lets go, and the count is raised under the lock.
    THomePage::FetchEndHook = [&] {
        std::unique_lock<std::mutex> held(lock);
        changed.wait_for(held, std::chrono::seconds(5), [&] { return letGo; });
        ++ended;
    };
    // Every worker let go and ended before the test's own values go.
    const auto release = [&] {
        {
            const std::lock_guard<std::mutex> held(lock);
            letGo = true;
        }
        changed.notify_all();
        WaitForBackgroundWork();
        THomePage::FetchEndHook = nullptr;
    };
    // Covers an assertion that leaves the test early, when workers may still be using the values
    // above.
    const auto released = qScopeGuard(release);
    home->Navigate(WebPage("/web/hanging.htm"));
    // The request has reached the server, so the next navigation really has a running fetch to
    // stop.
    ASSERT_TRUE(WaitFor([this] { return Requests(hangingRequests_) == 1; }));
    // Made after the first navigation and before the second, so it counts whatever either of them
    // completes from here on.
    QSignalSpy shown(home, &THomePage::DocumentComplete);
    home->Navigate(WebPage("/client_homes/2/qar/tips.asp"));
    {
        const std::lock_guard<std::mutex> held(lock);
        EXPECT_EQ(ended, 0) << "the stop waited for a worker";
    }
    release();
    ASSERT_TRUE(WaitFor([&] { return shown.count() > 0; }));
    // Both workers ended, the stopped one and the one for the tips page, yet just one page was
    // completed: the stopped fetch reported nothing.
    EXPECT_EQ(ended, 2);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_TRUE(Shows("Installation Tips"));
}

} // namespace
} // namespace torvane::test
