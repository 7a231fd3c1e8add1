// The home page: its address, the page served by the stand-in server, the
// internal links (commands a web page may run, and those it may not), plain
// links, refresh and printing to a PDF file.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBrowser>

#include "MainWindowFixture.h"
#include "app/core/dmApplication.h"
#include "app/shell/fHome.h"
#include "remote/users/hvSessionManager.h"
#include "tests/support/WidgetShot.h"
#include "utils/widgets/uWebBrowserEx.h"

namespace torvane::test {
namespace {

class HomePageTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(StartMainWindow());
        home = qobject_cast<THomePage*>(form_->GetActivePage());
        ASSERT_NE(home, nullptr);
        ASSERT_TRUE(WaitFor([this] { return Shows("Welcome to Torvane"); }));
        // Count what each command does instead of doing it.
        for (const char* name : {"ExitAction", "SelectVehicleAction", "UpdatesAction", "BrowseVehiclesAction",
                                 "OptionsAction", "NewInvoiceAction", "SchedulingAction"})
            form_->SetActionHandlers(name, [this, name] { runs.push_back(name); });
    }

    bool Shows(const QString& text) const { return home->WebBrowser()->toPlainText().contains(text); }

    // The address of a link on the served page.
    std::string Link(const std::string& name) const {
        return "http://" + ContentHost() + "/client_homes/2/qar/" + name;
    }

    bool Follow(const std::string& address) {
        bool cancel = false;
        home->WebBrowserBeforeNavigate2(address, cancel);
        return cancel;
    }

    THomePage* home = nullptr;
    std::vector<std::string> runs;
};

TEST_F(HomePageTest, TheDefaultHomeIsTheClientHomeOnTheContentHost) {
    EXPECT_EQ(THomePage::HomeAddress(), "http://" + ContentHost() + "/client_homes/2/qar/index.asp");
    EXPECT_EQ(home->CurrentUrl().toString().toStdString(), THomePage::HomeAddress());
    // A home page path from the login comes before "index.asp" as given.
    ApplicationData->GetSessionManager()->LoginResult()->HomepagePath = "shops/77/";
    EXPECT_EQ(THomePage::HomeAddress(), "http://" + ContentHost() + "/client_homes/2/shops/77/index.asp");
}

TEST_F(HomePageTest, TheLocalSwitchShowsTheHomePageBesideTheProgram) {
    ASSERT_TRUE(StartMainWindow({"/localhomepage"}));
    const QUrl address(QString::fromStdString(THomePage::HomeAddress()));
    EXPECT_TRUE(address.isLocalFile());
    EXPECT_TRUE(address.toLocalFile().endsWith("/Homepage/Home.htm"));
}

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
        runs.clear();
        dialogs_->Clear();
        EXPECT_TRUE(Follow(c.Address)) << c.Address;
        EXPECT_EQ(runs, c.Runs) << c.Address;
        if (c.Message)
            EXPECT_EQ(dialogs_->Contents(), std::vector<std::string>{kInternalLinkNotImplemented}) << c.Address;
        else
            EXPECT_TRUE(dialogs_->Shown().empty()) << c.Address;
    }
}

TEST_F(HomePageTest, AnExitLinkOnTheServedPageOnlyShowsTheMessage) {
    form_->SetActionHandlers("ExitAction", [this] { form_->close(); });
    ASSERT_TRUE(ShowAndActivate(*form_));
    emit home->WebBrowser()->anchorClicked(QUrl("ExitAction.Execute"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(dialogs_->Contents(), std::vector<std::string>{kInternalLinkNotImplemented});
    EXPECT_TRUE(Shows("Welcome to Torvane"));
}

TEST_F(HomePageTest, ADisabledCommandDoesNothing) {
    form_->SetActionHandlers(
        "BrowseVehiclesAction", [this] { runs.push_back("BrowseVehiclesAction"); },
        [](QAction& action) { action.setEnabled(false); });
    EXPECT_TRUE(Follow(Link("BrowseVehiclesAction.Execute")));
    EXPECT_TRUE(runs.empty());
    EXPECT_TRUE(dialogs_->Shown().empty());
}

TEST_F(HomePageTest, PlainLinksNavigateAndRefreshReloads) {
    EXPECT_FALSE(Follow(Link("tips.asp")));
    emit home->WebBrowser()->anchorClicked(QUrl("tips.asp"));
    ASSERT_TRUE(WaitFor([this] { return Shows("Installation Tips"); }));
    EXPECT_EQ(home->CurrentUrl().toString().toStdString(), Link("tips.asp"));
    // A page the host does not have shows an error page, not a crash.
    emit home->WebBrowser()->anchorClicked(QUrl("missing.asp"));
    ASSERT_TRUE(WaitFor([this] { return Shows("Page not found") || Shows("cannot be displayed"); }));
    emit home->WebBrowser()->anchorClicked(QUrl("index.asp"));
    ASSERT_TRUE(WaitFor([this] { return Shows("Welcome to Torvane"); }));
    home->WebBrowser()->clear();
    home->RefreshPage();
    EXPECT_TRUE(WaitFor([this] { return Shows("Welcome to Torvane"); }));
}

TEST_F(HomePageTest, PrintingWritesTheShownPageToAPdfFile) {
    QTemporaryDir folder;
    const QString pdf = folder.filePath("home.pdf");
    THomePage::PrintDialogHook = [pdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    form_->UpdateActions();
    EXPECT_TRUE(form_->FindAction("PrintAction")->isEnabled());
    form_->ExecuteAction("PrintAction");
    THomePage::PrintDialogHook = nullptr;
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess text;
    text.start("pdftotext", {pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(10000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains("Welcome to Torvane")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("Installation information for mobile electronics professionals."));
}

} // namespace
} // namespace torvane::test
